// The manual pages and the bash completion that the package installs name every command and option
// the programs know, so that none falls behind its program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/CliArguments.h"
#include "core/common/FileIO.h"
#include "sim/SimOptions.h"

namespace {

const std::string kPackaging = KONFIG_TEST_DATA_DIR "/../../packaging";

std::string Text(const std::string& path) {
  std::string text;
  EXPECT_TRUE(ReadFileBytes(path, text, nullptr, 1 << 20)) << path;
  return text;
}

// groff writes a minus as "\-".
std::string Unescaped(std::string text) {
  for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) text.erase(at, 1);
  return text;
}

// Whether `word` stands in `text` on its own: "--log" is not found in "--log-encoding".
bool HasWord(const std::string& text, const std::string& word) {
  auto partOfWord = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  };
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !partOfWord(text[at - 1])) && (end == text.size() || !partOfWord(text[end]))) return true;
  }
  return false;
}

TEST(CliDocumentation, ManualPageAndCompletionNameEveryCommandAndOption) {
  const std::string manual = Unescaped(Text(kPackaging + "/man/konfigurator-cli.1.in"));
  const std::string completion = Text(kPackaging + "/konfigurator-cli.bash-completion");
  ASSERT_FALSE(manual.empty());
  ASSERT_FALSE(completion.empty());
  for (const std::string& option : CliOptionNames()) {
    EXPECT_TRUE(HasWord(manual, option)) << "manual page: " << option;
    EXPECT_TRUE(HasWord(completion, option)) << "completion: " << option;
  }
  for (const std::string& command : CliCommandNames()) {
    EXPECT_TRUE(HasWord(manual, command)) << "manual page: " << command;
    size_t start = 0;
    for (size_t space = command.find(' ');; space = command.find(' ', start)) {
      const std::string word = command.substr(start, space - start);
      EXPECT_TRUE(HasWord(completion, word)) << "completion: " << word << " of " << command;
      if (space == std::string::npos) break;
      start = space + 1;
    }
  }
  // The fleet's own commands and restart's targets are offered too.
  for (const char* word : {"device", "interfaces", "check-link"})
    EXPECT_TRUE(HasWord(completion, word)) << word;
}

// Every example of the README is in the manual page, as one command once the page's continued
// lines are joined; the comments after "#" may differ (the page's are Russian).
TEST(CliDocumentation, ManualPageHasTheExamplesOfTheReadme) {
  auto commands = [](const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    std::string joined;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      if (const size_t hash = line.find(" #"); hash != std::string::npos) line.erase(hash);
      const bool continued = !line.empty() && line.back() == '\\';
      if (continued) line.pop_back();
      std::string words;  // spaces collapsed
      for (char c : line)
        if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
      while (!words.empty() && words.back() == ' ') words.pop_back();
      joined += (joined.empty() || words.empty() ? "" : " ") + words;
      if (!continued) {
        if (joined.rfind("konfigurator-cli ", 0) == 0) lines.push_back(joined);
        joined.clear();
      }
    }
    return lines;
  };
  std::string manual = Unescaped(Text(kPackaging + "/man/konfigurator-cli.1.in"));
  // groff's "\e" is the backslash that continues a shell line.
  for (size_t at = manual.find("\\e\n"); at != std::string::npos; at = manual.find("\\e\n", at))
    manual.erase(at + 1, 1);
  const std::vector<std::string> examples = commands(Text(KONFIG_TEST_DATA_DIR "/../../README.md"));
  const std::vector<std::string> documented = commands(manual);
  EXPECT_GE(examples.size(), 14u);
  for (const std::string& example : examples)
    EXPECT_TRUE(std::find(documented.begin(), documented.end(), example) != documented.end()) << example;
}

// The stand-in meter's page, which the same package installs, names every option of its --help.
TEST(CliDocumentation, SimulatorManualPageNamesEveryOptionOfItsHelp) {
  const std::string manual = Unescaped(Text(kPackaging + "/man/lum-meter-sim.1.in"));
  const std::string help = SimHelpText();
  int options = 0;
  // The options are the words in "--" that begin a line of the list ("  --tcp", "  -h, --help").
  for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 1)) {
    const std::string before = help.substr(at < 2 ? 0 : at - 2, at < 2 ? at : 2);
    if (before != "  " && before != ", ") continue;
    const std::string option = help.substr(at, help.find_first_of(" ,\n", at) - at);
    EXPECT_TRUE(HasWord(manual, option)) << option;
    ++options;
  }
  EXPECT_GE(options, 28);
}

}  // namespace
