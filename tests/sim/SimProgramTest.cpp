// The lum-meter-sim program: its options, its help, its exit codes, and one run served over TCP.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/sim/SimTestSupport.h"
#include "tests/support/SpawnedProgram.h"
#include "tests/support/TempDir.h"

namespace {

// Every option of the program.
const char* const kOptions[] = {"--tcp",
                                "--serial",
                                "--pty",
                                "--address",
                                "--model",
                                "--firmware",
                                "--content",
                                "--password1",
                                "--password2",
                                "--protect",
                                "--state",
                                "--baud",
                                "--latency",
                                "--modem",
                                "--optical",
                                "--log",
                                "--busy",
                                "--fault-status",
                                "--stray",
                                "--bad-header",
                                "--truncate",
                                "--silent",
                                "--bad-checksum",
                                "--drop-after",
                                "--drop-once",
                                "--help",
                                "--ignore-write",
                                "--version",
                                "--bad-checksum-next",
                                "--meter"};

TSimCommandLine Parse(std::vector<std::string> args) { return ParseSimCommandLine(args); }

// Parses one command line that sets almost every option, then checks each parsed field;
// "--password2=XY9" shows that a value may also be joined to its option with '='.
TEST(SimCommandLine, ReadsEveryOption) {
  const TSimCommandLine c = Parse({"--tcp",
                                   "0.0.0.0:5020",
                                   "--address",
                                   "7",
                                   "--model",
                                   "vornas",
                                   "--firmware",
                                   "05.13",
                                   "--content",
                                   "odd",
                                   "--password1",
                                   "abc",
                                   "--password2=XY9",
                                   "--protect",
                                   "all",
                                   "--state",
                                   "/tmp/s",
                                   "--baud",
                                   "9600",
                                   "--latency",
                                   "30",
                                   "--log",
                                   "/tmp/l",
                                   "--busy",
                                   "3",
                                   "--fault-status",
                                   "1:7:26",
                                   "--fault-status",
                                   "48:18",
                                   "--stray",
                                   "5",
                                   "--bad-header",
                                   "command",
                                   "--truncate",
                                   "4",
                                   "--silent",
                                   "--bad-checksum",
                                   "--bad-checksum-next",
                                   "2",
                                   "--drop-after",
                                   "9",
                                   "--drop-once",
                                   "--ignore-write",
                                   "49",
                                   "--ignore-write",
                                   "1:7"});
  // An empty Error means the parse succeeded; ASSERT stops the test here, so the field checks
  // never read a half-filled result.
  ASSERT_EQ(c.Error, "");
  const TMeterSimOptions& o = c.Options;
  EXPECT_TRUE(o.Tcp);
  EXPECT_EQ(o.TcpHost, "0.0.0.0");
  EXPECT_EQ(o.TcpPort, 5020);
  EXPECT_EQ(o.Address, 7);
  EXPECT_EQ(o.Model, TSimModel::VornAS);
  // "05.13" becomes major 5 and minor 13.
  EXPECT_EQ(o.Firmware, (TFirmwareVersion{5, 13}));
  EXPECT_EQ(o.Content, TSimContent::Odd);
  // A fresh parse without --content yields Factory, which shows that the Odd above comes from the
  // option.
  EXPECT_EQ(Parse({"--tcp", "0"}).Options.Content, TSimContent::Factory);
  EXPECT_EQ(o.Password1, "abc");
  EXPECT_EQ(o.Password2, "XY9");
  EXPECT_EQ(o.Protect, TSimProtect::All);
  EXPECT_EQ(o.StateFile, "/tmp/s");
  EXPECT_EQ(o.Baud, 9600u);
  EXPECT_EQ(o.LatencyMs, 30);
  EXPECT_EQ(o.LogFile, "/tmp/l");
  TSimFaults f;
  f.Busy = 3;
  // "1:7:26" gives module 1, code 7, status 26. "48:18" has no module and is expected as module
  // 10, so a missing MODULE is taken as 10.
  f.CommandStatus = {{1, 7, 26}, {10, 48, 18}};
  f.StrayBytes = 5;
  f.WrongHeader = TSimHeaderField::Command;
  f.TruncateBytes = 4;
  f.Silent = true;
  f.BadChecksum = true;
  f.BadChecksumNext = 2;
  f.DropAfter = 9;
  f.DropOnce = true;
  // In the same way "49" becomes {10, 49} and "1:7" stays {1, 7}; the entries keep their
  // command-line order.
  f.IgnoredWrites = {{10, 49}, {1, 7}};
  // Comparing with a whole TSimFaults built here also checks that every fault field not set above
  // keeps its default.
  EXPECT_EQ(o.Faults, f);

  // A pty needs no path and no --tcp; --modem is accepted because a serial line is present.
  const TSimCommandLine serial = Parse({"--pty", "--modem", "radio"});
  ASSERT_EQ(serial.Error, "");
  EXPECT_TRUE(serial.Options.Pty);
  EXPECT_EQ(serial.Options.Modem, TSimModem::Radio);
  // "--tcp 0" gives only a port, so the host falls back to 127.0.0.1.
  EXPECT_EQ(Parse({"--tcp", "0"}).Options.TcpHost, "127.0.0.1");  // loopback unless told
}

// Several meters on one line: each --meter opens one, and the identity options after it are its own;
// those before any --meter are every meter's.
TEST(SimCommandLine, SeveralMetersEachWithItsIdentity) {
  // The leading "--firmware 05.00" applies to every meter. Meter 1 then sets its own model and
  // meter 2 its own firmware and content, while meter 3 keeps the shared values.
  const TSimCommandLine c =
      Parse({"--tcp", "0", "--firmware", "05.00", "--meter", "1:/tmp/a", "--model", "vornas", "--meter", "2",
             "--firmware", "06.10", "--content", "odd", "--meter", "3:/tmp/c:d"});
  ASSERT_EQ(c.Error, "");
  // In "3:/tmp/c:d" only the first colon separates the address from the state file, so the file
  // name may itself hold colons. Meter 2 has no state file, so its name is empty. Unset identities
  // stay Tarvik880 and Factory.
  EXPECT_EQ(c.Options.Meters,
            (std::vector<TSimMeter>{{1, "/tmp/a", TSimModel::VornAS, {5, 0}, TSimContent::Factory},
                                    {2, "", TSimModel::Tarvik880, {6, 10}, TSimContent::Odd},
                                    {3, "/tmp/c:d", TSimModel::Tarvik880, {5, 0}, TSimContent::Factory}}));
  // SimMeterOptions expands the shared options into one full option set per meter, in --meter
  // order.
  const std::vector<TMeterSimOptions> each = SimMeterOptions(c.Options);
  ASSERT_EQ(each.size(), 3u);
  EXPECT_EQ(each[0].Address, 1);
  EXPECT_EQ(each[0].StateFile, "/tmp/a");
  EXPECT_EQ(each[0].Model, TSimModel::VornAS);
  EXPECT_EQ(each[1].Content, TSimContent::Odd);
  EXPECT_EQ(each[2].Firmware, (TFirmwareVersion{5, 0}));
  // One meter without --meter.
  const TSimCommandLine one = Parse({"--tcp", "0", "--address", "4", "--state", "/tmp/s"});
  // Without any --meter the expansion still yields exactly one meter, built from --address and
  // --state.
  ASSERT_EQ(SimMeterOptions(one.Options).size(), 1u);
  EXPECT_EQ(SimMeterOptions(one.Options)[0].Address, 4);
}

// Each case pairs a command line with a fragment its error text must contain. find is used, so the
// full message may hold more around the fragment.
TEST(SimCommandLine, RefusesBadOptionsWithAReason) {
  // For example, "70000" does not fit a port, an empty argument list names nothing to serve, and
  // two --meter entries may share neither an address nor a state file.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--tcp", "0", "--bogus"}, "unknown option \"--bogus\""},
      {{"--tcp"}, "--tcp needs a value"},
      {{"--tcp", "70000"}, "--tcp takes [HOST:]PORT"},
      {{"--tcp", ":5"}, "the host before ':' is empty"},
      {{"--tcp", "0", "--address", "x"}, "--address must be a number"},
      {{"--tcp", "0", "--model", "vorn"}, "--model is tarvik880 or vornas"},
      {{"--tcp", "0", "--content", "weird"}, "--content is factory or odd"},
      {{"--tcp", "0", "--firmware", "6.4"}, "--firmware takes two digits"},
      {{"--tcp", "0", "--password1", "a-b"}, "--password1: at most 8 characters"},
      {{"--tcp", "0", "--password2", "123456789"}, "--password2: at most 8 characters"},
      {{"--tcp", "0", "--protect", "some"}, "--protect is none, write or all"},
      {{"--tcp", "0", "--baud", "10"}, "--baud must be a rate"},
      {{"--tcp", "0", "--modem", "isdn"}, "--modem is phone or radio"},
      {{"--tcp", "0", "--fault-status", "7"}, "--fault-status takes [MODULE:]CODE:STATUS"},
      {{"--tcp", "0", "--bad-header", "status"}, "--bad-header is word0"},
      {{"--tcp", "0", "--ignore-write", "10:x"}, "--ignore-write takes [MODULE:]CODE"},
      {{"--tcp", "0", "--silent=yes"}, "--silent takes no value"},
      {{}, "nothing to serve"},
      {{"--pty", "--serial", "/dev/ttyS0"}, "--serial and --pty exclude each other"},
      {{"--pty", "--modem", "phone", "--optical"}, "--modem and --optical exclude each other"},
      {{"--tcp", "0", "--modem", "phone"}, "--modem needs a serial line"},
      {{"--tcp", "0", "--optical"}, "--optical needs a serial line"},
      {{"--tcp", "0", "--meter", "x"}, "--meter takes ADDRESS[:STATEFILE]"},
      {{"--tcp", "0", "--meter", "1:"}, "the state file's name is empty"},
      {{"--tcp", "0", "--meter", "1", "--meter", "1:s"}, "address 1 is given twice"},
      {{"--tcp", "0", "--meter", "1:s", "--meter", "2:s"}, "cannot share the state file s"},
      {{"--tcp", "0", "--address", "2", "--meter", "1"}, "--address and --meter exclude each other"},
      {{"--tcp", "0", "--meter", "1", "--state", "s"}, "--state and --meter exclude each other"},
  };
  for (const auto& [args, message] : cases) {
    const TSimCommandLine c = Parse(args);
    // The streamed text shows both the actual error and the expected fragment, so a failing case
    // can be identified in the output.
    EXPECT_NE(c.Error.find(message), std::string::npos) << "\"" << c.Error << "\" for " << message;
  }
}

// For every entry of kOptions, checks both directions: the help text shows the option, and the
// parser recognizes it.
TEST(SimCommandLine, HelpDocumentsEveryOptionThatExists) {
  const std::string help = SimHelpText();
  for (const char* option : kOptions) {
    // An option counts as documented when it follows two spaces (the start of an entry) or ", " (a
    // second spelling in the same entry) and is followed by a space. The trailing space keeps
    // "--bad-checksum" from matching as a mere prefix of "--bad-checksum-next".
    EXPECT_TRUE(help.find(std::string("  ") + option + " ") != std::string::npos ||
                help.find(std::string(", ") + option + " ") != std::string::npos)
        << option;
    // Each documented option is one the parser knows.
    const TSimCommandLine c = Parse({option});
    EXPECT_EQ(c.Error.find("unknown option"), std::string::npos) << option;
  }
}

// ---- the program itself ----

using TRun = TSpawnedProgram;

// Puts the built program's path in front as argv[0] and spawns it, with the child's standard error
// sent to errFile.
TRun Start(const std::vector<std::string>& args, const std::string& errFile) {
  std::vector<std::string> all = {LUM_METER_SIM_PATH};
  all.insert(all.end(), args.begin(), args.end());
  return SpawnProgram(std::move(all), errFile);
}

// Reads one byte at a time until nothing arrives within timeoutMs, read returns anything but 1,
// or, with lineOnly, a newline has been read. Reading single bytes keeps a line read from taking
// anything past the newline. The result may be empty.
std::string ReadAll(int fd, int timeoutMs, bool lineOnly = false) {
  std::string text;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, timeoutMs) > 0) {
    char c;
    if (::read(fd, &c, 1) != 1) break;
    text += c;
    if (lineOnly && c == '\n') break;
  }
  return text;
}

// Blocks until the child ends and returns its exit code, or -1 when it did not exit normally, for
// example when a signal killed it.
int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the whole file as one string, or an empty one when the file cannot be opened.
std::string FileText(const std::string& name) {
  std::ifstream in(name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own temporary folder, and File names a path inside it.
class SimProgram : public ::testing::Test {
 protected:
  std::string File(const char* name) const { return folder_ / name; }
  TTempDir folder_{"lum-meter-sim"};
};

TEST_F(SimProgram, HelpAndBadOptionsExitAsDocumented) {
  TRun help = Start({"--help"}, File("err"));
  ASSERT_GT(help.Pid, 0);
  // Reads until the program closes its output or 5 s pass without a byte. Comparing with
  // SimHelpText shows that the program prints exactly the same text as the library call.
  const std::string text = ReadAll(help.Out, 5000);
  ::close(help.Out);
  EXPECT_EQ(Wait(help.Pid), 0);
  EXPECT_EQ(text, SimHelpText());
  // The expected line joins the program name with KONFIG_VERSION from the build.
  TRun version = Start({"--version"}, File("err"));
  ASSERT_GT(version.Pid, 0);
  EXPECT_EQ(ReadAll(version.Out, 5000), "lum-meter-sim " KONFIG_VERSION "\n");
  ::close(version.Out);
  EXPECT_EQ(Wait(version.Pid), 0);

  // Three refused command lines: an unknown option, --baud with a non-number, and no arguments at
  // all; each must end with exit code 2.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--tcp", "0", "--frobnicate"}, std::vector<std::string>{"--baud", "x"},
        std::vector<std::string>{}}) {
    TRun bad = Start(args, File("err"));
    // The output is drained and the pipe closed before waiting for the exit code.
    ReadAll(bad.Out, 5000);
    ::close(bad.Out);
    EXPECT_EQ(Wait(bad.Pid), 2);
    // rfind with position 0 checks for a prefix: the error file must begin with the program's
    // name.
    EXPECT_EQ(FileText(File("err")).rfind("lum-meter-sim: ", 0), 0u) << FileText(File("err"));
  }
}

TEST_F(SimProgram, ServesOverTcpAndSummarisesOnInterrupt) {
  // Port 0 lets the system pick a free port; the program reports the real one on its first line of
  // output.
  TRun run = Start({"--tcp", "0", "--address", "7", "--log", File("log")}, File("err"));
  ASSERT_GT(run.Pid, 0);
  // Only the first line is read, so the test can continue while the program keeps running.
  const std::string line = ReadAll(run.Out, 10000, true);
  ASSERT_EQ(line.rfind("listening on tcp 127.0.0.1:", 0), 0u) << line << FileText(File("err"));
  const uint16_t port = static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));

  TFakeClock clock;
  // The client addresses meter 7, matching --address 7.
  auto client = TcpClient(port, clock, 7);
  TDevByteArray system;
  // Reads 105 bytes from module 10, code 2, interval 1. Bytes 30 to 34 of the reply hold the
  // firmware as text, here "06.40" since no --firmware was given.
  EXPECT_TRUE(ReadFrom(*client, 10, 2, 1, 105, system)) << client->GetErrorText();
  EXPECT_EQ(std::string(system.begin() + 30, system.begin() + 35), "06.40");
  // Resetting the client closes its connection before the program is stopped.
  client.reset();

  ::kill(run.Pid, SIGTERM);
  EXPECT_EQ(Wait(run.Pid), 0);
  ::close(run.Out);
  const std::string log = FileText(File("log"));
  // The log must show the incoming request with its module, code, address and header bytes in hex,
  // then the answer with its status and size; one request and one answer give the counts in the
  // summary.
  EXPECT_NE(log.find("<- read Системные данные [10, 2], address 7, 0 bytes | 00 00 00 00 00 00 0A 02 07 00"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("-> read Системные данные [10, 2], status 0, 105 bytes"), std::string::npos);
  EXPECT_NE(log.find("summary: 1 requests received, 1 answered"), std::string::npos) << log;
}

}  // namespace
