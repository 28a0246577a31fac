/*
 * Converts between the component tree and its indented text form, and bridges that text to the
 * compact form through ReadComponentStream and WriteComponentStream. TTextWriter walks the tree
 * recursively and appends everything to one buffer, using two spaces per nesting level and CRLF
 * line breaks. TTextParser is a recursive-descent parser over a lazy tokenizer: tok_ always holds
 * exactly one lookahead token, and each rule consumes its tokens by calling Next. The parser
 * bounds nesting with kMaxStreamNesting, and its errors report the line on which the current token
 * began.
 */
#include "core/connections/ComponentText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/common/Cp1251.h"
#include "core/common/ExtendedText.h"
#include "core/common/Format.h"

namespace {

// A text longer than this many UTF-16 units (or CP1251 bytes) is split into chunks of this size
// joined by " +".
constexpr size_t kTextLineLength = 64;
// A byte block of at least this many bytes is written one line per 32 bytes (64 hex digits); a
// shorter one stays on the property's line.
constexpr size_t kBytesPerLine = 32;
constexpr std::string_view kLineBreak = "\r\n";

// ---------------------------------------------------------------------------------------------
// Writing

class TTextWriter {
 public:
  // Moves the buffer out, which leaves out_ unspecified, so ComponentToText builds a new writer
  // for each call.
  std::string Text(const TStreamComponent& c) {
    Component(c, 0);
    return std::move(out_);
  }

 private:
  std::string out_;

  void Indent(int level) { out_.append(static_cast<size_t>(level) * 2, ' '); }
  void NewLine(int level) {
    out_.append(kLineBreak);
    Indent(level);
  }

  // ffInherited takes precedence over ffInline, so Flags 5 writes "inherited". Properties and
  // children are indented one level deeper than the header, and the closing "end" returns to the
  // header's level.
  void Component(const TStreamComponent& c, int level) {
    Indent(level);
    if (c.Flags & ffInherited)
      out_ += "inherited ";
    else if (c.Flags & ffInline)
      out_ += "inline ";
    else
      out_ += "object ";
    if (!c.Name.empty()) out_ += c.Name + ": ";
    out_ += c.ClassName;
    if (c.Flags & ffChildPos) out_ += " [" + std::to_string(c.Position) + "]";
    out_.append(kLineBreak);
    Properties(c.Properties, level + 1);
    for (const TStreamComponent& child : c.Children) Component(child, level + 1);
    Indent(level);
    out_ += "end";
    out_.append(kLineBreak);
  }

  // A value may span several lines (lists, collections, long texts), but the CRLF that ends the
  // property always follows its last character.
  void Properties(const std::vector<TStreamProperty>& props, int level) {
    for (const TStreamProperty& p : props) {
      Indent(level);
      out_ += p.Name + " = ";
      Value(p.Value, level);
      out_.append(kLineBreak);
    }
  }

  // General format with 18 significant digits is tried first, and the value is parsed back to
  // check it. If it differs, std::to_chars without a precision gives the shortest form that
  // round-trips. An unsuffixed finite result with no '.' or 'e', such as "3", becomes "3.0",
  // because NumberToken reads digits without '.', 'e' or a suffix as an integer.
  void Float(long double v, std::string_view suffix) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 18);
    // Eighteen digits as the stream's writers give them; a value they do not carry exactly (the
    // extended type needs up to 21) is written in its shortest exact form, so that it reads back.
    long double back = 0;
    if ((!ParseExtended(std::string_view(buf, r.ptr - buf), back) || back != v) && std::isfinite(v))
      r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (std::isfinite(v) && s.find_first_of(".e") == std::string::npos && suffix.empty()) s += ".0";
    out_ += s;
    out_.append(suffix);
  }

  // Integers, identifiers and texts are checked before the switch because each of them covers
  // several tags. Currency is written as its raw count with "c", and the reader rounds that number
  // back into Int unchanged.
  void Value(const TStreamValue& v, int level) {
    if (v.IsInteger()) {
      out_ += std::to_string(v.Int);
      return;
    }
    if (v.IsIdent()) {
      out_ += v.IdentName();
      return;
    }
    if (v.IsString()) return String(v, level);
    switch (v.Type) {
      case vaList:
        out_ += "(";
        for (const TStreamValue& item : v.Items) {
          NewLine(level + 1);
          Value(item, level + 1);
        }
        out_ += ")";
        break;
      // Each item starts on its own line at level+1, its properties sit at level+2 and its "end"
      // at level+1. The closing ">" follows the last "end" directly.
      case vaCollection:
        out_ += "<";
        for (const TStreamCollectionItem& item : v.Collection) {
          NewLine(level + 1);
          out_ += "item";
          if (item.HasIndex) out_ += " [" + std::to_string(item.Index) + "]";
          out_.append(kLineBreak);
          Properties(item.Properties, level + 2);
          Indent(level + 1);
          out_ += "end";
        }
        out_ += ">";
        break;
      case vaBinary: {
        static const char kHex[] = "0123456789ABCDEF";
        out_ += "{";
        const bool multiLine = v.Text.size() >= kBytesPerLine;
        for (size_t i = 0; i < v.Text.size(); ++i) {
          if (multiLine && i % kBytesPerLine == 0) NewLine(level + 1);
          const auto b = static_cast<uint8_t>(v.Text[i]);
          out_.push_back(kHex[b >> 4]);
          out_.push_back(kHex[b & 15]);
        }
        out_ += "}";
        break;
      }
      case vaSet:
        out_ += "[";
        for (size_t i = 0; i < v.Names.size(); ++i) {
          if (i > 0) out_ += ", ";
          out_ += v.Names[i];
        }
        out_ += "]";
        break;
      case vaExtended:
        Float(v.Float, "");
        break;
      case vaSingle:
        Float(v.Float, "s");
        break;
      case vaDate:
        Float(v.Float, "d");
        break;
      case vaCurrency:
        out_ += std::to_string(v.Int) + "c";
        break;
      default:
        // A Type outside every tag handled above has no text form.
        throw ECaseOutOfBounds("TTextWriter.Value");
    }
  }

  // Runs of printable characters in quotes, everything else as #code; texts over 64 characters
  // start on a line of their own and break every 64 characters with " +".
  void String(const TStreamValue& v, int level) {
    // Narrow texts are converted to CP1251 and handled byte by byte, so a byte from 128 to 255 is
    // written raw inside quotes. Wide texts are handled as UTF-16 units, and any unit above 127
    // becomes a #code.
    const bool wide = v.Type == vaWString || v.Type == vaUTF8String;
    std::u16string chars;
    if (wide) {
      chars = Utf8ToUtf16(v.Text);
    } else {
      for (char b : Utf8ToCp1251(v.Text)) chars.push_back(static_cast<uint8_t>(b));
    }
    if (chars.empty()) {
      out_ += "''";
      return;
    }
    // Example: 130 units give a line break and then chunks 0–63, 64–127 and 128–129, separated by
    // " +" and a new line. Quoting restarts with each chunk, so no quoted run crosses a break.
    if (chars.size() > kTextLineLength) NewLine(level + 1);
    for (size_t start = 0; start < chars.size(); start += kTextLineLength) {
      if (start > 0) {
        out_ += " +";
        NewLine(level + 1);
      }
      const size_t end = std::min(chars.size(), start + kTextLineLength);
      bool quoted = false;
      for (size_t i = start; i < end; ++i) {
        const char16_t c = chars[i];
        const bool plain = c >= 32 && c != u'\'' && (!wide || c <= 127);
        // Quotes open or close only when the character class changes, so "ab", a tab, then "c" is
        // written as 'ab'#9'c'.
        if (plain != quoted) {
          out_ += "'";
          quoted = plain;
        }
        if (plain)
          out_.push_back(static_cast<char>(c));
        else
          out_ += "#" + std::to_string(static_cast<unsigned>(c));
      }
      if (quoted) out_ += "'";
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Reading

enum TTokenKind { tkEnd, tkSymbol, tkInteger, tkFloat, tkString, tkChar };

// One token of lookahead; Line is the line on which the token starts, which is used in error
// texts.
struct TToken {
  TTokenKind Kind = tkEnd;
  std::string Text;  // symbol; string (UTF-8)
  char Char = 0;     // tkChar
  int64_t Int = 0;
  long double Float = 0;
  char FloatType = 0;  // 0, 's', 'c', 'd'
  int Line = 1;
};

// Only ASCII letters, digits and '_' count; any other byte outside a string is rejected in Next.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

class TTextParser {
 public:
  // Primes tok_ so that every rule can inspect the current token before consuming it.
  explicit TTextParser(std::string_view text) : text_(text) { Next(); }

  // The text must end with the component: a stray "end" or anything after the last one means the
  // text is not the stream it claims to be.
  TStreamComponent Stream() {
    TStreamComponent c = Component(0);
    // Any token left after the root's "end", including a second component, is rejected.
    if (tok_.Kind != tkEnd) Error("Лишний текст после конца объекта");
    return c;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  TToken tok_;

  // Uses the line of the current token, not line_, which may already have moved past it.
  [[noreturn]] void Error(std::string_view what) const {
    throw EComponentStreamError(Format("%s в строке %d", {what, tok_.Line}));
  }

  void SkipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n')
        ++line_;
      else if (c != ' ' && c != '\t' && c != '\r')
        break;
      ++pos_;
    }
  }

  // A dot joins an identifier only when a letter or '_' follows it, so "A.B" is one symbol. A sign
  // starts a number only when a digit or '$' follows; otherwise '+' is a tkChar, used to join
  // texts.
  void Next() {
    SkipBlanks();
    tok_ = TToken{};
    tok_.Line = line_;
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_];
    if (IsIdentStart(c)) {
      const size_t start = pos_;
      while (pos_ < text_.size() &&
             (IsIdentChar(text_[pos_]) ||
              (text_[pos_] == '.' && pos_ + 1 < text_.size() && IsIdentStart(text_[pos_ + 1]))))
        ++pos_;
      tok_.Kind = tkSymbol;
      tok_.Text = std::string(text_.substr(start, pos_ - start));
    } else if (c == '\'' || c == '#') {
      StringToken();
    } else if (IsDigit(c) || c == '$' ||
               ((c == '-' || c == '+') && pos_ + 1 < text_.size() &&
                (IsDigit(text_[pos_ + 1]) || text_[pos_ + 1] == '$'))) {
      NumberToken();
    } else if (std::string_view("=()<>[]{},+:;").find(c) != std::string_view::npos) {
      tok_.Kind = tkChar;
      tok_.Char = c;
      ++pos_;
    } else {
      Error(Format("Недопустимый символ с кодом %d", {static_cast<int>(static_cast<uint8_t>(c))}));
    }
  }

  // Quoted runs and #codes with no blank between them form one token, and a doubled quote inside a
  // run stands for one quote. Quoted bytes are decoded as CP1251. A #code is a UTF-16 unit,
  // decimal or $hex; its loop stops once the value passes 0xFFFF, so "#70000" stops at 70000 and
  // fails without overflowing. Surrogate pairs given as two codes are joined by Utf16ToUtf8.
  void StringToken() {
    std::u16string units;
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
      if (text_[pos_] == '\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n')
            Error("Незавершённая строка");
          const char ch = text_[pos_++];
          if (ch == '\'') {
            if (pos_ < text_.size() && text_[pos_] == '\'') {
              units.push_back(u'\'');
              ++pos_;
              continue;
            }
            break;
          }
          units.push_back(static_cast<char16_t>(Cp1251ToUnicode(static_cast<uint8_t>(ch))));
        }
      } else {
        ++pos_;
        uint32_t code = 0;
        size_t digits = 0;
        if (pos_ < text_.size() && text_[pos_] == '$') {
          ++pos_;
          while (pos_ < text_.size() && HexDigit(text_[pos_]) >= 0 && code <= 0xFFFF) {
            code = code * 16 + static_cast<uint32_t>(HexDigit(text_[pos_++]));
            ++digits;
          }
        } else {
          while (pos_ < text_.size() && IsDigit(text_[pos_]) && code <= 0xFFFF) {
            code = code * 10 + static_cast<uint32_t>(text_[pos_++] - '0');
            ++digits;
          }
        }
        if (digits == 0 || code > 0xFFFF) Error("Неверный код символа в строке");
        units.push_back(static_cast<char16_t>(code));
      }
    }
    tok_.Kind = tkString;
    tok_.Text = Utf16ToUtf8(units);
  }

  // A $hex integer takes at most 16 digits into a uint64 and is then cast to int64, negated for
  // '-'. A decimal number with '.', an exponent or an s/c/d suffix is a float. The suffix is
  // stored lowercased in FloatType, where 'c' means currency.
  void NumberToken() {
    const size_t start = pos_;
    bool negative = false;
    if (text_[pos_] == '-' || text_[pos_] == '+') negative = text_[pos_++] == '-';
    if (pos_ < text_.size() && text_[pos_] == '$') {
      ++pos_;
      uint64_t v = 0;
      size_t digits = 0;
      while (pos_ < text_.size() && HexDigit(text_[pos_]) >= 0) {
        if (++digits > 16) Error("Неверное числовое значение");
        v = v * 16 + static_cast<uint64_t>(HexDigit(text_[pos_++]));
      }
      if (digits == 0) Error("Неверное числовое значение");
      tok_.Kind = tkInteger;
      tok_.Int = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
      return;
    }
    bool isFloat = false;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      isFloat = true;
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      isFloat = true;
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    std::string_view number = text_.substr(start, pos_ - start);
    // std::from_chars rejects a leading '+', so it is removed; '-' is kept.
    if (number.front() == '+') number.remove_prefix(1);
    if (pos_ < text_.size() && std::string_view("sScCdD").find(text_[pos_]) != std::string_view::npos) {
      isFloat = true;
      tok_.FloatType = Lower(text_[pos_++]);
    }
    if (isFloat) {
      long double v = 0;
      if (!ParseExtended(number, v)) Error("Неверное числовое значение");
      tok_.Kind = tkFloat;
      tok_.Float = v;
    } else {
      int64_t v = 0;
      auto r = std::from_chars(number.data(), number.data() + number.size(), v);
      // from_chars reports int64 overflow through ec, so a decimal integer that is too large is an
      // error rather than a wrapped value.
      if (r.ec != std::errc() || r.ptr != number.data() + number.size()) Error("Неверное числовое значение");
      tok_.Kind = tkInteger;
      tok_.Int = v;
    }
  }

  bool IsChar(char c) const { return tok_.Kind == tkChar && tok_.Char == c; }
  bool IsSymbol(std::string_view s) const { return tok_.Kind == tkSymbol && SameText(tok_.Text, s); }
  void ExpectChar(char c) {
    if (!IsChar(c)) Error(Format("Ожидалось '%s'", {std::string(1, c)}));
    Next();
  }
  std::string Symbol() {
    if (tok_.Kind != tkSymbol) Error("Ожидался идентификатор");
    std::string s = std::move(tok_.Text);
    // Names longer than 255 characters are rejected here, at parse time.
    if (s.size() > 255) Error("Слишком длинный идентификатор");
    Next();
    return s;
  }
  int64_t Integer() {
    if (tok_.Kind != tkInteger) Error("Ожидалось целое число");
    const int64_t v = tok_.Int;
    Next();
    return v;
  }
  // The root component is depth 0, so at most 32 levels are accepted, counting components, lists
  // and collections together.
  void CheckNesting(int depth) const {
    if (depth >= kMaxStreamNesting) Error(Format("Вложенность глубже %d уровней", {kMaxStreamNesting}));
  }

  // The header is "object", "inherited" or "inline", then "Name: Class" or just "Class", then an
  // optional [position]. Properties are read until a child keyword or "end". After the first child
  // only children may follow: a property there reaches Component and fails with the 'object'
  // error.
  TStreamComponent Component(int depth) {
    CheckNesting(depth);
    TStreamComponent c;
    if (IsSymbol("inherited"))
      c.Flags = ffInherited;
    else if (IsSymbol("inline"))
      c.Flags = ffInline;
    else if (!IsSymbol("object"))
      Error("Ожидалось 'object'");
    Next();
    std::string first = Symbol();
    if (IsChar(':')) {
      Next();
      c.Name = std::move(first);
      c.ClassName = Symbol();
    } else {
      c.ClassName = std::move(first);
    }
    if (IsChar('[')) {
      Next();
      c.Flags |= ffChildPos;
      c.Position = Integer();
      ExpectChar(']');
    }
    while (!IsSymbol("end") && !IsSymbol("object") && !IsSymbol("inherited") && !IsSymbol("inline"))
      c.Properties.push_back(Property(depth));
    while (!IsSymbol("end")) c.Children.push_back(Component(depth + 1));
    Next();
    return c;
  }

  TStreamProperty Property(int depth) {
    TStreamProperty p;
    p.Name = Symbol();
    ExpectChar('=');
    p.Value = Value(depth);
    return p;
  }

  // Values are chosen by token kind, and single-character tokens are handled by the second switch.
  TStreamValue Value(int depth) {
    TStreamValue v;
    switch (tok_.Kind) {
      case tkInteger:
        v = TStreamValue::Integer(tok_.Int);
        Next();
        return v;
      case tkFloat:
        v.Type = tok_.FloatType == 's'   ? vaSingle
                 : tok_.FloatType == 'd' ? vaDate
                 : tok_.FloatType == 'c' ? vaCurrency
                                         : vaExtended;
        if (v.Type == vaCurrency) {
          // The bound lies just below the int64 limit of about 9.22e18, and the negated test also
          // rejects NaN.
          if (!(std::fabs(tok_.Float) < 9.2e18L)) Error("Неверное числовое значение");
          v.Int = static_cast<int64_t>(std::llround(tok_.Float));
        } else {
          // A value its type cannot hold would become an infinity, which no text form writes back.
          if ((v.Type == vaSingle && !std::isfinite(static_cast<float>(tok_.Float))) ||
              (v.Type == vaDate && !std::isfinite(static_cast<double>(tok_.Float))))
            Error("Неверное числовое значение");
          v.Float = tok_.Float;
        }
        Next();
        return v;
      case tkString: {
        std::string s = std::move(tok_.Text);
        Next();
        // Adjacent texts joined by '+', as TTextWriter writes long texts, become one value.
        while (IsChar('+')) {
          Next();
          if (tok_.Kind != tkString) Error("Ожидалась строка");
          s += tok_.Text;
          Next();
        }
        return TStreamValue::String(std::move(s));
      }
      case tkSymbol:
        v = TStreamValue::Ident(Symbol());
        return v;
      case tkChar:
        break;
      case tkEnd:
        Error("Ожидалось значение");
    }
    switch (tok_.Char) {
      // "[]" is an empty set; otherwise identifiers are separated by commas, and no comma may
      // follow the last one.
      case '[':
        v.Type = vaSet;
        Next();
        if (!IsChar(']')) {
          for (;;) {
            v.Names.push_back(Symbol());
            if (IsChar(']')) break;
            ExpectChar(',');
          }
        }
        Next();
        return v;
      case '(':
        CheckNesting(depth + 1);
        v.Type = vaList;
        Next();
        while (!IsChar(')')) v.Items.push_back(Value(depth + 1));
        Next();
        return v;
      case '{':
        v.Type = vaBinary;
        v.Text = HexBlock();
        // HexBlock has already read past "}", while tok_ still holds "{", so Next reads the token
        // after the block.
        Next();
        return v;
      case '<':
        CheckNesting(depth + 1);
        v.Type = vaCollection;
        Next();
        while (!IsChar('>')) {
          if (!IsSymbol("item")) Error("Ожидалось 'item'");
          Next();
          TStreamCollectionItem item;
          if (IsChar('[')) {
            Next();
            item.HasIndex = true;
            item.Index = Integer();
            ExpectChar(']');
          }
          while (!IsSymbol("end")) item.Properties.push_back(Property(depth + 1));
          Next();
          v.Collection.push_back(std::move(item));
        }
        Next();
        return v;
      default:
        Error("Ожидалось значение");
    }
  }

  // The bytes between "{" (the current token) and "}", as pairs of hexadecimal digits; reads
  // through the "}".
  std::string HexBlock() {
    // Reads raw characters and bypasses the tokenizer, counting newlines itself so that later
    // error lines stay right. Blanks may split a pair of digits, but an odd number of digits is an
    // error.
    std::string bytes;
    int high = -1;
    for (;;) {
      if (pos_ >= text_.size()) Error("Неверное двоичное значение");
      const char c = text_[pos_++];
      if (c == '}') break;
      if (c == '\n') {
        ++line_;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') continue;
      const int d = HexDigit(c);
      if (d < 0) Error("Неверное двоичное значение");
      if (high < 0) {
        high = d;
      } else {
        bytes.push_back(static_cast<char>(high * 16 + d));
        high = -1;
      }
    }
    if (high >= 0) Error("Неверное двоичное значение");
    return bytes;
  }
};

}  // namespace

std::string ComponentToText(const TStreamComponent& component) { return TTextWriter().Text(component); }

TStreamComponent ParseComponentText(std::string_view text) { return TTextParser(text).Stream(); }

// Trailing bytes after the component are not checked here, since no consumed count is requested.
std::string ObjectBinaryToText(std::string_view compact) {
  return ComponentToText(ReadComponentStream(compact));
}

// Stream rejects text after the root's "end" before anything is written.
std::string ObjectTextToBinary(std::string_view text) {
  return WriteComponentStream(ParseComponentText(text));
}
