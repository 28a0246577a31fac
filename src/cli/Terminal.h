#pragma once
// What konfigurator-cli's main needs of the process around it: the interruption (Ctrl+C), the
// terminal (a secret typed without echo), the standard streams, the environment and the arguments,
// each in UTF-8. One file per system implements it.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

// Ctrl+C and a termination set `interrupted` (the exchange stops cooperatively); a second one ends
// the program at once.
void InstallInterruptHandlers(std::atomic<bool>& interrupted);
// Reads one line from the terminal on standard input with the echo off; none when the entry is
// cancelled (end of input, an interruption).
std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt);
bool StdinIsTerminal();
bool StderrIsTerminal();
std::optional<std::string> EnvironmentVariable(const std::string& name);
// The arguments after the program's name, as UTF-8, and the console set to show UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);
