#include "cli/Cli.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "cli/CliArguments.h"
#include "cli/CliConnection.h"
#include "cli/CliPasswords.h"
#include "cli/CliSession.h"
#include "cli/FleetRun.h"
#include "cli/FleetValues.h"
#include "cli/WriteSelection.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"
#include "core/connections/ConnectionListUIOptions.h"
#include "core/domain/SectionCatalogue.h"
#include "core/exchange/MeterActions.h"
#include "core/exchange/ReadBack.h"
#include "core/job/JobTexts.h"
#include "core/job/MeterJob.h"
#include "core/model/Drivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/DifferenceText.h"
#include "core/presentation/Presentation.h"
#include "core/report/CommissioningReport.h"
#include "core/report/ReportBuilder.h"
#include "core/report/Sha256.h"
#include "core/settings/SharedConnectionList.h"
#include "core/textform/ConfigurationText.h"
#include "core/worklog/Protocol.h"

namespace {

// The main window's texts.
constexpr const char* kSavingFileText = "Сохранение файла";
constexpr const char* kOpeningFileText = "Открытие файла";
constexpr const char* kFileText = "Файл: %s";
constexpr const char* kFileSavedText = "Файл сохранен";
constexpr const char* kFileOpenedText = "Файл открыт";
constexpr const char* kFileWriteErrorText = "Ошибка при записи данных в файл \"%s\"";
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
constexpr const char* kHandWrittenHintText =
    "Текст, написанный или исправленный вручную (без строки \"end\" или с другим числом значений), "
    "читается с --hand-written.";
constexpr const char* kTextProblemsText = "Текст \"%s\" не преобразован в файл конфигурации: ошибок: %d.";
constexpr const char* kNoValuesRowText = "В файле значений \"%s\" нет строки прибора: ConID %d, зав. № %d";
constexpr const char* kValuesHeadingText = "Значения прибора";
constexpr const char* kValuesRowText = "Файл значений: %s, %s";
constexpr const char* kCommandFailedText = "Не выполнено: %s: %s. Ошибка: %s.";
constexpr const char* kFileNotWrittenText = "Файл \"%s\" не записан.";
constexpr const char* kMeterNotComparedText =
    "Сравнение с прибором не выполнено: обмен с прибором не удался.";
constexpr const char* kLeftOutBoxesHintText =
    " Значения разделов с отметкой \"Запись ...\" записываются, когда они названы в --params.";
// Said after the report's own message: the write stands.
constexpr const char* kWriteStandsText = " Запись в прибор не отменяется и не повторяется.";

// How long a change of the saved list waits for another program's save.
constexpr int kSettingsLockWaitMs = 5000;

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

class TCliRun {
 public:
  TCliRun(const TCliArguments& arguments, const TCliEnvironment& environment, TCliOutput& output)
      : a_(arguments), env_(environment), output_(output) {}

  int Execute() {
    // The work-log file is made anew: a link in its place is refused before anything is done.
    if (a_.LogFile && IsSymbolicLink(*a_.LogFile)) {
      output_.Message(Format(kUnwritableText, {*a_.LogFile, kSymbolicLinkInPlaceText}));
      return kCliUsage;
    }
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
      case TCliCommand::Export:
        code = Export();
        break;
      case TCliCommand::Import:
        code = Import();
        break;
      default:
        break;
    }
    if (!session_->FinishLog() && code == kCliDone) code = kCliUsage;
    // The final message comes last, after everything the run logged.
    for (const std::string& message : finalMessages_) output_.Message(WithoutTabReference(message));
    if (code == kCliDone && !doneMessage_.empty()) output_.Message(doneMessage_);
    // What a write left out is said whatever its outcome, after it.
    if (!leftOutMessage_.empty()) output_.Message(leftOutMessage_);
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

  // The lock a load-change-save cycle of the saved list holds; the window takes the same.
  TSettingsFileLock SettingsLock() const {
    return TSettingsFileLock(Settings().Path(), kSettingsLockWaitMs,
                             env_.Clock ? *env_.Clock : DefaultClock());
  }

  // A save without the lock could lose what another save adds at the same time: none is made.
  bool Locked(const TSettingsFileLock& lock) {
    if (lock.Held()) return true;
    output_.Message(lock.Error());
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
    const TSettingsFileLock lock = SettingsLock();
    if (!Locked(lock)) return kCliUsage;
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
    const TSettingsFileLock lock = SettingsLock();
    if (!Locked(lock)) return kCliUsage;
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
    const TRefuseLinksScope made;
    if (!list.SaveToFile(path, ConnectionListFileFormat(path), &error)) {
      output_.Message(error);
      return kCliUsage;
    }
    output_.Line(Format(kListSavedText, {path}));
    return kCliDone;
  }

  int ConnectionsImport() {
    const TSettingsFileLock lock = SettingsLock();
    if (!Locked(lock)) return kCliUsage;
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
  bool CarriedOnly(std::vector<int>& indexes, TCommandMode mode, bool strict) {
    std::vector<int> kept;
    for (int i : indexes) {
      if (CarriedByMeter(Commands(), i, mode)) {
        kept.push_back(i);
      } else if (strict) {
        output_.Message(Format(mode == cmRead ? kNotReadText : kNotWrittenText, {i}));
        return false;
      }
    }
    indexes = std::move(kept);
    return true;
  }

  // The outcome of a job: 0, or 1 with the final message kept for the end. The counts of a write
  // checked by reading back are said last, as the work log and the report say them.
  int Outcome(const TJobResult& result) {
    // A meter that is not the connection's model is no failure, but said (a write's work log said
    // it before the first write).
    if (!result.ModelMismatch.empty())
      output_.Message(Format(kModelMismatchWarningText, {result.ModelMismatch}));
    const bool told = !session_->Messages().empty();
    for (const std::string& m : session_->Messages()) finalMessages_.push_back(m);
    session_->ClearMessages();
    if (!result.Started() && !told && !result.Refusal.empty()) finalMessages_.push_back(result.Refusal);
    if (result.FinalMessage) {
      // Which commands failed and why, as the work log says each; the final message stays last.
      for (const TFailedCommand& c : result.FailedCommands)
        finalMessages_.push_back(
            Format(kCommandFailedText, {c.Write ? "Запись" : "Чтение", c.Name, c.Error}));
      finalMessages_.push_back(*result.FinalMessage);
    }
    const bool failed =
        result.Outcome != TJobOutcome::Succeeded || !finalMessages_.empty() || session_->VerificationFailed();
    if (const std::string counts = result.CountsText(); !counts.empty()) {
      if (failed)
        finalMessages_.push_back(counts);
      else
        doneMessage_ = counts;
    }
    if (std::string leftOut = result.LeftOutText(); !leftOut.empty()) {
      const bool boxes = std::any_of(result.LeftOut.begin(), result.LeftOut.end(),
                                     [](const TReportLeftOut& g) { return !g.Box.empty(); });
      leftOutMessage_ = leftOut + "." + (boxes ? kLeftOutBoxesHintText : "");
    }
    return failed ? kCliErrors : kCliDone;
  }

  // A job on the meter run to its end.
  std::shared_ptr<const TJobResult> RunJob(const std::function<bool(TMeterJob&)>& start) {
    return session_->RunJob(start);
  }

  int Exchange(const std::vector<int>& indexes,
               const std::function<bool(TMeterJob&, const TParametersList&)>& start) {
    if (indexes.empty()) {
      output_.Message(kNothingToExchangeText);
      return kCliUsage;
    }
    const TParametersList list = ListOf(indexes);
    return Outcome(*RunJob([&](TMeterJob& job) { return start(job, list); }));
  }

  int CheckLink() {
    auto connection = Connection();
    if (!connection) return kCliUsage;
    const std::shared_ptr<const TJobResult> result =
        RunJob([&](TMeterJob& job) { return job.CheckLink(*connection); });
    const int code = Outcome(*result);
    if (code == kCliDone) doneMessage_ = result->LinkSummary;
    return code;
  }

  int Read() {
    // Nothing is asked of the meter when its answer could not be kept.
    std::string why;
    if (!NewFilePath(*a_.Out, why)) {
      output_.Message(Format(kUnwritableText, {*a_.Out, why}));
      return kCliUsage;
    }
    auto connection = Connection();
    if (!connection) return kCliUsage;
    std::vector<int> indexes;
    if (a_.Set) {
      indexes = DataSetParameterIndexes(*a_.Set, TSectionOperation::Read);
      CarriedOnly(indexes, cmRead, false);
    } else {
      indexes = *a_.Params;
      if (!CarriedOnly(indexes, cmRead, true)) return kCliUsage;
    }
    if (indexes.empty()) {
      output_.Message(kNothingToExchangeText);
      return kCliUsage;
    }
    const TParametersList list = ListOf(indexes);
    const std::shared_ptr<const TJobResult> result =
        RunJob([&](TMeterJob& job) { return job.Read(*connection, list); });
    const bool failed = result->Outcome != TJobOutcome::Succeeded;
    const int code = Outcome(*result);
    // A read is a backup of the meter: what it brought is saved even when it fails the checks; a
    // read that broke off saves nothing unless asked to.
    if (failed && !a_.Partial) {
      finalMessages_.insert(finalMessages_.begin(), Format(kFileNotWrittenText, {*a_.Out}));
      return code;
    }

    const std::unordered_set<int> brought(result->Brought.begin(), result->Brought.end());
    std::vector<int> saved;
    for (int i : indexes)
      if (brought.count(i)) saved.push_back(i);
    if (code != kCliDone && !saved.empty()) {
      if (failed) {
        finalMessages_.insert(finalMessages_.begin(), kPartialSavedText);
      } else if (session_->VerificationFailed()) {
        std::vector<std::string> unverified{kKeptUnverifiedText};
        const std::unordered_set<int> refused(result->Refused.begin(), result->Refused.end());
        for (int i : saved)
          if (refused.count(i)) unverified.push_back(ValueLine(i));
        finalMessages_.insert(finalMessages_.begin(), unverified.begin(), unverified.end());
      }
    }
    const int saveCode = SaveFile(saved, DescriptionOf(saved));
    return saveCode != kCliDone ? saveCode : code;
  }

  // The data-set name the file is saved under: the set asked for, or the smallest set that holds
  // every parameter saved.
  std::string DescriptionOf(const std::vector<int>& saved) {
    using D = TDataSetKind;
    if (a_.Set) return std::string(DataSetDesc(*a_.Set).Name);
    for (D kind : {D::IECChannel1, D::IECChannel2, D::Configuration, D::Protocols}) {
      const std::vector<int> members = DataSetParameterIndexes(kind, TSectionOperation::Read);
      const std::unordered_set<int> set(members.begin(), members.end());
      bool all = true;
      for (int i : saved) all = all && set.count(i) != 0;
      if (all) return std::string(DataSetDesc(kind).Name);
    }
    return std::string(DataSetDesc(D::All).Name);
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
    bool ok = false;
    {
      const TRefuseLinksScope made;
      ok = session_->DriversManager().WriteDataToFile(path, &list, description);
    }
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
    TUnusedFileBytes unused;
    const bool ok = session_->DriversManager().ReadDataFromFile(path, &list, description, &unused);
    if (ok) {
      if (verify) {
        session_->DriversManager().VerifyAfterReadingAndDisplay(&list);
        session_->ProcessPending();
      }
      if (unused.Total() > 0) session_->Log(TLogLineKind::Event, UnusedFileBytesText(unused));
      session_->Log(TLogLineKind::Event, kFileOpenedText);
    } else {
      finalMessages_.push_back(FileReadErrorWithCause(path));
    }
    session_->Log(TLogLineKind::Heading, "");
    return ok;
  }

  int Write() {
    // Nothing is written to the meter when its report could not be kept.
    if (std::string why; a_.Report && !NewFilePath(*a_.Report, why)) {
      output_.Message(Format(kUnwritableText, {*a_.Report, why}));
      return kCliUsage;
    }
    auto connection = Connection();
    if (!connection) return kCliUsage;
    // The meter's own values are found before anything is loaded or sent.
    TFleetValues values;
    const TFleetValuesRow* row = nullptr;
    if (a_.Values) {
      std::string error;
      if (!LoadFleetValues(*a_.Values, values, error)) {
        output_.Message(error);
        return kCliUsage;
      }
      const int32_t factoryNum = connection->CustomDevice ? connection->CustomDevice->FactoryNum : 0;
      row = values.RowOf(connection->ConID, factoryNum);
      if (row == nullptr) {
        output_.Message(Format(kNoValuesRowText, {*a_.Values, connection->ConID, factoryNum}));
        return kCliUsage;
      }
    }
    TParametersList fileList;
    if (!LoadFile(*a_.In, fileList, false)) return kCliUsage;
    std::vector<int> indexes;
    std::string error;
    if ((row && !CheckColumnsInTemplate(values, fileList, *a_.In, error)) ||
        !WriteSelection(fileList, *a_.In, a_.Params, values.Columns, Commands(), indexes, error)) {
      output_.Message(error);
      return kCliUsage;
    }
    if (row) {
      if (!ApplyFleetValuesRow(values, *row, session_->Parameters(), error)) {
        output_.Message(error);
        return kCliUsage;
      }
      session_->Log(TLogLineKind::Heading, kValuesHeadingText);
      session_->Log(TLogLineKind::Event, Format(kValuesRowText, {*a_.Values, values.RowText(*row)}));
      for (const std::string& line : FleetValuesRowLines(values, *row, session_->Parameters()))
        session_->Log(TLogLineKind::Event, line);
      session_->Log(TLogLineKind::Heading, "");
    }
    TMeterJob::TWriteOptions options;
    options.ReadBack = a_.VerifyWrite;
    for (const TIndexedParameter* p : fileList) options.Held.push_back(p->Index);
    // The report says what the meter held before the write: it is read first.
    options.ReadBefore = a_.Report.has_value();
    if (!a_.Report || indexes.empty())
      return Exchange(indexes, [&](TMeterJob& job, const TParametersList& list) {
        return job.Write(*connection, list, options);
      });
    const TParametersList list = ListOf(indexes);
    const std::shared_ptr<const TJobResult> result =
        RunJob([&](TMeterJob& job) { return job.Write(*connection, list, options); });
    return SaveReport(*result, Outcome(*result));
  }

  // The commissioning report of the write, made of its result; `code` is the write's outcome.
  int SaveReport(const TJobResult& result, int code) {
    TCommissioningReport report = CommissioningReportOf(result);
    report.ConfigurationFile = *a_.In;
    std::string bytes;
    if (ReadFileBytes(*a_.In, bytes)) report.ConfigurationSha256 = Sha256Hex(bytes);
    if (a_.Values) {
      report.ValuesFile = *a_.Values;
      if (ReadFileBytes(*a_.Values, bytes)) report.ValuesSha256 = Sha256Hex(bytes);
    }

    const std::string& path = *a_.Report;
    session_->Log(TLogLineKind::Heading, kReportSavingText);
    session_->Log(TLogLineKind::Event, Format(kFileText, {path}));
    std::string error;
    // The report is made anew: a link planted in its place is refused, not written through.
    const bool saved = WriteNewFile(path, CommissioningReportHtml(report), &error);
    if (saved) session_->Log(TLogLineKind::Event, kReportSavedText);
    session_->Log(TLogLineKind::Heading, "");
    if (saved) return code;
    finalMessages_.push_back(Format(kReportNotSavedText, {error}) + kWriteStandsText);
    return code == kCliDone ? kCliUsage : code;
  }

  int Restart() {
    auto connection = Connection();
    if (!connection) return kCliUsage;
    const TRestartTarget target =
        a_.RestartTarget == "device" ? TRestartTarget::Device : TRestartTarget::Interfaces;
    return Outcome(*RunJob([&](TMeterJob& job) { return job.Restart(*connection, target); }));
  }

  int SetPassword() {
    auto connection = Connection();
    if (!connection) return kCliUsage;
    std::vector<int> indexes{a_.Level == 1 ? pi::Password1 : pi::Password2};
    if (!CarriedOnly(indexes, cmWrite, true)) return kCliUsage;
    return Outcome(*RunJob(
        [&](TMeterJob& job) { return job.WritePassword(*connection, a_.Level, *a_.NewPassword, {}); }));
  }

  // --- files ----------------------------------------------------------------------------------

  // Reads a file into the working storage without logging; false (with the message) when it
  // cannot be read.
  bool ReadQuietly(const std::string& path, TParametersList& list) {
    std::string description;
    if (session_->DriversManager().ReadDataFromFile(path, &list, description)) return true;
    finalMessages_.push_back(FileReadErrorWithCause(path));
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
  // "index<TAB>name<TAB>value" of the working storage's value, as the window shows it; a password
  // is not shown.
  std::string ValueLine(int index) const {
    const TPresentation presentation = Presentation();
    return std::to_string(index) + '\t' + NameOf(presentation, index) + '\t' +
           (IsSecretParameter(index)
                ? std::string(kSecretValueText)
                : presentation.Present(index, Working().ElementAt(index)->Bytes(), StoredBytesOf(Working())));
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
    const TParametersList list = ListOf(indexes);
    const TParameterValues fileValues =
        TParameterValues::Of(*session_->Parameters().Drivers().WorkingStorage(), list);
    const std::shared_ptr<const TJobResult> result =
        RunJob([&](TMeterJob& job) { return job.Compare(*connection, list); });
    if (result->Outcome != TJobOutcome::Succeeded) {
      Outcome(*result);
      finalMessages_.push_back(kMeterNotComparedText);
      return kCliErrors;
    }
    const TParameterValues& meterValues = result->MeterValues;
    const std::vector<TValueDifference> differences =
        Shown(a_.All ? CompareParameterValues(fileValues, meterValues)
                     : CompareWithMeterValues(fileValues, meterValues));
    PrintDifferences(differences, fileValues, meterValues);
    const int code = Outcome(*result);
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
      finalMessages_.push_back(FileReadErrorWithCause(path));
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
      // What show prints for a password is taken back too: the password stays as it is.
      if (IsSecretParameter(index) && std::string_view(assignment).substr(eq + 1) == kSecretValueText)
        continue;
      if (!presentation.Parse(index, std::string_view(assignment).substr(eq + 1), bytes, error,
                              StoredBytesOf(Working()))) {
        output_.Message(error);
        return kCliErrors;
      }
      changed.Add(session_->Parameters()[index]);
    }
    if (!session_->DriversManager().TakeAndVerifyBeforeWriting(&changed)) {
      session_->ProcessPending();
      for (const std::string& m : session_->Messages()) finalMessages_.push_back(m);
      session_->ClearMessages();
      return kCliErrors;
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

  // --- the text form ---------------------------------------------------------------------------

  TConfigurationText Text() const {
    return TConfigurationText(*session_->Parameters().Drivers().File(),
                              session_->Parameters().Drivers().Names());
  }

  // The file as text: on standard output, or written as every save is (whole or not at all).
  int Export() {
    TConfigurationImage image;
    if (!ReadImage(a_.Files[0], image)) return kCliUsage;
    const std::string text =
        Text().Write(image, a_.WithSecrets ? TTextSecrets::Written : TTextSecrets::Withheld);
    if (!a_.Out) {
      *env_.Out << text << std::flush;
      return kCliDone;
    }
    return WriteOut(text);
  }

  // The configuration file named by `path` as its image; false (with the message kept) when it
  // cannot be read.
  bool ReadImage(const std::string& path, TConfigurationImage& image) {
    std::string bytes;
    if (ReadFileBytes(path, bytes, nullptr, kMaxConfigurationFileSize) &&
        ReadConfigurationImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                               image))
      return true;
    finalMessages_.push_back(FileReadErrorWithCause(path));
    return false;
  }

  // A text back into a configuration file; with any error in the text nothing is written. The
  // passwords the text withholds come from --base.
  int Import() {
    const std::string& path = a_.Files[0];
    std::string text, error;
    if (!ReadFileBytes(path, text, &error, kMaxConfigurationTextSize)) {
      finalMessages_.push_back(FileReadErrorText(path) + '\n' + error);
      return kCliUsage;
    }
    TConfigurationImage base;
    TWithheldSecrets withheld;
    if (a_.Base) {
      if (!ReadImage(*a_.Base, base)) return kCliUsage;
      withheld.Base = &base;
    }
    TConfigurationImage image;
    std::vector<TTextProblem> problems;
    if (!Text().Read(text, image, problems, &withheld,
                     a_.HandWritten ? TTextOrigin::HandWritten : TTextOrigin::Exported)) {
      for (const TTextProblem& problem : problems) output_.Message(problem.Text());
      if (std::any_of(problems.begin(), problems.end(), [](const TTextProblem& p) { return p.Cut; }))
        output_.Message(kHandWrittenHintText);
      // The count of them all, also beyond those listed; a problem of the whole text (no line) counts.
      const int count = !problems.empty() && problems.back().Total != 0
                            ? static_cast<int>(problems.back().Total)
                            : static_cast<int>(problems.size());
      finalMessages_.push_back(Format(kTextProblemsText, {path, count}));
      return kCliErrors;
    }
    const std::vector<uint8_t> bytes = ConfigurationFileBytes(image);
    return WriteOut(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  int WriteOut(std::string_view content) {
    const std::string& out = *a_.Out;
    std::string why;
    if (!NewFilePath(out, why)) {
      output_.Message(Format(kUnwritableText, {out, why}));
      return kCliUsage;
    }
    if (!WriteNewFile(out, content, &why)) {
      output_.Message(Format(kUnwritableText, {out, why}));
      return kCliUsage;
    }
    return kCliDone;
  }

  const TCliArguments& a_;
  const TCliEnvironment& env_;
  TCliOutput& output_;
  std::unique_ptr<TCliSession> session_;
  std::vector<std::string> finalMessages_;
  // Said last, and only when the run ends without errors.
  std::string doneMessage_;
  // What a write left out of its file, said after everything else.
  std::string leftOutMessage_;
};

}  // namespace

bool NewFilePath(const std::string& path, std::string& why) {
  if (IsSymbolicLink(path)) {
    why = kSymbolicLinkInPlaceText;
    return false;
  }
  return WritablePath(path, why);
}

bool WritablePath(const std::string& path, std::string& why) {
  const TPathKind kind = PathKind(path);
  if (kind != TPathKind::Missing) {
    if (kind == TPathKind::Folder) {
      why = "это папка";
      return false;
    }
    if (int err = 0; !MayWrite(path, &err)) {
      why = err == EROFS ? "файловая система доступна только для чтения" : "нет прав на запись в файл";
      return false;
    }
    return true;
  }
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (PathKind(folder) != TPathKind::Folder) {
    why = "папка \"" + folder + "\" не существует";
    return false;
  }
  if (int err = 0; !MayWrite(folder, &err)) {
    why = err == EROFS ? "файловая система папки \"" + folder + "\" доступна только для чтения"
                       : "нет прав на запись в папку \"" + folder + "\"";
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
  TCliArguments arguments = parsed.Arguments;
  if (CliCommandTakesPasswords(arguments)) {
    std::string error, warning;
    if (!ResolveCliPasswords(arguments, environment, error, warning)) {
      output.Message(error);
      return kCliUsage;
    }
    if (!warning.empty()) output.Message(warning);
  }
  try {
    TCliRun run(arguments, environment, output);
    return run.Execute();
  } catch (const std::exception& e) {
    // A defect of the program: its text, as the window's standard error box would show it.
    output.Message(e.what());
    return kCliErrors;
  }
}
