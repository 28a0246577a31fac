// The command line: what each option makes of the connection, the parameter lists, the help of
// every command, and every kind of bad usage ending with exit code 2 and its message.
#include <gtest/gtest.h>

#include "cli/CliArguments.h"
#include "cli/CliConnection.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using Args = std::vector<std::string>;

// Spaces around items are ignored, ranges expand inclusively, and an index already listed is
// dropped where it repeats: "0-2,1,27243" takes 1 only from the range and gives 0, 1, 2, 27243.
TEST(CliParameterList, IndexesAndRangesInTheOrderGivenEachOnce) {
  struct TCase {
    std::string text;
    std::vector<int> indexes;
  };
  const TCase cases[] = {
      {"15-22,321", {15, 16, 17, 18, 19, 20, 21, 22, 321}},
      {"321", {321}},
      {" 3 , 1 ,3", {3, 1}},
      {"0-2,1,27243", {0, 1, 2, 27243}},
      {"7-7", {7}},
  };
  for (const auto& c : cases) {
    std::vector<int> indexes;
    std::string error;
    // The error text is printed with a failing case to show why it was refused.
    EXPECT_TRUE(ParseParameterList(c.text, indexes, error)) << c.text << ": " << error;
    EXPECT_EQ(indexes, c.indexes) << c.text;
  }
}

// Each refusal must carry its exact message: empty items anywhere, things that are not numbers,
// indexes above 27243 and reversed ranges.
TEST(CliParameterList, RefusesWhatIsNotAListOfIndexes) {
  struct TCase {
    std::string text;
    std::string error;
  };
  // A leading '-' reads as a range with an empty start, so "-5" is reported as the index "" rather
  // than as a negative number; "1-" likewise has an empty end.
  const TCase cases[] = {
      {"", "пустой элемент списка"},
      {"1,,2", "пустой элемент списка"},
      {"1,", "пустой элемент списка"},
      {"x", "\"x\" не является индексом параметра"},
      {"1-", "\"\" не является индексом параметра"},
      {"-5", "\"\" не является индексом параметра"},
      {"27244", "индекс 27244 вне диапазона 0..27243"},
      {"22-15", "диапазон 22-15 задан в обратном порядке"},
      {"1.5", "\"1.5\" не является индексом параметра"},
  };
  for (const auto& c : cases) {
    std::vector<int> indexes;
    std::string error;
    EXPECT_FALSE(ParseParameterList(c.text, indexes, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// The split is by ConID alone: every connection falls in exactly one shard, whatever else the list
// holds, and a negative ConID too.
TEST(CliArguments, ShardsSplitTheConnectionsByConID) {
  // Shard counts 1, 2, 3 and 7 are tried against ids from negative up to INT32_MAX; the bools of
  // InShard summed over k = 1..count must come to exactly 1.
  for (int count : {1, 2, 3, 7}) {
    for (int32_t id : {-5, -1, 0, 1, 2, 6, 7, 100, 2147483647}) {
      int shards = 0;
      for (int k = 1; k <= count; ++k) shards += InShard(id, k, count);
      EXPECT_EQ(shards, 1) << id << " of " << count;
    }
  }
  // These pin the numbering: 6, 7 and 8 fall in shards 1, 2 and 3 of 3, which for these ids is id
  // mod 3 plus one, so shards count from 1.
  EXPECT_TRUE(InShard(6, 1, 3));
  EXPECT_TRUE(InShard(7, 2, 3));
  EXPECT_TRUE(InShard(8, 3, 3));
  // --shard K/N after the fleet subcommand lands in ShardIndex and ShardCount as given: "2/5"
  // gives 2 and 5.
  const TCliParseResult parsed = ParseCliArguments({"fleet", "check-link", "--shard", "2/5"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error;
  EXPECT_EQ(parsed.Arguments.ShardIndex, 2);
  EXPECT_EQ(parsed.Arguments.ShardCount, 5);
}

// Each block parses a command line and checks the objects that ConnectionFromOptions builds from
// it, downcasting to the protocol and connection-mode types expected.
TEST(CliArguments, OptionsMakeTheConnection) {
  {
    // Global options may come before the command; vornas maps to dtVornAS, and --attempts to
    // MaxAttemptCount.
    auto parsed = ParseCliArguments({"--tcp", "192.168.0.7:5001", "--model", "vornas", "--address", "7",
                                     "--attempts", "3", "check-link"});
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    auto c = ConnectionFromOptions(parsed.Arguments.Connection);
    EXPECT_EQ(c->CustomDevice->DeviceType(), dtVornAS);
    auto& orbis = dynamic_cast<TccnOrbisProtocol&>(*c->CustomDeviceProtocol);
    EXPECT_EQ(orbis.DeviceAddress, 7);
    EXPECT_EQ(orbis.MaxAttemptCount, 3);
    auto& tcp = dynamic_cast<TccnDirectTCPIPConMode&>(*c->CustomConMode).TCPIP();
    EXPECT_EQ(tcp.IpAddress, "192.168.0.7");
    EXPECT_EQ(tcp.IpPort, 5001);
  }
  {
    // Options after the command are accepted too; without --model and --address the device is
    // Tarvik880 at address 1, and the attempts default to 5.
    auto parsed = ParseCliArguments({"check-link", "--serial", "/dev/ttyUSB1", "--baud", "9600", "--mode",
                                     "phone", "--phone", "8123", "--dial", "pulse", "--init", "ATZ"});
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    auto c = ConnectionFromOptions(parsed.Arguments.Connection);
    EXPECT_EQ(c->CustomDevice->DeviceType(), dtTarvik880);
    auto& orbis = dynamic_cast<TccnOrbisProtocol&>(*c->CustomDeviceProtocol);
    EXPECT_EQ(orbis.DeviceAddress, 1);
    EXPECT_EQ(orbis.MaxAttemptCount, 5);
    auto& mode = dynamic_cast<TccnPhoneModem232ConMode&>(*c->CustomConMode);
    EXPECT_EQ(mode.ComPort()->PortName, "/dev/ttyUSB1");
    EXPECT_EQ(mode.ComPort()->Baudrate, 9600u);
    EXPECT_EQ(mode.PhoneModem().PhoneNumber, "8123");
    EXPECT_EQ(mode.PhoneModem().DialType, pmdtPulse);
    EXPECT_EQ(mode.PhoneModem().ConnectType, pmctDialing);
    EXPECT_EQ(mode.PhoneModem().InitString, "ATZ");
  }
  {
    // The '=' form works, --leased makes the phone modem a direct connection, and without --baud
    // the port runs at 115200.
    auto parsed = ParseCliArguments({"--serial=/dev/ttyS0", "--mode=phone", "--leased", "check-link"});
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    auto c = ConnectionFromOptions(parsed.Arguments.Connection);
    auto& mode = dynamic_cast<TccnPhoneModem232ConMode&>(*c->CustomConMode);
    EXPECT_EQ(mode.PhoneModem().ConnectType, pmctDirect);
    EXPECT_EQ(mode.ComPort()->Baudrate, 115200u);
  }
  {
    // Radio mode carries --call as the number to call.
    auto parsed =
        ParseCliArguments({"--serial", "/dev/ttyS1", "--mode", "radio", "--call", "42", "check-link"});
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    auto c = ConnectionFromOptions(parsed.Arguments.Connection);
    EXPECT_EQ(dynamic_cast<TccnRadioModem232ConMode&>(*c->CustomConMode).RadioModem().CallNumber, "42");
  }
  {
    // --mode optical gives the optical attachment mode; with no --mode, a serial line is a direct
    // one.
    auto parsed = ParseCliArguments({"--serial", "/dev/ttyS1", "--mode", "optical", "check-link"});
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    EXPECT_EQ(ConnectionFromOptions(parsed.Arguments.Connection)->CustomConMode->ConModeType(),
              cmtLumOptoAttach232);
    parsed = ParseCliArguments({"--serial", "/dev/ttyS1", "check-link"});
    EXPECT_EQ(ConnectionFromOptions(parsed.Arguments.Connection)->CustomConMode->ConModeType(), cmtDirect232);
  }
}

// Values that pass straight into TCliArguments: global and command options, Cyrillic comment text
// kept unchanged, a password file with no password, and "--" ending option parsing.
TEST(CliArguments, CommandArgumentsAndPasswords) {
  auto parsed =
      ParseCliArguments({"--connection", "4", "--password1", "User1", "--password2", "Admin2", "--log",
                         "/tmp/l.txt", "read", "--params", "15-16", "--out", "a.tarvik880c"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error;
  const TCliArguments& a = parsed.Arguments;
  EXPECT_EQ(a.Command, TCliCommand::Read);
  EXPECT_EQ(a.Connection.ConnectionId, 4);
  EXPECT_EQ(a.Password1, "User1");
  EXPECT_EQ(a.Password2, "Admin2");
  EXPECT_EQ(a.LogFile, "/tmp/l.txt");
  EXPECT_EQ(a.Params, (std::vector<int>{15, 16}));
  EXPECT_EQ(a.Out, "a.tarvik880c");

  // connections add reads the factory number as an integer and keeps the comment as given.
  parsed = ParseCliArguments({"connections", "add", "--factory-num", "880001", "--comment", "Подстанция 5",
                              "--tcp", "10.0.0.1:4001"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error;
  EXPECT_EQ(parsed.Arguments.Command, TCliCommand::ConnectionsAdd);
  EXPECT_EQ(parsed.Arguments.FactoryNum, 880001);
  EXPECT_EQ(parsed.Arguments.Comment, "Подстанция 5");

  parsed = ParseCliArguments({"--tcp", "10.0.0.1:4001", "set-password", "--level", "2", "--new", "Ab12"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error;
  EXPECT_EQ(parsed.Arguments.Level, 2);
  EXPECT_EQ(parsed.Arguments.NewPassword, "Ab12");

  // Password1 is optional and stays unset when only --password-file is given.
  parsed = ParseCliArguments({"fleet", "check-link", "--password-file", "/home/u/.passwords"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error;
  EXPECT_EQ(parsed.Arguments.PasswordFile, "/home/u/.passwords");
  EXPECT_FALSE(parsed.Arguments.Password1.has_value());

  // After "--", "-b" is a file name, not an option.
  parsed = ParseCliArguments({"diff", "a", "--", "-b"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error;
  EXPECT_EQ(parsed.Arguments.Files, (std::vector<std::string>{"a", "-b"}));
}

// Every kind of bad usage: exit 2, the message, then where the help is.
TEST(CliArguments, BadUsageExitsTwoWithItsMessage) {
  struct TCase {
    Args args;
    std::string message;
  };
  // The '=' form keeps a whole connection in one argument for the cases that need one.
  const std::string tcp = "--tcp=127.0.0.1:4001";
  // 4 << 20 is 4194304 'x's, used to check that a message quotes only the start of a huge
  // argument.
  const std::string huge(4 << 20, 'x');
  // What a quoted value is cut to: its first 60 characters and an ellipsis.
  std::string cut(60, 'x');
  cut += "…";
  // The huge cases show that the cut counts characters, not bytes: "--" plus 58 'x' and "Ж" plus
  // 59 'x' both make 60 characters before the ellipsis, although Ж takes two bytes in UTF-8. --tcp
  // is refused without a port, with port 0, with no host, with a name instead of an address, with
  // a three-part address and with 255.255.255.255.
  const TCase cases[] = {
      {{}, "Не указана команда"},
      {{"connections"}, "Не указана команда"},
      {{"frobnicate"}, "Неизвестная команда: frobnicate"},
      {{"connections", "purge"}, "Неизвестная команда: connections purge"},
      {{"--verbose", "show", "a"}, "Неизвестный параметр командной строки: --verbose"},
      {{"show", "a", "--params"}, "Для параметра --params не указано значение"},
      {{tcp, "--address", "2", "--address", "3", "check-link"}, "Параметр --address указан повторно"},
      {{tcp, "read", "--set", "all"}, "Для команды read требуется параметр --out"},
      {{tcp, "read", "--out", "f"}, "Для команды read укажите --set или --params (одно из двух)"},
      {{tcp, "read", "--set", "all", "--params", "1", "--out", "f"},
       "Для команды read укажите --set или --params (одно из двух)"},
      {{tcp, "read", "--set", "everything", "--out", "f"},
       "Неизвестный набор данных: \"everything\" (all, config, protocols, iec1, iec2)"},
      {{tcp, "read", "--params", "22-15", "--out", "f"},
       "Неверный список параметров \"22-15\": диапазон 22-15 задан в обратном порядке"},
      {{tcp, "write"}, "Для команды write требуется параметр --in"},
      {{"--tcp", "127.0.0.1", "check-link"}, "Неверное значение параметра --tcp: \"127.0.0.1\""},
      {{"--tcp", "127.0.0.1:0", "check-link"}, "Неверное значение параметра --tcp: \"127.0.0.1:0\""},
      {{"--tcp", ":4001", "check-link"}, "Неверное значение параметра --tcp: \":4001\""},
      {{"--tcp", "meter.local:4001", "check-link"},
       "Неверное значение параметра --tcp: \"meter.local:4001\""},
      {{"--tcp", "10.0.0:4001", "check-link"}, "Неверное значение параметра --tcp: \"10.0.0:4001\""},
      {{"--tcp", "255.255.255.255:4001", "check-link"},
       "Неверное значение параметра --tcp: \"255.255.255.255:4001\""},
      {{tcp, "--serial", "/dev/ttyS0", "check-link"}, "Параметры --tcp и --serial несовместимы"},
      {{"--connection", "3", tcp, "check-link"}, "Параметры --connection и --tcp несовместимы"},
      {{"--connection", "3", "--model", "vornas", "check-link"},
       "Параметры --connection и --model несовместимы"},
      {{"--connection", "x", "check-link"}, "Неверное значение параметра --connection: \"x\""},
      {{"check-link"}, "Не задано подключение: укажите --tcp, --serial или --connection"},
      {{tcp, "--baud", "9600", "check-link"}, "Параметр --baud задаётся только вместе с --serial"},
      {{"--serial", "/dev/ttyS0", "--baud", "fast", "check-link"},
       "Неверное значение параметра --baud: \"fast\""},
      {{"--serial", "/dev/ttyS0", "--mode", "usb", "check-link"},
       "Неверное значение параметра --mode: \"usb\""},
      {{"--serial", "/dev/ttyS0", "--phone", "1", "check-link"},
       "Параметр --phone не применяется в режиме --mode direct"},
      {{"--serial", "/dev/ttyS0", "--mode", "phone", "--call", "1", "check-link"},
       "Параметр --call не применяется в режиме --mode phone"},
      {{"--serial", "/dev/ttyS0", "--mode", "optical", "--init", "ATZ", "check-link"},
       "Параметр --init не применяется в режиме --mode optical"},
      {{"--serial", "/dev/ttyS0", "--mode", "phone", "--dial", "rotary", "check-link"},
       "Неверное значение параметра --dial: \"rotary\""},
      {{tcp, "--model", "tarvik", "check-link"}, "Неверное значение параметра --model: \"tarvik\""},
      {{tcp, "--address", "0", "check-link"}, "Неверное значение параметра --address: \"0\""},
      {{tcp, "--address", "65536", "check-link"}, "Неверное значение параметра --address: \"65536\""},
      {{tcp, "--attempts", "0", "check-link"}, "Неверное значение параметра --attempts: \"0\""},
      {{tcp, "--timeout", "-1", "check-link"}, "Неверное значение параметра --timeout: \"-1\""},
      {{tcp, "--password1", "пароль", "check-link"}, "--password1: недопустимые символы в пароле"},
      {{tcp, "--password-file", "", "check-link"}, "Неверное значение параметра --password-file: \"\""},
      {{"show", "a.tarvik880c", "--password-file", "p"},
       "Параметр --password-file не применяется в команде show"},
      {{tcp, "set-password", "--level", "3", "--new", "a"}, "Неверное значение параметра --level: \"3\""},
      {{tcp, "set-password", "--level", "1"}, "Для команды set-password требуется параметр --new"},
      {{tcp, "set-password", "--level", "1", "--new", "123456789"},
       "--new: пароль должен содержать максимум 8 символов"},
      {{tcp, "restart"}, "Команде restart не хватает аргументов"},
      {{tcp, "restart", "meter"}, "Лишний аргумент команды restart: meter"},
      {{tcp, "check-link", "now"}, "Лишний аргумент команды check-link: now"},
      {{"show"}, "Команде show не хватает аргументов"},
      {{"diff", "a"}, "Команде diff не хватает аргументов"},
      {{"verify", "a", "b"}, "Лишний аргумент команды verify: b"},
      {{"set", "a"}, "Команде set не хватает аргументов"},
      {{"set", "a", "9"}, "Неверное присваивание \"9\": ожидается ИНДЕКС=ЗНАЧЕНИЕ, индекс 0..27243"},
      {{"set", "a", "30000=1"},
       "Неверное присваивание \"30000=1\": ожидается ИНДЕКС=ЗНАЧЕНИЕ, индекс 0..27243"},
      {{"show", "a", "--all"}, "Параметр --all не применяется в команде show"},
      {{"verify", "a", "--log-encoding", "utf-8"}, "Параметр --log-encoding задаётся только вместе с --log"},
      {{"verify", "a", "--log", "l", "--log-encoding", "koi8"},
       "Неверное значение параметра --log-encoding: \"koi8\""},
      {{tcp, "show", "a"}, "Параметр --tcp не применяется в команде show"},
      {{"show", "a", "--out", "b"}, "Параметр --out не применяется в команде show"},
      {{"connections", "list", "--comment", "x"},
       "Параметр --comment не применяется в команде connections list"},
      {{"connections", "add", "--connection", "1"},
       "Параметр --connection не применяется в команде connections add"},
      {{"connections", "add", "--comment", "x"},
       "Не задано подключение: укажите --tcp, --serial или --connection"},
      {{"connections", "add", tcp, "--factory-num", "12a"},
       "Неверное значение параметра --factory-num: \"12a\""},
      {{"connections", "remove", "first"}, "Неверное значение параметра ID: \"first\""},
      {{"connections", "export"}, "Команде connections export не хватает аргументов"},
      {{"fleet"}, "Для команды fleet укажите команду: check-link, read, write или diff"},
      {{"fleet", "restart", "device"}, "Неизвестная команда: fleet restart"},
      {{"fleet", "read", "--out-dir", "d"}, "Для команды read укажите --set или --params (одно из двух)"},
      {{"fleet", "read", "--set", "all", "--out", "f"},
       "Параметр --out не применяется в команде fleet read: у каждого прибора свои файлы в --out-dir"},
      {{"fleet", "check-link", "--log", "l"},
       "Параметр --log не применяется в команде fleet check-link: у каждого прибора свои файлы в --out-dir"},
      {{"fleet", tcp, "check-link"}, "Параметр --tcp не применяется в команде fleet check-link"},
      {{"--connection", "1", "fleet", "check-link"},
       "Параметр --connection не применяется в команде fleet check-link"},
      {{"fleet", "check-link", "--verify"}, "Параметр --verify не применяется в команде fleet check-link"},
      {{"fleet", "check-link", "now"}, "Лишний аргумент команды fleet check-link: now"},
      {{"fleet", "write", "--params", "9"}, "Для команды fleet write требуется параметр --in"},
      {{"fleet", "diff", "a"}, "Для команды fleet diff требуется параметр --meter"},
      {{"fleet", "diff", "--meter"}, "Команде fleet diff не хватает аргументов"},
      {{"fleet", "check-link", "--jobs", "0"}, "Неверное значение параметра --jobs: \"0\""},
      {{"fleet", "check-link", "--jobs", "65"}, "Неверное значение параметра --jobs: \"65\""},
      {{"fleet", "check-link", "--jobs", "four"}, "Неверное значение параметра --jobs: \"four\""},
      {{"fleet", "check-link", "--connections", "1,x"},
       "Неверное значение параметра --connections: \"1,x\" (ConID через запятую или all)"},
      {{"fleet", "check-link", "--connections", "1,,2"},
       "Неверное значение параметра --connections: \"1,,2\" (ConID через запятую или all)"},
      {{"fleet", "check-link", "--out-dir", ""}, "Неверное значение параметра --out-dir: \"\""},
      {{"fleet", "check-link", "--report"}, "Для параметра --report не указано значение"},
      {{"fleet", "check-link", "--shard", "0/3"},
       "Неверное значение параметра --shard: \"0/3\" (K/N: часть K из N, 1 <= K <= N)"},
      {{"fleet", "check-link", "--shard", "4/3"},
       "Неверное значение параметра --shard: \"4/3\" (K/N: часть K из N, 1 <= K <= N)"},
      {{"fleet", "check-link", "--shard", "1/0"},
       "Неверное значение параметра --shard: \"1/0\" (K/N: часть K из N, 1 <= K <= N)"},
      {{"fleet", "check-link", "--shard", "2"},
       "Неверное значение параметра --shard: \"2\" (K/N: часть K из N, 1 <= K <= N)"},
      {{"fleet", "check-link", "--shard", "a/b"},
       "Неверное значение параметра --shard: \"a/b\" (K/N: часть K из N, 1 <= K <= N)"},
      {{"fleet", "read", "--set", "all", "--values", "v.csv"},
       "Параметр --values не применяется в команде fleet read"},
      {{tcp, "write", "--in", "f", "--values", "v.csv"},
       "Параметр --values задаётся вместе с --connection: строка файла значений выбирается по ConID или "
       "заводскому номеру сохранённого подключения"},
      {{tcp, "read", "--set", "all", "--out", "f", "--values", "v.csv"},
       "Параметр --values не применяется в команде read"},
      {{tcp, "check-link", "--shard", "1/2"}, "Параметр --shard не применяется в команде check-link"},
      {{"fleet", "check-link", "--text-dir", "d"},
       "Параметр --text-dir не применяется в команде fleet check-link"},
      {{"fleet", "diff", "f", "--meter", "--text-dir", "d"},
       "Параметр --text-dir не применяется в команде fleet diff"},
      {{"fleet", "read", "--set", "all", "--expected", "d"},
       "Параметр --expected не применяется в команде fleet read"},
      {{"fleet", "diff", "f", "--expected", "d"}, "Лишний аргумент команды fleet diff: f"},
      {{tcp, "read", "--set", "all", "--out", "f", "--text-dir", "d"},
       "Параметр --text-dir не применяется в команде read"},
      {{"fleet", "read", "--set", "all", "--text-dir", ""}, "Неверное значение параметра --text-dir: \"\""},
      {{"connections", "list", "--jobs", "2"}, "Параметр --jobs не применяется в команде connections list"},
      {{tcp, "check-link", "--out-dir", "d"}, "Параметр --out-dir не применяется в команде check-link"},
      {{tcp, "read", "--set", "all", "--out", "f", "--report", "r.html"},
       "Параметр --report не применяется в команде read"},
      {{tcp, "write", "--in", "f", "--report", ""}, "Неверное значение параметра --report: \"\""},
      {{tcp, "write", "--in", "f", "--report-dir", "d"},
       "Параметр --report-dir не применяется в команде write"},
      {{"fleet", "read", "--set", "all", "--report-dir", "d"},
       "Параметр --report-dir не применяется в команде fleet read"},
      {{"fleet", "write", "--in", "f", "--report-dir", ""}, "Неверное значение параметра --report-dir: \"\""},
      {{"import", "a.txt", "--out", "b", "--with-secrets"},
       "Параметр --with-secrets не применяется в команде import"},
      {{"export", "a", "--base", "b"}, "Параметр --base не применяется в команде export"},
      {{"import", "a.txt", "--out", "b", "--base", ""}, "Неверное значение параметра --base: \"\""},
      {{"export", "a", "--hand-written"}, "Параметр --hand-written не применяется в команде export"},
      {{"fleet", "diff", "f", "--meter", "--hand-written"},
       "Параметр --hand-written задаётся только вместе с --expected"},
      {{"fleet", "write", "--in", "f", "--allow-duplicates"},
       "Параметр --allow-duplicates задаётся только вместе с fleet write --values"},
      {{tcp, "write", "--in", "f", "--allow-duplicates"},
       "Параметр --allow-duplicates не применяется в команде write"},
      // What is quoted of a huge input is its beginning.
      {{"--" + huge, "check-link"}, "Неизвестный параметр командной строки: --" + huge.substr(0, 58) + "…"},
      {{tcp, "--attempts", huge, "check-link"}, "Неверное значение параметра --attempts: \"" + cut + "\""},
      {{tcp, "check-link", huge}, "Лишний аргумент команды check-link: " + cut},
      {{"set", "a", huge},
       "Неверное присваивание \"" + cut + "\": ожидается ИНДЕКС=ЗНАЧЕНИЕ, индекс 0..27243"},
      {{"Ж" + huge}, "Неизвестная команда: Ж" + huge.substr(0, 59) + "…"},
      {{"fleet", "check-link", "--connections", huge},
       "Неверное значение параметра --connections: \"" + cut + "\" (ConID через запятую или all)"},
  };
  // Every case runs through the same TCliRunner on a fresh temporary directory.
  TTempDir home;
  TCliRunner cli(home);
  for (const auto& c : cases) {
    std::string line;
    // The joined arguments only label a failing case.
    for (const auto& a : c.args) line += a + " ";
    const TCliResult r = cli.Run(c.args);
    EXPECT_EQ(r.Code, 2) << line;
    // Every usage error is its message plus one line pointing to --help, all on standard error,
    // with nothing on standard output.
    EXPECT_EQ(r.Err, c.message + "\nСправка: konfigurator-cli --help\n") << line;
    EXPECT_EQ(r.Out, "") << line;
  }
}

// The tool's help starts with its title line and names every command and the main options; each
// command's help starts with the usage line and names that command.
TEST(CliArguments, HelpOfTheToolAndOfEveryCommand) {
  TTempDir home;
  TCliRunner cli(home);
  const TCliResult tool = cli.Run({"--help"});
  EXPECT_EQ(tool.Code, 0);
  EXPECT_EQ(tool.Out.rfind("konfigurator-cli - Конфигуратор Tarvik-8.80L(Vorn) без окна", 0), 0u);
  for (const char* word : {"check-link",
                           "read",
                           "write",
                           "restart",
                           "set-password",
                           "show",
                           "diff",
                           "verify",
                           "connections list",
                           "connections add",
                           "connections remove",
                           "export FILE.ccnn",
                           "import FILE.ccnn",
                           "--tcp HOST:PORT",
                           "--connection ID",
                           "--password1",
                           "--log FILE",
                           "--log-encoding",
                           "set FILE INDEX=VALUE",
                           "--all",
                           "fleet КОМАНДА",
                           "--report FILE.csv",
                           "--report FILE.html",
                           "--report-dir DIR"})
    EXPECT_NE(tool.Out.find(word), std::string::npos) << word;

  const std::vector<Args> commands = {{"check-link"},
                                      {"read"},
                                      {"write"},
                                      {"restart"},
                                      {"set-password"},
                                      {"show"},
                                      {"diff"},
                                      {"verify"},
                                      {"set"},
                                      {"connections"},
                                      {"connections", "list"},
                                      {"connections", "add"},
                                      {"connections", "remove"},
                                      {"connections", "export"},
                                      {"connections", "import"},
                                      {"fleet"}};
  for (const Args& command : commands) {
    Args args = command;
    args.push_back("--help");
    std::string name;
    // Builds names such as "connections list", which that command's help must contain.
    for (const auto& w : command) name += (name.empty() ? "" : " ") + w;
    const TCliResult r = cli.Run(args);
    EXPECT_EQ(r.Code, 0) << name;
    EXPECT_EQ(r.Out.rfind("Использование: konfigurator-cli ", 0), 0u) << name;
    EXPECT_NE(r.Out.find(name), std::string::npos) << name;
    EXPECT_EQ(r.Err, "") << name;
  }
  // Help needs only the command: the rest of the line is not checked.
  EXPECT_EQ(cli.Run({"read", "--set", "nonsense", "--help"}).Code, 0);
  // -h given before the command still yields that command's help, the same text
  // CliHelpText(TCliCommand::Write) returns, even alongside --tcp.
  EXPECT_EQ(cli.Run({"--tcp", "1.2.3.4:5", "-h", "write"}).Out, CliHelpText(TCliCommand::Write));
  // An unknown command is a usage error even with --help, since there is no command whose help
  // could be shown.
  EXPECT_EQ(cli.Run({"nonsense", "--help"}).Code, 2);
}

TEST(CliArguments, VersionNeedsNothingElse) {
  TTempDir home;
  TCliRunner cli(home);
  // --version wins over the rest of a valid line, exiting 0 with only the version line.
  for (const Args& args : {Args{"--version"}, Args{"--tcp", "1.2.3.4:5", "read", "--version"}}) {
    const TCliResult r = cli.Run(args);
    EXPECT_EQ(r.Code, 0);
    // KONFIG_VERSION is a string-literal macro joined to the text at compile time.
    EXPECT_EQ(r.Out, "konfigurator-cli " KONFIG_VERSION "\n");
    EXPECT_EQ(r.Err, "");
  }
  // An unknown command still gives 2, even with --version.
  EXPECT_EQ(cli.Run({"nonsense", "--version"}).Code, 2);
}

// The real program: usage errors and help as a script sees them.
TEST(CliProcess, ExitCodesOfTheRealProgram) {
  TTempDir home;
  // The same checks through RunCliProcess, so the exit codes and streams are those a script gets
  // from the built program.
  TCliResult r = RunCliProcess(home, {});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Не указана команда\nСправка: konfigurator-cli --help\n");
  r = RunCliProcess(home, {"--version"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "konfigurator-cli " KONFIG_VERSION "\n");
  r = RunCliProcess(home, {"read", "--help"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, CliHelpText(TCliCommand::Read));
  // A missing input file also exits with 2, but with the read error and no line pointing to
  // --help.
  r = RunCliProcess(home, {"show", home / "missing.tarvik880c"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Ошибка при чтении файла \"" + (home / "missing.tarvik880c") + "\"\nФайл не найден.\n");
}

}  // namespace
