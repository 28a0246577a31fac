// Every Qt connection in the window's sources and tests names a context object, so a connected
// lambda dies with the object it works on instead of running on a destroyed one. The window
// library defines QT_NO_CONTEXTLESS_CONNECT, but Qt 6.4 does not act on it; this test does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The top-level arguments of the call whose opening parenthesis is at `open`, skipping nested
// brackets, comments, string and character literals.
std::vector<std::string> CallArguments(const std::string& text, size_t open) {
  std::vector<std::string> args(1);
  int depth = 0;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (text.compare(i, 2, "//") == 0 || text.compare(i, 2, "/*") == 0) {
      i = text[i + 1] == '/' ? text.find('\n', i) : text.find("*/", i) + 1;
      if (i == std::string::npos) break;
      continue;
    }
    if (c == '"' || c == '\'') {
      const size_t start = i;
      for (++i; i < text.size() && text[i] != c; ++i)
        if (text[i] == '\\') ++i;
      args.back() += text.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) return args;
      --depth;
    }
    if (c == ',' && depth == 0) {
      args.emplace_back();
      continue;
    }
    if (!(args.back().empty() && std::isspace(static_cast<unsigned char>(c)))) args.back() += c;
  }
  return args;
}

// "line: text" of every connect( call in `text` that has no context object: fewer than four
// arguments (sender, signal, functor), or a lambda where the context belongs (sender, signal,
// lambda, connection type).
std::string ContextlessConnections(const std::string& text) {
  std::string faults;
  for (size_t at = text.find("connect("); at != std::string::npos; at = text.find("connect(", at + 1)) {
    const char before = at > 0 ? text[at - 1] : ' ';
    if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue;       // disconnect(
    const size_t lineStart = text.rfind('\n', at) + 1;                                     // npos + 1 is 0
    if (text.substr(lineStart, at - lineStart).find("//") != std::string::npos) continue;  // a comment
    const std::vector<std::string> args = CallArguments(text, at + 7);
    if (args.size() >= 4 && !args[2].starts_with('[')) continue;
    const size_t firstChar = text.find_first_not_of(' ', lineStart);
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    faults += std::to_string(line) + ": " + text.substr(firstChar, text.find('\n', at) - firstChar) + "\n";
  }
  return faults;
}

std::string ContextlessConnectionsIn(const fs::path& root, const fs::path& folder) {
  std::string faults;
  for (const auto& file : fs::recursive_directory_iterator(folder)) {
    const std::string ext = file.path().extension().string();
    if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(file.path());
    std::stringstream content;
    content << in.rdbuf();
    std::istringstream found(ContextlessConnections(content.str()));
    for (std::string fault; std::getline(found, fault);)
      faults += fs::relative(file.path(), root).string() + ":" + fault + "\n";
  }
  return faults;
}

}  // namespace

TEST(QtConnections, FindsAConnectionWithoutAContextObject) {
  const std::string source =
      "void TFrame::Bind() {\n"
      "  connect(box, &QComboBox::activated, this, [this] {\n"
      "    Changed();  // the user's choice, as if typed\n"
      "  });\n"
      "  // connect(a, b, c) would not do\n"
      "  disconnect(box, nullptr, nullptr, nullptr);\n"
      "  connect(edit, &QLineEdit::textEdited, [this](const QString& s) {\n"
      "    Typed(s, \"a), b\");\n"
      "  });\n"
      "  QObject::connect(&timer, &QTimer::timeout, [] {}, Qt::QueuedConnection);\n"
      "  connect(grid, &TStringGrid::CellClicked, this, [this](int c, int r, Qt::MouseButton) {});\n"
      "}\n";
  EXPECT_EQ(ContextlessConnections(source),
            "7: connect(edit, &QLineEdit::textEdited, [this](const QString& s) {\n"
            "10: QObject::connect(&timer, &QTimer::timeout, [] {}, Qt::QueuedConnection);\n");
}

TEST(QtConnections, EveryConnectionInTheWindowNamesAContextObject) {
  const fs::path root = fs::path(KONFIG_TEST_DATA_DIR) / ".." / "..";
  std::string faults;
  for (const char* folder : {"src/gui", "src/app", "tests/gui"}) {
    ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
    faults += ContextlessConnectionsIn(root, root / folder);
  }
  EXPECT_TRUE(faults.empty()) << "connections without a context object:\n" << faults;
}
