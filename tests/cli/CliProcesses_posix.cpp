// The programs the CLI tests run as processes (the CLI itself, the stand-in meter, python3 for
// spreadsheets), on POSIX.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <sstream>

#include "core/common/FileIO.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/SpawnedProgram.h"

// The test's own environment, copied into the child's environment below.
extern char** environ;

// Runs the CLI with standard input from stdinPath, and standard output and error redirected to
// files in home. It waits at most timeoutMs, then returns the exit code and both outputs.
TCliResult RunCliProcess(const TTempDir& home, const std::vector<std::string>& args,
                         const std::string& stdinPath, const std::vector<std::string>& variables,
                         int timeoutMs) {
  // Runs may be made from several threads at once.
  static std::atomic<int> runs{0};
  // The counter makes the file names distinct per call: out1/err1, out2/err2, and so on.
  const int run = ++runs;
  const std::string outPath = home / ("out" + std::to_string(run)),
                    errPath = home / ("err" + std::to_string(run));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The inherited HOME and XDG_CONFIG_HOME are dropped and replaced with paths in the temporary
    // home. The caller's variables are appended afterwards, for example KONFIG_PASSWORD1.
    if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("HOME=", 0) == 0) continue;
    envStrings.push_back(entry);
  }
  envStrings.push_back("XDG_CONFIG_HOME=" + (home / "config"));
  envStrings.push_back("HOME=" + home.Path());
  envStrings.insert(envStrings.end(), variables.begin(), variables.end());
  std::vector<char*> envp;
  // envp and argv point into the strings' buffers, so those vectors must live until posix_spawn
  // returns.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  // argv[0] is the CLI path itself.
  std::vector<std::string> argStrings{KONFIG_CLI_EXE};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  TCliResult result;
  pid_t pid;
  if (posix_spawn(&pid, KONFIG_CLI_EXE, &actions, nullptr, argv.data(), envp.data()) == 0) {
    // The run's end is waited for with a bound: a process descriptor turns readable when it ends.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd p{ended, POLLIN, 0};
    // poll returns 0 only on timeout; the process is then killed and reaped below. If pidfd_open
    // failed, there is no bound and waitpid blocks until the end.
    if (ended >= 0 && ::poll(&p, 1, timeoutMs) == 0) {
      result.TimedOut = true;
      ::kill(pid, SIGKILL);
    }
    if (ended >= 0) ::close(ended);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A killed run reports 128 plus the signal number, so SIGKILL (9) gives 137.
    result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  // Both files are read even when the spawn failed; Code is then left as TCliResult sets it.
  ReadFileBytes(outPath, result.Out);
  ReadFileBytes(errPath, result.Err);
  return result;
}

// Starts the simulator and reads its first output line, "listening on WHERE", keeping WHERE in
// where_. A spawn failure returns early and leaves where_ empty.
TSimProcess::TSimProcess(const std::vector<std::string>& args) {
  std::vector<std::string> all = {LUM_METER_SIM_PATH};
  all.insert(all.end(), args.begin(), args.end());
  const TSpawnedProgram spawned = SpawnProgram(std::move(all), "/dev/null");
  if (spawned.Out < 0) return;
  pid_ = spawned.Pid;
  out_ = spawned.Out;
  // "listening on WHERE"
  std::string line;
  pollfd p{out_, POLLIN, 0};
  while (::poll(&p, 1, 10000) > 0) {
    char c;
    // Bytes are read one at a time so that nothing after the newline is consumed. A 10-second
    // quiet period, end of file or a read error ends the line.
    if (::read(out_, &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  const std::string prefix = "listening on ";
  if (line.rfind(prefix, 0) == 0) where_ = line.substr(prefix.size());
}

TSimProcess::~TSimProcess() { Stop(); }

// Terminates and reaps the simulator, then closes its output. Resetting to -1 lets a test call
// Stop and the destructor call it again without effect.
void TSimProcess::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (out_ >= 0) ::close(out_);
  out_ = -1;
}

uint16_t TSimProcess::TcpPort() const {
  const size_t colon = where_.rfind(':');
  return colon == std::string::npos ? 0 : static_cast<uint16_t>(std::stoi(where_.substr(colon + 1)));
}

namespace {

// Prints each row of the first sheet as tab-separated cells, line breaks in texts as "\n".
constexpr const char* kXlsxReader = R"(
import sys, zipfile, re
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
strings = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m']))
           for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns)]
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
def column(ref):
    n = 0
    for ch in re.match('[A-Z]+', ref).group(0):
        n = n * 26 + ord(ch) - 64
    return n - 1
for row in sheet.find('m:sheetData', ns).findall('m:row', ns):
    cells = {}
    for c in row.findall('m:c', ns):
        v = c.find('m:v', ns)
        if c.get('t') == 's':
            cells[column(c.get('r'))] = 's:' + strings[int(v.text)]
        else:
            cells[column(c.get('r'))] = 'n:' + v.text
    width = max(cells) + 1 if cells else 0
    print('\t'.join(cells.get(i, '').replace('\n', '\\n') for i in range(width)))
)";

}  // namespace

// Writes the reader script next to the workbook, runs it with python3, and splits each printed row
// at tabs. Each cell carries an "s:" or "n:" prefix from the script. An empty result means the
// script could not be written, python3 could not be started, or it failed.
std::vector<std::vector<std::string>> ReadXlsxCells(const std::string& path) {
  const std::string script = path + ".read.py";
  std::vector<std::vector<std::string>> rows;
  if (!WriteFileReplacing(script, kXlsxReader)) return rows;
  // Both paths are wrapped in single quotes for the shell.
  const std::string command = "python3 '" + script + "' '" + path + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return rows;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  // A non-zero exit discards any partial output.
  if (::pclose(pipe) != 0) return {};
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cells.push_back(line.substr(start, tab - start));
    // The cell after the last tab; a line without tabs yields one cell, so an empty row gives one
    // empty cell.
    cells.push_back(line.substr(start));
    rows.push_back(std::move(cells));
  }
  return rows;
}
