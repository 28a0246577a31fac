// The real programs: konfigurator-cli against lum-meter-sim over TCP and over a pseudo-terminal, as a
// script runs them, and the password asked on a terminal without echo. Each run that talks to the
// meter takes half a second: the TCP channel pauses after connecting.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "core/common/FileIO.h"
#include "tests/cli/CliTestSupport.h"

namespace {

std::string LastLine(const std::string& text) {
  const size_t end = text.size() && text.back() == '\n' ? text.size() - 1 : text.size();
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1));
}

TEST(CliProgram, ReadShowAndWriteOverTcp) {
  TSimProcess sim({"--tcp", "0"});
  ASSERT_NE(sim.TcpPort(), 0) << sim.Where();
  TTempDir home;
  const std::string tcp = "127.0.0.1:" + std::to_string(sim.TcpPort());

  TCliResult r = RunCliProcess(home, {"--tcp", tcp, "check-link"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  // Only what answered is said.
  EXPECT_TRUE(r.Err.starts_with("Ответил прибор по адресу 1: ") &&
              r.Err.ends_with(", ВПО v06.40 (по ответу прибора)\n"))
      << r.Err;
  EXPECT_EQ(r.OutLines().size(), 15u) << r.Out;
  EXPECT_NE(r.Out.find("Работа с ВПО v06.40 разрешена"), std::string::npos);

  const std::string file = home / "config.tarvik880c";
  r = RunCliProcess(home, {"--tcp", tcp, "read", "--set", "config", "--out", file});
  EXPECT_EQ(r.Code, 0) << r.Err;
  r = RunCliProcess(home, {"show", file, "--params", "15"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(LastLine(r.Out).substr(LastLine(r.Out).rfind('\t')), "\t06.40");
  r = RunCliProcess(home, {"--tcp", tcp, "write", "--in", file, "--params", "9-11"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Out.find("Запись: Начало интервалов измерения [10, 49]"), std::string::npos);
}

// The field report as it was run: a meter that computes its checksum its own way and answers slowly
// enough that its clock moves between two requests. The read succeeds with one warning.
TEST(CliProgram, AMeterWithItsOwnChecksumIsReadWithOneWarning) {
  TSimProcess sim({"--tcp", "127.0.0.1:0", "--bad-checksum", "--latency", "700"});
  ASSERT_NE(sim.TcpPort(), 0) << sim.Where();
  TTempDir home;
  const std::string file = home / "x.tarvik880c";
  const TCliResult r = RunCliProcess(home, {"--tcp", "127.0.0.1:" + std::to_string(sim.TcpPort()),
                                            "--attempts", "1", "read", "--params", "2", "--out", file});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  const std::vector<std::string> lines = r.OutLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Внимание") != std::string::npos; }),
            1)
      << r.Out;
  EXPECT_TRUE(FileExists(file));
}

TEST(CliProgram, ABusyAStoppedMeterAndAWrongPasswordExitOne) {
  TTempDir home;
  {
    TSimProcess busy({"--tcp", "0", "--busy", "1"});
    const std::string tcp = "127.0.0.1:" + std::to_string(busy.TcpPort());
    const TCliResult r = RunCliProcess(home, {"--tcp", tcp, "--attempts", "1", "check-link"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err,
              "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: прибор занят.\nВыполнение команд "
              "прервано из-за ошибки. \"прибор занят\"\n");
  }
  {
    TSimProcess guarded({"--tcp", "0", "--password1", "User1", "--protect", "all"});
    const std::string tcp = "127.0.0.1:" + std::to_string(guarded.TcpPort());
    TCliResult r = RunCliProcess(home, {"--tcp", tcp, "--attempts", "2", "check-link"}, "/dev/null",
                                 {"KONFIG_PASSWORD1=Wrong1"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err,
              "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: пароль не снят, посылка "
              "отклонена.\nВыполнение команд прервано из-за ошибки. \"неверный пароль\"\n");
    // Standard input is not a terminal: nobody is asked.
    r = RunCliProcess(home, {"--tcp", tcp, "check-link"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err,
              "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: пароль не снят, посылка "
              "отклонена.\nВыполнение команд прервано из-за ошибки. \"Отмена ввода пароля\"\n");
  }
  TSimProcess stopped({"--tcp", "0"});
  const std::string tcp = "127.0.0.1:" + std::to_string(stopped.TcpPort());
  stopped.Stop();
  const TCliResult r = RunCliProcess(home, {"--tcp", tcp, "check-link"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err,
            "Ошибка при инициализации канала доступа .\n" + tcp + ": соединение отклонено (порт закрыт)\n");
  EXPECT_EQ(LastLine(r.Out), "      ");
}

// Output to a full disk is a failure that names its cause, not a success.
TEST(CliProgram, StandardOutputOnAFullDiskFailsWithItsCause) {
  TTempDir home;
  const std::string err = home / "err.txt";
  const int status = std::system(("\"" KONFIG_CLI_EXE "\" --help > /dev/full 2> \"" + err + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::string text;
  ASSERT_TRUE(ReadFileBytes(err, text));
  EXPECT_EQ(text, "Ошибка при записи в стандартный вывод: Нет места на диске\n");
}

TEST(CliProgram, OverAPseudoTerminal) {
  TSimProcess sim({"--pty"});
  ASSERT_EQ(sim.Where().rfind("/dev/", 0), 0u) << sim.Where();
  TTempDir home;
  const TCliResult r = RunCliProcess(home, {"--serial", sim.Where(), "--baud", "9600", "check-link"});
  EXPECT_EQ(r.Code, 0) << r.Err << r.Out;
  EXPECT_NE(r.Out.find("Чтение: Полная модификация прибора [10, 67]"), std::string::npos);
}

// Waits until the child process has ended (it is not reaped) or `until` has passed.
bool WaitForEnd(pid_t pid, std::chrono::steady_clock::time_point until) {
  // Through syscall(): glibc 2.36 declares pidfd_open without C linkage for C++.
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (ended < 0) return false;
  int ready = -1;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{ended, POLLIN, 0};
    ready = ::poll(&p, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    if (ready >= 0 || errno != EINTR) break;
  }
  ::close(ended);
  return ready > 0;
}

// Runs the CLI on a terminal of its own; `answer` is typed when the password prompt appears.
struct TTerminalRun {
  int Code = -1;
  std::string Screen;  // everything the terminal showed
};

TTerminalRun RunOnTerminal(const TTempDir& home, const std::vector<std::string>& args,
                           const std::string& answer) {
  std::vector<std::string> all{KONFIG_CLI_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string config = "XDG_CONFIG_HOME=" + (home / "config");

  TTerminalRun run;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    ::putenv(const_cast<char*>(config.c_str()));
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  bool answered = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char buf[512];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;  // the program ended (EIO)
    run.Screen.append(buf, static_cast<size_t>(n));
    if (!answered && run.Screen.find("Введите пароль (Первый уровень): ") != std::string::npos) {
      const std::string typed = answer + "\n";
      EXPECT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
      answered = true;
    }
  }
  // A program still running well after the deadline is a failure, not a reason to hang the suite.
  const auto killAt = std::max(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(5));
  if (!WaitForEnd(pid, killAt)) {
    ADD_FAILURE() << "the program did not end in time";
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CliProgram, AsksForThePasswordOnATerminalWithoutEcho) {
  TSimProcess sim({"--tcp", "0", "--password1", "User1", "--protect", "all"});
  TTempDir home;
  const std::string tcp = "127.0.0.1:" + std::to_string(sim.TcpPort());
  const TTerminalRun run = RunOnTerminal(home, {"--tcp", tcp, "check-link"}, "User1");
  EXPECT_EQ(run.Code, 0) << run.Screen;
  const size_t prompt = run.Screen.find("Введите пароль (Первый уровень): ");
  ASSERT_NE(prompt, std::string::npos) << run.Screen;
  // What was typed is not shown.
  EXPECT_EQ(run.Screen.find("User1", prompt), std::string::npos) << run.Screen;
  EXPECT_NE(run.Screen.find("Пароль снят. Получен доступ 1 уровня."), std::string::npos) << run.Screen;
}

}  // namespace
