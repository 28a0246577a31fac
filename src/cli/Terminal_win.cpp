// clang-format off
#include <windows.h>  // first: the other system headers need its types
#include <shellapi.h>
// clang-format on

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/Terminal.h"
#include "core/common/Wide_win.h"

namespace {

std::atomic<bool>* gInterrupted = nullptr;

// The first Ctrl+C (or Ctrl+Break, or the console closing) stops the exchange; the second is left
// to the system, which ends the program.
BOOL WINAPI OnConsoleEvent(DWORD) {
  if (!gInterrupted || *gInterrupted) return FALSE;
  *gInterrupted = true;
  return TRUE;
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

}  // namespace

void InstallInterruptHandlers(std::atomic<bool>& interrupted) {
  gInterrupted = &interrupted;
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD saved = 0;
  if (!::GetConsoleMode(input, &saved)) return std::nullopt;
  ::SetConsoleMode(
      input, (saved | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  ::FlushConsoleInputBuffer(input);
  std::cerr << prompt << std::flush;
  std::wstring text;
  bool complete = false;
  for (;;) {
    wchar_t c = 0;
    DWORD n = 0;
    if (!::ReadConsoleW(input, &c, 1, &n, nullptr) || n == 0 || (gInterrupted && *gInterrupted)) break;
    if (c == L'\r') continue;
    if (c == L'\n') {
      complete = true;
      break;
    }
    text += c;
  }
  ::SetConsoleMode(input, saved);
  std::cerr << '\n' << std::flush;
  if (!complete) return std::nullopt;
  return Utf8(text);
}

bool StdinIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }

bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const wchar_t* value = ::_wgetenv(Wide(name).c_str());
  return value ? std::optional<std::string>(Utf8(value, wcslen(value))) : std::nullopt;
}

std::vector<std::string> ProgramArguments(int, char**) {
  // The program writes UTF-8; the console shows it as such. Lines end as the program ends them (the
  // work log's lines in CR LF, the rest in LF), the same bytes as on Linux when redirected.
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 1; wide && i < count; ++i) args.push_back(Utf8(wide[i], wcslen(wide[i])));
  ::LocalFree(wide);
  return args;
}
