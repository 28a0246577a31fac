// Finding a parameter by its number or by any part of its name as `show` prints it, with Greek
// letters and subscripts typed plainly; each match with the chapter, page and tab that show it.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/domain/SectionCatalogue.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/ParameterSearch.h"
#include "tests/core/presentation/PresentationFixture.h"

namespace {

class ParameterSearchTest : public PresentationFixture {
 protected:
  static void SetUpTestSuite() {
    PresentationFixture::SetUpTestSuite();
    search_ = new TParameterSearch(parameters_->Drivers().Names());
  }
  static void TearDownTestSuite() {
    delete search_;
    search_ = nullptr;
    PresentationFixture::TearDownTestSuite();
  }
  static std::vector<int> Indexes(const std::vector<TParameterFound>& found) {
    std::vector<int> indexes;
    for (const TParameterFound& f : found) indexes.push_back(f.Index);
    return indexes;
  }
  static bool Holds(const std::vector<TParameterFound>& found, int index) {
    const std::vector<int> indexes = Indexes(found);
    return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
  }
  inline static TParameterSearch* search_ = nullptr;
};

TEST_F(ParameterSearchTest, ANumberFindsItsParameterFirstWithItsPlace) {
  for (const char* query : {"27240", "#27240", " №27240 "}) {
    const std::vector<TParameterFound> found = search_->Find(query);
    ASSERT_FALSE(found.empty()) << query;
    EXPECT_EQ(found.front().Index, pi::NtpServerAddress) << query;
  }
  const TParameterFound ntp = search_->Find("27240").front();
  const TParameterPlace& place = ParameterPlace(pi::NtpServerAddress);
  EXPECT_EQ(ntp.Name, Presentation().DisplayName(pi::NtpServerAddress));
  EXPECT_EQ(ntp.Chapter, 1);
  EXPECT_EQ(ntp.ChapterCaption, "Конфигурация");
  EXPECT_EQ(ntp.Page, "Системные");
  EXPECT_EQ(ntp.Tab, "Время");
  EXPECT_EQ(place.Title, "Системные — Время");
  // An IEC channel's page has no tab; a number nothing shows finds no parameter of that number.
  const int iec = ChapterParameterIndexes(3, TSectionOperation::Read).front();
  const TParameterFound channel2 = search_->Find(std::to_string(iec)).front();
  EXPECT_EQ(channel2.Index, iec);
  EXPECT_EQ(channel2.ChapterCaption, "Протокол МЭК-Канал(2)");
  EXPECT_EQ(channel2.Tab, "");
  EXPECT_FALSE(Holds(search_->Find(std::to_string(pi::Password1)), pi::Password1));
  EXPECT_TRUE(search_->Find("   ").empty());
}

// Every word must occur, in any letter case, "ё" as "е"; Greek letters are found as the letter or
// as the Latin letter the names are written with, subscripts as plain characters, and the name as
// `show` prints it (with its unit) is found as it stands.
TEST_F(ParameterSearchTest, NamesAreFoundAsTypedPlainly) {
  struct TCase {
    const char* query;
    int expected;
  };
  // A parameter the window shows whose name holds the frequency deviation "ΔF".
  const int deltaF = [] {
    for (int i = 0; i < ParameterCount; ++i)
      if (ParameterPlace(i).Place >= 0 &&
          parameters_->Drivers().Names()->Name(i).find("@DF") != std::string::npos)
        return i;
    return -1;
  }();
  ASSERT_GE(deltaF, 0);
  const std::string shown = Presentation().DisplayName(deltaF);
  ASSERT_NE(shown.find("ΔF"), std::string::npos) << shown;
  const TCase cases[] = {
      {"ntp сервер", pi::NtpServerAddress},
      {"NTP-СЕРВЕРА", pi::NtpServerAddress},
      {"адрес   ntp", pi::NtpServerAddress},
      {"df", deltaF},
      {"ΔF", deltaF},
      {"δf", deltaF},
      {shown.c_str(), deltaF},
  };
  for (const TCase& c : cases) EXPECT_TRUE(Holds(search_->Find(c.query, 100000), c.expected)) << c.query;
  // Subscripts: the asymmetry's "К~0~u" reads "К₀ᵤ" and is typed "к0u".
  const std::vector<TParameterFound> asymmetry = search_->Find("к0u");
  ASSERT_FALSE(asymmetry.empty());
  for (const TParameterFound& f : asymmetry) EXPECT_NE(f.Name.find("К₀ᵤ"), std::string::npos) << f.Name;
  EXPECT_EQ(TParameterSearch::Folded("Ёлка  К₀ᵤ ΔF"), "елка к0u δf");
  // Nothing matches a word no name holds, whatever the others match.
  EXPECT_TRUE(search_->Find("ntp щщщщ").empty());
}

TEST_F(ParameterSearchTest, MatchesComeInTheWindowsOrderUpToTheLimit) {
  const std::vector<TParameterFound> all = search_->Find("Активность", 100000);
  const size_t total = search_->LastTotal();
  ASSERT_GT(total, 100u);
  EXPECT_EQ(all.size(), total);
  for (size_t i = 1; i < all.size(); ++i)
    EXPECT_LT(ParameterPlace(all[i - 1].Index).Order, ParameterPlace(all[i].Index).Order);
  const std::vector<TParameterFound> first = search_->Find("Активность", 10);
  EXPECT_EQ(first.size(), 10u);
  EXPECT_EQ(search_->LastTotal(), total);
  EXPECT_EQ(Indexes(first), Indexes(std::vector<TParameterFound>(all.begin(), all.begin() + 10)));
}

}  // namespace
