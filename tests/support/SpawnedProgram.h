#pragma once
// A program the tests start as a child process, its standard output on a pipe they read.
#include <sys/types.h>

#include <string>
#include <vector>

struct TSpawnedProgram {
  pid_t Pid = -1;  // -1 when it could not be started
  int Out = -1;    // the read end of its standard output; -1 when no pipe could be made
};

// `argv[0]` is the program's path. Its standard error goes into `errFile` ("/dev/null" drops it).
TSpawnedProgram SpawnProgram(std::vector<std::string> argv, const std::string& errFile);
