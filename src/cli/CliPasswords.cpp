/*
 * Fills in the meter's two passwords from the command-line options, a password file and the
 * environment, in that order of precedence for each level. A level already set is never
 * overwritten. Each value taken from the file or the environment must pass CheckPasswordText, and
 * the first failure stops with a message. The password file is read once, with a size limit and a
 * permission check. It is refused when it starts with a byte-order mark, when a line has a blank
 * at an edge, or when it holds no password. CliCommandTakesPasswords decides which commands need
 * passwords at all.
 */
#include "cli/CliPasswords.h"

#include <cerrno>

#include "cli/Cli.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"

const char* const kPassword1Variable = "KONFIG_PASSWORD1";
const char* const kPassword2Variable = "KONFIG_PASSWORD2";

namespace {

constexpr const char* kVisibleText =
    "Внимание: пароли, заданные в командной строке (--password1, --password2), видны другим "
    "пользователям компьютера в списке процессов. Задавайте их в переменных окружения "
    "KONFIG_PASSWORD1, KONFIG_PASSWORD2 или в файле --password-file";
constexpr const char* kFileOpenText = "Файл паролей \"%s\" не может быть прочитан: %s";
constexpr const char* kFileOpenToOthersText =
    "Файл паролей \"%s\" доступен для чтения группе или другим пользователям и не используется. "
    "Оставьте доступ только себе: chmod 600 \"%s\"";
constexpr const char* kFileNotFileText = "Файл паролей \"%s\" не является обычным файлом";
constexpr const char* kFileLineText = "Файл паролей \"%s\", строка %d: %s";
constexpr const char* kFileEmptyText =
    "Файл паролей \"%s\" не содержит паролей: первая строка - пароль уровня 1, вторая - уровня 2";
constexpr const char* kFileBomText =
    "Файл паролей \"%s\" начинается с метки порядка байтов (BOM): сохраните его без неё";
constexpr const char* kEdgeBlankText = "пробел или табуляция в начале или в конце строки";
constexpr const char* kVariableText = "Переменная окружения %s: %s";
// A password file is a few bytes; anything larger is not one.
constexpr size_t kMaxPasswordFileSize = 4096;

// The file's first two lines (CR LF or LF), read through one descriptor so that the permissions
// checked are those of the file read.
bool ReadPasswordFile(const std::string& path, std::string lines[2], std::string& error) {
  std::string bytes;
  int err = 0;
  // Each outcome of ReadPrivateFile maps to its own message. Only Ok goes on to parse the bytes.
  switch (ReadPrivateFile(path, bytes, kMaxPasswordFileSize, err)) {
    case TPrivateRead::Ok:
      break;
    case TPrivateRead::NotFile:
      error = Format(kFileNotFileText, {path});
      return false;
    case TPrivateRead::OpenToOthers:
      error = Format(kFileOpenToOthersText, {path, path});
      return false;
    case TPrivateRead::Failed:
      error = Format(kFileOpenText, {path, SystemErrorText(err)});
      return false;
  }
  // What an editor may add unseen is named as such, not as a password the meter would refuse.
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    error = Format(kFileBomText, {path});
    return false;
  }
  size_t pos = 0;
  // Only the first two lines are read, and anything after them is ignored. For example,
  // "abc\r\n\nxyz" gives lines[0] "abc" and lines[1] "". A single line without a newline leaves
  // lines[1] empty.
  for (int i = 0; i < 2 && pos < bytes.size(); ++i) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    lines[i] = bytes.substr(pos, end - pos);
    if (!lines[i].empty() && lines[i].back() == '\r') lines[i].pop_back();
    pos = end + 1;
    const std::string& line = lines[i];
    // Only a space or tab at either end of a line is refused. Blanks inside a password pass this
    // check.
    if (!line.empty() &&
        (line.front() == ' ' || line.front() == '\t' || line.back() == ' ' || line.back() == '\t')) {
      error = Format(kFileLineText, {path, i + 1, kEdgeBlankText});
      return false;
    }
  }
  // A file with an empty first line but a second line is accepted. Level 1 is then left to the
  // environment or the terminal.
  if (lines[0].empty() && lines[1].empty()) {
    error = Format(kFileEmptyText, {path});
    return false;
  }
  return true;
}

}  // namespace

bool CliCommandTakesPasswords(const TCliArguments& a) {
  switch (a.Command) {
    case TCliCommand::CheckLink:
    case TCliCommand::Read:
    case TCliCommand::Write:
    case TCliCommand::Restart:
    case TCliCommand::SetPassword:
    case TCliCommand::Fleet:
      return true;
    case TCliCommand::Diff:
      // Diff needs passwords only when a.Meter is set.
      return a.Meter;
    default:
      return false;
  }
}

bool ResolveCliPasswords(TCliArguments& a, const TCliEnvironment& environment, std::string& error,
                         std::string& warning) {
  // The warning is set before the file is read, so it is reported even when resolving fails later.
  if (a.Password1 || a.Password2) warning = kVisibleText;
  std::optional<std::string>* targets[2] = {&a.Password1, &a.Password2};
  if (a.PasswordFile) {
    std::string lines[2];
    if (!ReadPasswordFile(*a.PasswordFile, lines, error)) return false;
    for (int i = 0; i < 2; ++i) {
      // An empty file line leaves that level for the environment. A password given as an option
      // takes precedence over the file.
      if (lines[i].empty() || *targets[i]) continue;
      std::string why;
      if (!CheckPasswordText(lines[i], why)) {
        // The error names the file, the line number (i + 1) and the checker's reason.
        error = Format(kFileLineText, {*a.PasswordFile, i + 1, why});
        return false;
      }
      *targets[i] = lines[i];
    }
  }
  // Without a GetVariable function the environment is not consulted at all.
  if (environment.GetVariable) {
    const char* const names[2] = {kPassword1Variable, kPassword2Variable};
    for (int i = 0; i < 2; ++i) {
      if (*targets[i]) continue;
      const std::optional<std::string> value = environment.GetVariable(names[i]);
      // A variable that is set but empty counts as unset.
      if (!value || value->empty()) continue;
      std::string why;
      if (!CheckPasswordText(*value, why)) {
        error = Format(kVariableText, {names[i], why});
        return false;
      }
      *targets[i] = *value;
    }
  }
  // Levels given nowhere remain nullopt, which leaves them to be asked for on the terminal.
  return true;
}
