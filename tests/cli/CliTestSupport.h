#pragma once
// What the CLI tests share: a temporary folder that stands for the user's home, the CLI run in
// process against it, the real program run with it as XDG_CONFIG_HOME, and configuration files made
// through the core.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "core/params/Parameters.h"
#include "core/settings/KnownFolders.h"
#include "core/settings/ProgramIniFile.h"
#include "tests/support/TempDir.h"

struct TCliResult {
  int Code = -1;
  bool TimedOut = false;  // the run was stopped when its time was up
  std::string Out;
  std::string Err;
  std::vector<std::string> OutLines() const;
};

// The CLI in process, with the home folder of `home` (settings under home/config).
class TCliRunner {
 public:
  explicit TCliRunner(const TTempDir& home);
  TCliResult Run(const std::vector<std::string>& args);

  // Changed by tests before Run.
  TCliEnvironment Environment;
  // Answers of the password prompt, in order; none left: the entry is cancelled.
  std::vector<std::string> TypedPasswords;
  std::vector<std::string> Prompts;

  const TKnownFoldersWrapper& Folders() const { return *folders_; }
  std::string SettingsFile() const;

 private:
  std::unique_ptr<TKnownFoldersWrapper> folders_;
  std::unique_ptr<TSettingsMigration> migration_;
};

// The real konfigurator-cli with XDG_CONFIG_HOME (and HOME) in `home`; standard input from
// /dev/null unless `stdinPath` names a file or terminal; `variables` ("NAME=value") added to the
// environment. A run that would hang is killed after `timeoutMs` (TimedOut then says so).
TCliResult RunCliProcess(const TTempDir& home, const std::vector<std::string>& args,
                         const std::string& stdinPath = "/dev/null",
                         const std::vector<std::string>& variables = {}, int timeoutMs = 600000);

// Configuration files made and read with the core's own drivers.
class TConfigFiles {
 public:
  TConfigFiles();
  ~TConfigFiles();
  TParameters& Parameters() { return *parameters_; }
  // Typed access to the working storage.
  const class TTypedStorageElements& Working() const;
  bool Save(const std::string& path, const std::vector<int>& indexes,
            const std::string& description = "Конфигурация");
  // The parameters the file holds (empty when it cannot be read) and its values in the storage.
  std::vector<int> Load(const std::string& path, std::string* description = nullptr);

 private:
  std::unique_ptr<TParameters> parameters_;
};

// The lum-meter-sim program, started with `args` and stopped (SIGTERM) when this goes.
class TSimProcess {
 public:
  explicit TSimProcess(const std::vector<std::string>& args);
  ~TSimProcess();
  TSimProcess(const TSimProcess&) = delete;
  TSimProcess& operator=(const TSimProcess&) = delete;

  // What the program said it serves ("tcp 127.0.0.1:40123", "/dev/pts/7"); empty when it failed.
  const std::string& Where() const { return where_; }
  uint16_t TcpPort() const;
  void Stop();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string where_;
};

// The cells of a spreadsheet's first sheet, row by row, each "n:VALUE" for a number or "s:TEXT" for
// a text ("" for an empty cell), read back by unpacking its XML with python3; empty when it cannot
// be read.
std::vector<std::vector<std::string>> ReadXlsxCells(const std::string& path);
