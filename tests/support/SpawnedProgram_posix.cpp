/*
 * Starts the child with posix_spawn, with its standard output redirected into a fresh pipe and its
 * standard error into a truncated file.
 */
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include "tests/support/SpawnedProgram.h"

extern char** environ;

TSpawnedProgram SpawnProgram(std::vector<std::string> argv, const std::string& errFile) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  TSpawnedProgram spawned;
  if (posix_spawn(&spawned.Pid, args[0], &actions, nullptr, args.data(), environ) != 0) spawned.Pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  spawned.Out = out[0];
  return spawned;
}
