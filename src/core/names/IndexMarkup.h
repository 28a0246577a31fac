#pragma once
// Index markup: the short texts in which every parameter name, quantity symbol and column heading is
// written. A marker makes the one character after it a superscript ("^"), a subscript ("~") or a
// Greek letter ("@"): "W~a+" is W, subscript a, plain +. The markup is interpreted only when a text
// is measured or drawn; everywhere else the marked text is kept as it is.
//
// Texts are UTF-8 here; "one character" is one code point. The drawing itself belongs to a
// toolkit: the renderer below talks to an abstract canvas, so the layout rules live (and are tested)
// without one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/common/ClassRef.h"

// The face a run of text is measured and drawn in.
enum class TIndexFont : uint8_t {
  Plain,    // the canvas's current font
  Reduced,  // the current font, 2 points smaller (superscripts and subscripts)
  Greek,    // the Greek face, other attributes unchanged; its text is already Unicode Greek
};

enum class TIndexMode : uint8_t { Plain, Up, Down, Greek };

struct TTextRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Text measurement of a canvas in its current font.
class ITextMetrics {
 public:
  virtual ~ITextMetrics() = default;
  virtual int TextWidth(std::string_view text, TIndexFont font) const = 0;
  virtual int TextHeight(std::string_view text, TIndexFont font) const = 0;
};

// A surface to draw text on; positions are the top-left corner of the text line, y grows downwards.
class ITextCanvas : public ITextMetrics {
 public:
  virtual void TextOut(int x, int y, std::string_view text, TIndexFont font) = 0;
  // Fills the rectangle with the current brush.
  virtual void FillRect(const TTextRect& rect) = 0;
  // Sets the brush to the system button-face colour; it stays set.
  virtual void SetBrushToButtonFace() = 0;
};

// The Greek letter that the Symbol font draws at a Latin letter's position ("d" δ, "D" Δ, "S" Σ,
// "j" ϕ), as UTF-8; empty for any other character, which is drawn as it is.
std::string_view SymbolToUnicode(char32_t latin);

// `s` with `marker` before every character: IndexAllChars("12", '~') is "~1~2". Makes a whole
// number or phase name a subscript.
std::string IndexAllChars(std::string_view s, char32_t marker = U'~');

// Calls `visit` for every drawn character of `s` in order: its mode and its text (for a Greek
// letter, the Unicode letter). Markers draw nothing; a marker as the last character has no effect.
void ForEachIndexedChar(std::string_view s, char32_t up, char32_t down, char32_t symbol,
                        const std::function<void(TIndexMode, std::string_view)>& visit);

// The text without markers, Greek letters as Unicode: for places that cannot show indexes.
std::string IndexMarkupToPlainText(std::string_view s);

// The text as plain Unicode: Greek letters as letters, subscripts and superscripts as their Unicode
// forms where Unicode has one (digits, signs, brackets, some Latin letters), else as the plain
// character; no markers. For terminals and other plain-text output.
std::string IndexMarkupToUnicode(std::string_view s);

// Unicode's subscript and superscript characters of `text` as their plain characters ("U₁" as
// "U1"): how a name printed by IndexMarkupToUnicode reads when typed.
std::string IndexFormsToPlain(std::string_view text);

// The markup without its markers: each Greek letter as the Latin letter it is written with ("@dU~1"
// as "dU1").
std::string IndexMarkupToLatin(std::string_view s);

// 0.3 * value rounded to the nearest integer, a half to the even neighbour: the shift of an index.
int IndexShift(int value);

// Measures and draws index markup on a canvas. Holds only its three marker characters.
class TStringWithIndexesDraw : public TObject {
  K_CLASS(TStringWithIndexesDraw, TObject)
 public:
  static constexpr uint32_t WordBreakFlag = 0x10;

  char32_t UpSeparator = U'^';
  char32_t DownSeparator = U'~';
  char32_t SymbolSeparator = U'@';

  // Draws `s` on one line from (x, y). Control characters are drawn as characters; nothing is clipped.
  void TextOut(ITextCanvas& canvas, int x, int y, std::string_view s) const;
  // Sum of the advances of the drawn characters.
  int TextWidth(const ITextMetrics& metrics, std::string_view s) const;
  // max(plain height, Greek height) + the index shift of (subscript height - superscript height),
  // each measured over the run of all characters drawn in that mode.
  int TextHeight(const ITextMetrics& metrics, std::string_view s) const;
  // Draws `s` in `rect`, wrapping at spaces when `flags` holds WordBreakFlag. Returns the height
  // taken by the drawn lines (the text's height without word break).
  int DrawText(ITextCanvas& canvas, std::string_view s, uint32_t flags, const TTextRect& rect) const;

  // The same walk over `s` as drawing uses, with these markers.
  void ForEach(std::string_view s, const std::function<void(TIndexMode, std::string_view)>& visit) const {
    ForEachIndexedChar(s, UpSeparator, DownSeparator, SymbolSeparator, visit);
  }
};
