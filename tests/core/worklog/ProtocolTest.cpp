/*
 * Tests the work-log manager, which keeps rows of time, mark, text and attempt count and mirrors
 * each change onto a view, an optional status panel and a saved file. A fake clock fixes the time,
 * so expected rows are built from ProtocolTimeText of that clock. An attempt that repeats the last
 * row raises its count instead of adding a row. The tests also cover cutting long texts, CP1251
 * output with CRLF, markup shown as plain text, errors on saving, null arguments, and turning a
 * log time into a file-name date.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/common/Cp1251.h"
#include "core/common/Exceptions.h"
#include "core/worklog/Protocol.h"
#include "tests/support/TempDir.h"

namespace {

// Turns every view call into a string, so a test can compare the exact order of the calls.
class TRecordingView : public IProtocolView {
 public:
  std::vector<std::string> calls;
  void AddRow(const TOneProtocolRecord& r) override { calls.push_back("add " + r.Text); }
  void ClearRows() override { calls.push_back("clear"); }
  void ShowLastRow() override { calls.push_back("show"); }
  void RewriteLastRow(const TOneProtocolRecord& r) override {
    // Shows the new count, so a folded attempt can be told apart from a fresh row.
    calls.push_back("rewrite " + r.Text + " x" + r.Attempts);
  }
  void EnableCommands(bool on) override { calls.push_back(on ? "enable" : "disable"); }
};

class ProtocolTest : public ::testing::Test {
 protected:
  TRecordingView view;
  TFakeClock clock;
  // Declared after view and clock, so both already exist when the manager takes their addresses.
  TProtocolManager manager{&view, &clock};
  const TProtocol& log() { return manager.Protocol(); }
};

TEST_F(ProtocolTest, KindsFillTheirColumns) {
  manager.AddLine(TLogLineKind::Heading, "Чтение");
  manager.AddLine(TLogLineKind::Event, "Открыт канал");
  manager.AddLine(TLogLineKind::Error, "Ошибка");
  manager.AddLine(TLogLineKind::Failure, "Сбой");
  manager.AddLine(TLogLineKind::Attempt, "Попытка");
  // Kinds 9 and 0 are neither of the five named ones and add no row, so seven calls leave five
  // rows.
  manager.AddLine(static_cast<TLogLineKind>(9), "ничего");
  manager.AddLine(static_cast<TLogLineKind>(0), "ничего");
  ASSERT_EQ(log().Count(), 5);
  const std::string now = ProtocolTimeText(clock.WallNow());
  // A heading has no time and gets four spaces of indent; errors and failures are marked "!"; a
  // new attempt starts at "1".
  EXPECT_EQ(log()[0], (TOneProtocolRecord{"", "", "    Чтение", ""}));
  EXPECT_EQ(log()[1], (TOneProtocolRecord{now, "", "Открыт канал", ""}));
  EXPECT_EQ(log()[2], (TOneProtocolRecord{now, "!", "Ошибка", ""}));
  EXPECT_EQ(log()[3], (TOneProtocolRecord{now, "!", "Сбой", ""}));
  EXPECT_EQ(log()[4], (TOneProtocolRecord{now, "", "Попытка", "1"}));
}

TEST_F(ProtocolTest, RepeatedAttemptsCountInOneRow) {
  std::vector<std::string> panel;
  manager.RegisterStatusPanel([&](const std::string& t) { panel.push_back(t); });
  manager.AddLine(TLogLineKind::Attempt, "Чтение системных данных");
  manager.AddLine(TLogLineKind::Attempt, "Чтение системных данных");
  manager.AddLine(TLogLineKind::Event, "Ответ получен");
  // Only a repeat of the last row folds: after the event row, these ten attempts open a new row
  // counting 10.
  for (int i = 0; i < 10; ++i) manager.AddLine(TLogLineKind::Attempt, "Чтение системных данных");
  ASSERT_EQ(log().Count(), 3);
  EXPECT_EQ(log()[0].Attempts, "2");
  EXPECT_EQ(log()[2].Attempts, "10");
  // The status panel echoes new rows only.
  EXPECT_EQ(panel, (std::vector<std::string>{"Чтение системных данных", "Ответ получен",
                                             "Чтение системных данных"}));
}

TEST_F(ProtocolTest, ViewIsDrivenAndCommandsFollowRows) {
  manager.AddLine(TLogLineKind::Event, "a");
  manager.AddLine(TLogLineKind::Attempt, "b");
  manager.AddLine(TLogLineKind::Attempt, "b");
  manager.Clear();
  manager.SetWatch(false);
  manager.AddLine(TLogLineKind::Heading, "");
  // Each new row is followed by show, and the first one also by enable; the repeated "b" is
  // rewritten, not added. After clearing, with watch off, the new row is added and commands come
  // back, but no show follows.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"add a", "show", "enable", "add b", "show", "rewrite b x2",
                                                  "show", "clear", "disable", "add     ", "enable"}));
  EXPECT_EQ(log()[0].Text, "    ");
}

TEST_F(ProtocolTest, LongTextsAreCut) {
  // 300 ASCII characters are cut to 255 bytes. The next text has 200 + 100 = 300 characters and is
  // cut to 255 characters, not 255 bytes.
  manager.AddLine(TLogLineKind::Event, std::string(300, 'x'));
  std::string cyrillic;
  for (int i = 0; i < 100; ++i) cyrillic += "я";
  manager.AddLine(TLogLineKind::Event, std::string(200, 'x') + cyrillic);
  EXPECT_EQ(log()[0].Text.size(), 255u);
  EXPECT_EQ(Utf8Length(log()[1].Text), 255u);
}

TEST_F(ProtocolTest, SavesCp1251WithCrlf) {
  manager.AddLine(TLogLineKind::Heading, "Запись");
  manager.AddLine(TLogLineKind::Attempt, "Попытка");
  manager.AddLine(TLogLineKind::Attempt, "Попытка");
  const TTempDir dir("protocol-test");
  // The test does not make "sub", so saving has to create the missing folder.
  const std::filesystem::path file = dir / "sub/протокол.txt";
  manager.SaveToFile(file.string());
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string now = ProtocolTimeText(clock.WallNow());
  // With an empty time and mark, the heading's line starts with six spaces: a separator after the
  // time, another after the mark, and its own four spaces of indent. The folded count appears as "
  // [Попыток: 2]".
  EXPECT_EQ(ss.str(), Utf8ToCp1251("      Запись\r\n" + now + "  Попытка [Попыток: 2]\r\n"));
}

// A verification message names its parameter in index markup: the window's grid draws it, the
// saved file and the status panel spell it in plain text; a plain line keeps its "~".
TEST_F(ProtocolTest, MarkupLinesArePlainTextInTheFileAndThePanel) {
  std::vector<std::string> panel;
  manager.RegisterStatusPanel([&](const std::string& t) { panel.push_back(t); });
  // The row keeps the markup text unchanged and is flagged; only the file line and the panel
  // render it.
  manager.AddMarkupLine(TLogLineKind::Error, "Не пройдена верификация: Параметр \"@DF ~н~д ~н\".");
  manager.AddLine(TLogLineKind::Event, "Файл: /home/u/~копия.tarvik880c");
  EXPECT_EQ(log()[0].Text, "Не пройдена верификация: Параметр \"@DF ~н~д ~н\".");
  EXPECT_TRUE(log()[0].Markup);
  const std::string now = ProtocolTimeText(clock.WallNow());
  EXPECT_EQ(ProtocolFileLine(log()[0]), now + " ! Не пройдена верификация: Параметр \"ΔF нд н\".");
  EXPECT_EQ(ProtocolFileLine(log()[1]), now + "  Файл: /home/u/~копия.tarvik880c");
  EXPECT_EQ(panel, (std::vector<std::string>{"Не пройдена верификация: Параметр \"ΔF нд н\".",
                                             "Файл: /home/u/~копия.tarvik880c"}));
}

TEST_F(ProtocolTest, UnwritableTargetRaisesAndKeepsTheLog) {
  manager.AddLine(TLogLineKind::Event, "a");
  try {
    // The folder cannot be created under /proc, so the save throws, and the row already added
    // stays in the log.
    manager.SaveToFile("/proc/no-such-dir/протокол.txt");
    FAIL();
  } catch (const Exception& e) {
    // The file and the cause, in the user's words.
    EXPECT_STREQ(e.what(),
                 "Не удалось создать файл \"/proc/no-such-dir/протокол.txt\". Файл или папка не найдены");
  }
  EXPECT_EQ(log().Count(), 1);
}

TEST(ProtocolContracts, MissingViewAndPanel) {
  try {
    // A missing view breaks the constructor's precondition; with a view alone, as below,
    // construction succeeds.
    TProtocolManager m(nullptr);
    FAIL();
  } catch (const EPreConditions& e) {
    EXPECT_STREQ(e.what(), "TProtocolManager.Create. Предусловия не выполнены.");
  }
  TRecordingView view;
  TProtocolManager m(&view);
  EXPECT_THROW(m.RegisterStatusPanel(nullptr), EPreConditions);
}

}  // namespace

// A file named after a job takes its day in the order that sorts: "2026-12-13".
TEST(ProtocolTime, TheDayForAFileName) {
  // A text beginning dd.mm.yyyy, with or without a time, becomes yyyy-mm-dd; any other shape gives
  // an empty string.
  EXPECT_EQ(ProtocolDateForFileName("13.12.2026 14:05:10"), "2026-12-13");
  EXPECT_EQ(ProtocolDateForFileName("01.02.2027"), "2027-02-01");
  for (const char* text : {"", "13.12.26 14:05", "1.12.2026 14:05:10", "13-12-2026", "ab.cd.efgh"})
    EXPECT_EQ(ProtocolDateForFileName(text), "") << text;
  TFakeClock clock;
  const std::string now = ProtocolTimeText(clock.WallNow());
  // Checks that ProtocolTimeText begins with the day in the shape accepted above.
  EXPECT_EQ(ProtocolDateForFileName(now), now.substr(6, 4) + "-" + now.substr(3, 2) + "-" + now.substr(0, 2));
}
