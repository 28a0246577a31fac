// konfigurator-cli fleet check-link, and fleet write of one design with each meter's own values,
// over eight stand-in meter processes, each paced like a 9600-baud line, with --jobs 1 and --jobs 4:
// the real programs, as a commissioning script runs them. Reported: the wall time of one fleet run
// (real time) and meters_per_s; --jobs 4 should take at most 0.35 of --jobs 1. Then a write with a
// values table of 50 000 rows: the table is read and checked in seconds, not minutes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kMeters = 8;

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// A program run to its end with standard output kept; its exit code.
int RunProgram(std::vector<std::string> args, const std::vector<std::string>& extraEnv,
               std::string* out = nullptr) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stand-in meter process; the port it serves.
class TSim {
 public:
  explicit TSim(std::vector<std::string> args) {
    args.insert(args.begin(), LUM_METER_SIM_PATH);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto argv = Pointers(args);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string line;
    pollfd p{pipeFds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      char c;
      if (::read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    fd_ = pipeFds[0];
    where_ = line.substr(line.rfind(' ') + 1);  // "listening on tcp 127.0.0.1:PORT"
  }
  ~TSim() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(fd_);
  }
  const std::string& Where() const { return where_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string where_;
};

struct TFleetSetup {
  std::string home;
  std::vector<std::string> env;
  std::vector<std::unique_ptr<TSim>> sims;

  std::string design, values;

  TFleetSetup() {
    char tmpl[] = "/tmp/konfig_fleet_bench_XXXXXX";
    home = ::mkdtemp(tmpl);
    env = {"XDG_CONFIG_HOME=" + home + "/config", "HOME=" + home};
    // The design: the IEC protocols' settings and the web pages' descriptions; each meter its own
    // IEC address and comment.
    design = home + "/design.tarvik880c";
    values = home + "/values.csv";
    std::string csv = "Зав. номер;27085;27194\n";
    for (int i = 0; i < kMeters; ++i) {
      sims.push_back(std::make_unique<TSim>(std::vector<std::string>{"--tcp", "0", "--baud", "9600"}));
      const std::string number = std::to_string(880001 + i);
      RunProgram(
          {KONFIG_CLI_EXE, "connections", "add", "--factory-num", number, "--tcp", sims.back()->Where()},
          env);
      csv += number + ";" + std::to_string(100 + i) + ";Ввод " + std::to_string(i + 1) + "\n";
    }
    RunProgram({KONFIG_CLI_EXE, "--tcp", sims[0]->Where(), "read", "--params", "27072-27097,27194-27199",
                "--out", design},
               env);
    if (FILE* f = std::fopen(values.c_str(), "wb")) {
      std::fwrite(csv.data(), 1, csv.size(), f);
      std::fclose(f);
    }
  }
  ~TFleetSetup() {
    sims.clear();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
};

TFleetSetup& Setup() {
  static TFleetSetup setup;
  return setup;
}

void BM_FleetCheckLink(benchmark::State& state) {
  TFleetSetup& setup = Setup();
  const std::string jobs = std::to_string(state.range(0));
  for (auto _ : state) {
    const int code = RunProgram(
        {KONFIG_CLI_EXE, "fleet", "check-link", "--jobs", jobs, "--out-dir", setup.home + "/out"}, setup.env);
    if (code != 0) {
      state.SkipWithError("the fleet run failed");
      break;
    }
  }
  state.counters["meters_per_s"] = benchmark::Counter(
      static_cast<double>(kMeters) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FleetCheckLink)->Arg(1)->Arg(4)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The commissioning write: the design with each meter's row, every cell and configuration checked
// before the first meter is contacted, then written and read back (--verify).
void BM_FleetWriteValues(benchmark::State& state) {
  TFleetSetup& setup = Setup();
  const std::string jobs = std::to_string(state.range(0));
  for (auto _ : state) {
    const int code = RunProgram({KONFIG_CLI_EXE, "fleet", "write", "--in", setup.design, "--values",
                                 setup.values, "--verify", "--jobs", jobs, "--out-dir", setup.home + "/out"},
                                setup.env);
    if (code != 0) {
      state.SkipWithError("the fleet run failed");
      break;
    }
  }
  state.counters["meters_per_s"] = benchmark::Counter(
      static_cast<double>(kMeters) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FleetWriteValues)->Arg(1)->Arg(4)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// A values table of many rows (a whole region's meters) with one meter of it in the run, against a
// stand-in meter that answers at once: what the run takes is the table's reading and checking before
// the meter is contacted, and the meter's own run finding its row. KONFIG_BENCH_CLI names another
// build of the program to compare with.
struct TLargeTableSetup {
  std::string home, cli;
  std::vector<std::string> env;
  std::unique_ptr<TSim> sim;
  std::string design, values;

  explicit TLargeTableSetup(int rows) {
    char tmpl[] = "/tmp/konfig_fleet_table_bench_XXXXXX";
    home = ::mkdtemp(tmpl);
    env = {"XDG_CONFIG_HOME=" + home + "/config", "HOME=" + home};
    const char* other = std::getenv("KONFIG_BENCH_CLI");
    cli = other && *other ? other : KONFIG_CLI_EXE;
    sim = std::make_unique<TSim>(std::vector<std::string>{"--tcp", "0"});
    RunProgram({KONFIG_CLI_EXE, "connections", "add", "--factory-num", "880001", "--tcp", sim->Where()}, env);
    design = home + "/design.tarvik880c";
    values = home + "/values.csv";
    // A whole configuration as a design: every row is checked as a write of all of it verifies it.
    RunProgram({KONFIG_CLI_EXE, "--tcp", sim->Where(), "read", "--set", "all", "--out", design}, env);
    std::string csv = "Зав. номер;27085;27194\n";
    for (int i = 0; i < rows; ++i) {
      const int number = i == rows / 2 ? 880001 : 100000 + i;
      csv +=
          std::to_string(number) + ";" + std::to_string(1 + i % 65535) + ";Ввод " + std::to_string(i) + "\n";
    }
    if (FILE* f = std::fopen(values.c_str(), "wb")) {
      std::fwrite(csv.data(), 1, csv.size(), f);
      std::fclose(f);
    }
  }
  ~TLargeTableSetup() {
    sim.reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
};

void BM_FleetWriteLargeValuesTable(benchmark::State& state) {
  TLargeTableSetup setup(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const int code = RunProgram({setup.cli, "fleet", "write", "--in", setup.design, "--values", setup.values,
                                 "--out-dir", setup.home + "/out"},
                                setup.env);
    if (code != 0) {
      state.SkipWithError("the fleet run failed");
      break;
    }
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FleetWriteLargeValuesTable)
    ->Arg(1000)
    ->Arg(50000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
