// Serial ports that will not open, explained: a pseudo-terminal the user has no right to, a path
// that is not there.
#include <gtest/gtest.h>
#include <pty.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/channels/PCAComPort.h"
#include "core/channels/SerialPortProblems.h"

namespace {

// Direct-mode serial parameters at 9600 baud for a given device path; the tests vary only the
// path.
TChannelParams SerialParams(const std::string& path) {
  TChannelParams p;
  p.ChannelType = TChannelType::Serial;
  p.PortName = path;
  p.BaudRate = 9600;
  p.SerialMode = TSerialMode::Direct;
  return p;
}

// The channel's error text for `path`, as an unprivileged user sees it: run in a child that gives
// up root when the tests run as root (root opens any device).
std::string ErrorTextAsUser(const std::string& path, std::string& user) {
  // The child sends its text back through a pipe, since a forked process cannot return a string to
  // its parent.
  int fds[2];
  if (::pipe(fds) != 0) return "pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // The group is dropped before the user, because after setuid the process may no longer change
    // its group. On failure the child exits with 3 before writing, so the parent reads an empty
    // text.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    TPCAComPort channel(SerialParams(path));
    const std::string text = channel.LastErrorText();
    // A short write exits with 4; the parent reads until EOF either way and returns whatever
    // arrived.
    const ssize_t written = ::write(fds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  // EOF comes only once every write end is closed: the parent closed its own copy above, and the
  // child's closes when it exits.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The expected user is the one the child ran as: the dropped uid under root, otherwise the
  // current uid. The name is empty if the uid has no passwd entry.
  const passwd* pw = ::getpwuid(::geteuid() == 0 ? 65534 : ::geteuid());
  user = pw ? pw->pw_name : "";
  return text;
}

TEST(SerialPortProblems, APortWithoutTheRightToItSaysWhoLacksWhatAndHowToGainIt) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  const std::string path = name;
  // Mode 0600 leaves the pty to its owner. Root ignores modes, so a root run relies on the child's
  // uid drop. A non-root run is the owner, so it clears every mode bit and is refused as well.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  }
  std::string user;
  const std::string text = ErrorTextAsUser(path, user);
  ::close(slave);
  ::close(master);
  SCOPED_TRACE(text);
  // The message must name the port and the user, give the usermod command and the advice to log in
  // again, and must not use the wording for a busy port.
  EXPECT_NE(text.find("Нет прав на порт " + path + " у пользователя " + user + "."), std::string::npos);
  EXPECT_NE(text.find("sudo usermod -aG "), std::string::npos);
  EXPECT_NE(text.find("войдите в систему заново"), std::string::npos);
  EXPECT_EQ(text.find("занят"), std::string::npos);
}

TEST(SerialPortProblems, AMissingPortSaysSoAndListsThePortsPresent) {
  // A path chosen so that no such device exists.
  const std::string path = "/dev/ttyKonfigNoSuchPort";
  TPCAComPort channel(SerialParams(path));
  EXPECT_EQ(channel.LastError(), pceComPortNotFound);
  const std::string detail = channel.LastErrorDetail();
  // rfind at position 0 checks that the detail begins with the not-found sentence.
  EXPECT_EQ(detail.rfind("Порта " + path + " нет в системе. ", 0), 0u) << detail;
  const std::vector<std::string> present = SerialPortsPresent();
  // The detail lists the ports actually present, so the expectation depends on whether the machine
  // has any.
  if (present.empty()) {
    EXPECT_NE(detail.find("Последовательных портов в системе нет."), std::string::npos) << detail;
  } else {
    EXPECT_NE(detail.find("Имеющиеся порты: " + present.front()), std::string::npos) << detail;
  }
  // Every listed port is a full path under /dev/.
  for (const std::string& port : present) EXPECT_EQ(port.rfind("/dev/", 0), 0u) << port;
}

TEST(SerialPortProblems, ABusyPortSaysAnotherProgramHoldsIt) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  {
    // The holder keeps the port open, so the second open of the same pty is refused as busy. The
    // block destroys both channels before the pty ends are closed.
    TPCAComPort holder(SerialParams(name));
    ASSERT_EQ(holder.LastError(), pceOK);
    TPCAComPort second(SerialParams(name));
    EXPECT_EQ(second.LastError(), pcePortBusy);
    EXPECT_EQ(second.LastErrorDetail(), std::string("Порт ") + name + " занят другой программой.");
  }
  ::close(slave);
  ::close(master);
  // SerialOpenProblemText maps an open result straight to text: Busy gives the sentence, Ok gives
  // an empty string.
  EXPECT_EQ(SerialOpenProblemText("/dev/ttyUSB0", ISerialPort::TOpenResult::Busy),
            "Порт /dev/ttyUSB0 занят другой программой.");
  EXPECT_EQ(SerialOpenProblemText("/dev/ttyUSB0", ISerialPort::TOpenResult::Ok), "");
}

}  // namespace
