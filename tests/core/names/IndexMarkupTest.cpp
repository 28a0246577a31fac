#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/common/Cp1251.h"
#include "core/names/IndexMarkup.h"

namespace {

// Fixed metrics: every character of a face has the same width, every non-empty text of a face the
// same height, an empty text the height `emptyHeight`.
class TFakeCanvas : public ITextCanvas {
 public:
  struct TCall {
    int x, y;
    std::string text;
    TIndexFont font;
  };
  static constexpr int kWidth[] = {7, 5, 9};      // plain, reduced, Greek
  static constexpr int kHeight[] = {16, 12, 18};  // shift of an index: round(0.3 * 12) = 4
  int emptyHeight = 0;
  std::vector<TCall> calls;
  int fills = 0;
  bool buttonFace = false;

  int TextWidth(std::string_view text, TIndexFont font) const override {
    return static_cast<int>(Utf8Length(text)) * kWidth[static_cast<int>(font)];
  }
  int TextHeight(std::string_view text, TIndexFont font) const override {
    return text.empty() ? emptyHeight : kHeight[static_cast<int>(font)];
  }
  void TextOut(int x, int y, std::string_view text, TIndexFont font) override {
    calls.push_back({x, y, std::string(text), font});
  }
  void FillRect(const TTextRect&) override { ++fills; }
  void SetBrushToButtonFace() override { buttonFace = true; }

  // The drawn characters joined per line (by the y of plain characters; indexes join the line of
  // the plain text before them).
  std::map<int, std::string> Lines() const {
    std::map<int, std::string> lines;
    int y = 0;
    for (const TCall& c : calls) {
      if (c.font == TIndexFont::Plain) y = c.y;
      lines[y] += c.text;
    }
    return lines;
  }
};

using F = TIndexFont;

TEST(IndexMarkupTest, TextOutDrawsEachModeWithItsFontOffsetAndAdvance) {
  TFakeCanvas canvas;
  TStringWithIndexesDraw draw;
  draw.TextOut(canvas, 10, 20, "W~a+^2@d");
  ASSERT_EQ(canvas.calls.size(), 5u);
  // W plain; a reduced and lowered by 4; + plain after the reduced advance; 2 raised by 4;
  // δ in the Greek face after the reduced advance.
  EXPECT_EQ(canvas.calls[0].x, 10);
  EXPECT_EQ(canvas.calls[0].y, 20);
  EXPECT_EQ(canvas.calls[0].font, F::Plain);
  EXPECT_EQ(canvas.calls[1].text, "a");
  EXPECT_EQ(canvas.calls[1].x, 17);
  EXPECT_EQ(canvas.calls[1].y, 24);
  EXPECT_EQ(canvas.calls[1].font, F::Reduced);
  EXPECT_EQ(canvas.calls[2].text, "+");
  EXPECT_EQ(canvas.calls[2].x, 22);
  EXPECT_EQ(canvas.calls[2].y, 20);
  EXPECT_EQ(canvas.calls[3].text, "2");
  EXPECT_EQ(canvas.calls[3].x, 29);
  EXPECT_EQ(canvas.calls[3].y, 16);
  EXPECT_EQ(canvas.calls[3].font, F::Reduced);
  EXPECT_EQ(canvas.calls[4].text, "\u03B4");
  EXPECT_EQ(canvas.calls[4].x, 34);
  EXPECT_EQ(canvas.calls[4].y, 20);
  EXPECT_EQ(canvas.calls[4].font, F::Greek);
  canvas.calls.clear();
  draw.TextOut(canvas, 0, 0, "@d@D");
  ASSERT_EQ(canvas.calls.size(), 2u);
  EXPECT_EQ(canvas.calls[0].text, "\u03B4");
  EXPECT_EQ(canvas.calls[0].font, F::Greek);
  EXPECT_EQ(canvas.calls[1].text, "\u0394");
  EXPECT_EQ(canvas.calls[1].x, 10);  // glyph width + 1
}

TEST(IndexMarkupTest, WholeNumberSubscriptIsLoweredAndReducedCharByChar) {
  // "K~(%s~)" with IndexAllChars("12"): K, then the subscript "(12)".
  TFakeCanvas canvas;
  TStringWithIndexesDraw draw;
  std::string s = "K~(" + IndexAllChars("12") + "~)";
  EXPECT_EQ(s, "K~(~1~2~)");
  draw.TextOut(canvas, 0, 0, s);
  ASSERT_EQ(canvas.calls.size(), 5u);
  std::string subscript;
  for (size_t k = 1; k < 5; ++k) {
    EXPECT_EQ(canvas.calls[k].font, F::Reduced);
    EXPECT_EQ(canvas.calls[k].y, 4);
    EXPECT_EQ(canvas.calls[k].x, 7 + 5 * static_cast<int>(k - 1));
    subscript += canvas.calls[k].text;
  }
  EXPECT_EQ(subscript, "(12)");
  EXPECT_EQ(draw.TextWidth(canvas, s), 7 + 4 * 5);
}

struct TMeasureCase {
  const char* text;
  int width;
  int height;
};

TEST(IndexMarkupTest, WidthAndHeightFollowTheRunsOfEachMode) {
  const TMeasureCase cases[] = {
      {"Uab", 21, 16},       // no markers: the plain measures of the whole text
      {"W~a+", 19, 16 + 4},  // a subscript deepens the line by 0.3 of the small height
      {"x^2", 12, 16 - 4},   // a lone superscript lifts it
      {"x^2~i", 17, 16},     // both: they cancel
      {"@d", 10, 18},        // Greek: its own height, advance + 1
      {"@d@D", 20, 18},      // two Greek letters: glyphs + 2
      {"U~", 7, 16},         // a trailing marker does nothing
      {"U~~", 12, 16 + 4},   // two tildes: one subscript tilde
      {"~ ", 5, 4},          // a subscript space; the empty plain run is 0 high here
      {"", 0, 0},           {"@S @Dt~п^I^I~a", 9 + 1 + 7 + 9 + 1 + 7 + 5 * 4, 18},
  };
  TFakeCanvas canvas;
  TStringWithIndexesDraw draw;
  for (const TMeasureCase& c : cases) {
    EXPECT_EQ(draw.TextWidth(canvas, c.text), c.width) << c.text;
    EXPECT_EQ(draw.TextHeight(canvas, c.text), c.height) << c.text;
  }
  // The platform decides the height of an empty run; the formula takes whatever it gives.
  canvas.emptyHeight = 10;
  EXPECT_EQ(draw.TextHeight(canvas, "W~a"), 16 + IndexShift(12 - 10));
}

TEST(IndexMarkupTest, TrailingMarkerDrawsAsTheTextWithoutIt) {
  TFakeCanvas withMarker, without;
  TStringWithIndexesDraw draw;
  draw.TextOut(withMarker, 3, 4, "@Dt~п~р~");
  draw.TextOut(without, 3, 4, "@Dt~п~р");
  ASSERT_EQ(withMarker.calls.size(), without.calls.size());
  for (size_t k = 0; k < without.calls.size(); ++k) {
    EXPECT_EQ(withMarker.calls[k].text, without.calls[k].text);
    EXPECT_EQ(withMarker.calls[k].x, without.calls[k].x);
    EXPECT_EQ(withMarker.calls[k].y, without.calls[k].y);
  }
  EXPECT_EQ(without.calls[2].text, "п");  // a Cyrillic letter is one character
}

TEST(IndexMarkupTest, IndexShiftRoundsHalvesToEven) {
  const std::pair<int, int> cases[] = {{0, 0},   {12, 4},  {5, 2},    {15, 4},   {25, 8},
                                       {35, 10}, {-5, -2}, {-15, -4}, {-12, -4}, {3, 1}};
  for (auto [value, shift] : cases) EXPECT_EQ(IndexShift(value), shift) << value;
}

TEST(IndexMarkupTest, IndexAllCharsMarksEveryCharacter) {
  EXPECT_EQ(IndexAllChars(""), "");
  EXPECT_EQ(IndexAllChars("12"), "~1~2");
  EXPECT_EQ(IndexAllChars("ав"), "~а~в");
  EXPECT_EQ(IndexAllChars(" з3"), "~ ~з~3");
  EXPECT_EQ(IndexAllChars("ab", U'^'), "^a^b");
}

TEST(IndexMarkupTest, SymbolPositionsGiveGreekLetters) {
  EXPECT_EQ(SymbolToUnicode(U'd'), "\u03B4");
  EXPECT_EQ(SymbolToUnicode(U'D'), "\u0394");
  EXPECT_EQ(SymbolToUnicode(U'S'), "\u03A3");
  EXPECT_EQ(SymbolToUnicode(U'j'), "\u03D5");  // the encoding's second phi
  EXPECT_EQ(SymbolToUnicode(U'f'), "\u03C6");
  EXPECT_EQ(SymbolToUnicode(U'w'), "\u03C9");
  EXPECT_EQ(SymbolToUnicode(U'1'), "");
  EXPECT_EQ(IndexMarkupToPlainText("@S @Dt~п^I^I~a"), "\u03A3 \u0394tпIIa");
  EXPECT_EQ(IndexMarkupToPlainText("@1~~"), "1~");
}

TEST(IndexMarkupTest, MarkersAreTheRendererProperties) {
  TFakeCanvas canvas;
  TStringWithIndexesDraw draw;
  draw.DownSeparator = U'_';
  draw.TextOut(canvas, 0, 0, "U~a_b");
  ASSERT_EQ(canvas.calls.size(), 4u);
  EXPECT_EQ(canvas.calls[1].text, "~");
  EXPECT_EQ(canvas.calls[1].font, F::Plain);
  EXPECT_EQ(canvas.calls[3].font, F::Reduced);
}

TEST(IndexMarkupTest, DrawTextWithoutWordBreakIsOneLine) {
  TFakeCanvas canvas;
  TStringWithIndexesDraw draw;
  int height = draw.DrawText(canvas, "ab cd\nef~1", 0, {5, 6, 20, 100});
  EXPECT_EQ(canvas.fills, 1);
  EXPECT_FALSE(canvas.buttonFace);
  auto lines = canvas.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[6], "ab cd\nef1");  // the LF is drawn as a character
  EXPECT_EQ(canvas.calls.front().x, 5);
  EXPECT_EQ(height, 16 + 4);
}

struct TWrapCase {
  const char* text;
  int width;
  std::vector<std::pair<int, std::string>> lines;  // top offset, text
  int height;
};

TEST(IndexMarkupTest, DrawTextBreaksAtSpacesThatNoLongerFit) {
  // Characters are 7 pixels wide; lines are 16 high (20 with a subscript).
  const TWrapCase cases[] = {
      {"aaa bbb ccc", 50, {{0, "aaa "}, {16, "bbb ccc"}}, 32},
      {"aaa bbb ccc", 56, {{0, "aaa bbb ccc"}}, 16},        // "aaa bbb " is exactly as wide: it fits
      {"aaa bbbbbbbbbb", 50, {{0, "aaa bbbbbbbbbb"}}, 16},  // the last word overflows on its line
      {"aa bb cc dd ", 1000, {{0, "aa bb cc dd "}}, 16},
      {"ab\r\ncd", 50, {{0, "ab"}, {16, "cd"}}, 32},
      {"\n\nx", 50, {{0, " "}, {16, " "}, {32, "x"}}, 48},
      {"aaa bbbbbbbb\nz", 50, {{0, "aaa "}, {16, "bbbbbbbb"}, {32, "z"}}, 48},
      // The fit test counts markers as characters: "aa K~U~a " measures 63, though it draws 45.
      {"aa K~U~a b", 62, {{0, "aa "}, {16, "KUa b"}}, 36},
  };
  for (const TWrapCase& c : cases) {
    TFakeCanvas canvas;
    TStringWithIndexesDraw draw;
    int height =
        draw.DrawText(canvas, c.text, TStringWithIndexesDraw::WordBreakFlag, {10, 100, 10 + c.width, 200});
    EXPECT_EQ(canvas.fills, 2) << c.text;
    EXPECT_TRUE(canvas.buttonFace) << c.text;
    std::vector<std::pair<int, std::string>> lines;
    for (const auto& [y, text] : canvas.Lines()) lines.emplace_back(y - 100, text);
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
    std::map<int, int> lineStarts;  // every line starts at the left edge
    for (const auto& call : canvas.calls)
      if (call.font == F::Plain) lineStarts.emplace(call.y, call.x);
    for (const auto& [y, x] : lineStarts) EXPECT_EQ(x, 10) << c.text << " line " << y;
  }
}

}  // namespace
