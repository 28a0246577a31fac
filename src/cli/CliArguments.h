#pragma once
// The command line of konfigurator-cli: the command, its arguments and the options, checked
// against what each command takes. Nothing here touches a file or the meter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/domain/SectionCatalogue.h"

enum class TCliCommand {
  None,
  CheckLink,
  Read,
  Write,
  Restart,
  SetPassword,
  Show,
  Diff,
  Verify,
  Set,
  Export,       // a configuration file as text
  Import,       // a text back into a configuration file
  Connections,  // "connections" without a known sub-command (only with --help)
  ConnectionsList,
  ConnectionsAdd,
  ConnectionsRemove,
  ConnectionsExport,
  ConnectionsImport,
  Fleet,
};

// How the meter is reached, as given on the command line (not yet a connection).
struct TCliConnectionOptions {
  std::string TcpHost;  // with TcpPort, from --tcp HOST:PORT
  uint16_t TcpPort = 0;
  std::string Serial;  // --serial DEVICE
  std::optional<uint32_t> Baud;
  std::string Mode;  // direct, phone, radio, optical; empty: direct
  std::optional<std::string> Phone;
  std::optional<std::string> Dial;  // tone, pulse
  bool Leased = false;
  std::optional<std::string> Init;
  std::optional<std::string> Call;
  std::optional<int32_t> ConnectionId;  // --connection ID
  std::string Model;                    // tarvik880, vornas; empty: tarvik880
  std::optional<uint16_t> Address;
  std::optional<int32_t> Attempts;
  std::optional<int> TimeoutMs;

  bool HasTcp() const { return TcpPort != 0; }
  bool HasSerial() const { return !Serial.empty(); }
};

struct TCliArguments {
  TCliCommand Command = TCliCommand::None;
  bool Help = false;
  // --version: the program's version; like --help, the rest of the line is not checked.
  bool Version = false;
  TCliConnectionOptions Connection;
  // Given by --password1/--password2, or later from --password-file and the environment.
  std::optional<std::string> Password1;
  std::optional<std::string> Password2;
  std::optional<std::string> PasswordFile;
  std::optional<std::string> LogFile;
  // --log-encoding: the work-log file in UTF-8 instead of cp1251.
  bool LogUtf8 = false;

  // read, write, show
  std::optional<TDataSetKind> Set;         // a data set named by its key
  std::optional<std::vector<int>> Params;  // indexes in the order given, each once
  std::optional<std::string> ParamsText;   // --params as typed (a fleet passes it on)
  std::optional<std::string> Out;
  std::optional<std::string> In;
  // read: a read that failed midway saves what completed
  bool Partial = false;
  // write: the written blocks are read back and compared
  bool VerifyWrite = false;
  // write: the table of each meter's own values (its row found by the connection)
  std::optional<std::string> Values;
  // diff: FILE against the meter
  bool Meter = false;
  // restart
  std::string RestartTarget;  // device, interfaces
  // set-password
  int Level = 0;
  std::optional<std::string> NewPassword;
  // show, diff, verify, set, connections export/import: the files named
  std::vector<std::string> Files;
  // diff: the values the meter measures too (--all)
  bool All = false;
  // set: "INDEX=VALUE" after the file
  std::vector<std::string> Assignments;
  // connections add / remove
  std::optional<int32_t> FactoryNum;
  std::optional<std::string> Comment;
  int32_t ConnectionId = -1;
  // fleet: the command run on every meter (check-link, read, write, diff), the saved connections
  // (none: all of them), how many meters at a time, where each meter's files go, the CSV report
  TCliCommand FleetCommand = TCliCommand::None;
  std::optional<std::vector<int32_t>> FleetConnections;
  int Jobs = 4;
  std::string OutDir = ".";
  // fleet: the CSV report; write: the commissioning report (HTML)
  std::optional<std::string> Report;
  // fleet --shard K/N: only the connections whose ConID mod N is K-1
  int ShardIndex = 1;
  int ShardCount = 1;
  // fleet write: the folder of the meters' commissioning reports and their index
  std::optional<std::string> ReportDir;
  // fleet read: the folder of the meters' configurations as text, FACTORYNUM.txt
  std::optional<std::string> TextDir;
  // fleet diff: the folder of the meters' expected configurations as text, FACTORYNUM.txt
  std::optional<std::string> Expected;
  // export: the passwords are written too (--with-secrets); import: the configuration file the
  // passwords a text withholds come from (--base)
  bool WithSecrets = false;
  std::optional<std::string> Base;
  // import, fleet diff --expected: the text is written or edited by hand, no closing line with the
  // count of values is asked for
  bool HandWritten = false;
  // fleet write --values: meters the table gives the same address go ahead all the same
  bool AllowDuplicates = false;
};

// Whether a connection falls in shard K of N: its ConID mod N is K-1 (a stable split: a meter stays
// in its shard however the list grows).
bool InShard(int32_t conID, int shardIndex, int shardCount);

struct TCliParseResult {
  TCliArguments Arguments;
  std::string Error;  // empty when the command line is good
  bool Ok() const { return Error.empty(); }
};

TCliParseResult ParseCliArguments(const std::vector<std::string>& args);

// Whether a meter takes the text as a password (up to 8 Latin letters and digits); the device
// object's text of the refusal when not.
bool CheckPasswordText(const std::string& text, std::string& error);

// "15-22,321": indexes and ranges, each index once, in the order given. False with the reason.
bool ParseParameterList(std::string_view text, std::vector<int>& indexes, std::string& error);

// The text of --help: for the tool (None) or for one command.
std::string CliHelpText(TCliCommand command);
// The name the command is typed as ("connections add").
std::string CliCommandName(TCliCommand command);
// Every command as typed ("check-link", "connections add") and every option ("--tcp"), for the
// manual page and the shell completion to be checked against.
std::vector<std::string> CliCommandNames();
std::vector<std::string> CliOptionNames();
