/*
 * Turns a command line into TCliArguments, checks it, and supplies the help texts. A scan pass
 * splits the words into options, looked up in kOptions, and positionals: the first positional
 * picks the command from kCommands, and later ones pick a subcommand, a fleet command or a restart
 * target, or are kept as file arguments. A check pass then confirms that every option belongs to a
 * group the command's descriptor admits, counts the positionals, tests the connection options
 * together, and converts and range-checks each value into the result. Only the first error found
 * is returned. The file also provides the shared parameter-list parser, the shard test, the
 * password-text check and the command and option name lists.
 */
#include "cli/CliArguments.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/common/Format.h"
#include "core/common/IPv4Text.h"
#include "core/common/TextParsing.h"
#include "core/lum/LumStatus.h"
#include "core/lum/PasswordRule.h"
#include "core/params/ParameterLayout.h"

namespace {

// What an option belongs to; a command takes the groups listed for it below.
enum TOptionGroup : unsigned {
  // Each group is its own bit, so one option can belong to several groups (--out is ogRead |
  // ogText) and a command's Groups is a union of bits; an option is admitted when its bits and the
  // command's bits share at least one.
  ogBuild = 1,     // what a connection is made of
  ogSelect = 2,    // a saved connection
  ogExchange = 4,  // how an exchange runs
  ogRead = 8,
  ogWrite = 16,
  ogParams = 32,
  ogPassword = 64,
  ogAdd = 128,
  ogLog = 256,
  ogDiff = 512,
  ogPartial = 1024,
  ogVerify = 2048,
  ogMeter = 4096,
  ogFleet = 8192,
  ogText = 16384,  // export, import
  ogValues = 32768,
  ogReport = 65536,
  ogExport = 131072,
  ogImport = 262144,
  ogHandWritten = 524288,  // import, fleet diff --expected
};

// TakesValue decides where the value comes from: after "=" in the same word, or else the next
// word; an option without a value refuses an inline one.
struct TOptionDesc {
  std::string_view Name;
  bool TakesValue;
  unsigned Group;
};

// The checks test membership against these Groups. CheckConnectionOptions walks the entries whose
// Group is exactly ogBuild to find options that conflict with --connection, and CliOptionNames
// lists the names in this order.
constexpr TOptionDesc kOptions[] = {
    {"--tcp", true, ogBuild},
    {"--serial", true, ogBuild},
    {"--baud", true, ogBuild},
    {"--mode", true, ogBuild},
    {"--phone", true, ogBuild},
    {"--dial", true, ogBuild},
    {"--leased", false, ogBuild},
    {"--init", true, ogBuild},
    {"--call", true, ogBuild},
    {"--model", true, ogBuild},
    {"--address", true, ogBuild},
    {"--attempts", true, ogBuild},
    {"--connection", true, ogSelect},
    {"--timeout", true, ogExchange},
    {"--password1", true, ogExchange},
    {"--password2", true, ogExchange},
    {"--log", true, ogLog},
    {"--set", true, ogRead},
    {"--out", true, ogRead | ogText},
    {"--in", true, ogWrite},
    {"--params", true, ogParams},
    {"--level", true, ogPassword},
    {"--new", true, ogPassword},
    {"--factory-num", true, ogAdd},
    {"--comment", true, ogAdd},
    {"--all", false, ogDiff},
    {"--log-encoding", true, ogLog},
    {"--partial", false, ogPartial},
    {"--verify", false, ogVerify},
    {"--meter", false, ogMeter},
    {"--connections", true, ogFleet},
    {"--jobs", true, ogFleet},
    {"--out-dir", true, ogFleet},
    {"--report", true, ogFleet | ogReport},
    {"--shard", true, ogFleet},
    {"--values", true, ogValues},
    {"--report-dir", true, ogFleet},
    {"--text-dir", true, ogFleet},
    {"--expected", true, ogFleet},
    {"--password-file", true, ogExchange},
    {"--with-secrets", false, ogExport},
    {"--base", true, ogImport},
    {"--hand-written", false, ogHandWritten},
    {"--allow-duplicates", false, ogFleet},
};

// Linear search by exact name; null means unknown, which Scan reports. Check later dereferences
// the result without a test, which holds because Scan records only names found here.
const TOptionDesc* FindOption(std::string_view name) {
  for (const TOptionDesc& o : kOptions)
    if (o.Name == name) return &o;
  return nullptr;
}

// The groups every command that talks to a meter accepts: building or selecting a connection,
// exchange settings and the work log.
constexpr unsigned kMeterGroups = ogBuild | ogSelect | ogExchange | ogLog;

// Name is matched word for word, and two-word names ("connections list") are matched only after
// "connections" has been seen; Positionals does not count the command's own words.
struct TCommandDesc {
  TCliCommand Command;
  std::string_view Name;
  unsigned Groups;
  // For example, "connections remove 5" has the command words "connections remove" and one
  // positional, "5".
  int Positionals;               // after the command's own words
  bool MorePositionals = false;  // at least `Positionals`
};

// The bare "connections" entry is only a stepping stone to a subcommand: Run refuses it as a
// missing command when no second word follows. The plain diff entry is the two-file form; Check
// and CheckFleet choose kDiffWithMeter for the meter form instead.
constexpr TCommandDesc kCommands[] = {
    {TCliCommand::CheckLink, "check-link", kMeterGroups, 0},
    {TCliCommand::Read, "read", kMeterGroups | ogRead | ogParams | ogPartial, 0},
    {TCliCommand::Write, "write", kMeterGroups | ogWrite | ogParams | ogVerify | ogValues | ogReport, 0},
    {TCliCommand::Restart, "restart", kMeterGroups, 0},
    {TCliCommand::SetPassword, "set-password", kMeterGroups | ogPassword, 0},
    {TCliCommand::Show, "show", ogParams, 1},
    {TCliCommand::Diff, "diff", ogDiff | ogMeter, 2},
    {TCliCommand::Verify, "verify", ogLog, 1},
    {TCliCommand::Set, "set", 0, 2, true},
    {TCliCommand::Export, "export", ogText | ogExport, 1},
    {TCliCommand::Import, "import", ogText | ogImport | ogHandWritten, 1},
    {TCliCommand::Connections, "connections", 0, 0},
    {TCliCommand::ConnectionsList, "connections list", 0, 0},
    {TCliCommand::ConnectionsAdd, "connections add", ogBuild | ogAdd, 0},
    {TCliCommand::ConnectionsRemove, "connections remove", 0, 1},
    {TCliCommand::ConnectionsExport, "connections export", 0, 1},
    {TCliCommand::ConnectionsImport, "connections import", 0, 1},
    {TCliCommand::Fleet, "fleet", ogFleet, 0},
};

// What a fleet runs on every meter.
constexpr TCliCommand kFleetCommands[] = {TCliCommand::CheckLink, TCliCommand::Read, TCliCommand::Write,
                                          TCliCommand::Diff};

// diff FILE --meter: one file, compared with the meter reached as the meter commands reach it.
constexpr TCommandDesc kDiffWithMeter{TCliCommand::Diff, "diff", kMeterGroups | ogParams | ogMeter | ogDiff,
                                      1};

// Returns the first descriptor listed for the command, or a static empty one (no name, no groups,
// no positionals) for a command not in kCommands, such as None.
const TCommandDesc& DescOf(TCliCommand command) {
  for (const TCommandDesc& d : kCommands)
    if (d.Command == command) return d;
  static const TCommandDesc none{TCliCommand::None, "", 0, 0};
  return none;
}

// Texts of the command-line checks.
constexpr const char* kUnknownOptionText = "Неизвестный параметр командной строки: %s";
// Each %s or %d is filled by Format from its list in order; user text is passed through Excerpt
// before it is placed in a message.
constexpr const char* kNoValueText = "Для параметра %s не указано значение";
constexpr const char* kRepeatedText = "Параметр %s указан повторно";
constexpr const char* kUnknownCommandText = "Неизвестная команда: %s";
constexpr const char* kNoCommandText = "Не указана команда";
constexpr const char* kNotForCommandText = "Параметр %s не применяется в команде %s";
constexpr const char* kBadValueText = "Неверное значение параметра %s: \"%s\"";
constexpr const char* kRequiredText = "Для команды %s требуется параметр %s";
constexpr const char* kExtraArgumentText = "Лишний аргумент команды %s: %s";
constexpr const char* kMissingArgumentText = "Команде %s не хватает аргументов";
constexpr const char* kNoConnectionText = "Не задано подключение: укажите --tcp, --serial или --connection";
constexpr const char* kConflictText = "Параметры %s и %s несовместимы";
constexpr const char* kSerialOnlyText = "Параметр %s задаётся только вместе с --serial";
constexpr const char* kModeOnlyText = "Параметр %s не применяется в режиме --mode %s";
constexpr const char* kReadSourceText = "Для команды read укажите --set или --params (одно из двух)";
constexpr const char* kUnknownSetText =
    "Неизвестный набор данных: \"%s\" (all, config, protocols, iec1, iec2)";
constexpr const char* kBadListText = "Неверный список параметров \"%s\": %s";
constexpr const char* kNotIndexText = "\"%s\" не является индексом параметра";
// The first number is the refused index and the second is ParameterCount - 1, the highest index
// accepted.
constexpr const char* kOutOfRangeText = "индекс %d вне диапазона 0..%d";
constexpr const char* kBackwardRangeText = "диапазон %d-%d задан в обратном порядке";
constexpr const char* kEmptyItemText = "пустой элемент списка";
constexpr const char* kLogEncodingOnlyText = "Параметр --log-encoding задаётся только вместе с --log";
constexpr const char* kFleetCommandText =
    "Для команды fleet укажите команду: check-link, read, write или diff";
constexpr const char* kFleetOnlyText =
    "Параметр %s не применяется в команде %s: у каждого прибора свои файлы в --out-dir";
constexpr const char* kBadConnectionsText =
    "Неверное значение параметра --connections: \"%s\" (ConID через запятую или all)";
constexpr const char* kBadShardText =
    "Неверное значение параметра --shard: \"%s\" (K/N: часть K из N, 1 <= K <= N)";
constexpr const char* kValuesConnectionText =
    "Параметр --values задаётся вместе с --connection: строка файла значений выбирается по ConID или "
    "заводскому номеру сохранённого подключения";
constexpr const char* kWithOptionText = "Параметр %s задаётся только вместе с %s";
constexpr const char* kBadAssignmentText =
    "Неверное присваивание \"%s\": ожидается ИНДЕКС=ЗНАЧЕНИЕ, индекс 0..27243";

// Strips only spaces and tabs at both ends, so " 15\t" becomes "15", while other whitespace stays
// and makes the later integer parse fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Parses one command line. The object keeps a reference to the argument vector, so the vector must
// outlive it, and Run is meant to be called once since Scan adds to the state.
class TParser {
 public:
  explicit TParser(const std::vector<std::string>& args) : args_(args) {}

  // The checks run in a fixed order: scan every word; then help or version wins over everything;
  // then option errors; then command errors; then a missing command; then Check. For example,
  // "read --bogus --help" returns Help with no error, while "frob --help" returns Help with the
  // unknown-command error, so the caller can report it instead of showing help.
  TCliParseResult Run() {
    Scan();
    if (result_.Arguments.Help || result_.Arguments.Version) {
      // Help needs only the command, the version nothing; everything else on the line is ignored.
      if (!commandError_.empty()) result_.Error = commandError_;
      return result_;
    }
    // An option error is reported before a command error, even when the bad option comes after the
    // unknown command on the line.
    if (!scanError_.empty()) return Fail(scanError_);
    if (!commandError_.empty()) return Fail(commandError_);
    // An unknown command already returned above, so the Connections case here is "connections"
    // with no subcommand.
    if (result_.Arguments.Command == TCliCommand::None ||
        result_.Arguments.Command == TCliCommand::Connections)
      return Fail(kNoCommandText);
    Check();
    return result_;
  }

 private:
  // Used by Run, where the result is returned as is, and the partly filled Arguments travel with
  // the error.
  TCliParseResult Fail(const std::string& error) {
    result_.Error = error;
    return result_;
  }
  // Used in Check's chains: the message is stored in the result and false stops the caller, which
  // then returns the result holding the error.
  bool Error(const std::string& error) {
    result_.Error = error;
    return false;
  }
  // Keeps only the first scan error while Scan goes on reading, so a later --help is still seen.
  // For "--bogus --other" only the --bogus message is kept.
  void ScanError(const std::string& error) {
    if (scanError_.empty()) scanError_ = error;
  }

  void Scan() {
    bool optionsEnd = false;
    for (size_t i = 0; i < args_.size(); ++i) {
      const std::string& arg = args_[i];
      // After "--" every word, even "--help" or "-x", is positional, which lets a file name that
      // starts with "-" be passed.
      if (!optionsEnd && arg == "--") {
        optionsEnd = true;
        continue;
      }
      if (!optionsEnd && (arg == "--help" || arg == "-h")) {
        result_.Arguments.Help = true;
        continue;
      }
      if (!optionsEnd && arg == "--version") {
        result_.Arguments.Version = true;
        continue;
      }
      // A lone "-" has size 1 and so falls through to Positional as an ordinary word.
      if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
        std::string name = arg, value;
        bool inlineValue = false;
        // Only "--" words are split at the first "=": "--timeout=500" gives the name "--timeout"
        // and the value "500", and "--out=" gives an empty value, which CheckValues rejects. A
        // single-dash word keeps its "=" and is looked up whole, so it is reported as unknown.
        if (const size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
          name = arg.substr(0, eq);
          value = arg.substr(eq + 1);
          inlineValue = true;
        }
        const TOptionDesc* desc = FindOption(name);
        if (desc == nullptr) {
          ScanError(Format(kUnknownOptionText, {Excerpt(arg)}));
          continue;
        }
        // The next word is taken as the value even when it looks like an option: in "--out
        // --verify" the value of --out is "--verify", and --verify is not set.
        if (desc->TakesValue && !inlineValue) {
          if (i + 1 >= args_.size()) {
            ScanError(Format(kNoValueText, {name}));
            continue;
          }
          value = args_[++i];
        } else if (!desc->TakesValue && inlineValue) {
          ScanError(Format(kBadValueText, {name, Excerpt(value)}));
          continue;
        }
        // A repeat is recorded as an error, but the later value still replaces the earlier one and
        // the name enters order_ again, so the partial result holds the last value.
        if (options_.count(name) != 0) ScanError(Format(kRepeatedText, {name}));
        options_[name] = value;
        order_.push_back(name);
        continue;
      }
      Positional(arg);
    }
  }

  // The first positional chooses the command. After that the word goes to the fleet command, to
  // the connections subcommand, or to the restart target, in that precedence, and anything else
  // joins positionals_.
  void Positional(const std::string& word) {
    TCliArguments& a = result_.Arguments;
    if (a.Command == TCliCommand::None) {
      for (const TCommandDesc& d : kCommands)
        if (d.Name == word) {
          a.Command = d.Command;
          return;
        }
      if (commandError_.empty()) commandError_ = Format(kUnknownCommandText, {Excerpt(word)});
      // The placeholder keeps the next word from being tried as a command, and unknownCommand_
      // makes every later positional be ignored, so only the first unknown word is reported.
      a.Command = TCliCommand::Connections;  // anything: the error is reported
      unknownCommand_ = true;
      return;
    }
    if (unknownCommand_) return;
    // Only the four commands in kFleetCommands can follow "fleet", matched by their kCommands
    // names; for example, "fleet show" is reported as an unknown command "fleet show".
    if (a.Command == TCliCommand::Fleet && a.FleetCommand == TCliCommand::None) {
      for (TCliCommand c : kFleetCommands)
        if (DescOf(c).Name == word) {
          a.FleetCommand = c;
          return;
        }
      if (commandError_.empty()) commandError_ = Format(kUnknownCommandText, {"fleet " + Excerpt(word)});
      unknownCommand_ = true;
      return;
    }
    // The second word is matched by prefixing "connections ", so "connections add" switches
    // Command to ConnectionsAdd and later words become its positionals.
    if (a.Command == TCliCommand::Connections) {
      for (const TCommandDesc& d : kCommands)
        if (d.Name == "connections " + word) {
          a.Command = d.Command;
          return;
        }
      if (commandError_.empty())
        commandError_ = Format(kUnknownCommandText, {"connections " + Excerpt(word)});
      unknownCommand_ = true;
      return;
    }
    // The restart target is kept apart from positionals_, which is why restart's descriptor counts
    // 0 positionals; a second word such as "restart device now" lands in positionals_ and is
    // refused as extra.
    if (a.Command == TCliCommand::Restart && a.RestartTarget.empty()) {
      a.RestartTarget = word;
      return;
    }
    positionals_.push_back(word);
  }

  bool Has(const char* name) const { return options_.count(name) != 0; }
  // std::map::at throws std::out_of_range for a missing name, so every call here sits behind a Has
  // test or a check that already required the option.
  const std::string& Value(const char* name) const { return options_.at(name); }

  // The descriptor decides the admitted groups and the positional count; "diff" with --meter
  // switches to the one-file meter form. The steps return false at the first failure, with the
  // message already stored.
  bool Check() {
    TCliArguments& a = result_.Arguments;
    if (a.Command == TCliCommand::Fleet) return CheckFleet();
    const TCommandDesc& command =
        a.Command == TCliCommand::Diff && Has("--meter") ? kDiffWithMeter : DescOf(a.Command);
    const std::string commandName(command.Name);

    // Goes through the options in the order typed, so the first inapplicable one on the line is
    // named; the find cannot fail because Scan records only known names.
    for (const std::string& name : order_) {
      const TOptionDesc* desc = FindOption(name);
      if ((desc->Group & command.Groups) == 0) return Error(Format(kNotForCommandText, {name, commandName}));
    }
    // The refused word is the first one past the allowed count: "show a b" names "b". Only set,
    // with MorePositionals, may take more than its count.
    if (!command.MorePositionals && static_cast<int>(positionals_.size()) > command.Positionals)
      return Error(Format(kExtraArgumentText,
                          {commandName, Excerpt(positionals_[static_cast<size_t>(command.Positionals)])}));
    if (static_cast<int>(positionals_.size()) < command.Positionals)
      return Error(Format(kMissingArgumentText, {commandName}));
    // The connection options are tested together before any value is converted, so a conflict such
    // as --tcp with --serial is reported ahead of a malformed address.
    if (!CheckConnectionOptions(command)) return false;
    if (!CheckValues()) return false;

    switch (a.Command) {
      case TCliCommand::Read:
        // Exactly one source is needed: giving both --set and --params fails the same way as
        // giving neither.
        if (Has("--set") == Has("--params")) return Error(kReadSourceText);
        if (!Has("--out")) return Error(Format(kRequiredText, {commandName, "--out"}));
        break;
      case TCliCommand::Write:
        if (!Has("--in")) return Error(Format(kRequiredText, {commandName, "--in"}));
        // The values table chooses its row through a saved connection, so a write built from --tcp
        // or --serial cannot use --values.
        if (Has("--values") && !Has("--connection")) return Error(kValuesConnectionText);
        break;
      case TCliCommand::Restart:
        // An empty target means no word followed restart and counts as a missing argument; any
        // other word is named as extra.
        if (a.RestartTarget != "device" && a.RestartTarget != "interfaces") {
          if (a.RestartTarget.empty()) return Error(Format(kMissingArgumentText, {commandName}));
          return Error(Format(kExtraArgumentText, {commandName, Excerpt(a.RestartTarget)}));
        }
        break;
      case TCliCommand::SetPassword:
        if (!Has("--level")) return Error(Format(kRequiredText, {commandName, "--level"}));
        if (!Has("--new")) return Error(Format(kRequiredText, {commandName, "--new"}));
        break;
      case TCliCommand::ConnectionsRemove:
        // The positional count check has already guaranteed positionals_[0]. Only the syntax of
        // the ID is checked here, and a non-number such as "x" is reported as a bad "ID".
        if (!ParseInteger(std::string_view(positionals_[0]), a.ConnectionId))
          return Error(Format(kBadValueText, {"ID", Excerpt(positionals_[0])}));
        break;
      case TCliCommand::Set:
        // The first word is the file and every later one an assignment. Only the index before the
        // first "=" is checked here, against 0..ParameterCount - 1, and the value after it is
        // passed on unchecked; for example, "41=-10" passes with index 41, while "x=1" and "41"
        // fail.
        a.Files = {positionals_[0]};
        a.Assignments.assign(positionals_.begin() + 1, positionals_.end());
        for (const std::string& assignment : a.Assignments) {
          const size_t eq = assignment.find('=');
          int index = 0;
          if (eq == std::string::npos ||
              !ParseInteger(std::string_view(assignment).substr(0, eq), index, 0, ParameterCount - 1))
            return Error(Format(kBadAssignmentText, {Excerpt(assignment)}));
        }
        break;
      // --out is optional for export (standard output) but required for import, and that
      // difference is enforced here because both commands share the ogText group.
      case TCliCommand::Import:
        if (!Has("--out")) return Error(Format(kRequiredText, {commandName, "--out"}));
        a.Files = positionals_;
        break;
      // These commands take all their positionals as Files; the descriptor counts have already
      // fixed how many.
      case TCliCommand::Show:
      case TCliCommand::Diff:
      case TCliCommand::Verify:
      case TCliCommand::Export:
      case TCliCommand::ConnectionsExport:
      case TCliCommand::ConnectionsImport:
        a.Files = positionals_;
        break;
      default:
        break;
    }
    return true;
  }

  // A fleet takes its command's options but the connection (each meter's saved one) and the files
  // of one meter (the fleet names them in --out-dir).
  bool CheckFleet() {
    // The command options are checked against the fleet command's descriptor, with ogBuild and
    // ogSelect removed and ogFleet added, so --tcp, --serial and --connection are refused while
    // --jobs or --shard are admitted. The connection checks are skipped because each meter's saved
    // connection is used.
    TCliArguments& a = result_.Arguments;
    if (a.FleetCommand == TCliCommand::None) return Error(kFleetCommandText);
    const TCommandDesc& command =
        a.FleetCommand == TCliCommand::Diff ? kDiffWithMeter : DescOf(a.FleetCommand);
    const std::string commandName = "fleet " + std::string(command.Name);
    const unsigned groups = (command.Groups & ~(ogBuild | ogSelect)) | ogFleet;
    for (const std::string& name : order_) {
      // --log and --out are refused by name before the group test, since the read and verify
      // groups would otherwise admit them.
      if (name == "--log" || name == "--out") return Error(Format(kFleetOnlyText, {name, commandName}));
      // Only a write has a commissioning report.
      if (name == "--report-dir" && a.FleetCommand != TCliCommand::Write)
        return Error(Format(kNotForCommandText, {name, commandName}));
      // The text form is kept by a read and compared by a diff.
      if ((name == "--text-dir" && a.FleetCommand != TCliCommand::Read) ||
          (name == "--expected" && a.FleetCommand != TCliCommand::Diff))
        return Error(Format(kNotForCommandText, {name, commandName}));
      // The expected texts may be written by hand; a values table's duplicates are a write's.
      if (name == "--hand-written" && !Has("--expected"))
        return Error(Format(kWithOptionText, {name, "--expected"}));
      // The duplicates permission needs both a fleet write and a values table; any other
      // combination is refused with the requirement named.
      if (name == "--allow-duplicates" && (a.FleetCommand != TCliCommand::Write || !Has("--values")))
        return Error(Format(kWithOptionText, {name, "fleet write --values"}));
      // --hand-written belongs to no group that a fleet command admits, so once --expected has
      // been confirmed for it, the group test is skipped for this option.
      if (name == "--hand-written") continue;
      if ((FindOption(name)->Group & groups) == 0)
        return Error(Format(kNotForCommandText, {name, commandName}));
    }
    // A diff with each meter's expected file takes no file of its own.
    const int positionals =
        a.FleetCommand == TCliCommand::Diff && Has("--expected") ? 0 : command.Positionals;
    // A fleet check-link, read or write takes no file and a fleet diff with --meter takes exactly
    // one, so "fleet read x" names "x" as extra.
    if (static_cast<int>(positionals_.size()) > positionals)
      return Error(
          Format(kExtraArgumentText, {commandName, Excerpt(positionals_[static_cast<size_t>(positionals)])}));
    if (static_cast<int>(positionals_.size()) < positionals)
      return Error(Format(kMissingArgumentText, {commandName}));
    // The values are converted as for a single meter, but the fleet command's own required options
    // are checked below instead of the single-meter ones; for example, a fleet read needs no
    // --out.
    if (!CheckValues()) return false;
    switch (a.FleetCommand) {
      case TCliCommand::Read:
        if (Has("--set") == Has("--params")) return Error(kReadSourceText);
        break;
      case TCliCommand::Write:
        if (!Has("--in")) return Error(Format(kRequiredText, {commandName, "--in"}));
        break;
      case TCliCommand::Diff:
        // A fleet diff must compare against something: the meter with a file, or each meter's
        // expected text. With neither, the message asks for --meter.
        if (!Has("--meter") && !Has("--expected"))
          return Error(Format(kRequiredText, {commandName, "--meter"}));
        a.Files = positionals_;
        break;
      default:
        break;
    }
    return true;
  }

  // Applies to descriptors that admit ogSelect (the meter commands, including the meter form of
  // diff) and to connections add. Connections add does not admit --connection, so it always needs
  // --tcp or --serial.
  bool CheckConnectionOptions(const TCommandDesc& command) {
    const bool meter = (command.Groups & ogSelect) != 0;
    const bool add = command.Command == TCliCommand::ConnectionsAdd;
    if (!meter && !add) return true;
    const bool tcp = Has("--tcp"), serial = Has("--serial"), saved = Has("--connection");
    if (tcp && serial) return Error(Format(kConflictText, {"--tcp", "--serial"}));
    // With a saved connection, any option whose group is exactly ogBuild conflicts with it:
    // "--connection 3 --address 2" is refused, as are --model and --attempts.
    if (saved) {
      for (const TOptionDesc& o : kOptions)
        if (o.Group == ogBuild && Has(std::string(o.Name).c_str()))
          return Error(Format(kConflictText, {"--connection", o.Name}));
    } else if (!tcp && !serial) {
      return Error(kNoConnectionText);
    }
    // The modem and port options make sense only on a serial line, so with --tcp each of them is
    // refused by name.
    if (!serial)
      for (const char* name : {"--baud", "--mode", "--phone", "--dial", "--leased", "--init", "--call"})
        if (Has(name)) return Error(Format(kSerialOnlyText, {name}));
    if (serial) {
      // An absent --mode counts as "direct", so "--serial /dev/ttyS0 --phone 123" is refused
      // because --phone needs the phone mode.
      const std::string mode = Has("--mode") ? Value("--mode") : "direct";
      if (mode != "direct" && mode != "phone" && mode != "radio" && mode != "optical")
        return Error(Format(kBadValueText, {"--mode", Excerpt(mode)}));
      for (const char* name : {"--phone", "--dial", "--leased"})
        if (Has(name) && mode != "phone") return Error(Format(kModeOnlyText, {name, Excerpt(mode)}));
      if (Has("--call") && mode != "radio") return Error(Format(kModeOnlyText, {"--call", Excerpt(mode)}));
      // A modem init string fits the phone and radio modes only, so direct and optical refuse it.
      if (Has("--init") && mode != "phone" && mode != "radio")
        return Error(Format(kModeOnlyText, {"--init", Excerpt(mode)}));
    }
    return true;
  }

  // Builds the bad-value message from the option's name and an excerpt of its stored value; the
  // option must be present.
  bool BadValue(const char* name) { return Error(Format(kBadValueText, {name, Excerpt(Value(name))})); }

  // Converts every option that was given into its field of the result. Options the command does
  // not admit were already refused, so nothing here depends on the command except the
  // --log-encoding rule. The checks run in this fixed order, not the typed order, so when two
  // values are bad, the earlier one in this function is reported.
  bool CheckValues() {
    TCliArguments& a = result_.Arguments;
    TCliConnectionOptions& c = a.Connection;
    if (Has("--tcp")) {
      // The meter's host is never left out and is an IPv4 address as the connection editor takes
      // it (names are not looked up), and port 0 reaches no meter.
      THostPort address;
      if (ParseHostPort(Value("--tcp"), address) != THostPortFault::None ||
          !ParseMeterHostAddress(address.Host) || address.Port == 0)
        return BadValue("--tcp");
      c.TcpHost = address.Host;
      c.TcpPort = address.Port;
    }
    if (Has("--serial")) {
      c.Serial = Value("--serial");
      if (c.Serial.empty()) return BadValue("--serial");
    }
    if (Has("--baud")) {
      uint32_t baud;
      // The speed is range-checked only, to 1..4000000; whether the port accepts it is not tested
      // here.
      if (!ParseInteger(Value("--baud"), baud, 1, 4000000)) return BadValue("--baud");
      c.Baud = baud;
    }
    if (Has("--mode")) c.Mode = Value("--mode");
    if (Has("--phone")) c.Phone = Value("--phone");
    if (Has("--dial")) {
      if (Value("--dial") != "tone" && Value("--dial") != "pulse") return BadValue("--dial");
      c.Dial = Value("--dial");
    }
    // Assigned even when absent, so Leased is always false unless the flag was typed.
    c.Leased = Has("--leased");
    if (Has("--init")) c.Init = Value("--init");
    if (Has("--call")) c.Call = Value("--call");
    if (Has("--connection")) {
      int32_t id;
      // Only the ConID's syntax is checked here, for any int32 value.
      if (!ParseInteger(std::string_view(Value("--connection")), id)) return BadValue("--connection");
      c.ConnectionId = id;
    }
    if (Has("--model")) {
      // Only the two model names in this comparison are accepted, written exactly as here; the
      // comparison is case-sensitive.
      if (Value("--model") != "tarvik880" && Value("--model") != "vornas") return BadValue("--model");
      c.Model = Value("--model");
    }
    if (Has("--address")) {
      uint16_t address;
      // Parsed straight into uint16_t with bounds 1..65535, so 0 and anything larger are refused.
      if (!ParseInteger(Value("--address"), address, 1, 65535)) return BadValue("--address");
      c.Address = address;
    }
    if (Has("--attempts")) {
      int32_t attempts;
      if (!ParseInteger(Value("--attempts"), attempts, 1, 1000)) return BadValue("--attempts");
      c.Attempts = attempts;
    }
    if (Has("--timeout")) {
      int timeout;
      // The reply wait is in milliseconds and limited to 1..600000; without the option, TimeoutMs
      // keeps its default.
      if (!ParseInteger(Value("--timeout"), timeout, 1, 600000)) return BadValue("--timeout");
      c.TimeoutMs = timeout;
    }
    std::string error;
    // Both passwords pass the same device rule through CheckPasswordText, and a refusal is
    // prefixed with the option's name, as in "--password1: <reason>". The second password is not
    // checked when the first is refused.
    for (auto [name, target] :
         {std::pair{"--password1", &a.Password1}, std::pair{"--password2", &a.Password2}}) {
      if (!Has(name)) continue;
      if (!CheckPasswordText(Value(name), error)) return Error(Format("%s: %s", {name, error}));
      *target = Value(name);
    }
    if (Has("--password-file")) {
      if (Value("--password-file").empty()) return BadValue("--password-file");
      a.PasswordFile = Value("--password-file");
    }
    if (Has("--log")) {
      if (Value("--log").empty()) return BadValue("--log");
      a.LogFile = Value("--log");
    }
    if (Has("--log-encoding")) {
      // Only "cp1251" and "utf-8" are accepted, written exactly so; anything else is refused
      // before the --log test.
      if (Value("--log-encoding") != "cp1251" && Value("--log-encoding") != "utf-8")
        return BadValue("--log-encoding");
      // A fleet writes a work-log file for every meter.
      if (!Has("--log") && a.Command != TCliCommand::Fleet) return Error(kLogEncodingOnlyText);
      // LogUtf8 is set only when the option is given; otherwise it keeps its default.
      a.LogUtf8 = Value("--log-encoding") == "utf-8";
    }
    a.All = Has("--all");
    if (Has("--set")) {
      // DataSetOfKey returns an empty value for an unknown key, and that is reported with the list
      // of known keys.
      a.Set = DataSetOfKey(Value("--set"));
      if (!a.Set) return Error(Format(kUnknownSetText, {Excerpt(Value("--set"))}));
    }
    if (Has("--params")) {
      std::vector<int> indexes;
      // The raw text is kept beside the parsed indexes, so the caller can show the list as the
      // user wrote it.
      if (!ParseParameterList(Value("--params"), indexes, error))
        return Error(Format(kBadListText, {Excerpt(Value("--params")), error}));
      a.Params = indexes;
      a.ParamsText = Value("--params");
    }
    // "all" leaves FleetConnections unset. Otherwise each comma-separated item is trimmed and
    // parsed, and repeats are dropped keeping the first order: "3, 5,3" gives {3, 5}, and a
    // non-number anywhere refuses the whole value.
    if (Has("--connections") && Value("--connections") != "all") {
      std::vector<int32_t> ids;
      size_t start = 0;
      const std::string& v = Value("--connections");
      while (true) {
        const size_t comma = v.find(',', start);
        int32_t id;
        if (!ParseInteger(Trim(std::string_view(v).substr(
                              start, comma == std::string::npos ? std::string::npos : comma - start)),
                          id))
          return Error(Format(kBadConnectionsText, {Excerpt(v)}));
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      a.FleetConnections = ids;
    }
    // Parsed in place into Jobs with bounds 1..64, so a failed parse is refused at once.
    if (Has("--jobs") && !ParseInteger(Value("--jobs"), a.Jobs, 1, 64)) return BadValue("--jobs");
    if (Has("--out-dir")) {
      if (Value("--out-dir").empty()) return BadValue("--out-dir");
      a.OutDir = Value("--out-dir");
    }
    if (Has("--report")) {
      if (Value("--report").empty()) return BadValue("--report");
      a.Report = Value("--report");
    }
    // The count is parsed first so that it can bound the index: "2/3" gives count 3 and index 2,
    // while "4/3", "0/3" and "3" without a slash are refused.
    if (Has("--shard")) {
      const std::string& v = Value("--shard");
      const size_t slash = v.find('/');
      if (slash == std::string::npos ||
          !ParseInteger(std::string_view(v).substr(slash + 1), a.ShardCount, 1, 100000) ||
          !ParseInteger(std::string_view(v).substr(0, slash), a.ShardIndex, 1, a.ShardCount))
        return Error(Format(kBadShardText, {Excerpt(v)}));
    }
    // Both take a folder and refuse an empty value; whether they fit the command was decided in
    // CheckFleet.
    for (auto [name, target] : {std::pair{"--text-dir", &a.TextDir}, std::pair{"--expected", &a.Expected}}) {
      if (!Has(name)) continue;
      if (Value(name).empty()) return BadValue(name);
      *target = Value(name);
    }
    if (Has("--report-dir")) {
      if (Value("--report-dir").empty()) return BadValue("--report-dir");
      a.ReportDir = Value("--report-dir");
    }
    // Each file option refuses an empty value, such as "--in=", and otherwise stores the path
    // unchecked; readability is tested when the command runs.
    for (auto [name, target] : {std::pair{"--out", &a.Out}, std::pair{"--in", &a.In},
                                std::pair{"--values", &a.Values}, std::pair{"--base", &a.Base}}) {
      if (!Has(name)) continue;
      if (Value(name).empty()) return BadValue(name);
      *target = Value(name);
    }
    if (Has("--level")) {
      // Only "1" or "2" pass, so the first character minus '0' yields the level 1 or 2.
      if (Value("--level") != "1" && Value("--level") != "2") return BadValue("--level");
      a.Level = Value("--level")[0] - '0';
    }
    if (Has("--new")) {
      // The new password passes the same device rule as the exchange passwords before it is
      // accepted.
      if (!CheckPasswordText(Value("--new"), error)) return Error(Format("--new: %s", {error}));
      a.NewPassword = Value("--new");
    }
    if (Has("--factory-num")) {
      int32_t number;
      // Any int32 value is accepted as a factory number here.
      if (!ParseInteger(std::string_view(Value("--factory-num")), number)) return BadValue("--factory-num");
      a.FactoryNum = number;
    }
    if (Has("--comment")) a.Comment = Value("--comment");
    // The plain flags are assigned whether or not they were typed, so each one is true only when
    // its option was given.
    a.Partial = Has("--partial");
    a.VerifyWrite = Has("--verify");
    a.Meter = Has("--meter");
    a.WithSecrets = Has("--with-secrets");
    a.HandWritten = Has("--hand-written");
    a.AllowDuplicates = Has("--allow-duplicates");
    return true;
  }

  // Reference to the caller's vector; TParser copies nothing from it until a word is scanned.
  const std::vector<std::string>& args_;
  TCliParseResult result_;
  // Option name to value, holding the last value when a name was repeated; a flag maps to an empty
  // string.
  std::map<std::string, std::string> options_;
  // Option names in typed order, with a repeat appearing again, so the group checks name the first
  // misplaced option.
  std::vector<std::string> order_;
  // Words left after the command, subcommand and restart target, in typed order.
  std::vector<std::string> positionals_;
  // The first scan error and the first command error, kept apart because help and version ignore
  // the first but not the second.
  std::string scanError_, commandError_;
  // Set after an unknown command or subcommand so that later positionals are ignored.
  bool unknownCommand_ = false;
};

}  // namespace

// A fresh parser for each call, so nothing carries over between command lines.
TCliParseResult ParseCliArguments(const std::vector<std::string>& args) { return TParser(args).Run(); }

// The texts of a refused password are the device object's.
bool CheckPasswordText(const std::string& text, std::string& error) {
  // The device rule's status decides the result; its text is written to error only on refusal, so
  // error is left as it was on success.
  const TDeviceStatus refused = CheckPassword(text);
  if (refused != dsOK) error = LumStatusText(refused);
  return refused == dsOK;
}

// Parses comma-separated items, each an index or a range "a-b" with both ends included; each part
// is trimmed. A repeat keeps only its first position: "15-22,321,16" gives 15..22 then 321. Empty
// text, a trailing comma or ",," fail as an empty item. A leading minus is taken as a range with
// an empty first end, so "-5" fails as "not an index". On failure, indexes may already hold the
// earlier items.
bool ParseParameterList(std::string_view text, std::vector<int>& indexes, std::string& error) {
  indexes.clear();
  std::unordered_set<int> seen;
  // The set tracks what has been added, so the output keeps first-seen order without duplicates.
  auto add = [&](int i) {
    if (seen.insert(i).second) indexes.push_back(i);
  };
  auto index = [&](std::string_view s, int& value) {
    s = Trim(s);
    long long v;
    if (!ParseInteger(s, v)) {
      error = Format(kNotIndexText, {Excerpt(s)});
      return false;
    }
    // Parsed into a long long, so a number too large for int is reported with its value as out of
    // range, against 0..ParameterCount - 1.
    if (v < 0 || v >= ParameterCount) {
      error = Format(kOutOfRangeText, {v, ParameterCount - 1});
      return false;
    }
    value = static_cast<int>(v);
    return true;
  };
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view item =
        Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (item.empty()) {
      error = kEmptyItemText;
      return false;
    }
    // Only the first dash splits a range, so in "1-2-3" the second part "2-3" fails as not an
    // index.
    const size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      int i;
      if (!index(item, i)) return false;
      add(i);
    } else {
      int first, last;
      if (!index(item.substr(0, dash), first) || !index(item.substr(dash + 1), last)) return false;
      // A range written backwards, such as "22-15", is refused rather than swapped.
      if (first > last) {
        error = Format(kBackwardRangeText, {first, last});
        return false;
      }
      // The range adds every index in order, skipping any already seen, and both ends were
      // range-checked, so the loop stays within 0..ParameterCount - 1.
      for (int i = first; i <= last; ++i) add(i);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return true;
}

// With one part or fewer, every ConID is in. Otherwise the remainder is made non-negative, and
// part K holds remainder K - 1. For example, ConID 7 with 3 parts has remainder 1 and belongs to
// part 2, and ConID -1 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, so part 3.
bool InShard(int32_t conID, int shardIndex, int shardCount) {
  if (shardCount <= 1) return true;
  // Widening to int64_t keeps the added shardCount from overflowing when conID is near the int32
  // limits.
  const int64_t rest = ((static_cast<int64_t>(conID) % shardCount) + shardCount) % shardCount;
  return rest == shardIndex - 1;
}

// The name comes from kCommands, so Fleet gives "fleet", the subcommands give their two-word
// names, and a command not listed gives an empty string.
std::string CliCommandName(TCliCommand command) { return std::string(DescOf(command).Name); }

// Lists the names in table order, including the bare "connections" and its two-word subcommands.
std::vector<std::string> CliCommandNames() {
  std::vector<std::string> names;
  for (const TCommandDesc& d : kCommands) names.emplace_back(d.Name);
  return names;
}

// --help and --version come first because Scan handles them before the table, so kOptions does not
// contain them.
std::vector<std::string> CliOptionNames() {
  std::vector<std::string> names = {"--help", "--version"};
  for (const TOptionDesc& o : kOptions) names.emplace_back(o.Name);
  return names;
}

namespace {

// Appended to the help of every command that can reach a meter and to connections add, since those
// accept the connection options it lists.
constexpr const char* kConnectionHelp =
    "Подключение к прибору (команды, работающие с прибором):\n"
    "  --tcp HOST:PORT          TCP/IP: IP-адрес и порт прибора\n"
    "  --serial DEVICE          последовательный порт (например, /dev/ttyUSB0)\n"
    "    --baud N               скорость порта (по умолчанию 115200)\n"
    "    --mode MODE            direct (по умолчанию), phone (модем), radio (радиомодем),\n"
    "                           optical (оптическая головка)\n"
    "    --phone NUMBER         номер телефона (phone)\n"
    "    --dial tone|pulse      тональный или импульсный набор (phone)\n"
    "    --leased               прямое (некоммутируемое) подключение модема (phone)\n"
    "    --init STRING          строка инициализации модема (phone, radio)\n"
    "    --call NUMBER          позывной (radio)\n"
    "  --connection ID          подключение из сохранённого списка (его ConID) вместо параметров выше\n"
    "  --model tarvik880|vornas модель прибора (по умолчанию tarvik880)\n"
    "  --address N              адрес прибора в сети (по умолчанию 1)\n"
    "  --attempts N             число попыток выполнения каждой команды (по умолчанию 5)\n"
    "  --timeout MS             ожидание ответа прибора, мс, вместо принятого для типа канала\n"
    "  --password-file FILE     файл паролей: первая строка - пароль первого уровня доступа,\n"
    "                           вторая - второго; файл должен быть доступен только владельцу\n"
    "                           (chmod 600)\n"
    "  --password1 TEXT         пароль первого уровня доступа\n"
    "  --password2 TEXT         пароль второго уровня доступа\n"
    "                           Пароли в командной строке видны другим пользователям (ps):\n"
    "                           задавайте их в переменных окружения KONFIG_PASSWORD1,\n"
    "                           KONFIG_PASSWORD2 или в файле --password-file.\n"
    "                           Если прибор требует пароль, а он не задан, пароль запрашивается\n"
    "                           без отображения, когда стандартный ввод - терминал; иначе\n"
    "                           ввод пароля считается отменённым.\n"
    "  --log FILE               сохранить протокол работы в файл (формат файла протокола, cp1251)\n"
    "  --log-encoding ENC       кодировка файла протокола: cp1251 (по умолчанию) или utf-8\n";

// The general usage text. It is shown alone for a command with no case of its own, and together
// with the connection help when no command was given.
constexpr const char* kToolHelp =
    "konfigurator-cli - Конфигуратор Tarvik-8.80L(Vorn) без окна: для сценариев, пусконаладки\n"
    "серий приборов и проверок.\n"
    "\n"
    "Использование: konfigurator-cli [параметры подключения] КОМАНДА [аргументы]\n"
    "\n"
    "Команды:\n"
    "  check-link                                     проверка связи\n"
    "  read (--set NAME | --params LIST) --out FILE [--partial]\n"
    "                                                 считать данные из прибора и сохранить файл\n"
    "  write --in FILE [--params LIST] [--verify] [--report FILE.html]\n"
    "                                                 загрузить файл, проверить и записать в прибор\n"
    "  restart device|interfaces                      перезагрузить прибор или интерфейсы и протоколы\n"
    "  set-password --level 1|2 --new TEXT            записать новый пароль в прибор\n"
    "  show FILE [--params LIST]                      параметры файла: индекс, имя, значение\n"
    "  diff FILE_A FILE_B [--all]                     параметры, значения которых различаются\n"
    "  diff FILE --meter [--params LIST] [--all]      отличия файла от прибора\n"
    "  verify FILE                                    верификация параметров файла\n"
    "  set FILE INDEX=VALUE...                        изменить значения в файле (с верификацией)\n"
    "  export FILE [--out FILE.txt]                   файл конфигурации в виде текста\n"
    "  import FILE.txt --out FILE                     текст обратно в файл конфигурации\n"
    "  connections list                               список подключений\n"
    "  connections add [--factory-num N] [--comment TEXT] <параметры подключения>\n"
    "  connections remove ID | export FILE.ccnn | import FILE.ccnn\n"
    "  fleet КОМАНДА [--connections ID,...|all] [--shard K/N] [--jobs N] [--out-dir DIR]\n"
    "        [--report FILE.csv|FILE.xlsx]\n"
    "        [--report-dir DIR]\n"
    "                                                 команда на многих приборах из списка подключений\n"
    "\n"
    "Наборы данных (--set): all, config, protocols, iec1, iec2.\n"
    "Список параметров (--params): индексы и диапазоны, например 15-22,321.\n"
    "\n"
    "Протокол работы выводится в стандартный вывод по мере выполнения, в формате файла протокола;\n"
    "на терминале в стандартный поток ошибок выводится строка хода выполнения.\n"
    "\n"
    "Коды завершения: 0 - выполнено; 1 - при обмене или верификации обнаружены ошибки (итоговое\n"
    "сообщение выводится последним), у diff - файлы различаются; 2 - ошибка в командной строке,\n"
    "файл не читается, подключение не найдено.\n"
    "\n"
    "Справка по команде: konfigurator-cli КОМАНДА --help\n"
    "Версия программы: konfigurator-cli --version\n"
    "\n";

}  // namespace

// Each command has its own text. Commands that reach a meter, and connections add, get the
// connection help appended, while file-only commands and fleet do not, because fleet refuses the
// connection-building options and lists its own.
std::string CliHelpText(TCliCommand command) {
  switch (command) {
    case TCliCommand::None:
      return std::string(kToolHelp) + kConnectionHelp;
    case TCliCommand::CheckLink:
      return std::string(
                 "Использование: konfigurator-cli <параметры подключения> check-link\n"
                 "\n"
                 "Проверка связи: чтение версий ВПО, дат и времени сборки, модификации и исполнения прибора\n"
                 "(параметры 15-22 и 321).\n\n") +
             kConnectionHelp;
    case TCliCommand::Read:
      return std::string(
                 "Использование: konfigurator-cli <параметры подключения> read (--set NAME | --params LIST)\n"
                 "                                --out FILE\n"
                 "\n"
                 "Считывает параметры из прибора и сохраняет их в файл конфигурации. Считанное - копия\n"
                 "прибора: значения, не прошедшие верификацию, тоже сохраняются (код 1, значения\n"
                 "перечислены). Если обмен прервался, файл не создаётся, а с --partial сохраняется то, что\n"
                 "успели считать (код 1).\n"
                 "  --set NAME    набор данных: all (\"Все параметры\"), config (\"Конфигурация\"),\n"
                 "                protocols (\"Настройки протоколов\"), iec1, iec2 (\"Настройки протокола\n"
                 "                МЭК-Канал(1)\", \"...(2)\")\n"
                 "  --params LIST индексы и диапазоны параметров, например 15-22,321\n"
                 "  --out FILE    файл конфигурации (.tarvik880c)\n"
                 "  --partial     при ошибках обмена сохранить считанное\n\n") +
             kConnectionHelp;
    case TCliCommand::Write:
      return std::string(
                 "Использование: konfigurator-cli <параметры подключения> write --in FILE [--params LIST]\n"
                 "                                [--verify] [--report FILE.html]\n"
                 "\n"
                 "Загружает файл конфигурации, проверяет значения и записывает их в прибор.\n"
                 "Без --params записываются параметры файла, которые записывают разделы программы при\n"
                 "снятых флажках \"Запись ...\": дата и время, режим работы, сезонное время, начала\n"
                 "интервалов, коррекция времени, NTP, адрес \"Орбис\" и настройки Ethernet записываются\n"
                 "только если они названы в --params.\n"
                 "  --in FILE     файл конфигурации\n"
                 "  --params LIST записать только эти параметры файла\n"
                 "  --verify      после записи считать записанное и сравнить с отправленным; отличия -\n"
                 "                ошибки в протоколе, код 1\n"
                 "  --values VALUES.csv\n"
                 "                собственные значения прибора: строка таблицы с ConID или заводским\n"
                 "                номером подключения --connection (см. konfigurator-cli fleet --help);\n"
                 "                её параметры записываются всегда\n"

                 "  --report FILE.html\n"
                 "                сохранить отчёт о наладке: дата и время, оператор и компьютер, прибор\n"
                 "                (модель, заводской номер, версия и дата сборки ВПО, подключение,\n"
                 "                расхождение часов), файл и его SHA-256, по разделам - каждый записанный\n"
                 "                параметр: значение до записи, записанное значение и результат проверки\n"
                 "                чтением, итог. Для значений до записи перед записью считываются\n"
                 "                записываемые блоки (об этом - строка протокола). Отчёт сохраняется и\n"
                 "                при неудачной записи (с местом остановки); если его нельзя сохранить -\n"
                 "                сообщение с причиной, код 2, запись не отменяется и не повторяется\n\n") +
             kConnectionHelp;
    case TCliCommand::Restart:
      return std::string(
                 "Использование: konfigurator-cli <параметры подключения> restart device|interfaces\n"
                 "\n"
                 "device      перезагрузить прибор\n"
                 "interfaces  перезагрузить коммуникационные интерфейсы и протоколы прибора\n\n") +
             kConnectionHelp;
    case TCliCommand::SetPassword:
      return std::string(
                 "Использование: konfigurator-cli <параметры подключения> set-password --level 1|2 --new "
                 "TEXT\n"
                 "\n"
                 "Записывает в прибор новый пароль указанного уровня доступа (до 8 символов: 0-9, A-Z,\n"
                 "a-z). Если Вы забудете новый пароль, доступ этого уровня к прибору будет невозможен.\n\n") +
             kConnectionHelp;
    case TCliCommand::Show:
      return "Использование: konfigurator-cli show FILE [--params LIST]\n"
             "\n"
             "Выводит параметры файла конфигурации, по одному в строке: индекс, имя параметра (индексы\n"
             "и греческие буквы - символами Юникода; единица измерения, если раздел окна ее пишет,\n"
             "через запятую) и значение, через табуляцию. Значение - так, как его показывает окно:\n"
             "варианты выбора названием (\"Всегда летнее\"), флажки \"да\" или \"нет\", числа в\n"
             "единицах раздела с десятичной запятой (контрастность -50..50), даты \"дд.мм.гггг чч:мм:сс\",\n"
             "записи (группы отображения, зоны, расписание, условия выходов) - по элементам через \"; \".\n"
             "  --params LIST только эти параметры\n";
    // The connection help is appended because the "--meter" form of diff reaches a meter; the
    // two-file form ignores it.
    case TCliCommand::Diff:
      return std::string(
                 "Использование: konfigurator-cli diff FILE_A FILE_B [--all]\n"
                 "               konfigurator-cli <параметры подключения> diff FILE --meter [--params LIST] "
                 "[--all]\n"
                 "\n"
                 "Выводит параметры, значения которых в двух файлах различаются: индекс, имя, значение в\n"
                 "FILE_A и значение в FILE_B, через табуляцию (\"-\" - параметра нет в файле).\n"
                 "С --meter параметры файла считываются из прибора и сравниваются с файлом (значение в\n"
                 "файле, значение в приборе).\n"
                 "Значения, которые прибор измеряет, а не хранит как настройку (часы, температура,\n"
                 "максимумы мощности и их время), не сравниваются без --all.\n"
                 "Код 0 - отличий нет, 1 - есть отличия (с --meter - и когда обмен не удался; итоговое\n"
                 "сообщение говорит, что именно), 2 - ошибка.\n"
                 "  --all         сравнивать и измеряемые значения\n"
                 "  --meter       сравнить файл с прибором\n"
                 "  --params LIST сравнить только эти параметры файла\n\n") +
             kConnectionHelp;
    case TCliCommand::Verify:
      return "Использование: konfigurator-cli verify FILE [--log FILE]\n"
             "\n"
             "Проверяет значения параметров файла конфигурации верификаторами программы. Код 1 и\n"
             "сообщение верификатора, если проверка не пройдена.\n";
    case TCliCommand::Set:
      return "Использование: konfigurator-cli set FILE INDEX=VALUE [INDEX=VALUE ...]\n"
             "\n"
             "Изменяет значения параметров в файле конфигурации, например, чтобы сделать файлы для\n"
             "нескольких приборов из одного шаблона. Значение записывается так, как его выводит show и\n"
             "показывает окно (\"324=нет\", \"41=-10\", \"12=GMT+05 Екатеринбург\"; число с запятой или\n"
             "точкой). Каждое новое значение проверяется, как его проверяет окно (диапазон в единицах\n"
             "раздела), затем верификатором; файл перезаписывается, только если все проверки пройдены\n"
             "(иначе код 1 и сообщение). Параметр должен быть в файле.\n";
    case TCliCommand::Export:
      return "Использование: konfigurator-cli export FILE.tarvik880c [--out FILE.txt]\n"
             "\n"
             "Записывает файл конфигурации в виде текста (UTF-8), для просмотра, сравнения и хранения в\n"
             "системе контроля версий; без --out - в стандартный вывод. Одна строка на значение:\n"
             "\"индекс = значение\", значение - так, как его показывает окно, после \"#\" - имя и единица\n"
             "измерения; записи (группы отображения, расписание, ...) - по элементу в строке\n"
             "(\"индекс.1 = ...\"). Строки сгруппированы по разделам окна. Заголовок хранит набор\n"
             "данных и версии файла; байты, которых текст не передаёт, записываются шестнадцатерично.\n"
             "Один и тот же файл всегда даёт один и тот же текст; import делает из него тот же файл,\n"
             "байт в байт. Пароли (прибора и PPP) в текст не выводятся: вместо значения строка\n"
             "\"индекс.withheld =\".\n"
             "  --out FILE.txt   записать текст в файл\n"
             "  --with-secrets   вывести и пароли\n";
    case TCliCommand::Import:
      return "Использование: konfigurator-cli import FILE.txt --out FILE.tarvik880c\n"
             "\n"
             "Делает файл конфигурации из текста, записанного export (и, возможно, исправленного).\n"
             "Комментарии, пустые строки, порядок строк и заголовков не важны. Неизвестный ключ,\n"
             "повторное значение, значение, которое не принимает окно, и ошибочная строка записи -\n"
             "ошибки: все они (до 50) выводятся со строкой, столбцом и причиной, файл не записывается,\n"
             "код 1. Код 2 - текст не читается или файл не записывается. Скрытые в тексте пароли\n"
             "(\"индекс.withheld =\") берутся из файла --base; без него или если их там нет - ошибка.\n"
             "  --out FILE       файл конфигурации (.tarvik880c); заменяется целиком только готовым\n"
             "  --base FILE      файл конфигурации, из которого взять скрытые в тексте пароли\n";
    // The text for "connections" given without a subcommand, pointing to each subcommand's own
    // help.
    case TCliCommand::Connections:
      return "Использование: konfigurator-cli connections list | add | remove ID | export FILE.ccnn |\n"
             "                                import FILE.ccnn\n"
             "\n"
             "Список подключений программы (тот же, что в окне конфигуратора).\n"
             "Справка по подкоманде: konfigurator-cli connections ПОДКОМАНДА --help\n";
    case TCliCommand::ConnectionsList:
      return "Использование: konfigurator-cli connections list\n"
             "\n"
             "Выводит подключения, по одному в строке через табуляцию: ConID, модель прибора, заводской\n"
             "номер, комментарий, тип подключения и его параметры.\n";
    case TCliCommand::ConnectionsAdd:
      return std::string(
                 "Использование: konfigurator-cli connections add [--factory-num N] [--comment TEXT]\n"
                 "                                <параметры подключения>\n"
                 "\n"
                 "Добавляет подключение в список и выводит его ConID.\n"
                 "  --factory-num N  заводской номер прибора\n"
                 "  --comment TEXT   комментарий\n\n") +
             kConnectionHelp;
    case TCliCommand::ConnectionsRemove:
      return "Использование: konfigurator-cli connections remove ID\n\nУдаляет подключение с этим ConID.\n";
    case TCliCommand::ConnectionsExport:
      return "Использование: konfigurator-cli connections export FILE.ccnn\n"
             "\n"
             "Сохраняет все подключения в файл (в текстовом виде, если имя файла оканчивается на\n"
             "\"_txt.\" и расширение).\n";
    case TCliCommand::ConnectionsImport:
      return "Использование: konfigurator-cli connections import FILE.ccnn\n"
             "\n"
             "Загружает подключения из файла; все существующие подключения заменяются.\n";
    // Fleet's text lists only the options a fleet admits, matching CheckFleet, which refuses the
    // connection-building options handled by the meter commands.
    case TCliCommand::Fleet:
      return "Использование: konfigurator-cli fleet КОМАНДА [--connections ID,ID,...|all] [--shard K/N]\n"
             "                                [--jobs N] [--out-dir DIR] [--report FILE.csv|FILE.xlsx]\n"
             "                                [--report-dir DIR]\n"
             "                                [--password-file FILE] [--timeout MS]\n"
             "                                [--log-encoding ENC]\n"
             "КОМАНДА:\n"
             "  check-link\n"
             "  read (--set NAME | --params LIST) [--partial] [--text-dir DIR]\n"
             "  write --in FILE [--values VALUES.csv] [--params LIST] [--verify]\n"
             "  diff FILE --meter [--params LIST] [--all]\n"
             "  diff --expected DIR [--params LIST] [--all]\n"
             "\n"
             "Выполняет команду на каждом приборе из сохранённого списка подключений, каждый прибор - в\n"
             "отдельном процессе konfigurator-cli. Приборы, подключённые по TCP/IP, обслуживаются\n"
             "параллельно, подключения через один последовательный порт (или один IP-адрес и порт) -\n"
             "по очереди. Пароли (--password-file, KONFIG_PASSWORD1, KONFIG_PASSWORD2) и --timeout\n"
             "действуют для всех приборов; процессам приборов пароли передаются через окружение, не в\n"
             "командной строке. Файлы в --out-dir и отчёт создаются заново: символическая ссылка на их\n"
             "месте не используется (ошибка прибора или код 2).\n"
             "  --connections LIST  ConID подключений через запятую или all (по умолчанию все)\n"
             "  --shard K/N         только подключения части K из N: ConID по модулю N равен K-1\n"
             "                      (N машин с --shard 1/N ... N/N обслуживают каждое подключение\n"
             "                      ровно один раз)\n"
             "  --jobs N            сколько приборов обслуживать одновременно (1-64, по умолчанию 4)\n"
             "  --out-dir DIR       папка файлов приборов (по умолчанию текущая; создаётся): у каждого\n"
             "                      прибора протокол работы ЗАВНОМЕР_ConID.log, для read - файл\n"
             "                      конфигурации ЗАВНОМЕР_ConID.tarvik880c, для diff - отличия\n"
             "                      ЗАВНОМЕР_ConID.diff.txt\n"
             "  --report FILE.csv   итоговая таблица в CSV (UTF-8, строка заголовков)\n"
             "  --report FILE.xlsx  та же таблица электронной таблицей (числа - числовыми ячейками)\n"
             "  --report-dir DIR    для write: папка отчётов о наладке (создаётся): отчёт каждого прибора\n"
             "                      ЗАВНОМЕР.html (ЗАВНОМЕР_ConID.html, если номер повторяется) и\n"
             "                      index.html - список приборов с результатом и ссылкой на отчёт\n"
             "\n"
             "Во время работы выводятся начало и итог обмена с каждым прибором (на терминале - и строка\n"
             "состояния), в конце - таблица: ConID, заводской номер, комментарий, результат, время,\n"
             "итоговое сообщение. Ctrl+C останавливает обмен со всеми приборами так же, как остановка\n"
             "обмена в окне, и дожидается их; не выполненные приборы перечисляются.\n"
             "write --values VALUES.csv: каждому прибору - шаблон --in с его собственными значениями.\n"
             "VALUES.csv (UTF-8, запятая или точка с запятой, строка заголовков): первый столбец -\n"
             "ConID или \"Зав. номер\", остальные - номера параметров; в ячейке значение, как его\n"
             "показывает окно (как в set); пустая ячейка оставляет значение шаблона. До связи с первым\n"
             "прибором проверяются все ячейки и конфигурация каждого прибора; при ошибке (и для прибора\n"
             "без строки) - код 2, сообщение называет строку, столбец и причину, приборы не затронуты.\n"
             "read --text-dir DIR: конфигурация каждого считанного прибора ещё и в виде текста,\n"
             "DIR/ЗАВНОМЕР.txt (как export, без измеряемых значений: часов, температуры, максимумов\n"
             "мощности). Если DIR в рабочей копии git, изменившиеся файлы вносятся одним коммитом (дата,\n"
             "оператор, сколько приборов считано и сколько файлов изменилось); нет изменений - нет\n"
             "коммита; git нет или он отказал - сообщение и код 1, файлы остаются записанными.\n"
             "diff --expected DIR: каждый прибор сравнивается со своим DIR/ЗАВНОМЕР.txt; отличия\n"
             "выводятся по приборам (индекс, имя, ожидаемое значение, значение в приборе), измеряемые\n"
             "значения - только с --all. Прибор без файла называется. Код 1 - есть отличия или ошибки.\n"
             "\n"
             "Коды завершения: 0 - выполнено на всех приборах, 1 - хотя бы на одном нет, 2 - ошибка в\n"
             "командной строке, подключение не найдено, файл не читается или не записывается.\n";
  }
  // Reached only for a command value that has no case above; it returns the general text without
  // the connection help.
  return kToolHelp;
}
