#include "cli/FleetRun.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

#include "cli/ChildProcess.h"
#include "cli/CliConnection.h"
#include "cli/CliOutput.h"
#include "cli/CliPasswords.h"
#include "cli/Fleet.h"
#include "cli/FleetValues.h"
#include "cli/FleetXlsx.h"
#include "cli/GitBackup.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"
#include "core/common/Utf8Path.h"
#include "core/exchange/RequestThread.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/Parameters.h"
#include "core/presentation/Presentation.h"
#include "core/report/CommissioningReport.h"
#include "core/settings/KnownFolders.h"
#include "core/textform/ConfigurationText.h"
#include "core/worklog/Protocol.h"

namespace {

constexpr const char* kUnknownConnectionText = "Подключение с ConID %d не найдено в списке подключений";
constexpr const char* kEmptyListText = "Список подключений пуст: добавьте подключения (connections add)";
constexpr const char* kNoOutDirText = "Папка \"%s\" не может быть создана или в неё нельзя записывать";
constexpr const char* kUnwritableText = "Файл \"%s\" не может быть записан: %s";
constexpr const char* kStartedText = "ConID %d, зав. № %d: начато";
constexpr const char* kEndedText = "ConID %d, зав. № %d: %s (%.1f с)";
constexpr const char* kCannotStartText = "Не удалось запустить процесс: %s";
constexpr const char* kExitCodeText = "Код завершения %d";
constexpr const char* kSignalText = "Процесс завершён сигналом %d";
constexpr const char* kNotStartedText = "Обмен не начат: работа прервана пользователем.";
constexpr const char* kAllDoneText = "Выполнено на всех приборах: %d.";
constexpr const char* kInterruptedText = "Работа прервана пользователем.";
constexpr const char* kNotDoneText = "Не выполнено на приборах: %d из %d:";
constexpr const char* kNotDoneRowText = "ConID %d, зав. № %d: %s: %s";
constexpr const char* kReportSavedText = "Отчёт сохранён в файл %s";
constexpr const char* kNoValuesRowText = "В файле значений \"%s\" нет строки прибора: ConID %d, зав. № %d";
constexpr const char* kReportsSavedText = "Отчёты о наладке: %s";
constexpr const char* kNoExpectedFolderText =
    "Папка ожидаемых конфигураций \"%s\" не найдена или не читается";
constexpr const char* kNoExpectedText = "Нет файла ожидаемой конфигурации \"%s\"";
constexpr const char* kExpectedUnreadableText = "Файл ожидаемой конфигурации \"%s\" не читается: %s";
constexpr const char* kHandWrittenHintText = " (текст, написанный вручную, читается с --hand-written)";
constexpr const char* kExpectedEmptyText = "Файл ожидаемой конфигурации \"%s\" пуст";
constexpr const char* kExpectedNoValuesText = "В файле ожидаемой конфигурации \"%s\" нет значений параметров";
constexpr const char* kDriftText = "ConID %d, зав. № %d: отличий: %d";
constexpr const char* kWithheldNotComparedText =
    "ConID %d, зав. № %d: не сравнивались скрытые в ожидаемой конфигурации значения: %s";
constexpr const char* kTextsSavedText = "Конфигурации приборов в тексте: папка %s, приборов: %d";
constexpr const char* kTextNotSavedText = "ConID %d, зав. № %d: конфигурация не сохранена в тексте: %s";
constexpr const char* kCommittedText = "Изменения внесены в git: изменено файлов: %d";
constexpr const char* kNothingChangedText = "Конфигурации не изменились: в git ничего не внесено";
constexpr const char* kReportIndexName = "index.html";
constexpr const char* kValuesCopyName = "fleet-values.csv";

std::string Joined(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The line a meter is reached over: connections on the same serial port (by its real device) or
// the same TCP address (a gateway to a bus of meters) cannot talk at the same time.
std::string LineOf(const TccnConnection& connection) {
  if (!connection.CustomConMode) return {};
  if (const TccnComPortInterface* port = connection.CustomConMode->ComPort()) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(Utf8Path(port->PortName), ec);
    return "serial:" + (ec ? port->PortName : PathText(resolved));
  }
  if (auto* tcp = dynamic_cast<const TccnTCPIPInterface*>(connection.CustomConMode->CustomCommInterface()))
    return "tcp:" + tcp->IpAddress + ":" + std::to_string(tcp->IpPort);
  return {};
}

bool ReadableFile(const std::string& path) { return PathKind(path) == TPathKind::File && MayRead(path); }

// The environment of the meters' runs: this one, with the settings folder the fleet read its list
// from when that is not the process's own (a test's), and the fleet's passwords. The passwords go
// through the environment, which only the user and the system can read, never on a command line.
std::vector<std::string> ChildEnvironment(const TCliEnvironment& environment,
                                          const TCliArguments& arguments) {
  std::vector<std::string> entries;
  std::string configHome;
  if (environment.Folders) {
    const std::string& settings = environment.Folders->SettingsFolder();
    const std::string tail = std::string("Lum/") + kProgramFolderName + "/";
    if (settings.size() > tail.size() &&
        settings.compare(settings.size() - tail.size(), tail.size(), tail) == 0)
      configHome = settings.substr(0, settings.size() - tail.size());
  }
  const std::string password1 = std::string(kPassword1Variable) + "=",
                    password2 = std::string(kPassword2Variable) + "=";
  for (const std::string& entry : ProcessEnvironment()) {
    if (!configHome.empty() && entry.rfind("XDG_CONFIG_HOME=", 0) == 0) continue;
    if (entry.rfind(password1, 0) == 0 || entry.rfind(password2, 0) == 0) continue;
    entries.push_back(entry);
  }
  if (!configHome.empty()) entries.push_back("XDG_CONFIG_HOME=" + configHome);
  if (arguments.Password1) entries.push_back(password1 + *arguments.Password1);
  if (arguments.Password2) entries.push_back(password2 + *arguments.Password2);
  return entries;
}

struct TMeter {
  TFleetRow Row;
  std::string Line;
  std::string Stem;           // the folder and the file name without extension
  std::string ReportName;     // the commissioning report's file name in --report-dir
  std::string Expected;       // diff --expected: the meter's expected configuration, as a file
  std::string Refused;        // why the meter is not started at all (its expected file is missing)
  std::vector<int> Withheld;  // diff --expected: the passwords its expected file withholds
  std::unique_ptr<TChildProcess> Process;  // while its run goes on
  bool Interrupted = false;
  std::chrono::steady_clock::time_point Started;
};

class TFleet {
 public:
  TFleet(const TCliArguments& arguments, const TCliEnvironment& environment, TCliOutput& output)
      : a_(arguments), env_(environment), output_(output) {}

  int Run() {
    started_ = ::time(nullptr);
    if (!Prepare()) return kCliUsage;
    executable_ = env_.Executable.empty() ? ExecutablePath() : env_.Executable;
    environment_ = ChildEnvironment(env_, a_);
    std::vector<std::string> lines;
    for (const TMeter& m : meters_) lines.push_back(m.Line);
    TFleetScheduler scheduler(lines, a_.Jobs);
    bool interrupted = false;
    while (!scheduler.Done()) {
      if (!interrupted && env_.Interrupted && env_.Interrupted->load()) {
        interrupted = true;
        Interrupt(scheduler);
      }
      if (!interrupted)
        for (size_t i : scheduler.Start())
          if (!Spawn(meters_[i])) scheduler.Finish(i);
      if (scheduler.Running() > 0) Wait(scheduler);
      ShowSummary();
    }
    output_.ClearProgress();
    if (a_.Expected) ShowDrift();
    return Report(interrupted);
  }

  // Per meter that drifted, the parameters that differ: index, name, expected value, the meter's;
  // per meter whose expected file withholds passwords, which ones were not compared.
  void ShowDrift() {
    const TPresentation presentation(Model().Drivers().Names());
    for (const TMeter& m : meters_) {
      if (m.Refused.size() || m.Row.Outcome == TFleetOutcome::NotStarted) continue;
      if (!m.Withheld.empty()) {
        std::string names;
        for (int index : m.Withheld)
          names +=
              (names.empty() ? "#" : ", #") + std::to_string(index) + " " + presentation.DisplayName(index);
        output_.Line(Format(kWithheldNotComparedText, {m.Row.ConID, m.Row.FactoryNum, names}));
      }
      std::string differences;
      if (!ReadFileBytes(m.Stem + ".diff.txt", differences) || differences.empty()) continue;
      std::vector<std::string> lines;
      size_t start = 0;
      for (size_t end; (end = differences.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(differences.substr(start, end - start));
      if (start < differences.size()) lines.push_back(differences.substr(start));
      output_.Line("");
      output_.Line(Format(kDriftText, {m.Row.ConID, m.Row.FactoryNum, static_cast<int>(lines.size())}));
      for (const std::string& line : lines) output_.Line(line);
    }
  }

  // Every meter read writes its configuration as text, DIR/FACTORYNUM.txt, without what the meter
  // measures (the clock, the temperature, the maximum power), so that a file changes only when the
  // configuration does; in a git work tree the files that changed go into one commit. What could
  // not be done (a file, the commit) goes to `failures`; the files written stay.
  void SaveTexts(std::vector<std::string>& failures) {
    TParameters& model = Model();
    TDrivers& drivers = model.Drivers();
    const TConfigurationText text = Text();
    std::vector<std::string> names;
    for (const TMeter& m : meters_) {
      if (m.Row.Outcome != TFleetOutcome::Succeeded) continue;
      TParametersList list;
      std::string description, error;
      if (!model.DriversManager().ReadDataFromFile(m.Stem + ".tarvik880c", &list, description)) {
        failures.push_back(Format(kTextNotSavedText, {m.Row.ConID, m.Row.FactoryNum,
                                                      FileReadFailureCause(m.Stem + ".tarvik880c")}));
        continue;
      }
      TParametersList kept;
      for (TIndexedParameter* p : list)
        if (!MeasuredByMeter(p->Index)) kept.Add(p);
      // A backup is kept and shared: the passwords stay out of it.
      const std::string content =
          text.Write(ImageOfStorage(*drivers.File(), *drivers.WorkingStorage(), kept, description),
                     TTextSecrets::Withheld);
      const std::string path = Joined(*a_.TextDir, TextName(m));
      // Made anew in a folder others may write to: a link in its place is refused, never followed
      // (not even to compare), so that neither the write nor the commit goes through it.
      std::string old;
      const bool unchanged = !IsSymbolicLink(path) && ReadFileBytes(path, old) && old == content;
      if (!unchanged && !WriteNewFile(path, content, &error)) {
        failures.push_back(Format(kTextNotSavedText, {m.Row.ConID, m.Row.FactoryNum, error}));
        continue;
      }
      if (std::find(names.begin(), names.end(), TextName(m)) == names.end()) names.push_back(TextName(m));
    }
    output_.Line(Format(kTextsSavedText, {*a_.TextDir, static_cast<int>(names.size())}));
    char when[32] = "";
    tm local{};
    if (::localtime_r(&started_, &local)) ::strftime(when, sizeof when, "%d.%m.%Y %H:%M", &local);
    const int read = static_cast<int>(names.size());
    TGitBackupOptions git;
    git.Clock = env_.Clock;
    git.Note = [this](const std::string& text) { output_.Line(text); };
    const TGitCommitResult committed = CommitChangedFiles(
        *a_.TextDir, names,
        [&](int changed) { return BackupCommitMessage(when, OperatorName(), read, changed); }, git);
    switch (committed.State) {
      case TGitCommitResult::TState::Committed:
        output_.Line(Format(kCommittedText, {committed.Changed}));
        break;
      case TGitCommitResult::TState::NothingChanged:
        output_.Line(kNothingChangedText);
        break;
      case TGitCommitResult::TState::Failed:
        failures.push_back(committed.Message);
        break;
      case TGitCommitResult::TState::NotInWorkTree:
        break;
    }
  }

 private:
  // The meters asked for and the places their files go; false (with the message) for bad usage.
  bool Prepare() {
    TCliSettings settings(env_.Folders ? *env_.Folders : KnownFolders(),
                          env_.Migration ? *env_.Migration : ProcessSettingsMigration());
    TccnConnectionList list;
    std::string error;
    if (!settings.LoadList(list, error)) {
      output_.Message(error);
      return false;
    }
    std::vector<const TccnConnection*> chosen;
    if (a_.FleetConnections) {
      for (int32_t id : *a_.FleetConnections) {
        const TccnConnection* c = list.FindItem(id);
        if (c == nullptr) {
          output_.Message(Format(kUnknownConnectionText, {id}));
          return false;
        }
        chosen.push_back(c);
      }
    } else {
      for (int i = 0; i < list.Count(); ++i) chosen.push_back(list.Items(i));
    }
    if (chosen.empty()) {
      output_.Message(kEmptyListText);
      return false;
    }
    // A shard may come out empty: that machine then has nothing to do.
    std::erase_if(
        chosen, [this](const TccnConnection* c) { return !InShard(c->ConID, a_.ShardIndex, a_.ShardCount); });
    const std::string* input = a_.FleetCommand == TCliCommand::Write                  ? &*a_.In
                               : a_.FleetCommand == TCliCommand::Diff && !a_.Expected ? &a_.Files[0]
                                                                                      : nullptr;
    if (input && !ReadableFile(*input)) {
      output_.Message(FileReadErrorText(*input));
      return false;
    }
    if (!ForceDirectories(a_.OutDir) || !MayWrite(a_.OutDir)) {
      output_.Message(Format(kNoOutDirText, {a_.OutDir}));
      return false;
    }
    if (a_.ReportDir && (!ForceDirectories(*a_.ReportDir) || !MayWrite(*a_.ReportDir))) {
      output_.Message(Format(kNoOutDirText, {*a_.ReportDir}));
      return false;
    }
    if (a_.TextDir && (!ForceDirectories(*a_.TextDir) || !MayWrite(*a_.TextDir))) {
      output_.Message(Format(kNoOutDirText, {*a_.TextDir}));
      return false;
    }
    if (a_.Expected) {
      if (PathKind(*a_.Expected) != TPathKind::Folder || !MayRead(*a_.Expected)) {
        output_.Message(Format(kNoExpectedFolderText, {*a_.Expected}));
        return false;
      }
    }
    std::string why;
    if (a_.Report && !NewFilePath(*a_.Report, why)) {
      output_.Message(Format(kUnwritableText, {*a_.Report, why}));
      return false;
    }
    for (const TccnConnection* c : chosen) {
      TMeter m;
      m.Row.ConID = c->ConID;
      if (c->CustomDevice) {
        m.Row.FactoryNum = c->CustomDevice->FactoryNum;
        m.Row.Comment = c->CustomDevice->Comment;
      }
      m.Line = LineOf(*c);
      m.Stem = Joined(a_.OutDir, FleetMeterFileStem(m.Row.FactoryNum, m.Row.ConID));
      meters_.push_back(std::move(m));
    }
    // A report is named by the meter's factory number; meters that share one add their ConID.
    std::map<int32_t, int> sharing;
    for (const TMeter& m : meters_) ++sharing[m.Row.FactoryNum];
    for (TMeter& m : meters_)
      m.ReportName = (sharing[m.Row.FactoryNum] > 1 ? FleetMeterFileStem(m.Row.FactoryNum, m.Row.ConID)
                                                    : std::to_string(m.Row.FactoryNum)) +
                     ".html";
    if (a_.Expected) PrepareExpected();
    return !a_.Values || CheckValues();
  }

  // The parameters and drivers the fleet itself uses for the text form.
  TParameters& Model() {
    if (!model_) {
      model_ = std::make_unique<TParameters>();
      RegisterStandardDrivers(model_->Drivers());
    }
    return *model_;
  }
  TConfigurationText Text() {
    return TConfigurationText(*Model().Drivers().File(), Model().Drivers().Names());
  }

  static std::string TextName(const TMeter& m) { return std::to_string(m.Row.FactoryNum) + ".txt"; }

  // Each meter's expected text as a file its run compares with the meter; a meter without one, or
  // with one that does not read, is refused by itself and reported.
  void PrepareExpected() {
    const TConfigurationText text = Text();
    for (TMeter& m : meters_) {
      const std::string path = Joined(*a_.Expected, TextName(m));
      std::string content, error;
      if (!FileExists(path)) {
        m.Refused = Format(kNoExpectedText, {path});
        continue;
      }
      if (!ReadFileBytes(path, content, &error, kMaxConfigurationTextSize)) {
        m.Refused = Format(kExpectedUnreadableText, {path, error});
        continue;
      }
      if (content.empty()) {
        m.Refused = Format(kExpectedEmptyText, {path});
        continue;
      }
      // The passwords a backup withholds cannot be compared: they are left out, and the drift
      // listing says so.
      TConfigurationImage image;
      std::vector<TTextProblem> problems;
      TWithheldSecrets withheld;
      withheld.LeaveOut = true;
      if (!text.Read(content, image, problems, &withheld,
                     a_.HandWritten ? TTextOrigin::HandWritten : TTextOrigin::Exported)) {
        m.Refused =
            Format(kExpectedUnreadableText, {path, problems.empty() ? std::string() : problems[0].Text()});
        if (!problems.empty() && problems[0].Cut) m.Refused += kHandWrittenHintText;
        continue;
      }
      if (image.Records.empty()) {
        m.Refused = Format(kExpectedNoValuesText, {path});
        continue;
      }
      m.Withheld = withheld.LeftOut;
      m.Expected = m.Stem + ".expected.tarvik880c";
      const std::vector<uint8_t> bytes = ConfigurationFileBytes(image);
      if (!WriteNewFile(m.Expected,
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error))
        m.Refused = error;
    }
  }

  // Every meter of the run has its row, and the template with each row passes every check a write
  // makes, before any meter is contacted.
  bool CheckValues() {
    std::string error, bytes;
    if (!LoadFleetValues(*a_.Values, values_, error, &bytes)) {
      output_.Message(error);
      return false;
    }
    // A table given through a pipe ("--values <(...)") is gone once read: the meters' runs read the
    // very bytes checked here from a copy kept beside their files.
    valuesPath_ = *a_.Values;
    if (!FileExists(*a_.Values)) {
      valuesPath_ = Joined(a_.OutDir, kValuesCopyName);
      if (std::string why; !WriteNewFile(valuesPath_, bytes, &why)) {
        output_.Message(why);
        return false;
      }
    }
    for (TMeter& m : meters_) {
      const TFleetValuesRow* row = values_.RowOf(m.Row.ConID, m.Row.FactoryNum);
      if (row == nullptr) {
        output_.Message(Format(kNoValuesRowText, {*a_.Values, m.Row.ConID, m.Row.FactoryNum}));
        return false;
      }
      m.Row.Values = FleetValuesShownCells(values_, *row);
    }
    if (!CheckFleetValues(*a_.In, values_, a_.Params, error)) {
      output_.Message(error);
      return false;
    }
    // Two meters given one address: the second would shadow the first on the network.
    if (!a_.AllowDuplicates) {
      std::vector<TFleetMeterRow> rows;
      for (const TMeter& m : meters_)
        rows.push_back({values_.RowOf(m.Row.ConID, m.Row.FactoryNum), m.Row.ConID, m.Line});
      if (!CheckFleetDuplicates(*a_.In, values_, rows, error)) {
        output_.Message(error);
        return false;
      }
    }
    return true;
  }

  // The command line of one meter's run.
  std::vector<std::string> Arguments(const TMeter& m) const {
    std::vector<std::string> args{executable_, "--connection", std::to_string(m.Row.ConID), "--log",
                                  m.Stem + ".log"};
    if (a_.LogUtf8) args.insert(args.end(), {"--log-encoding", "utf-8"});
    if (a_.Connection.TimeoutMs)
      args.insert(args.end(), {"--timeout", std::to_string(*a_.Connection.TimeoutMs)});
    args.push_back(CliCommandName(a_.FleetCommand));
    switch (a_.FleetCommand) {
      case TCliCommand::Read:
        if (a_.Set) args.insert(args.end(), {"--set", std::string(DataSetDesc(*a_.Set).Key)});
        args.insert(args.end(), {"--out", m.Stem + ".tarvik880c"});
        if (a_.Partial) args.push_back("--partial");
        break;
      case TCliCommand::Write:
        args.insert(args.end(), {"--in", *a_.In});
        if (a_.Values) args.insert(args.end(), {"--values", valuesPath_});
        if (a_.VerifyWrite) args.push_back("--verify");
        if (a_.ReportDir) args.insert(args.end(), {"--report", Joined(*a_.ReportDir, m.ReportName)});
        break;
      case TCliCommand::Diff:
        args.insert(args.end(), {a_.Expected ? m.Expected : a_.Files[0], "--meter"});
        if (a_.All) args.push_back("--all");
        break;
      default:
        break;
    }
    if (a_.ParamsText) args.insert(args.end(), {"--params", *a_.ParamsText});
    return args;
  }

  // Starts the meter's run; false (the meter failed) when no process could be made.
  bool Spawn(TMeter& m) {
    m.Row.Outcome = TFleetOutcome::Running;
    m.Started = std::chrono::steady_clock::now();
    if (!m.Refused.empty()) return Failed(m, m.Refused);
    output_.Line(Format(kStartedText, {m.Row.ConID, m.Row.FactoryNum}));
    // The meter's files are made anew in a folder other users may write to: a link planted under
    // one of their names is refused, never written through.
    for (const char* extension : {".log", ".tarvik880c", ".diff.txt"})
      if (IsSymbolicLink(m.Stem + extension))
        return Failed(m, Format(kUnwritableText, {m.Stem + extension, kSymbolicLinkInPlaceText}));
    // Standard output is the work log the log file keeps too, but for diff: its differences.
    const std::vector<std::string> args = Arguments(m);
    TChildProcess::TOptions options;
    options.Program = args[0];
    options.Args.assign(args.begin() + 1, args.end());
    options.Environment = environment_;
    if (a_.FleetCommand == TCliCommand::Diff)
      options.OutputFile = m.Stem + ".diff.txt";
    else
      options.DiscardOutput = true;
    options.OwnGroup = true;
    options.CannotStartText = Format(kCannotStartText, {executable_});
    auto process = std::make_unique<TChildProcess>();
    int err = 0;
    if (!process->Start(options, err)) {
      if (process->FailedOnOutput()) {
        const std::string outPath = options.DiscardOutput ? "/dev/null" : options.OutputFile;
        return Failed(m,
                      Format(kUnwritableText, {outPath, err == ELOOP ? std::string(kSymbolicLinkInPlaceText)
                                                                     : SystemErrorText(err)}));
      }
      return Failed(m, Format(kCannotStartText, {SystemErrorText(err)}));
    }
    m.Process = std::move(process);
    return true;
  }

  bool Failed(TMeter& m, const std::string& message) {
    m.Row.Outcome = TFleetOutcome::Failed;
    m.Row.FinalMessage = message;
    Ended(m);
    return false;
  }

  // Reads what the running meters say and reaps those that ended (their standard error closes).
  void Wait(TFleetScheduler& scheduler) {
    std::vector<TChildProcess*> running;
    for (const TMeter& m : meters_)
      if (m.Process) running.push_back(m.Process.get());
    TChildProcess::Pump(running, env_.PollMs);
    for (size_t i = 0; i < meters_.size(); ++i)
      if (meters_[i].Process && !meters_[i].Process->Talking()) {
        Reap(meters_[i]);
        scheduler.Finish(i);
      }
  }

  void Reap(TMeter& m) {
    const TChildProcess::TEnd end = m.Process->Wait();
    const std::string errText = m.Process->Err();
    m.Process.reset();
    m.Row.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m.Started).count();
    m.Row.FinalMessage = FleetFinalMessage(errText);
    if (end.Exited && end.Code == kCliDone) {
      m.Row.Outcome = TFleetOutcome::Succeeded;
    } else {
      m.Row.Outcome = m.Interrupted ? TFleetOutcome::Interrupted : TFleetOutcome::Failed;
      if (m.Row.FinalMessage.empty())
        m.Row.FinalMessage = m.Interrupted ? std::string(kExchangeStoppedText)
                             : end.Exited  ? Format(kExitCodeText, {end.Code})
                                           : Format(kSignalText, {end.Signal});
    }
    Ended(m);
  }

  void Ended(const TMeter& m) {
    std::string text =
        Format(kEndedText, {m.Row.ConID, m.Row.FactoryNum, FleetOutcomeText(m.Row.Outcome), m.Row.Seconds});
    if (!m.Row.FinalMessage.empty()) text += ": " + m.Row.FinalMessage;
    output_.Line(text);
  }

  // Every running meter is asked to stop; none starts any more.
  void Interrupt(TFleetScheduler& scheduler) {
    for (TMeter& m : meters_)
      if (m.Process) {
        m.Interrupted = true;
        m.Process->Interrupt();
      }
    for (size_t i : scheduler.Cancel()) {
      meters_[i].Row.Outcome = TFleetOutcome::NotStarted;
      meters_[i].Row.FinalMessage = kNotStartedText;
    }
  }

  void ShowSummary() {
    if (output_.ProgressEnabled()) output_.Progress(FleetSummaryText(Rows()));
  }

  std::vector<TFleetRow> Rows() const {
    std::vector<TFleetRow> rows;
    for (const TMeter& m : meters_) rows.push_back(m.Row);
    return rows;
  }

  int Report(bool interrupted) {
    const std::vector<TFleetRow> rows = Rows();
    output_.Line("");
    for (const std::string& line : FleetTableLines(rows)) output_.Line(line);
    int code = kCliDone;
    // What the run's own files could not do comes last, after the meters' outcome: the last line
    // never says all was done when a report or a backup was not.
    std::vector<std::string> failures;
    if (a_.Report) {
      std::string error;
      bool written;
      if (IsXlsxReportPath(*a_.Report)) {
        written = WriteFleetReportXlsx(*a_.Report, rows, values_.Columns, error);
      } else {
        written = WriteNewFile(*a_.Report, FleetReportCsv(rows, values_.Columns), &error);
        if (const std::string cause = LastFileWriteFailureCause(); !written && !cause.empty())
          error = Format(kUnwritableText, {*a_.Report, cause});
      }
      if (written) {
        output_.Line(Format(kReportSavedText, {*a_.Report}));
      } else {
        failures.push_back(error);
        code = kCliUsage;
      }
    }
    if (a_.ReportDir && !SaveReportIndex(failures)) code = kCliUsage;
    if (a_.TextDir) {
      const size_t before = failures.size();
      SaveTexts(failures);
      if (failures.size() > before && code == kCliDone) code = kCliErrors;
    }
    int notDone = 0;
    for (const TFleetRow& row : rows) notDone += row.Outcome != TFleetOutcome::Succeeded;
    if (interrupted) output_.Message(kInterruptedText);
    if (notDone == 0) {
      output_.Message(Format(kAllDoneText, {static_cast<int>(rows.size())}));
    } else {
      output_.Message(Format(kNotDoneText, {notDone, static_cast<int>(rows.size())}));
      for (const TFleetRow& row : rows)
        if (row.Outcome != TFleetOutcome::Succeeded)
          output_.Message(Format(
              kNotDoneRowText, {row.ConID, row.FactoryNum, FleetOutcomeText(row.Outcome), row.FinalMessage}));
      if (code == kCliDone) code = kCliErrors;
    }
    for (const std::string& failure : failures) output_.Message(failure);
    return code;
  }

  // index.html in --report-dir: every meter, its result and a link to its report where there is one.
  bool SaveReportIndex(std::vector<std::string>& failures) {
    std::vector<TReportIndexRow> rows;
    for (const TMeter& m : meters_) {
      TReportIndexRow row;
      row.ConID = std::to_string(m.Row.ConID);
      row.FactoryNumber = std::to_string(m.Row.FactoryNum);
      row.Comment = m.Row.Comment;
      row.Result = FleetOutcomeText(m.Row.Outcome);
      row.Message = m.Row.FinalMessage;
      // A report left by an earlier run is not this one's.
      std::error_code ec;
      const auto written =
          std::filesystem::last_write_time(Utf8Path(Joined(*a_.ReportDir, m.ReportName)), ec);
      if (!ec && std::chrono::system_clock::to_time_t(
                     std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                         std::chrono::file_clock::to_sys(written))) >= started_)
        row.Link = m.ReportName;
      rows.push_back(std::move(row));
    }
    const std::string path = Joined(*a_.ReportDir, kReportIndexName);
    std::string error;
    if (!WriteNewFile(path, ReportIndexHtml(rows, ProtocolTimeText(std::chrono::system_clock::now())),
                      &error)) {
      failures.push_back(error);
      return false;
    }
    output_.Line(Format(kReportsSavedText, {path}));
    return true;
  }

  const TCliArguments& a_;
  const TCliEnvironment& env_;
  TCliOutput& output_;
  std::string executable_;
  std::vector<std::string> environment_;
  std::vector<TMeter> meters_;
  TFleetValues values_;
  std::string valuesPath_;  // the table the meters' runs read: --values, or its copy
  time_t started_ = 0;
  std::unique_ptr<TParameters> model_;
};

}  // namespace

int RunFleet(const TCliArguments& arguments, const TCliEnvironment& environment, TCliOutput& output) {
  return TFleet(arguments, environment, output).Run();
}
