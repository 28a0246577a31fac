#include "cli/Cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "cli/CliArguments.h"
#include "cli/CliConnection.h"
#include "cli/CliSession.h"
#include "cli/FleetRun.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"
#include "core/connections/ConnectionListUIOptions.h"
#include "core/domain/SectionCatalogue.h"
#include "core/exchange/MeterActions.h"
#include "core/exchange/ReadBack.h"
#include "core/lum/LumProtocolCommand.h"
#include "core/lum/LumStatus.h"
#include "core/model/Drivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/DifferenceText.h"
#include "core/presentation/Presentation.h"
#include "core/settings/SharedConnectionList.h"

namespace {

// The main window's texts.
constexpr const char* kNothingToExchangeText =
    "Обмен с прибором не выполнен.\r\nВыберите хотя бы один параметр для конфигурирования.";
constexpr const char* kProtocolNotSupportedText = "Выбранный протокол обмена не поддерживается";
constexpr const char* kSavingFileText = "Сохранение файла";
constexpr const char* kOpeningFileText = "Открытие файла";
constexpr const char* kFileText = "Файл: %s";
constexpr const char* kFileSavedText = "Файл сохранен";
constexpr const char* kFileOpenedText = "Файл открыт";
constexpr const char* kFileWriteErrorText = "Ошибка при записи данных в файл \"%s\"";
constexpr const char* kFileReadErrorText = "Ошибка при чтении файла \"%s\"";
constexpr const char* kNoDataToSaveText = "Нет данных для записи";
constexpr const char* kListSavedText = "Сохранение списка подключений в файл %s выполнено";
constexpr const char* kListLoadedText = "Загрузка списка подключений из файла %s выполнена";
// The CLI's own texts.
constexpr const char* kHelpHintText = "Справка: konfigurator-cli --help";
constexpr const char* kUnknownConnectionText = "Подключение с ConID %d не найдено в списке подключений";
constexpr const char* kNotReadText = "Параметр #%d не считывается ни одной командой прибора";
constexpr const char* kNotWrittenText = "Параметр #%d не записывается ни одной командой прибора";
constexpr const char* kNotInFileText = "Параметр #%d отсутствует в файле \"%s\"";
constexpr const char* kVerifiedText = "Верификация пройдена: все значения файла (%d) в допустимых пределах";
constexpr const char* kUnwritableText = "Файл \"%s\" не может быть записан: %s";
constexpr const char* kSetDoneText = "Файл \"%s\" сохранен: изменено значений: %d";
constexpr const char* kKeptUnverifiedText =
    "Значения, не прошедшие верификацию, сохранены в файл так, как они считаны из прибора:";
constexpr const char* kPartialSavedText =
    "Обмен с прибором не завершён: в файл сохранено то, что успели считать.";
constexpr const char* kMeterDiffersText = "Значения в приборе отличаются от файла: %d.";
constexpr const char* kCommandFailedText = "Не выполнено: %s: %s. Ошибка: %s.";
constexpr const char* kFileNotWrittenText = "Файл \"%s\" не записан.";
constexpr const char* kMeterNotComparedText =
    "Сравнение с прибором не выполнено: обмен с прибором не удался.";

// The window's text for a file that could not be written, with the file and the cause.
std::string FileWriteError(const std::string& path) {
  const std::string cause = LastFileWriteFailureCause();
  return Format(kFileWriteErrorText, {path}) + (cause.empty() ? "" : "\n" + cause);
}

// The window's messages send the user to its work-log tab; here the work log is printed above them.
std::string WithoutTabReference(std::string text) {
  static const std::string kTab = " Подробности на закладке \"Протокол работы\".";
  for (size_t at; (at = text.find(kTab)) != std::string::npos;) text.erase(at, kTab.size());
  return text;
}

// Whether some command of the meter carries the parameter in the direction.
bool Carried(const TCustomDriverCommands& commands, int index, uint8_t mode) {
  const TDriverElementCommands* element = commands.ElementAt(index);
  if (element == nullptr || !element->AllowedStates().Contains(mode == cmRead ? cesRead : cesWrite))
    return false;
  const TProtocolCommandsList* list = nullptr;
  if (auto* same = dynamic_cast<const TDriverElementCommandsSame*>(element))
    list = &same->Commands();
  else if (auto* diff = dynamic_cast<const TDriverElementCommandsDiff*>(element))
    list = mode == cmRead ? &diff->ReadCommands() : &diff->WriteCommands();
  if (list == nullptr || list->Count() == 0) return false;
  for (TProtocolCommand* command : *list)
    if (auto* lum = dynamic_cast<const TLumProtocolCommand*>(command);
        lum && !(mode == cmRead ? lum->Reads() : lum->Writes()))
      return false;
  return true;
}

class TCliRun {
 public:
  TCliRun(const TCliArguments& arguments, const TCliEnvironment& environment, TCliOutput& output)
      : a_(arguments), env_(environment), output_(output) {}

  int Execute() {
    switch (a_.Command) {
      case TCliCommand::ConnectionsList:
        return ConnectionsList();
      case TCliCommand::ConnectionsAdd:
        return ConnectionsAdd();
      case TCliCommand::ConnectionsRemove:
        return ConnectionsRemove();
      case TCliCommand::ConnectionsExport:
        return ConnectionsExport();
      case TCliCommand::ConnectionsImport:
        return ConnectionsImport();
      case TCliCommand::Fleet:
        return RunFleet(a_, env_, output_);
      default:
        break;
    }
    session_ = std::make_unique<TCliSession>(env_, a_, output_);
    int code = kCliUsage;
    switch (a_.Command) {
      case TCliCommand::CheckLink:
        code = CheckLink();
        break;
      case TCliCommand::Read:
        code = Read();
        break;
      case TCliCommand::Write:
        code = Write();
        break;
      case TCliCommand::Restart:
        code = Restart();
        break;
      case TCliCommand::SetPassword:
        code = SetPassword();
        break;
      case TCliCommand::Show:
        code = Show();
        break;
      case TCliCommand::Diff:
        code = Diff();
        break;
      case TCliCommand::Verify:
        code = Verify();
        break;
      case TCliCommand::Set:
        code = Set();
        break;
      default:
        break;
    }
    if (!session_->FinishLog() && code == kCliDone) code = kCliUsage;
    // The final message comes last, after everything the run logged.
    for (const std::string& message : finalMessages_) output_.Message(WithoutTabReference(message));
    if (code == kCliDone && !doneMessage_.empty()) output_.Message(doneMessage_);
    return code;
  }

 private:
  // --- the saved connection list ------------------------------------------------------------

  TCliSettings Settings() const {
    return TCliSettings(env_.Folders ? *env_.Folders : KnownFolders(),
                        env_.Migration ? *env_.Migration : ProcessSettingsMigration());
  }

  bool LoadList(TccnConnectionList& list) {
    std::string error;
    if (Settings().LoadList(list, error)) return true;
    output_.Message(error);
    return false;
  }

  bool SaveList(const TccnConnectionList& list) {
    std::string error;
    if (Settings().SaveList(list, error)) return true;
    output_.Message(error);
    return false;
  }

  int ConnectionsList() {
    TccnConnectionList list;
    if (!LoadList(list)) return kCliUsage;
    for (int i = 0; i < list.Count(); ++i) output_.Line(ConnectionListLine(*list.Items(i)));
    return kCliDone;
  }

  int ConnectionsAdd() {
    // The window may be saving the same list: the whole cycle holds the settings file's lock.
    const TSettingsFileLock lock(Settings().Path());
    TccnConnectionList list;
    // A stored list that cannot be read is never replaced by one with just the new connection.
    if (!LoadList(list)) return kCliUsage;
    std::unique_ptr<TccnConnection> connection = ConnectionFromOptions(a_.Connection);
    if (a_.FactoryNum) connection->CustomDevice->FactoryNum = *a_.FactoryNum;
    if (a_.Comment) connection->CustomDevice->Comment = *a_.Comment;
    const int32_t id = list.AddConnection(*connection).ConID;
    list.Sort();
    if (!SaveList(list)) return kCliUsage;
    output_.Line(std::to_string(id));
    return kCliDone;
  }

  int ConnectionsRemove() {
    const TSettingsFileLock lock(Settings().Path());
    TccnConnectionList list;
    if (!LoadList(list)) return kCliUsage;
    if (!list.DeleteConnection(a_.ConnectionId)) {
      output_.Message(Format(kUnknownConnectionText, {a_.ConnectionId}));
      return kCliUsage;
    }
    return SaveList(list) ? kCliDone : kCliUsage;
  }

  int ConnectionsExport() {
    TccnConnectionList list;
    if (!LoadList(list)) return kCliUsage;
    const std::string& path = a_.Files[0];
    std::string error;
    if (!list.SaveToFile(path, ConnectionListFileFormat(path), &error)) {
      output_.Message(error);
      return kCliUsage;
    }
    output_.Line(Format(kListSavedText, {path}));
    return kCliDone;
  }

  int ConnectionsImport() {
    const TSettingsFileLock lock(Settings().Path());
    TccnConnectionList list;
    const std::string& path = a_.Files[0];
    std::string error;
    // A file that cannot be loaded leaves the saved list as it is.
    if (!list.LoadFromFile(path, sfAny, &error)) {
      output_.Message(error);
      return kCliUsage;
    }
    if (!SaveList(list)) return kCliUsage;
    output_.Line(Format(kListLoadedText, {path}));
    return kCliDone;
  }

  // --- the meter ------------------------------------------------------------------------------

  // The connection of the options or the saved one; null (with the message) when there is none the
  // configurator can use.
  std::unique_ptr<TccnConnection> Connection() {
    std::unique_ptr<TccnConnection> connection;
    if (a_.Connection.ConnectionId) {
      TccnConnectionList list;
      if (!LoadList(list)) return nullptr;
      const TccnConnection* saved = list.FindItem(*a_.Connection.ConnectionId);
      if (saved == nullptr) {
        output_.Message(Format(kUnknownConnectionText, {*a_.Connection.ConnectionId}));
        return nullptr;
      }
      connection = std::make_unique<TccnConnection>(*saved);
    } else {
      connection = ConnectionFromOptions(a_.Connection);
    }
    TccnConnectionListUIOptions options;
    AddConfiguratorDeviceTypes(options);
    std::string message;
    if (!options.CheckConnection(connection.get(), message)) {
      output_.Message(message);
      return nullptr;
    }
    if (!connection->CustomDeviceProtocol || connection->CustomDeviceProtocol->ProtocolType() != dptOrbis) {
      output_.Message(kProtocolNotSupportedText);
      return nullptr;
    }
    return connection;
  }

  TCustomDriverCommands& Commands() { return *session_->Parameters().Drivers().Commands(); }
  TParametersList ListOf(const std::vector<int>& indexes) {
    TParametersList list;
    for (int i : indexes) list.Add(session_->Parameters()[i]);
    return list;
  }

  // Keeps the indexes that a command carries in the direction. Named explicitly (`strict`), one
  // that none carries is refused with a message.
  bool CarriedOnly(std::vector<int>& indexes, uint8_t mode, bool strict) {
    std::vector<int> kept;
    for (int i : indexes) {
      if (Carried(Commands(), i, mode)) {
        kept.push_back(i);
      } else if (strict) {
        output_.Message(Format(mode == cmRead ? kNotReadText : kNotWrittenText, {i}));
        return false;
      }
    }
    indexes = std::move(kept);
    return true;
  }

  // The outcome of an exchange: 0, or 1 with the final message kept for the end.
  int Outcome(const TCliSession::TExchangeResult& result) {
    for (const std::string& m : session_->Messages()) finalMessages_.push_back(m);
    session_->ClearMessages();
    if (result.FinalMessage) {
      // Which commands failed and why, as the work log says each; the final message stays last.
      const TExecuteCommandsList& list = Commands().ExecuteList();
      for (int n = 0; n < list.Count(); ++n) {
        const TCommandToExecute& item = list.Items(n);
        const auto* command = dynamic_cast<const TLumProtocolCommand*>(item.Command);
        if (item.Result != crFailed || command == nullptr) continue;
        TLumCommandDescriptor d;
        command->FillRequestDescriptor(d);
        finalMessages_.push_back(
            Format(kCommandFailedText, {item.Mode == cmWrite ? "Запись" : "Чтение",
                                        LumCommandName(d.Module, d.Command, d.Interval), item.ErrorText}));
      }
      finalMessages_.push_back(*result.FinalMessage);
    }
    if (!result.Started || result.Stopped || result.FinalMessage || !finalMessages_.empty() ||
        session_->VerificationFailed())
      return kCliErrors;
    return kCliDone;
  }

  int Exchange(const std::vector<int>& indexes, uint8_t direction, const TccnConnection& connection,
               TExchangeMode mode = {}) {
    if (indexes.empty()) {
      output_.Message(kNothingToExchangeText);
      return kCliUsage;
    }
    TParametersList list = ListOf(indexes);
    return Outcome(session_->RunExchange(connection, direction, &list, mode));
  }

  static bool ExchangeFailed(const TCliSession::TExchangeResult& result) {
    return !result.Started || result.Stopped || result.FinalMessage.has_value();
  }

  // The parameters that the completed reads of the last run brought.
  TParametersList Brought() {
    TParametersList brought;
    TDriversManager::CompletedReads(Commands().ExecuteList(), brought);
    return brought;
  }

  int CheckLink() {
    auto connection = Connection();
    if (!connection) return kCliUsage;
    std::vector<int> indexes(LinkCheckParameters().begin(), LinkCheckParameters().end());
    CarriedOnly(indexes, cmRead, false);
    const int code = Exchange(indexes, cmRead, *connection);
    if (code == kCliDone)
      doneMessage_ = LinkCheckSummary(*session_->Parameters().Drivers().WorkingStorage(), *connection);
    return code;
  }

  int Read() {
    // Nothing is asked of the meter when its answer could not be kept.
    std::string why;
    if (!WritablePath(*a_.Out, why)) {
      output_.Message(Format(kUnwritableText, {*a_.Out, why}));
      return kCliUsage;
    }
    auto connection = Connection();
    if (!connection) return kCliUsage;
    std::vector<int> indexes;
    if (a_.Set) {
      indexes = DataSetParameterIndexes(DataSetKindOfName(*a_.Set), TSectionOperation::Read);
      CarriedOnly(indexes, cmRead, false);
    } else {
      indexes = *a_.Params;
      if (!CarriedOnly(indexes, cmRead, true)) return kCliUsage;
    }
    if (indexes.empty()) {
      output_.Message(kNothingToExchangeText);
      return kCliUsage;
    }
    TParametersList list = ListOf(indexes);
    const TCliSession::TExchangeResult result = session_->RunExchange(*connection, cmRead, &list);
    const bool failed = ExchangeFailed(result);
    const int code = Outcome(result);
    // A read is a backup of the meter: what it brought is saved even when it fails the checks; a
    // read that broke off saves nothing unless asked to.
    if (failed && !a_.Partial) {
      finalMessages_.insert(finalMessages_.begin(), Format(kFileNotWrittenText, {*a_.Out}));
      return code;
    }

    std::unordered_set<int> brought;
    for (const TIndexedParameter* p : Brought()) brought.insert(p->Index);
    std::vector<int> saved;
    for (int i : indexes)
      if (brought.count(i)) saved.push_back(i);
    if (code != kCliDone && !saved.empty()) {
      if (failed) {
        finalMessages_.insert(finalMessages_.begin(), kPartialSavedText);
      } else if (session_->VerificationFailed()) {
        std::vector<std::string> unverified{kKeptUnverifiedText};
        for (int i : session_->NotShown(saved)) unverified.push_back(ValueLine(i));
        finalMessages_.insert(finalMessages_.begin(), unverified.begin(), unverified.end());
      }
    }
    const int saveCode = SaveFile(saved, DescriptionOf(saved));
    return saveCode != kCliDone ? saveCode : code;
  }

  // The data-set name the file is saved under: the set asked for, or the smallest set that holds
  // every parameter saved.
  std::string DescriptionOf(const std::vector<int>& saved) {
    const auto sets = DataSets();
    if (a_.Set) return std::string(sets[static_cast<size_t>(DataSetKindOfName(*a_.Set))].Name);
    for (int kind : {3, 4, 1, 2}) {
      const std::vector<int> members = DataSetParameterIndexes(kind, TSectionOperation::Read);
      const std::unordered_set<int> set(members.begin(), members.end());
      bool all = true;
      for (int i : saved) all = all && set.count(i) != 0;
      if (all) return std::string(sets[static_cast<size_t>(kind)].Name);
    }
    return std::string(sets[0].Name);
  }

  // The main window's saving of a data set, with the values the read brought as they are: the
  // checks before a write would refuse the very values a backup must keep.
  int SaveFile(const std::vector<int>& indexes, const std::string& description) {
    if (indexes.empty()) {
      finalMessages_.push_back(kNoDataToSaveText);
      return kCliErrors;
    }
    TParametersList list = ListOf(indexes);
    const std::string& path = *a_.Out;
    session_->Log(TLogLineKind::Heading, kSavingFileText);
    session_->Log(TLogLineKind::Event, Format(kFileText, {path}));
    const bool ok = session_->DriversManager().WriteDataToFile(path, &list, description);
    if (ok) session_->Log(TLogLineKind::Event, kFileSavedText);
    session_->Log(TLogLineKind::Heading, "");
    if (!ok) {
      finalMessages_.push_back(FileWriteError(path));
      return kCliUsage;
    }
    return kCliDone;
  }

  // The main window's loading of a file into the working storage, logged; `verify` runs the checks
  // after a load. False (with the message kept) when the file cannot be read.
  bool LoadFile(const std::string& path, TParametersList& list, bool verify) {
    session_->Log(TLogLineKind::Heading, kOpeningFileText);
    session_->Log(TLogLineKind::Event, Format(kFileText, {path}));
    std::string description;
    const bool ok = session_->DriversManager().ReadDataFromFile(path, &list, description);
    if (ok) {
      if (verify) {
        session_->DriversManager().VerifyAfterReadingAndDisplay(&list);
        session_->ProcessPending();
      }
      session_->Log(TLogLineKind::Event, kFileOpenedText);
    } else {
      finalMessages_.push_back(Format(kFileReadErrorText, {path}) + '\n' + FileReadFailureCause(path));
    }
    session_->Log(TLogLineKind::Heading, "");
    return ok;
  }

  int Write() {
    auto connection = Connection();
    if (!connection) return kCliUsage;
    TParametersList fileList;
    if (!LoadFile(*a_.In, fileList, false)) return kCliUsage;
    std::unordered_set<int> inFile;
    for (const TIndexedParameter* p : fileList) inFile.insert(p->Index);

    std::vector<int> indexes;
    if (a_.Params) {
      for (int i : *a_.Params)
        if (!inFile.count(i)) {
          output_.Message(Format(kNotInFileText, {i, *a_.In}));
          return kCliUsage;
        }
      indexes = *a_.Params;
      if (!CarriedOnly(indexes, cmWrite, true)) return kCliUsage;
    } else {
      // What the sections write with every "Запись ..." box cleared: the clock, the work mode and
      // the addresses go to a meter only when named.
      const std::vector<int> writable = DataSetParameterIndexes(
          0, TSectionOperation::Write, [](TSectionId) { return TSectionSwitches{0}; });
      const std::unordered_set<int> set(writable.begin(), writable.end());
      for (const TIndexedParameter* p : fileList)
        if (set.count(p->Index)) indexes.push_back(p->Index);
      CarriedOnly(indexes, cmWrite, false);
    }
    TExchangeMode mode;
    mode.ReadBack = a_.VerifyWrite;
    return Exchange(indexes, cmWrite, *connection, mode);
  }

  int Restart() {
    auto connection = Connection();
    if (!connection) return kCliUsage;
    const bool device = a_.RestartTarget == "device";
    PrepareRestart(Commands(), session_->Parameters(),
                   device ? TRestartTarget::Device : TRestartTarget::Interfaces);
    if (device)
      static_cast<TccnOrbisProtocol&>(*connection->CustomDeviceProtocol).MaxAttemptCount =
          kDeviceRestartAttempts;
    return Outcome(session_->RunExchange(*connection, cmWrite, nullptr));
  }

  int SetPassword() {
    auto connection = Connection();
    if (!connection) return kCliUsage;
    const int index = a_.Level == 1 ? pi::Password1 : pi::Password2;
    std::vector<int> indexes{index};
    if (!CarriedOnly(indexes, cmWrite, true)) return kCliUsage;
    auto& storage =
        static_cast<TDriverStorageWithTypedElements&>(*session_->Parameters().Drivers().WorkingStorage());
    storage.Typed().Password(index).SetText(*a_.NewPassword);
    return Exchange(indexes, cmWrite, *connection);
  }

  // --- files ----------------------------------------------------------------------------------

  // Reads a file into the working storage without logging; false (with the message) when it
  // cannot be read.
  bool ReadQuietly(const std::string& path, TParametersList& list) {
    std::string description;
    if (session_->DriversManager().ReadDataFromFile(path, &list, description)) return true;
    finalMessages_.push_back(Format(kFileReadErrorText, {path}) + '\n' + FileReadFailureCause(path));
    return false;
  }

  TPresentation Presentation() const { return TPresentation(session_->Parameters().Drivers().Names()); }
  TCustomDriverStorage& Working() const { return *session_->Parameters().Drivers().WorkingStorage(); }
  // The name as a terminal shows it (indexes and Greek letters as Unicode), with the unit the
  // section writes beside the value.
  std::string NameOf(const TPresentation& presentation, int index) const {
    const std::string_view unit = presentation.Unit(index);
    return presentation.DisplayName(index) + (unit.empty() ? "" : ", " + std::string(unit));
  }
  // "index<TAB>name<TAB>value" of the working storage's value, as the window shows it.
  std::string ValueLine(int index) const {
    const TPresentation presentation = Presentation();
    return std::to_string(index) + '\t' + NameOf(presentation, index) + '\t' +
           presentation.Present(index, Working().ElementAt(index)->Bytes(), StoredBytesOf(Working()));
  }

  int Show() {
    TParametersList list;
    if (!ReadQuietly(a_.Files[0], list)) return kCliUsage;
    std::unordered_set<int> wanted;
    if (a_.Params) wanted.insert(a_.Params->begin(), a_.Params->end());
    for (const TIndexedParameter* p : list)
      if (!a_.Params || wanted.count(p->Index)) output_.Line(ValueLine(p->Index));
    return kCliDone;
  }

  // A file's values as the working storage holds them after reading it; false (with the message)
  // when it cannot be read.
  bool FileValues(const std::string& path, TParameterValues& values) {
    TParametersList list;
    if (!ReadQuietly(path, list)) return false;
    values = TParameterValues::Of(*session_->Parameters().Drivers().WorkingStorage(), list);
    return true;
  }

  // What is left to show of a comparison: what the meter measures differs from one read to the
  // next and is compared only when asked.
  std::vector<TValueDifference> Shown(std::vector<TValueDifference> differences) const {
    if (!a_.All)
      std::erase_if(differences, [](const TValueDifference& d) { return MeasuredByMeter(d.Index); });
    return differences;
  }

  // Index, name and both values as the window shows them ("-" where a side has no value).
  void PrintDifferences(const std::vector<TValueDifference>& differences, const TParameterValues& a,
                        const TParameterValues& b) {
    const TPresentation presentation = Presentation();
    for (TDifferenceText d : DifferenceTexts(differences, presentation, StoredBytesOf(a), StoredBytesOf(b))) {
      d.Name = NameOf(presentation, d.Index);
      output_.Line(DifferenceLine(d));
    }
  }

  int Diff() {
    if (a_.Meter) return DiffWithMeter();
    TParameterValues a, b;
    if (!FileValues(a_.Files[0], a) || !FileValues(a_.Files[1], b)) return kCliUsage;
    const std::vector<TValueDifference> differences = Shown(CompareParameterValues(a, b));
    PrintDifferences(differences, a, b);
    // As diff programs do: 0 equal, 1 different.
    return differences.empty() ? kCliDone : kCliErrors;
  }

  // The file against the meter: its parameters read into the exchange storage (the file's values
  // stay where the file put them), then compared as two files are.
  int DiffWithMeter() {
    auto connection = Connection();
    if (!connection) return kCliUsage;
    const std::string& path = a_.Files[0];
    TParametersList fileList;
    if (!ReadQuietly(path, fileList)) return kCliUsage;
    std::vector<int> indexes;
    if (a_.Params) {
      std::unordered_set<int> inFile;
      for (const TIndexedParameter* p : fileList) inFile.insert(p->Index);
      for (int i : *a_.Params)
        if (!inFile.count(i)) {
          output_.Message(Format(kNotInFileText, {i, path}));
          return kCliUsage;
        }
      indexes = *a_.Params;
      if (!CarriedOnly(indexes, cmRead, true)) return kCliUsage;
    } else {
      for (const TIndexedParameter* p : fileList) indexes.push_back(p->Index);
      CarriedOnly(indexes, cmRead, false);
    }
    if (indexes.empty()) {
      output_.Message(kNothingToExchangeText);
      return kCliUsage;
    }
    TParametersList list = ListOf(indexes);
    TDrivers& drivers = session_->Parameters().Drivers();
    const TParameterValues fileValues = TParameterValues::Of(*drivers.WorkingStorage(), list);
    TExchangeMode mode;
    mode.KeepReadResults = true;
    const TCliSession::TExchangeResult result = session_->RunExchange(*connection, cmRead, &list, mode);
    if (ExchangeFailed(result)) {
      Outcome(result);
      finalMessages_.push_back(kMeterNotComparedText);
      return kCliErrors;
    }
    const TParameterValues meterValues = TParameterValues::Of(*drivers.ExchangeStorage(), Brought());
    const std::vector<TValueDifference> differences =
        Shown(a_.All ? CompareParameterValues(fileValues, meterValues)
                     : CompareWithMeterValues(fileValues, meterValues));
    PrintDifferences(differences, fileValues, meterValues);
    const int code = Outcome(result);
    if (differences.empty()) return code;
    finalMessages_.push_back(Format(kMeterDiffersText, {static_cast<int>(differences.size())}));
    return kCliErrors;
  }

  int Verify() {
    TParametersList list;
    if (!LoadFile(a_.Files[0], list, true)) return kCliUsage;
    for (const std::string& m : session_->Messages()) finalMessages_.push_back(m);
    session_->ClearMessages();
    if (session_->VerificationFailed() || !finalMessages_.empty()) return kCliErrors;
    doneMessage_ = Format(kVerifiedText, {list.Count()});
    return kCliDone;
  }

  // Changes values of a file: each new value is read as the window shows it and checked as the
  // window checks what is typed, then every changed value passes its verifier before the file is
  // written again, under its data-set name, with every parameter it held.
  int Set() {
    const std::string& path = a_.Files[0];
    TParametersList list;
    std::string description;
    if (!session_->DriversManager().ReadDataFromFile(path, &list, description)) {
      finalMessages_.push_back(Format(kFileReadErrorText, {path}) + '\n' + FileReadFailureCause(path));
      return kCliUsage;
    }
    std::unordered_set<int> inFile;
    for (const TIndexedParameter* p : list) inFile.insert(p->Index);
    TParametersList changed;
    const TPresentation presentation = Presentation();
    for (const std::string& assignment : a_.Assignments) {
      const size_t eq = assignment.find('=');
      const int index = std::stoi(assignment.substr(0, eq));
      if (!inFile.count(index)) {
        output_.Message(Format(kNotInFileText, {index, path}));
        return kCliUsage;
      }
      std::span<uint8_t> bytes = Working().ElementAt(index)->Bytes();
      std::string error;
      if (!presentation.Parse(index, std::string_view(assignment).substr(eq + 1), bytes, error,
                              StoredBytesOf(Working()))) {
        output_.Message(error);
        return kCliErrors;
      }
      changed.Add(session_->Parameters()[index]);
    }
    if (!session_->DriversManager().TakeAndVerifyBeforeWriting(&changed)) {
      session_->ProcessPending();
      return Outcome({true, false, std::nullopt});
    }
    std::string why;
    if (!WritablePath(path, why)) {
      output_.Message(Format(kUnwritableText, {path, why}));
      return kCliUsage;
    }
    if (!session_->DriversManager().WriteDataToFile(path, &list, description)) {
      output_.Message(FileWriteError(path));
      return kCliUsage;
    }
    doneMessage_ = Format(kSetDoneText, {path, changed.Count()});
    return kCliDone;
  }

  const TCliArguments& a_;
  const TCliEnvironment& env_;
  TCliOutput& output_;
  std::unique_ptr<TCliSession> session_;
  std::vector<std::string> finalMessages_;
  // Said last, and only when the run ends without errors.
  std::string doneMessage_;
};

}  // namespace

bool WritablePath(const std::string& path, std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      why = "это папка";
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      why = "нет прав на запись в файл";
      return false;
    }
    return true;
  }
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = "папка \"" + folder + "\" не существует";
    return false;
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    why = "нет прав на запись в папку \"" + folder + "\"";
    return false;
  }
  return true;
}

int RunCli(const std::vector<std::string>& args, const TCliEnvironment& environment) {
  TCliOutput output(*environment.Out, *environment.Err, environment.StderrIsTerminal);
  const TCliParseResult parsed = ParseCliArguments(args);
  if (parsed.Arguments.Help && parsed.Ok()) {
    *environment.Out << CliHelpText(parsed.Arguments.Command) << std::flush;
    return kCliDone;
  }
  if (parsed.Arguments.Version && parsed.Ok()) {
    *environment.Out << "konfigurator-cli " KONFIG_VERSION "\n" << std::flush;
    return kCliDone;
  }
  if (!parsed.Ok()) {
    output.Message(parsed.Error);
    output.Message(kHelpHintText);
    return kCliUsage;
  }
  try {
    TCliRun run(parsed.Arguments, environment, output);
    return run.Execute();
  } catch (const std::exception& e) {
    // A defect of the program: its text, as the window's standard error box would show it.
    output.Message(e.what());
    return kCliErrors;
  }
}
