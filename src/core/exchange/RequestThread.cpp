/*
 * Runs one exchange with a meter on its own thread. TRequestThread copies the current connection
 * and its protocol settings when it is built, and Run calls Execute, logs the closing line and
 * calls the finished callback. TRequestThreadLum opens a TVorn device over the channel and runs
 * the driver's execute list item by item. It retries items, lifts passwords, checks the firmware
 * before any other command and checks writes by reading them back, then releases the channel. Log
 * lines go through the log callback, dropped after a stop except through LogAlways, and progress
 * goes through Report.
 */
#include "core/exchange/RequestThread.h"

#include <algorithm>
#include <chrono>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/connections/ChannelParamsConvert.h"
#include "core/exchange/Commons.h"
#include "core/exchange/ReadBack.h"
#include "core/lum/LumCommandsCatalogue.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/lum/LumFrame.h"
#include "core/lum/Vorn.h"
#include "core/model/Drivers.h"
#include "core/names/CustomDriverNames.h"

const char* const kReadBeforeReportText = "Считывание значений до записи для отчёта о наладке";
const char* const kExchangeStoppedText = "Процесс обмена данными прекращён пользователем.";

namespace {

// The texts of the work log and of the final messages.
constexpr const char* kStartText = "Старт процесса обмена данными с прибором.";
constexpr const char* kUnknownChannelText = "Неизвестный тип канала доступа (%s).";
constexpr const char* kChannelOpenedText = "Канал доступа %s открыт.";
constexpr const char* kOpenExceptionText = "Системное исключение при открытии порта %s. ";
constexpr const char* kChannelInitFailedText = "Ошибка при инициализации канала доступа %s.";
constexpr const char* kRunText = "Выполнение команд обмена данными с прибором.";
constexpr const char* kReadPrefix = "Чтение: ";
constexpr const char* kWritePrefix = "Запись: ";
constexpr const char* kSkippedText = "    Команда пропущена (требуется ВПО v%s или выше)";
constexpr const char* kInterruptedText = "Выполнение команд прервано из-за ошибки.";
constexpr const char* kVersionCheckText = "Проверка мин. допустимой версии ВПО прибора";
constexpr const char* kEndOfListText = "Конец списка команд обмена данными с прибором. %s";
constexpr const char* kErrorsFoundFinalText =
    "Процесс обмена данными завершён. В процессе обмена обнаружены ошибки. Подробности на закладке "
    "\"Протокол работы\".";
constexpr const char* kErrorsFoundText = "В процессе обмена обнаружены ошибки.";
constexpr const char* kNotDoneText = "    Не выполнено. Ошибка: %s.";
constexpr const char* kPasswordNotLiftedText = "Пароль не снят. Ошибка: %s.";
constexpr const char* kDoneText = "    Выполнено.";
constexpr const char* kChecksumAcceptedText =
    "Внимание: прибор вычисляет контрольную сумму по-своему; принято ответов с неверной контрольной "
    "суммой: %d.";
constexpr const char* kLateReplyText = "    Получен запоздавший ответ на прежний запрос; ответ отброшен.";
// Why an item failed when the meter's answers come after the timeout.
constexpr const char* kSlowMeterText = "прибор отвечает дольше тайм-аута (%d мс); увеличьте тайм-аут";
constexpr const char* kLiftingText = "Снятие пароля. Требуемый уровень доступа - %d.";
constexpr const char* kPasswordNotEnteredText = "Пароль не снят. Причина: пароль не введён.";
constexpr const char* kPasswordLiftedText = "Пароль снят. Получен доступ %d уровня.";
constexpr const char* kChannelReleasedText = "Канал доступа %s освобожден.";
constexpr const char* kFinishedText = "Процесс обмена данными завершён.";
constexpr const char* kWrongThreadText = "Поток %s не предназначен для работы по протоколу %s";
constexpr const char* kNoDeviceText = "Измеритель не указан";
constexpr const char* kDeviceNotSupportedText = "Тип измерителя \"%s\" не поддерживается";
// A write whose read of the meter's current values failed is not sent.
constexpr const char* kReadBeforeWriteFailedText = "не прочитаны текущие значения команды";
// Why an item failed when the meter or its gateway closed the connection.
constexpr const char* kLinkLostText = "соединение с прибором потеряно";
// The channel texts name no channel.
constexpr const char* kNoChannelName = "";
// The final message of a run is at most this long.
constexpr size_t kFinalMessageCapacity = 255;

// Without a device, or with a device type other than these two, the exchange cannot start and
// throws.
uint8_t DeviceTypeCodeOf(const TccnConnection& connection) {
  if (!connection.CustomDevice) throw Exception(kNoDeviceText);
  switch (connection.CustomDevice->DeviceType()) {
    case dtTarvik880:
      return 10;
    case dtVornAS:
      return 11;
    default:
      throw Exception(
          Format(kDeviceNotSupportedText, {DeviceTypeFullName(connection.CustomDevice->DeviceType())}));
  }
}

// The statuses after which lifting a password is not tried again.
bool EndsLifting(int status) {
  // After a failed lift in ExecuteWithRetries, any of these statuses ends the lifting loop and
  // interrupts; any other status lets the next lift attempt go.
  return (status >= 1 && status <= 6) || (status >= 8 && status <= 14) || status == 16 ||
         (status >= 18 && status <= 28) || status == dsDeviceLogicViolation || status == dsNoAnswer ||
         (status >= dsPasswordCancelled && status <= dsPasswordTooLong);
}

// Statuses that are retried as they are: the line or a busy or unconvinced meter.
bool Retried(int status) {
  // ExecuteWithRetries sends these again in its plain retry branch; dsDeviceBusy also waits longer
  // before each retry.
  return (status >= dsNoHeader && status <= dsReadError) || status == dsDeviceBusy ||
         status == dsWrongPassword;
}

TLumProtocolCommand& LumCommandOf(const TCommandToExecute& item) {
  auto* command = dynamic_cast<TLumProtocolCommand*>(item.Command);
  // A command that is not a LUM protocol command throws, which fails the run through Execute's
  // handlers.
  if (command == nullptr) throw EInvalidCast();
  return *command;
}

// Both frames of an item on the line: request and reply, each a header and a checksum, one of them
// carrying the data block.
int64_t ExpectedBytes(const TCommandToExecute& item) {
  const auto* command = dynamic_cast<const TLumProtocolCommand*>(item.Command);
  // E.g. a command with 20 data bytes counts 2 × kLumMinFrameSize + 20; a non-LUM command counts
  // only the two frames.
  return static_cast<int64_t>(2 * kLumMinFrameSize) + (command ? command->DataSize() : 0);
}

// Gives the interruption text followed by the cause in quotes, used as the final message and as a
// log line.
std::string Quoted(const std::string& text) { return std::string(kInterruptedText) + " \"" + text + "\""; }

}  // namespace

// --- TRequestThread ---------------------------------------------------------------------------

const TClassRef& TRequestThread::ProtocolClass() { return TccnCustomDeviceProtocol::ClassInfo; }

TRequestThread::TRequestThread(TCommons& commons, const TClassRef& threadClass,
                               const TClassRef& protocolClass)
    : commons_(commons), passwords_(commons.ConnectionSettings().Passwords()) {
  const TccnConnection* current = commons.ConnectionSettings().CurrentConnection();
  const TccnCustomDeviceProtocol* settings = current ? current->CustomDeviceProtocol.get() : nullptr;
  // Throws when there is no current connection, or when its protocol settings are not of the class
  // this thread serves.
  if (settings == nullptr || !settings->InheritsFrom(protocolClass))
    throw Exception(Format(kWrongThreadText, {threadClass.Name, settings ? settings->ClassName() : ""}));
  // The thread works on its own copies, since SetCurrentConnection replaces the shared connection
  // object while the thread may still run.
  connection_ = std::make_unique<TccnConnection>(*current);
  protocol_ = CloneObject(*settings);
  channelParams_ = ConModeToChannelParamsEx(current->CustomConMode.get(), 0);
  options_ = commons.ExchangeOptions();
}

TRequestThread::~TRequestThread() = default;

void TRequestThread::SetCallbacks(TStopRequestedCallback stopRequested, TFinishedCallback finished,
                                  TLogLineCallback logLine) {
  stopRequested_ = std::move(stopRequested);
  finished_ = std::move(finished);
  logLine_ = std::move(logLine);
}

void TRequestThread::Log(TLogLineKind kind, const std::string& text) {
  // After a stop request ordinary lines are dropped; only LogAlways still writes.
  if (!StopRequested()) LogAlways(kind, text);
}

void TRequestThread::LogAlways(TLogLineKind kind, const std::string& text) {
  if (logLine_) logLine_(kind, text);
}

void TRequestThread::SetFinalMessage(const std::string& text) {
  // The cap counts characters, not bytes, so a Cyrillic text is not cut inside a character.
  finalMessage_ = LeftCharacters(text, kFinalMessageCapacity);
}

// A failure is logged even after a stop, and it becomes the final message.
void TRequestThread::Fail(const std::string& text) {
  LogAlways(TLogLineKind::Failure, text);
  SetFinalMessage(text);
}

void TRequestThread::Run() {
  try {
    Execute();
  } catch (const std::exception& e) {
    // Execute's exceptions become a failure line and the final message, so Run still logs its
    // closing line and calls the finished callback.
    Fail(e.what());
  }
  // The closing line says whether the user stopped the run.
  LogAlways(TLogLineKind::Heading, StopRequested() ? kExchangeStoppedText : kFinishedText);
  // The results are taken over before the state returns to idle, so that nothing can edit the
  // working storage or start another exchange meanwhile.
  try {
    if (finished_) finished_();
  } catch (const std::exception& e) {
    // A failure of the finished callback is reported too; the final message it sets comes after
    // the callback has run.
    Fail(e.what());
  }
  // An empty heading line closes the run's log.
  LogAlways(TLogLineKind::Heading, "");
}

// --- TRequestThreadLum ------------------------------------------------------------------------

const TClassRef& TRequestThreadLum::ProtocolClass() { return TccnOrbisProtocol::ClassInfo; }

TRequestThreadLum::TRequestThreadLum(TCommons& commons)
    : TRequestThread(commons, ClassInfo, ProtocolClass()),
      orbis_(CloneObject(static_cast<const TccnOrbisProtocol&>(ProtocolSettings()))) {}

TRequestThreadLum::~TRequestThreadLum() = default;

void TRequestThreadLum::Execute() {
  // The start time from which Report counts ElapsedMs.
  start_ = Clock().Now();
  Log(TLogLineKind::Heading, kStartText);
  // (No socket library to start on this platform.)
  try {
    // The commands run only when the channel opened.
    if (OpenChannel()) RunCommandList();
  } catch (const std::exception& e) {
    // Caught here so that the checksum line and the release of the channel still follow a failure.
    Fail(e.what());
  }
  // One line for the run, however many replies it took so.
  if (checksumsAccepted_ > 0) Log(TLogLineKind::Attempt, Format(kChecksumAcceptedText, {checksumsAccepted_}));
  // The channel is released after a failure or a stop as well.
  ReleaseChannel();
}

bool TRequestThreadLum::OpenChannel() {
  bool opened = false;
  // The last cause known, said on the final message's second line.
  std::string detail;
  try {
    device_ = std::make_unique<TVorn>(ChannelParams().Params, Clock());
    device_->SetDeviceAddress(orbis_->DeviceAddress);
    device_->SetDeviceTypeCode(DeviceTypeCodeOf(Connection()));
    // Both timeouts must be positive to override the device's own; one zero keeps both defaults.
    if (Options().Phase0TimeoutMs > 0 && Options().Phase1TimeoutMs > 0)
      device_->OverrideTimeouts(Options().Phase0TimeoutMs, Options().Phase1TimeoutMs);
    // The device asks the thread whether a stop was requested, so that it can stop waiting early.
    device_->SetStopRequested([this] { return StopRequested(); });
    TPCACustom* channel = device_->Channel();
    if (channel == nullptr) {
      Log(TLogLineKind::Failure, Format(kUnknownChannelText, {device_->ClassName()}));
    } else if (channel->LastError() != pceOK) {
      Log(TLogLineKind::Failure, channel->LastErrorText());
      detail = channel->LastErrorDetail();
    } else {
      // At least one attempt is made even when the setting is zero or negative; a stop ends the
      // attempts early.
      const int attempts = std::max<int>(1, ChannelParams().MaxAttemptCountOnConnect);
      for (int attempt = 0; attempt < attempts && !StopRequested(); ++attempt) {
        // Open returns 0 on success; otherwise the error is logged and its detail kept for the
        // final message.
        if (channel->Open() == 0) {
          Log(TLogLineKind::Event, Format(kChannelOpenedText, {kNoChannelName}));
          opened = true;
          break;
        }
        Log(TLogLineKind::Attempt, channel->LastErrorText());
        detail = channel->LastErrorDetail();
      }
    }
  } catch (const std::exception& e) {
    Log(TLogLineKind::Failure, Format(kOpenExceptionText, {kNoChannelName}) + e.what());
    // An exception while the device or the channel is built counts as a failed opening.
    opened = false;
  }
  // A stop while opening is no failure of the channel: the closing line says the user stopped.
  if (!opened && !StopRequested()) {
    std::string message = Format(kChannelInitFailedText, {kNoChannelName});
    // The detail goes on the final message's second line, after a CR LF.
    if (!detail.empty()) message += "\r\n" + detail;
    SetFinalMessage(message);
  }
  return opened;
}

void TRequestThreadLum::ReleaseChannel() {
  // Without a device or a channel nothing is closed or logged.
  if (device_ && device_->Channel()) {
    TPCACustom* channel = device_->Channel();
    if (channel->Close() != 0)
      Log(TLogLineKind::Event, channel->LastErrorText());
    else
      Log(TLogLineKind::Event, Format(kChannelReleasedText, {kNoChannelName}));
  }
  // The device is dropped whether the channel closed cleanly or not.
  device_.reset();
}

bool TRequestThreadLum::ChannelLinkLost() const {
  // linkLost_ stays set after a failed reopen, so later items also report a lost link.
  return linkLost_ || (device_ && device_->Channel() && device_->Channel()->LinkLost());
}

bool TRequestThreadLum::MeterSlowerThanTimeout() const {
  const int status = device_->SignedStatus();
  // No answer or no header while LateRepliesTotal is above zero means the meter answers, only
  // after the timeout.
  return (status == dsNoAnswer || status == dsNoHeader) && device_->LateRepliesTotal() > 0;
}

// The causes are tried in order: a lost link, then a meter slower than the timeout, then the
// device's own error text.
std::string TRequestThreadLum::StatusErrorText() const {
  if (ChannelLinkLost()) return kLinkLostText;
  if (MeterSlowerThanTimeout()) return Format(kSlowMeterText, {device_->GetTimeout(0)});
  return device_->GetErrorText();
}

std::string TRequestThreadLum::ItemErrorText() const {
  // A reply that failed to parse gives its exception's text in place of the status text.
  if (!itemError_.empty()) return itemError_;
  return StatusErrorText();
}

bool TRequestThreadLum::ReopenChannel() {
  TPCACustom* channel = device_->Channel();
  // The loss is logged before the channel is closed and opened again.
  Log(TLogLineKind::Error, PCAErrorText(pceConnectionLost));
  channel->Close();
  const int attempts = std::max<int>(1, ChannelParams().MaxAttemptCountOnConnect);
  for (int attempt = 0; attempt < attempts && !StopRequested(); ++attempt) {
    if (channel->Open() == 0) {
      Log(TLogLineKind::Event, Format(kChannelOpenedText, {kNoChannelName}));
      return true;
    }
    Log(TLogLineKind::Attempt, channel->LastErrorText());
  }
  // The channel stays closed: the run ends saying the link is lost.
  linkLost_ = true;
  return false;
}

std::string TRequestThreadLum::CommandLine(const TCommandToExecute& item) const {
  TLumCommandDescriptor descriptor;
  LumCommandOf(item).FillRequestDescriptor(descriptor);
  return std::string(item.Mode == cmWrite ? kWritePrefix : kReadPrefix) +
         device_->GetCommandName(descriptor.Module, descriptor.Command, descriptor.Interval);
}

void TRequestThreadLum::RunCommandList() {
  // The commands are the driver's shared list, so items added or moved here stay in it for later
  // use.
  TCustomDriverCommands& commands = *Commons().Parameters().Drivers().Commands();
  TExecuteCommandsList& list = commands.ExecuteList();
  TConnectionDevSoftVersionInfo& versionInfo = Commons().DevSoftVersionInfo();

  // A meter whose firmware is not yet confirmed for this connection is asked for its system data
  // first.
  if (!versionInfo.VersionConfirmed()) {
    // An existing system data read is moved to the front; without one, a one-run command is added
    // and then moved, so the firmware is known before any other command runs.
    int i = list.Find(TLumCommandSystemDataRead::ClassInfo, cmRead);
    if (i < 0)
      i = list.Add(commands.AdoptOneRunCommand(NewLumCommand<TLumCommandSystemDataRead>(
                       &commands.ExchangeStorage(), &Commons().Parameters())),
                   cmRead);
    list.Move(i, 0);
  }

  Log(TLogLineKind::Heading, kRunText);
  if (Commons().Parameters().DriversManager().BeforeWrite().Asked)
    Log(TLogLineKind::Event, kReadBeforeReportText);
  // Progress counts only the bytes this list moves.
  bytesAtStart_ = device_->Channel()->BytesMoved();
  // Sent values are kept only when at least one item is a read-back of another.
  for (int n = 0; n < list.Count(); ++n) keepSent_ = keepSent_ || list.Items(n).ReadBackOf != nullptr;
  // The first report shows 0 items done; later items report at the top of their turn.
  Report(list, 0);
  bool clean = true;
  bool readBackStarted = false;
  bool writesStarted = false;
  int readBackDifferences = 0;
  for (int n = 0; n < list.Count(); ++n) {
    if (StopRequested()) break;
    if (n > 0) Report(list, n);
    TCommandToExecute& item = list.Items(n);
    TLumProtocolCommand& command = LumCommandOf(item);

    if (item.ReadBackOf != nullptr) {
      // Only what the meter acknowledged is checked.
      if (item.ReadBackOf->Result != crDone) continue;
      if (!readBackStarted) Log(TLogLineKind::Heading, kReadBackHeading);
      readBackStarted = true;
    }
    // A skipped command leaves its Result unchanged and does not count as an error of the run.
    if (versionInfo.VersionConfirmed() &&
        CompareFirmwareVersions(versionInfo.Version(), command.MinimalVersion()) < 0) {
      Log(TLogLineKind::Event, CommandLine(item));
      Log(TLogLineKind::Error, Format(kSkippedText, {FormatFirmwareVersion(command.MinimalVersion())}));
      continue;
    }
    // A write whose preceding read failed is failed without being sent.
    if (item.ReadBefore && item.ReadBefore->Result != crDone) {
      // The meter's other values in this block are unknown: sending the block would overwrite them.
      item.Result = crFailed;
      item.ErrorText = kReadBeforeWriteFailedText;
      Log(TLogLineKind::Event, CommandLine(item));
      Log(TLogLineKind::Error, Format(kNotDoneText, {item.ErrorText}));
      clean = false;
      continue;
    }

    if (item.Mode == cmWrite && !writesStarted) {
      writesStarted = true;
      // The exchange mode's warning, if any, is logged once, just before the first write.
      if (const TExchangeMode mode = Commons().ExchangeMode(); mode.BeforeFirstWrite)
        if (const std::string warning = mode.BeforeFirstWrite(); !warning.empty())
          Log(TLogLineKind::Attempt, warning);
    }
    ExecuteWithRetries(item);
    Commons().Parameters().DriversManager().NoteReadBeforeWrite(item, Clock().WallNow());
    // Only an item that completed is compared with what its write sent.
    if (item.ReadBackOf != nullptr && item.Result == crDone && !CheckReadBack(item)) ++readBackDifferences;
    const int status = device_->SignedStatus();
    // dsCurrentPeriodData counts as success, like dsOK.
    if ((status != dsOK && status != dsCurrentPeriodData) || item.Result == crFailed) clean = false;
    // A busy meter, a wrong password left after the retries, or any negative status ends the run;
    // the final message is set only when the user did not stop it.
    if (status == dsDeviceBusy || status == dsWrongPassword || status < 0) {
      if (!StopRequested()) {
        SetFinalMessage(Quoted(StatusErrorText()));
        Log(TLogLineKind::Heading, kInterruptedText);
      }
      return;
    }

    // Only the system data read that confirms the firmware goes through this branch, and only
    // while nothing is confirmed yet.
    if (!versionInfo.VersionConfirmed() && command.InheritsFrom(TLumCommandSystemDataRead::ClassInfo)) {
      // Nothing goes to a meter whose firmware was not confirmed.
      if (item.Result != crDone) {
        if (!StopRequested()) {
          SetFinalMessage(Quoted(item.ErrorText));
          Log(TLogLineKind::Heading, kInterruptedText);
        }
        return;
      }
      Log(TLogLineKind::Heading, kVersionCheckText);
      TFirmwareVersion version;
      std::string message;
      // CheckFirmwareVersion fills the version and the message to log; a refusal ends the run
      // before any further command.
      if (TVorn::CheckFirmwareVersion(static_cast<const TLumCommandSystemDataRead&>(command).VersionText(),
                                      version, message)) {
        versionInfo.SetConfirmedVersion(version);
        Log(TLogLineKind::Heading, message);
      } else {
        if (!StopRequested()) {
          SetFinalMessage(Quoted(message));
          Log(TLogLineKind::Heading, Quoted(message));
        }
        return;
      }
    }
  }
  // A stopped run gives no final report and no end-of-list line.
  if (StopRequested()) return;
  Report(list, list.Count());
  // How many values the read-back confirmed is the job's to say, counted once for its report.
  if (clean && readBackDifferences == 0) {
    Log(TLogLineKind::Heading, Format(kEndOfListText, {""}));
  } else if (clean) {
    SetFinalMessage(kReadBackFailedText);
    Log(TLogLineKind::Heading, Format(kEndOfListText, {kErrorsFoundText}));
  } else {
    SetFinalMessage(kErrorsFoundFinalText);
    Log(TLogLineKind::Heading, Format(kEndOfListText, {kErrorsFoundText}));
  }
}

void TRequestThreadLum::Report(const TExecuteCommandsList& list, int done) {
  TExchangeProgress p;
  p.CommandsDone = done;
  p.CommandsTotal = list.Count();
  // E.g. 100 bytes moved with two items left of 20 data bytes each expects 100 + 2 × (2 ×
  // kLumMinFrameSize + 20) bytes.
  p.BytesMoved = device_->Channel()->BytesMoved() - bytesAtStart_;
  // What is left is estimated afresh each time, so that retries and lifted passwords, which the
  // estimate cannot know, never leave the figures short of the total at the end.
  p.BytesExpected = p.BytesMoved;
  for (int n = done; n < list.Count(); ++n) p.BytesExpected += ExpectedBytes(list.Items(n));
  p.ElapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock().Now() - start_).count();
  ReportProgress(p);
}

bool TRequestThreadLum::CheckReadBack(const TCommandToExecute& item) {
  const auto sent = sent_.find(item.ReadBackOf);
  // A write with no values kept for it counts as confirmed.
  if (sent == sent_.end()) return true;
  TParametersList carried;
  // The read-back item's registered parameters are taken in every command state.
  item.Command->Registrar().ReturnWrittenParams(&carried, kAllCommandStates);
  const TParameterValues read = TParameterValues::Of(item.Command->Storage(), carried);
  const TReadBackOutcome outcome = CompareReadBack(sent->second, read);
  const TPresentation presentation(Commons().Parameters().Drivers().Names());
  for (const TReadBackOutcome::TLeftOut& left : outcome.LeftOut)
    Log(TLogLineKind::Event, ReadBackLeftOutLine(presentation.DisplayName(left.Index), left.Reason));
  for (const TValueDifference& d : outcome.Differences)
    Log(TLogLineKind::Error, ReadBackDifferenceLine(DifferenceText(
                                 d, presentation, StoredBytesOf(sent->second), StoredBytesOf(read))));
  // Left-out parameters are logged but never make the check fail.
  return outcome.Differences.empty();
}

bool TRequestThreadLum::ExecuteWithRetries(TCommandToExecute& item) {
  // The count includes the first attempt: 3 allows at most two plain retries.
  const int maxAttempts = orbis_->MaxAttemptCount;
  int i = 1;
  int lifted = 0;
  bool ok = ExecuteOnce(item);
  while (!StopRequested() && !ok && i < maxAttempts) {
    // The status of the attempt that just failed decides which branch runs.
    const int status = device_->SignedStatus();
    // A meter known to answer after the timeout would only get one more request to queue (and a
    // write once more to act on).
    if (MeterSlowerThanTimeout()) break;
    // Reopening a lost link uses up this retry; if the link cannot be reopened the loop ends.
    if (Retried(status)) {
      // A lost link costs one attempt: the next one goes over a connection opened again.
      if (ChannelLinkLost() && (StopRequested() || !ReopenChannel())) break;
      // A busy meter waits 2 s after the first attempt, 4 s after the second and so on; a stop
      // ends the wait early.
      if (status == dsDeviceBusy)
        Clock().SleepUnless(std::chrono::milliseconds(i * 2000), [this] { return StopRequested(); });
      ok = ExecuteOnce(item);
      ++i;
    } else if (status == dsPasswordNotLifted) {
      // ok is set so that a break below does not log the item's failure a second time; the item's
      // Result still says failed.
      Log(TLogLineKind::Error, Format(kNotDoneText, {device_->GetErrorText()}));
      ok = true;
      for (int k = 1; !StopRequested() && k < maxAttempts; ++k) {
        // The first lift asks for level 1; later lifts ask for the item's own direction, level 2
        // for a write.
        if (LiftPassword(lifted == 0 ? cmRead : item.Mode)) {
          ++lifted;
          break;
        }
        // Statuses such as a cancelled entry end the lifting at once; others let the next lift
        // attempt go.
        if (EndsLifting(device_->SignedStatus())) {
          SetFinalMessage(kInterruptedText);
          Log(TLogLineKind::Error, Format(kPasswordNotLiftedText, {device_->GetErrorText()}));
          break;
        }
      }
      // The item is sent again only when the device status is OK after the lifting.
      if (StopRequested() || device_->SignedStatus() != dsOK) break;
      // A third successful lift for the same item is treated as a logic violation, and the item
      // ends.
      if (lifted > 2) {
        device_->SetStatus(dsDeviceLogicViolation);
        break;
      }
      // This attempt does not advance i, so attempts after a lifted password do not use up plain
      // retries; only the lift count bounds them.
      ok = ExecuteOnce(item);
    } else {
      break;
    }
  }
  // Logged once per item, after all attempts, unless a stop was requested.
  if (!StopRequested() && !ok) Log(TLogLineKind::Error, Format(kNotDoneText, {ItemErrorText()}));
  return ok;
}

bool TRequestThreadLum::ExecuteOnce(TCommandToExecute& item) {
  // A parse error from an earlier attempt must not name this one.
  itemError_.clear();
  if (StopRequested()) return false;
  if (item.Mode == cmWrite) {
    // The written values are gathered afresh before every attempt, retries included.
    Commons().Parameters().DriversManager().CopyWrittenValuesToExchangeStorage(item);
    LumCommandOf(item).GatherParameters();
  }
  return LoggedExchange(item);
}

bool TRequestThreadLum::LoggedExchange(TCommandToExecute& item) {
  TLumProtocolCommand& command = LumCommandOf(item);
  TLumCommandDescriptor descriptor;
  command.FillRequestDescriptor(descriptor);
  Log(TLogLineKind::Attempt, CommandLine(item));
  bool ok;
  if (item.Mode == cmRead) {
    int length = command.DataSize();
    TDevByteArray reply(length);
    // The reply is expected to carry exactly the command's data size.
    ok = device_->ReadCommand(descriptor.RequestFields(), length, reply);
    if (ok) {
      // The reply goes into the command's buffer before it is parsed.
      std::copy(reply.begin(), reply.end(), command.Data());
      // A reply that cannot be taken apart fails its item; what it brought is not used.
      try {
        command.ParseParameters();
      } catch (const std::exception& e) {
        itemError_ = e.what();
        ok = false;
      }
    }
  } else {
    ok = device_->WriteCommand(descriptor.RequestFields(), command.Data(), command.DataSize());
  }
  // Runs after every exchange, whether it succeeded or failed.
  NoteReply();
  if (ok) {
    Log(TLogLineKind::Event, kDoneText);
    item.Result = crDone;
    // The values sent are kept under the item's address, where CheckReadBack finds them through
    // the read-back item's ReadBackOf.
    if (keepSent_ && item.Mode == cmWrite) {
      TParametersList written;
      command.Registrar().ReturnWrittenParams(&written, {cesWrite});
      sent_[&item] = TParameterValues::Of(command.Storage(), written);
    }
  } else {
    item.Result = crFailed;
    // The item keeps the cause for the final message and for the item that follows its read.
    item.ErrorText = ItemErrorText();
  }
  return ok;
}

void TRequestThreadLum::NoteReply() {
  // A meter that computes the checksum otherwise is still served; the run says so once at its end.
  if (device_->ChecksumAccepted()) ++checksumsAccepted_;
  // Each exchange that saw late replies gets its own line.
  if (device_->LateReplies() > 0) Log(TLogLineKind::Attempt, kLateReplyText);
}

bool TRequestThreadLum::LiftPassword(TCommandMode direction) {
  const int required = direction == cmRead ? 1 : 2;
  Log(TLogLineKind::Attempt, Format(kLiftingText, {required}));
  // Once a stop is requested nobody is asked for a password.
  if (StopRequested()) return false;
  // Waits for the window's answer, which may give a higher level than required.
  const int level = Passwords().RequestPassword(required);
  if (level == 0) {
    Log(TLogLineKind::Event, kPasswordNotEnteredText);
    // dsPasswordCancelled lies in the range EndsLifting stops on, so nobody is asked again for
    // this item.
    device_->SetStatus(dsPasswordCancelled);
    return false;
  }
  if (StopRequested()) return false;
  // Level 1 unlocks slot 0 on the device, level 2 slot 1.
  const bool unlocked = device_->UnlockPassword(level == 1 ? 0 : 1, Passwords().Password(level));
  NoteReply();
  if (unlocked) {
    Log(TLogLineKind::Event, Format(kPasswordLiftedText, {level}));
    // An accepted password serves later lifts without asking the user again.
    Passwords().SetAccepted(level, true);
    return true;
  }
  // A wrong password is asked for again next time.
  if (device_->SignedStatus() == dsWrongPassword) Passwords().SetAccepted(level, false);
  // Any other failure leaves the accepted flag as it was.
  return false;
}
