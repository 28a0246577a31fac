/*
 * Joins the driver objects of one parameter table and moves parameter values between them.
 * TDrivers builds each driver from a factory; the exchange and working storages come from one
 * storage factory as two instances. Commands get the exchange storage, the file and verifier
 * drivers the working storage, and the verifier also the names driver, so storage and names must
 * be registered before the drivers that take them. TDriversManager runs the paths: on reading,
 * values go from exchange to working storage, through the verifier, and to the window. On writing
 * they go from the controls into the working storage, through the verifier, then to the commands
 * that prepare the writes.
 */
#include "core/model/Drivers.h"

#include <algorithm>

#include "core/common/Exceptions.h"
#include "core/configfile/CustomDriverFile.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/names/CustomDriverNames.h"
#include "core/params/ParameterIndexes.h"
#include "core/verify/CustomDriverVerifier.h"

const char* const kVerificationFailedAfterReading =
    "Полученные данные не прошли верификацию. Подробности на закладке \"Протокол работы\".";

// The table owns its drivers, but it is built here, where the drivers are joined, so that the
// parameter table itself depends on none of them.
TParameters::TParameters() {
  drivers_ = std::make_unique<TDrivers>(this);
  driversManager_ = std::make_unique<TDriversManager>(drivers_.get());
}

TParameters::~TParameters() {
  drivers_.reset();
  driversManager_.reset();
}

TDrivers::~TDrivers() {
  // Commands go before the exchange storage they were given, and the file driver before the
  // working storage.
  commands_.reset();
  exchangeStorage_.reset();
  file_.reset();
  gui_.reset();
  names_.reset();
  workingStorage_.reset();
  verifier_.reset();
}

void TDrivers::RegisterStorage(const TStorageClass& cls) {
  // Storage may be registered once only; both instances come from the same factory.
  if (exchangeStorage_ || workingStorage_)
    throw Exception("TDrivers. Недопустимая повторная инициализация драйвера хранилища.");
  exchangeStorage_ = cls(parameters_);
  workingStorage_ = cls(parameters_);
}

void TDrivers::RegisterCommands(const TCommandsClass& cls) {
  // The old driver is destroyed before its replacement is built.
  commands_.reset();
  // Takes the exchange storage as it is now: null if storage is not yet registered.
  commands_ = cls(exchangeStorage_.get(), parameters_);
}

void TDrivers::RegisterFile(const TFileClass& cls) {
  file_.reset();
  file_ = cls(workingStorage_.get(), parameters_);
}

void TDrivers::RegisterGUI(const TGUIClass& cls) {
  gui_.reset();
  gui_ = cls(parameters_);
}

void TDrivers::RegisterNames(const TNamesClass& cls) {
  names_.reset();
  names_ = cls(parameters_);
}

void TDrivers::RegisterVerifier(const TVerifierClass& cls) {
  verifier_.reset();
  // Passes the names driver as registered now; a later RegisterNames destroys it while this
  // verifier keeps the old pointer.
  verifier_ = cls(workingStorage_.get(), parameters_, names_.get());
}

void TDriversManager::Post(TVerificationTextKind kind, const std::string& text) {
  if (window_) window_->VerificationText(kind, text);
}

void TDriversManager::DisplayParameters(int message, std::unique_ptr<TParametersList> list) {
  if (message != kMessageDisplayParameters)
    throw Exception("TDriversManager.DisplayParameters.Неверный номер сообщения");
  // The list is owned here and freed on return, once its values are in the controls.
  if (list && drivers_->GUI()) drivers_->GUI()->SetValuesIntoControls(list.get());
}

bool TDriversManager::TakeAndVerifyBeforeWriting(const TParametersList* list) {
  if (drivers_->GUI()) drivers_->GUI()->GetValuesFromControls(list);
  return VerifyBeforeWriting(list);
}

bool TDriversManager::VerifyBeforeWriting(const TParametersList* list, std::string* refusal) {
  // With no verifier, every list passes.
  if (!drivers_->Verifier()) return true;
  std::string message;
  bool ok = drivers_->Verifier()->VerifyBeforeWriting(list, message);
  if (!ok) {
    Post(TVerificationTextKind::WriteStopped, message);
    if (refusal) *refusal = message;
  }
  return ok;
}

bool TDriversManager::VerifyAfterReadingAndDisplay(const TParametersList* list, std::vector<int>* refused) {
  auto display = std::make_unique<TParametersList>();
  std::vector<std::string> texts;
  bool ok = true;
  if (drivers_->Verifier()) {
    ok = drivers_->Verifier()->VerifyAfterReading(list, display.get(), &texts);
  } else if (list) {
    display->AddParams(list);
  }
  // A failed check is only reported: the caller always gets true, and the refused parameters
  // simply do not reach the window.
  if (!ok) {
    for (const std::string& text : texts) Post(TVerificationTextKind::FailedGroupAfterRead, text);
    Post(TVerificationTextKind::ReadSummary, kVerificationFailedAfterReading);
  }
  if (refused && list)
    for (TIndexedParameter* p : *list)
      if (!display->Contains(p)) refused->push_back(p->Index);
  if (window_) window_->ShowParameters(std::move(display));
  return true;
}

bool TDriversManager::PrepareReading(const TParametersList* list) {
  drivers_->Commands()->PrepareRead(list);
  return true;
}

bool TDriversManager::PrepareWriting(const TParametersList* list, bool readBack, bool readBefore,
                                     const TParameterValues& sentAsRead, std::string* refusal) {
  // The read-before-write record is cleared on every call, whatever comes of it.
  beforeWrite_ = {};
  bool ok;
  if (list == nullptr || sentAsRead.Empty()) {
    if (drivers_->GUI()) drivers_->GUI()->GetValuesFromControls(list);
    ok = VerifyBeforeWriting(list, refusal);
  } else {
    // Every control is taken (a control may serve several values); the values sent as read then
    // get back the bytes the read brought, whatever their controls make of them, and go unchecked.
    if (drivers_->GUI()) drivers_->GUI()->GetValuesFromControls(list);
    TParametersList checked;
    for (TIndexedParameter* p : *list) {
      const std::vector<uint8_t>* read = sentAsRead.Find(p->Index);
      // Parameters without read bytes are the only ones verified.
      if (read == nullptr) {
        checked.Add(p);
        continue;
      }
      const std::span<uint8_t> bytes = drivers_->WorkingStorage()->ElementAt(p->Index)->Bytes();
      // Copies no more than both sides hold: 4 read bytes into a 2-byte element copy 2; a shorter
      // read leaves the element's remaining bytes as the control set them.
      std::copy_n(read->begin(), std::min(read->size(), bytes.size()), bytes.begin());
    }
    ok = VerifyBeforeWriting(&checked, refusal);
  }
  if (ok) {
    // The full list is prepared, including the unverified values sent as read.
    drivers_->Commands()->PrepareWrite(list);
    if (readBefore) {
      drivers_->Commands()->AddReadsBefore(pi::CurrentDateTime);
      beforeWrite_.Asked = true;
    }
    if (readBack) drivers_->Commands()->AddReadBacks();
  }
  return ok;
}

void TDriversManager::NoteReadBeforeWrite(const TCommandToExecute& item, IClock::WallTime at) {
  // Only completed plain reads count, and only while a read before the write was asked for;
  // read-backs are skipped.
  if (!beforeWrite_.Asked || item.Mode != cmRead || item.ReadBackOf != nullptr || item.Result != crDone)
    return;
  const TCustomDriverStorage& storage = drivers_->Commands()->ExchangeStorage();
  TParametersList written;
  item.Command->Registrar().ReturnWrittenParams(&written, {cesWrite});
  const TParameterValues brought = TParameterValues::Of(storage, written);
  for (int index : brought.Indexes())
    if (beforeWrite_.Values.Find(index) == nullptr) beforeWrite_.Values.Set(index, *brought.Find(index));
  TParametersList carried;
  item.Command->Registrar().ReturnWrittenParams(&carried, kAllCommandStates);
  for (const TIndexedParameter* p : carried)
    if (p->Index == pi::CurrentDateTime && !beforeWrite_.ClockReadAt) {
      const std::span<const uint8_t> clock = storage.ElementAt(pi::CurrentDateTime)->Bytes();
      beforeWrite_.Clock.assign(clock.begin(), clock.end());
      beforeWrite_.ClockReadAt = at;
    }
}

void TDriversManager::CopyWrittenValuesToExchangeStorage(const TParametersList* written) {
  // Working storage is the source and exchange storage the destination.
  drivers_->ExchangeStorage()->GetValuesFromStorage(written, drivers_->WorkingStorage());
}

void TDriversManager::CopyWrittenValuesToExchangeStorage(const TCommandToExecute& item) {
  TParametersList written;
  item.Command->Registrar().ReturnWrittenParams(&written, {cesWrite});
  CopyWrittenValuesToExchangeStorage(&written);
}

void TDriversManager::CompletedReads(const TExecuteCommandsList& executed, TParametersList& read) {
  read.Clear();
  TParametersList ofItem;
  for (int i = 0; i < executed.Count(); ++i) {
    const TCommandToExecute& item = executed.Items(i);
    // Items that did not finish, or have no command, add nothing.
    if (item.Result != crDone || item.Command == nullptr) continue;
    item.Command->Registrar().ReturnWrittenParams(&ofItem, {cesRead});
    read.AddParams(ofItem);
  }
}

void TDriversManager::ProcessReadResults(const TExecuteCommandsList& executed, std::vector<int>* refused) {
  TParametersList read;
  CompletedReads(executed, read);
  ProcessReadResults(&read, refused);
}

void TDriversManager::ProcessReadResults(const TParametersList* read, std::vector<int>* refused) {
  // A null or empty list changes nothing and shows nothing.
  if (read == nullptr || read->Count() == 0) return;
  drivers_->WorkingStorage()->GetValuesFromStorage(read, drivers_->ExchangeStorage());
  VerifyAfterReadingAndDisplay(read, refused);
}

bool TDriversManager::WriteDataToFile(const std::string& fileName, const TParametersList* list,
                                      const std::string& description) {
  return drivers_->File()->WriteData(fileName, list, description);
}

bool TDriversManager::ReadDataFromFile(const std::string& fileName, TParametersList* list,
                                       std::string& description, TUnusedFileBytes* unused) {
  const bool read = drivers_->File()->ReadData(fileName, list, description);
  // `unused` is filled only when the read succeeded.
  if (read && unused) *unused = drivers_->File()->LastReadUnused();
  return read;
}

bool TDriversManager::ReadFileDescription(const std::string& fileName, std::string& description) {
  return drivers_->File()->ReadTitleDataOnly(fileName, description);
}
