/*
 * Builds the in-process CLI harness: every settings folder lives under a temporary home, and each
 * Run works on a copy of Environment with captured streams and scripted password answers.
 * TConfigFiles keeps one core parameter set with the standard drivers registered. Save writes the
 * chosen parameter indexes to a configuration file. Load reads a file back into that same storage
 * and returns the indexes it held.
 */
#include "tests/cli/CliTestSupport.h"

#include <sstream>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"

std::vector<std::string> TCliResult::OutLines() const {
  std::vector<std::string> lines;
  std::istringstream in(Out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {

// Every folder the CLI may touch is derived from the one temporary home, so tests never reach the
// real user's settings.
TFolderEnvironment HomeEnvironment(const TTempDir& home) {
  TFolderEnvironment e;
  e.Home = home.Path();
  e.ConfigHome = home / "config";
  e.DocumentsDir = home / "Documents";
  e.CommonDataRoot = home / "common";
  return e;
}

}  // namespace

TCliRunner::TCliRunner(const TTempDir& home)
    : folders_(std::make_unique<TKnownFoldersWrapper>(HomeEnvironment(home))),
      migration_(std::make_unique<TSettingsMigration>()) {
  folders_->CreateFolders();
  Environment.Folders = folders_.get();
  Environment.Migration = migration_.get();
  // A short poll interval keeps in-process runs quick.
  Environment.PollMs = 20;
}

std::string TCliRunner::SettingsFile() const { return folders_->SettingsFolder() + "konfigurator.ini"; }

TCliResult TCliRunner::Run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  // The copy lets this run's streams and prompt hook stay out of Environment, so one Run leaves
  // nothing behind for the next.
  TCliEnvironment env = Environment;
  env.Out = &out;
  env.Err = &err;
  // A test may install its own ReadSecret; otherwise each prompt is recorded and answers are used
  // front first, and an empty queue returns nullopt as a cancelled entry.
  if (!env.ReadSecret)
    env.ReadSecret = [this](const std::string& prompt) -> std::optional<std::string> {
      Prompts.push_back(prompt);
      if (TypedPasswords.empty()) return std::nullopt;
      std::string text = TypedPasswords.front();
      TypedPasswords.erase(TypedPasswords.begin());
      return text;
    };
  TCliResult result;
  result.Code = RunCli(args, env);
  result.Out = out.str();
  result.Err = err.str();
  return result;
}

TConfigFiles::TConfigFiles() : parameters_(std::make_unique<TParameters>()) {
  RegisterStandardDrivers(parameters_->Drivers());
}

TConfigFiles::~TConfigFiles() = default;

const TTypedStorageElements& TConfigFiles::Working() const {
  return static_cast<TDriverStorageWithTypedElements&>(*parameters_->Drivers().WorkingStorage()).Typed();
}

bool TConfigFiles::Save(const std::string& path, const std::vector<int>& indexes,
                        const std::string& description) {
  TParametersList list;
  // The list holds the parameters in the order the indexes were given.
  for (int i : indexes) list.Add((*parameters_)[i]);
  return parameters_->DriversManager().WriteDataToFile(path, &list, description);
}

std::vector<int> TConfigFiles::Load(const std::string& path, std::string* description) {
  TParametersList list;
  std::string text;
  std::vector<int> indexes;
  // On a read failure the result is empty and description is left untouched.
  if (!parameters_->DriversManager().ReadDataFromFile(path, &list, text)) return indexes;
  for (const TIndexedParameter* p : list) indexes.push_back(p->Index);
  if (description) *description = text;
  return indexes;
}
