/*
 * Keeps a two-way link between command elements (one per parameter) and protocol commands, and
 * builds the execute list of one run. When an element adds a command, it appends the command to
 * its own list and registers itself in the command's registrar. Unregistering, destroying an
 * element and destroying a command each undo their side of that link. TCustomDriverCommands
 * prepares a run in steps: it clears the previous one, marks element states and collects the
 * involved commands in first-use order, then turns them into items. The Add… methods then insert
 * extra reads. Errors raise Exception, and bad item indexes raise EListError.
 */
#include "core/lum/CustomDriverCommands.h"

#include <algorithm>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"

// --- TElementCommandsList ---------------------------------------------------------------------

const TClassRef& TElementCommandsList::ItemClass() const { return TDriverElementCommands::ClassInfo; }

// Accepts TDriverElementCommands and its descendants only.
bool TElementCommandsList::IsAcceptable(const TObject* item) const {
  return item->InheritsFrom(TDriverElementCommands::ClassInfo);
}

// --- TProtocolCommandElementsRegistrar --------------------------------------------------------

TProtocolCommandElementsRegistrar::TProtocolCommandElementsRegistrar(TParameters* parameters)
    : parameters_(parameters) {
  // Null parameters are refused because ReturnWrittenParams looks up every catalogue parameter
  // through them.
  if (parameters == nullptr)
    throw Exception("TProtocolCommandElementsRegistrar.Create. Ошибочные входные данные.");
}

// Does not check for duplicates itself; AddTo calls IsRegistered first.
void TProtocolCommandElementsRegistrar::RegisterElement(TDriverElementCommands* element) {
  elements_.Add(element);
}

void TProtocolCommandElementsRegistrar::UnregisterElement(TDriverElementCommands* element) {
  elements_.Remove(element);
}

bool TProtocolCommandElementsRegistrar::IsRegistered(const TDriverElementCommands* element) const {
  return elements_.Contains(element);
}

TDriverElementCommands* TProtocolCommandElementsRegistrar::Items(int i) const {
  return static_cast<TDriverElementCommands*>(elements_.Items(i));
}

// PrepareWrite uses this test to tell whether a write sets every parameter of its block.
bool TProtocolCommandElementsRegistrar::AllInWriteState() const {
  for (const TIndexedParameter* p : elements_)
    if (static_cast<const TDriverElementCommands*>(p)->State() != cesWrite) return false;
  return true;
}

void TProtocolCommandElementsRegistrar::ReturnWrittenParams(TParametersList* list,
                                                            TCommandStates states) const {
  // Throws before clearing, so a bad call leaves nothing changed.
  if (list == nullptr)
    throw Exception("TProtocolCommandElementsRegistrar.ReturnWrittenParams. Ошибочные входные данные.");
  list->Clear();
  for (const TIndexedParameter* p : elements_)
    if (states.Contains(static_cast<const TDriverElementCommands*>(p)->State()))
      list->Add(parameters_->Param(p->Index));
}

// --- TProtocolCommand -------------------------------------------------------------------------

namespace {
// Runs inside the member initialiser, ahead of the registrar, so that a null storage or parameters
// raises this message naming the command class rather than the registrar's own.
TParameters* CheckedCommandArguments(TCustomDriverStorage* storage, TParameters* parameters,
                                     const TClassRef& commandClass) {
  if (storage == nullptr || parameters == nullptr)
    throw Exception(
        Format("TProtocolCommand.Create. Ошибочные входные данные. Класс %s.", {commandClass.Name}));
  return parameters;
}
}  // namespace

TProtocolCommand::TProtocolCommand(TCustomDriverStorage* storage, TParameters* parameters,
                                   const TClassRef& commandClass)
    : registrar_(CheckedCommandArguments(storage, parameters, commandClass)),
      storage_(storage),
      parameters_(parameters) {}

// ForgetCommand drops the command from each element's lists without touching this registrar, which
// is being destroyed.
TProtocolCommand::~TProtocolCommand() {
  for (const TIndexedParameter* p : registrar_.elements_)
    static_cast<TDriverElementCommands*>(const_cast<TIndexedParameter*>(p))->ForgetCommand(this);
}

void TProtocolCommand::Free(std::unique_ptr<TProtocolCommand>& command) {
  if (!command) return;
  if (command->Registrar().Count() > 0)
    throw Exception(
        Format("TProtocolCommand.Destroy. Ошибка проектирования. Команда не должна уничтожаться пока к ней "
               "зарегистрированы элементы драйвера команд. Класс %s.",
               {command->ClassName()}));
  command.reset();
}

// --- TProtocolCommandsList --------------------------------------------------------------------

bool TProtocolCommandsList::Add(TProtocolCommand* command) {
  // Found by linear search, so Add costs time in proportion to the list length.
  if (command == nullptr || Contains(command)) return false;
  items_.push_back(command);
  return true;
}

bool TProtocolCommandsList::Remove(TProtocolCommand* command) {
  auto it = std::find(items_.begin(), items_.end(), command);
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

bool TProtocolCommandsList::Contains(const TProtocolCommand* command) const {
  return std::find(items_.begin(), items_.end(), command) != items_.end();
}

// --- TExecuteCommandsList ---------------------------------------------------------------------

int TExecuteCommandsList::Add(TProtocolCommand* command, TCommandMode mode) {
  // Each item is heap-owned, so its address survives vector growth and Move. ReadBefore and
  // ReadBackOf point at items and rely on this.
  auto item = std::make_unique<TCommandToExecute>();
  item->Command = command;
  item->Mode = mode;
  items_.push_back(std::move(item));
  return Count() - 1;
}

TCommandToExecute& TExecuteCommandsList::Items(int i) const {
  if (i < 0 || i >= Count()) throw EListError(i);
  return *items_[i];
}

// Items with a null command are skipped.
int TExecuteCommandsList::Find(const TClassRef& commandClass, TCommandMode mode) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i]->Mode == mode && items_[i]->Command && items_[i]->Command->InheritsFrom(commandClass))
      return i;
  return -1;
}

// newIndex counts positions after the removal: on [A, B, C], Move(2, 0) gives [C, A, B].
void TExecuteCommandsList::Move(int currentIndex, int newIndex) {
  if (currentIndex == newIndex) return;
  if (currentIndex < 0 || currentIndex >= Count()) throw EListError(currentIndex);
  if (newIndex < 0 || newIndex >= Count()) throw EListError(newIndex);
  auto item = std::move(items_[currentIndex]);
  items_.erase(items_.begin() + currentIndex);
  items_.insert(items_.begin() + newIndex, std::move(item));
}

// --- TDriverElementCommands -------------------------------------------------------------------

TDriverElementCommands::~TDriverElementCommands() = default;

// Every state is allowed by default; SetAllowedStates narrows the set.
void TDriverElementCommands::SetState(uint8_t state) {
  if (!allowed_.Contains(state))
    throw Exception(
        Format("TDriverElementCommand.SetState. Недопустимое значение статуса элемента команд. Ошибка в "
               "проектировании. Параметр с индексом %d.",
               {Index}));
  state_ = state;
}

const TProtocolCommandsList& TDriverElementCommands::GetCommandList() const {
  // In state cesNone there is no list, so this is valid only after SetState to read or write.
  if (state_ != cesRead && state_ != cesWrite)
    throw Exception(
        Format("TDriverElementCommand.GetCommandList. Недопустимое значение статуса элемента команд. Ошибка "
               "в проектировании. Класс %s. Параметр с индексом %d.",
               {ClassName(), Index}));
  return CommandListOf(state_);
}

void TDriverElementCommands::CheckCommand(const TProtocolCommand* command) const {
  if (command == nullptr)
    throw Exception(Format(
        "TDriverElementCommand.CheckCommand. Ошибочные входные данные. Класс %s. Параметр с индексом %d.",
        {ClassName(), Index}));
}

void TDriverElementCommands::CheckCommandsArr(std::span<TProtocolCommand* const> commands,
                                              bool checkMembers) const {
  // An empty span always fails; nulls inside it are checked only when checkMembers is true.
  if (commands.empty())
    throw Exception(
        Format("TDriverElementCommand.CheckCommandsArr. Ошибочные входные данные. Класс %s. Параметр с "
               "индексом %d.",
               {ClassName(), Index}));
  if (checkMembers)
    for (const TProtocolCommand* c : commands) CheckCommand(c);
}

void TDriverElementCommands::CheckCommandsList(const TProtocolCommandsList* list) const {
  if (list == nullptr)
    throw Exception(
        Format("TDriverElementCommand.CheckCommandsList. Ошибочные входные данные. Класс %s. Параметр с "
               "индексом %d.",
               {ClassName(), Index}));
}

// Each command first drops this element from its registrar, then the list is emptied.
void TDriverElementCommands::UnregisterAll(TProtocolCommandsList& list) {
  for (TProtocolCommand* c : list) c->Registrar().UnregisterElement(this);
  list.Clear();
}

void TDriverElementCommands::AddTo(TProtocolCommandsList& list, TProtocolCommand* command, bool replace) {
  // Checked before replacing, so a null command leaves the old list and registrations intact.
  // Registration happens only once, so a command in both lists of a Diff element registers the
  // element once.
  CheckCommand(command);
  if (replace) UnregisterAll(list);
  list.Add(command);
  if (!command->Registrar().IsRegistered(this)) command->Registrar().RegisterElement(this);
}

void TDriverElementCommands::AddArrTo(TProtocolCommandsList& list,
                                      std::span<TProtocolCommand* const> commands, bool replace) {
  // All commands are checked up front and the replace happens once; AddTo then runs without
  // replace so that earlier members of the span are kept.
  CheckCommandsArr(commands, true);
  if (replace) UnregisterAll(list);
  for (TProtocolCommand* c : commands) AddTo(list, c, false);
}

TDriverElementCommandsSame::~TDriverElementCommandsSame() { UnregisterAll(commands_); }

void TDriverElementCommandsSame::AddCommand(TProtocolCommand* command, bool replace) {
  AddTo(commands_, command, replace);
}

void TDriverElementCommandsSame::AddCommands(std::span<TProtocolCommand* const> commands, bool replace) {
  AddArrTo(commands_, commands, replace);
}

TDriverElementCommandsDiff::~TDriverElementCommandsDiff() {
  UnregisterAll(read_);
  UnregisterAll(write_);
}

void TDriverElementCommandsDiff::AddReadCommand(TProtocolCommand* command, bool replace) {
  AddTo(read_, command, replace);
}

void TDriverElementCommandsDiff::AddWriteCommand(TProtocolCommand* command, bool replace) {
  AddTo(write_, command, replace);
}

void TDriverElementCommandsDiff::AddReadCommands(std::span<TProtocolCommand* const> commands, bool replace) {
  AddArrTo(read_, commands, replace);
}

void TDriverElementCommandsDiff::AddWriteCommands(std::span<TProtocolCommand* const> commands, bool replace) {
  AddArrTo(write_, commands, replace);
}

// --- TCustomDriverCommands --------------------------------------------------------------------

namespace {
// Only storage is checked here; parameters may be null.
TParameters* CheckedDriverArguments(TCustomDriverStorage* storage, TParameters* parameters) {
  if (storage == nullptr) throw Exception("TCustomDriverCommands.Create. Ошибочные входные данные.");
  return parameters;
}
}  // namespace

TCustomDriverCommands::TCustomDriverCommands(TCustomDriverStorage* exchangeStorage, TParameters* parameters)
    : TInternalFilledDriver(CheckedDriverArguments(exchangeStorage, parameters)),
      exchangeStorage_(exchangeStorage) {}

TCustomDriverCommands::~TCustomDriverCommands() { FreeElements(); }

void TCustomDriverCommands::FreeElements() {
  // Last first: each command lists its elements in index order, so each leaves from the end.
  for (int i = Count() - 1; i >= 0; --i)
    if (Slot(i)) SetSlot(i, nullptr);
}

void TCustomDriverCommands::ClearPreparation() {
  // The execute list is cleared before the one-run commands are freed, so no item is left pointing
  // at a freed command.
  executeList_.Clear();
  involved_.Clear();
  oneRunCommands_.clear();
  for (int i = 0; i < Count(); ++i)
    if (TDriverElementCommands* e = ElementAt(i)) e->ResetState();
}

// A null list leaves the preparation empty.
void TCustomDriverCommands::SetStates(const TParametersList* list, uint8_t state, const char* operation) {
  if (list == nullptr) return;
  for (const TIndexedParameter* p : *list) {
    TDriverElementCommands* element = ReturnDriverElement(p);
    // Only parameters that some command carries can be read or written.
    if (element == nullptr)
      throw Exception(InvalidInputText(std::string("TCustomDriverCommands.") + operation));
    // Throws when the element does not allow the state. Elements set before the throw keep their
    // state and involved commands.
    element->SetState(state);
    // Duplicates are ignored. For example, p1 carried by C1 and p2 by C1 and C2 give involved [C1,
    // C2].
    for (TProtocolCommand* c : element->GetCommandList()) involved_.Add(c);
  }
}

void TCustomDriverCommands::PrepareRead(const TParametersList* list) {
  ClearPreparation();
  SetStates(list, cesRead, "PrepareRead");
  for (TProtocolCommand* c : involved_) executeList_.Add(c, cmRead);
}

void TCustomDriverCommands::PrepareWrite(const TParametersList* list) {
  ClearPreparation();
  SetStates(list, cesWrite, "PrepareWrite");
  for (TProtocolCommand* c : involved_) {
    const TCommandToExecute* readBefore = nullptr;
    // A read goes first when another parameter of the block is not being written, or when the
    // block must always be read and can be. Example: C1 carries p1 and p2 and only p1 is written,
    // so p2 stays at cesNone and the list becomes [read C1, write C1].
    if (!c->Registrar().AllInWriteState() || (c->ReadsBeforeWrite() && c->Readable())) {
      TProtocolCommand* reader = c->ReadCompanion() ? c->ReadCompanion() : c;
      // The pointer is taken at once; it stays valid because items are heap-owned.
      readBefore = &executeList_.Items(executeList_.Add(reader, cmRead));
    }
    executeList_.Items(executeList_.Add(c, cmWrite)).ReadBefore = readBefore;
  }
}

void TCustomDriverCommands::AddReadBacks() {
  // The count is taken once, so reads appended in this loop are not visited.
  const int count = executeList_.Count();
  for (int i = 0; i < count; ++i) {
    const TCommandToExecute& item = executeList_.Items(i);
    if (item.Mode != cmWrite || item.ReadBackOf != nullptr) continue;
    TProtocolCommand* reader = item.Command->ReadCompanion() ? item.Command->ReadCompanion() : item.Command;
    // A write whose reader the meter never gives back gets no read-back.
    if (!reader->Readable()) continue;
    executeList_.Items(executeList_.Add(reader, cmRead)).ReadBackOf = &item;
  }
}

void TCustomDriverCommands::AddReadsBefore(int clock) {
  for (int i = 0; i < executeList_.Count(); ++i) {
    const TCommandToExecute& item = executeList_.Items(i);
    // Writes that already have a required read before them get no second one.
    if (item.Mode != cmWrite || item.ReadBefore != nullptr) continue;
    TProtocolCommand* reader = item.Command->ReadCompanion() ? item.Command->ReadCompanion() : item.Command;
    if (!reader->Readable()) continue;
    // The new read takes position i and pushes the write to i+1. ++i steps past the write so it is
    // not examined again; Count() is re-read, so growth is followed. Example: at i = 0, [W C1]
    // becomes [R C1, W C1].
    executeList_.Move(executeList_.Add(reader, cmRead), i);
    ++i;
  }
  // An index with no element adds no clock read.
  const TDriverElementCommands* element = ElementAt(clock);
  if (element == nullptr) return;
  // Only the clock element's first readable read command counts: it goes to the front unless the
  // list already reads it, and either way the method stops there.
  for (TProtocolCommand* c : element->ReadCommands()) {
    if (!c->Readable()) continue;
    for (int i = 0; i < executeList_.Count(); ++i)
      if (executeList_.Items(i).Command == c && executeList_.Items(i).Mode == cmRead) return;
    executeList_.Move(executeList_.Add(c, cmRead), 0);
    return;
  }
}

void TCustomDriverCommands::AddReadsFirst(std::span<const int> parameters) {
  // Positions grow from 0, so with a read by C1 and b read by C2 and neither yet in the list, the
  // run starts [R C1, R C2, …].
  int at = 0;
  auto readInList = [this](const TProtocolCommand* c) {
    for (int i = 0; i < executeList_.Count(); ++i)
      if (executeList_.Items(i).Command == c && executeList_.Items(i).Mode == cmRead) return true;
    return false;
  };
  for (int index : parameters) {
    const TDriverElementCommands* element = ElementAt(index);
    if (element == nullptr) continue;
    for (TProtocolCommand* c : element->ReadCommands()) {
      if (!c->Readable()) continue;
      // Stops at the first readable command whether or not it was added, so each parameter
      // contributes at most one read.
      if (!readInList(c)) executeList_.Move(executeList_.Add(c, cmRead), at++);
      break;
    }
  }
}

// Clearing first also frees earlier one-run commands, so only this command is kept until the next
// preparation.
void TCustomDriverCommands::PrepareOneCommand(std::unique_ptr<TProtocolCommand> command, TCommandMode mode) {
  ClearPreparation();
  executeList_.Add(AdoptOneRunCommand(std::move(command)), mode);
}

// Returns a raw pointer; the driver keeps ownership in oneRunCommands_.
TProtocolCommand* TCustomDriverCommands::AdoptOneRunCommand(std::unique_ptr<TProtocolCommand> command) {
  oneRunCommands_.push_back(std::move(command));
  return oneRunCommands_.back().get();
}
