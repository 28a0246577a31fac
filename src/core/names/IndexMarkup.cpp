/*
 * Interprets index markup for converters to plain, Unicode and Latin text and for
 * TStringWithIndexesDraw, which measures and draws it on an abstract canvas. The plain-text and
 * Unicode converters and the drawer share ForEachIndexedChar, a walk in which a marker sets a mode
 * and the next code point is visited in that mode, so they agree on what a marker covers. TextOut
 * advances by exactly what TextWidth adds, and DrawText lays out lines with TextOut and
 * TextHeight.
 */
#include "core/names/IndexMarkup.h"

#include <algorithm>
#include <array>

#include "core/common/Cp1251.h"

namespace {

// The Symbol font's letters at the Latin positions A..Z and a..z (its encoding puts theta1 at J,
// final sigma at V, phi1 at j and omega1 at v).
constexpr std::array<std::string_view, 26> kSymbolUpper = {
    "\u0391", "\u0392", "\u03A7", "\u0394", "\u0395", "\u03A6", "\u0393", "\u0397", "\u0399",
    "\u03D1", "\u039A", "\u039B", "\u039C", "\u039D", "\u039F", "\u03A0", "\u0398", "\u03A1",
    "\u03A3", "\u03A4", "\u03A5", "\u03C2", "\u03A9", "\u039E", "\u03A8", "\u0396",
};
// Indexed by letter minus 'a', so the order follows the Latin alphabet, not the Greek one.
constexpr std::array<std::string_view, 26> kSymbolLower = {
    "\u03B1", "\u03B2", "\u03C7", "\u03B4", "\u03B5", "\u03C6", "\u03B3", "\u03B7", "\u03B9",
    "\u03D5", "\u03BA", "\u03BB", "\u03BC", "\u03BD", "\u03BF", "\u03C0", "\u03B8", "\u03C1",
    "\u03C3", "\u03C4", "\u03C5", "\u03D6", "\u03C9", "\u03BE", "\u03C8", "\u03B6",
};

}  // namespace

std::string_view SymbolToUnicode(char32_t latin) {
  if (latin >= U'A' && latin <= U'Z') return kSymbolUpper[latin - U'A'];
  if (latin >= U'a' && latin <= U'z') return kSymbolLower[latin - U'a'];
  return {};
}

std::string IndexAllChars(std::string_view s, char32_t marker) {
  std::string out;
  // Each code point is copied whole, so a multi-byte character gets one marker rather than one per
  // byte.
  out.reserve(s.size() * 2);
  size_t pos = 0;
  while (pos < s.size()) {
    size_t start = pos;
    NextUtf8(s, pos);
    AppendUtf8(out, marker);
    out.append(s.substr(start, pos - start));
  }
  return out;
}

void ForEachIndexedChar(std::string_view s, char32_t up, char32_t down, char32_t symbol,
                        const std::function<void(TIndexMode, std::string_view)>& visit) {
  TIndexMode mode = TIndexMode::Plain;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t start = pos;
    char32_t c = NextUtf8(s, pos);
    std::string_view ch = s.substr(start, pos - start);
    // In Plain mode a marker only switches the mode; the next code point is emitted in that mode
    // and the mode falls back to Plain, so a marker covers exactly one character.
    if (mode == TIndexMode::Plain) {
      if (c == up) {
        mode = TIndexMode::Up;
      } else if (c == down) {
        mode = TIndexMode::Down;
      } else if (c == symbol) {
        mode = TIndexMode::Greek;
      } else {
        visit(TIndexMode::Plain, ch);
      }
      continue;
    }
    // A marker right after a marker is itself the marked character: "~~" yields a subscript "~".
    if (mode == TIndexMode::Greek) {
      std::string_view greek = SymbolToUnicode(c);
      visit(mode, greek.empty() ? ch : greek);
    } else {
      visit(mode, ch);
    }
    mode = TIndexMode::Plain;
  }
}

std::string IndexMarkupToPlainText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  ForEachIndexedChar(s, U'^', U'~', U'@', [&](TIndexMode, std::string_view ch) { out.append(ch); });
  return out;
}

namespace {

struct TIndexForm {
  std::string_view Plain, Down, Up;
};

// Unicode's subscript and superscript forms of the characters that have them.
constexpr TIndexForm kForms[] = {
    {"0", "₀", "⁰"}, {"1", "₁", "¹"}, {"2", "₂", "²"}, {"3", "₃", "³"}, {"4", "₄", "⁴"}, {"5", "₅", "⁵"},
    {"6", "₆", "⁶"}, {"7", "₇", "⁷"}, {"8", "₈", "⁸"}, {"9", "₉", "⁹"}, {"+", "₊", "⁺"}, {"-", "₋", "⁻"},
    {"=", "₌", "⁼"}, {"(", "₍", "⁽"}, {")", "₎", "⁾"}, {"a", "ₐ", "ᵃ"}, {"e", "ₑ", "ᵉ"}, {"o", "ₒ", "ᵒ"},
    {"x", "ₓ", "ˣ"}, {"h", "ₕ", "ʰ"}, {"k", "ₖ", "ᵏ"}, {"l", "ₗ", "ˡ"}, {"m", "ₘ", "ᵐ"}, {"n", "ₙ", "ⁿ"},
    {"p", "ₚ", "ᵖ"}, {"s", "ₛ", "ˢ"}, {"t", "ₜ", "ᵗ"}, {"i", "ᵢ", "ⁱ"}, {"r", "ᵣ", "ʳ"}, {"u", "ᵤ", "ᵘ"},
    {"v", "ᵥ", "ᵛ"}, {"j", "ⱼ", "ʲ"},
};

// Linear search over the 32 forms; any mode other than Down gets the Up form, and a character
// without a form, such as "b", comes back unchanged.
std::string_view IndexForm(TIndexMode mode, std::string_view ch) {
  for (const TIndexForm& form : kForms)
    if (form.Plain == ch) return mode == TIndexMode::Down ? form.Down : form.Up;
  return ch;
}

}  // namespace

std::string IndexMarkupToUnicode(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  ForEachIndexedChar(s, U'^', U'~', U'@', [&](TIndexMode mode, std::string_view ch) {
    out.append(mode == TIndexMode::Up || mode == TIndexMode::Down ? IndexForm(mode, ch) : ch);
  });
  return out;
}

std::string IndexFormsToPlain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t c = NextUtf8(text, pos);
    const std::string_view ch = text.substr(start, pos - start);
    std::string_view plain = ch;
    // All plain forms are ASCII and all index forms are not, so ASCII code points skip the table
    // search.
    if (c >= 0x80)
      for (const TIndexForm& form : kForms)
        if (form.Down == ch || form.Up == ch) {
          plain = form.Plain;
          break;
        }
    out.append(plain);
  }
  return out;
}

std::string IndexMarkupToLatin(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t start = pos;
    const char32_t c = NextUtf8(s, pos);
    // A marker draws nothing; the character after it is written as it is.
    if ((c == U'~' || c == U'^' || c == U'@') && pos < s.size()) continue;
    out.append(s.substr(start, pos - start));
  }
  return out;
}

int IndexShift(int value) {
  // Exact integer rounding of 3 * value / 10, so that halves (value ending in 5) go to the even side.
  long long n = 3LL * value;
  long long q = n / 10, r = n % 10;
  // C++ division truncates toward zero; this makes q the floor quotient and r a remainder in 0..9,
  // e.g. value -5: n -15 gives q -1, r -5, corrected to q -2, r 5.
  if (r < 0) {
    r += 10;
    --q;
  }
  // Rounds up above a half, and at exactly a half only when q is odd: value 15 (4.5) gives 4,
  // value 25 (7.5) gives 8, value -5 (-1.5) gives -2.
  if (r > 5 || (r == 5 && (q & 1) != 0)) ++q;
  return static_cast<int>(q);
}

void TStringWithIndexesDraw::TextOut(ITextCanvas& canvas, int x, int y, std::string_view s) const {
  ForEach(s, [&](TIndexMode mode, std::string_view ch) {
    switch (mode) {
      case TIndexMode::Plain:
        canvas.TextOut(x, y, ch, TIndexFont::Plain);
        x += canvas.TextWidth(ch, TIndexFont::Plain);
        break;
      case TIndexMode::Up:
      case TIndexMode::Down: {
        // An index is raised or lowered by 0.3 of its own reduced-font height, e.g. height 12
        // gives IndexShift 4 (from 3.6).
        int shift = IndexShift(canvas.TextHeight(ch, TIndexFont::Reduced));
        canvas.TextOut(x, mode == TIndexMode::Up ? y - shift : y + shift, ch, TIndexFont::Reduced);
        x += canvas.TextWidth(ch, TIndexFont::Reduced);
        break;
      }
      case TIndexMode::Greek:
        canvas.TextOut(x, y, ch, TIndexFont::Greek);
        // The extra unit after each Greek letter must match the +1 in TextWidth.
        x += canvas.TextWidth(ch, TIndexFont::Greek) + 1;
        break;
    }
  });
}

int TStringWithIndexesDraw::TextWidth(const ITextMetrics& metrics, std::string_view s) const {
  int width = 0;
  ForEach(s, [&](TIndexMode mode, std::string_view ch) {
    switch (mode) {
      case TIndexMode::Plain:
        width += metrics.TextWidth(ch, TIndexFont::Plain);
        break;
      case TIndexMode::Up:
      case TIndexMode::Down:
        width += metrics.TextWidth(ch, TIndexFont::Reduced);
        break;
      case TIndexMode::Greek:
        width += metrics.TextWidth(ch, TIndexFont::Greek) + 1;
        break;
    }
  });
  return width;
}

int TStringWithIndexesDraw::TextHeight(const ITextMetrics& metrics, std::string_view s) const {
  std::string runs[4];  // by TIndexMode
  ForEach(s, [&](TIndexMode mode, std::string_view ch) { runs[static_cast<int>(mode)].append(ch); });
  int plain = metrics.TextHeight(runs[static_cast<int>(TIndexMode::Plain)], TIndexFont::Plain);
  int greek = metrics.TextHeight(runs[static_cast<int>(TIndexMode::Greek)], TIndexFont::Greek);
  int up = metrics.TextHeight(runs[static_cast<int>(TIndexMode::Up)], TIndexFont::Reduced);
  int down = metrics.TextHeight(runs[static_cast<int>(TIndexMode::Down)], TIndexFont::Reduced);
  // Example: plain 16, Greek 14, down 12 and up 2 give 16 + IndexShift(10) = 19.
  return std::max(plain, greek) + IndexShift(down - up);
}

int TStringWithIndexesDraw::DrawText(ITextCanvas& canvas, std::string_view s, uint32_t flags,
                                     const TTextRect& rect) const {
  // The rectangle is cleared with the current brush in both modes; with word break it is filled
  // again in the button-face colour, which then stays the canvas brush.
  canvas.FillRect(rect);
  if ((flags & WordBreakFlag) == 0) {
    TextOut(canvas, rect.Left, rect.Top, s);
    return TextHeight(canvas, s);
  }
  canvas.SetBrushToButtonFace();
  canvas.FillRect(rect);

  const int width = rect.Right - rect.Left;
  // The fit test measures the marked text as it is, markers included.
  auto tooWide = [&](const std::string& text) { return canvas.TextWidth(text, TIndexFont::Plain) > width; };
  int offset = 0;
  auto drawLine = [&](const std::string& text) {
    TextOut(canvas, rect.Left, rect.Top + offset, text);
    offset += TextHeight(canvas, text);
  };
  // line is always done + word: done ends at the last space that still fitted.
  std::string line, done, word;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t start = pos;
    char32_t c = NextUtf8(s, pos);
    std::string_view ch = s.substr(start, pos - start);
    if (c == U'\r') continue;
    if (c == U'\n') {
      // An empty line becomes a space so that it still takes a line's height.
      if (line.empty()) line.push_back(' ');
      // When the text before the line break no longer fits, the fitted part and the last word are
      // drawn as two lines.
      if (tooWide(line)) {
        drawLine(done);
        drawLine(word);
      } else {
        drawLine(line);
      }
      line.clear();
      done.clear();
      word.clear();
      continue;
    }
    line.append(ch);
    word.append(ch);
    // Fit is tested only when a space is appended, so a word is committed together with its
    // trailing space; if "ab " fits but "ab cd " does not, "ab " is drawn and the new line starts
    // as "cd ".
    if (c != U' ') continue;
    if (tooWide(line)) {
      drawLine(done);
      done = word;
      word.clear();
      line = done;
    } else {
      done += word;
      word.clear();
    }
  }
  if (!line.empty()) drawLine(line);
  return offset;
}
