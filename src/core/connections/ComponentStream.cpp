/*
 * Reads and writes a binary component stream that starts with the signature "TPF0". The stream is
 * a tree of components. Each component has an optional flag byte and position, a class name, a
 * name, a property list and children, and each list is closed by a zero byte. TCompactReader walks
 * the bytes with one cursor and throws EComponentStreamError on truncated data, unknown value tags
 * or nesting at kMaxStreamNesting. TCompactWriter emits the same grammar, choosing the narrowest
 * integer tag and a string tag through StringTagFor. The helpers at the end convert between UTF-8
 * and UTF-16, and between long double and the 10-byte extended format.
 */
#include "core/connections/ComponentStream.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"

namespace {

constexpr std::string_view kSignature = "TPF0";

class TCompactReader {
 public:
  explicit TCompactReader(std::string_view data) : data_(data) {}

  TStreamComponent Stream() {
    // The signature is compared as a prefix, so input shorter than four bytes fails here. Bytes
    // after the root component are not read; Position tells how far parsing got.
    if (data_.substr(0, kSignature.size()) != kSignature)
      throw EComponentStreamError("Неверный формат потока: нет подписи TPF0");
    pos_ = kSignature.size();
    return Component(0);
  }
  size_t Position() const { return pos_; }

 private:
  std::string_view data_;
  size_t pos_ = 0;

  // Every advance is checked against Remaining first, so pos_ never passes the end and this
  // subtraction never wraps.
  size_t Remaining() const { return data_.size() - pos_; }

  [[noreturn]] void EndOfData() const {
    throw EComponentStreamError(Format("Ошибка чтения потока: данные обрываются на смещении %d", {pos_}));
  }

  // depth counts nested components, lists and collections. Stopping at kMaxStreamNesting bounds
  // the recursion on deeply nested input.
  void CheckNesting(int depth) const {
    if (depth >= kMaxStreamNesting)
      throw EComponentStreamError(Format(
          "Неверный формат потока: вложенность глубже %d уровней на смещении %d", {kMaxStreamNesting, pos_}));
  }

  uint8_t Peek() const {
    if (Remaining() == 0) EndOfData();
    return static_cast<uint8_t>(data_[pos_]);
  }
  uint8_t Byte() {
    uint8_t b = Peek();
    ++pos_;
    return b;
  }
  std::string_view Take(size_t n) {
    if (n > Remaining()) EndOfData();
    std::string_view s = data_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  uint64_t Unsigned(size_t size) {
    std::string_view b = Take(size);
    uint64_t v = 0;
    // Assembles the value little-endian from the last byte down: bytes 01 02 give 0x0201.
    for (size_t i = size; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
    return v;
  }
  // A 4-byte count of `unit`-byte elements that must all be present.
  size_t Count32(size_t unit) {
    const size_t at = pos_;
    const uint64_t count = Unsigned(4);
    // count is at most 2^32-1 and unit at most 2, so the product cannot overflow 64 bits. A length
    // larger than the bytes left fails before anything is sized for it; for example, a count of 10
    // with unit 2 needs 20 bytes.
    if (count * unit > Remaining())
      throw EComponentStreamError(
          Format("Ошибка чтения потока: длине %d на смещении %d нужно байт: %d, а осталось: %d",
                 {count, at, count * unit, Remaining()}));
    return static_cast<size_t>(count);
  }
  std::string ShortString() {
    const size_t n = Byte();
    return std::string(Take(n));
  }

  TStreamComponent Component(int depth) {
    CheckNesting(depth);
    TStreamComponent c;
    // A first byte whose high nibble is F is read as a flag prefix, not a class-name length, and
    // its low nibble holds the flags.
    if ((Peek() & 0xF0) == 0xF0) {
      c.Flags = Byte() & 0x0F;
      if (c.Flags & ffChildPos) {
        // The position is stored as an ordinary value and must decode as an integer.
        TStreamValue pos = Value(depth);
        if (!pos.IsInteger())
          throw EComponentStreamError(
              Format("Неверный формат потока: на смещении %d ожидалась позиция компонента", {pos_}));
        c.Position = pos.Int;
      }
    }
    c.ClassName = ShortString();
    c.Name = ShortString();
    c.Properties = Properties(depth);
    while (Peek() != 0) c.Children.push_back(Component(depth + 1));
    // Skips the zero byte that ends the children; the Peek in the loop has already proved it is
    // there.
    ++pos_;
    return c;
  }

  std::vector<TStreamProperty> Properties(int depth) {
    std::vector<TStreamProperty> props;
    for (;;) {
      std::string name = ShortString();
      // The list ends at a zero-length name, which is the zero byte itself. This is why the writer
      // refuses empty property names.
      if (name.empty()) break;
      props.push_back({std::move(name), Value(depth)});
    }
    return props;
  }

  TStreamValue Value(int depth) {
    // at keeps the tag's offset for the unknown-type message, since pos_ has moved past the tag by
    // then.
    const size_t at = pos_;
    TStreamValue v;
    v.Type = static_cast<TValueType>(Byte());
    switch (v.Type) {
      case vaNull:
      case vaFalse:
      case vaTrue:
      case vaNil:
        break;
      case vaList:
        // A list counts as one level deeper than the value that holds it.
        CheckNesting(depth + 1);
        while (Peek() != 0) v.Items.push_back(Value(depth + 1));
        ++pos_;
        break;
      case vaInt8:
        // Casting through the narrower signed type sign-extends, so the byte FF gives -1. The
        // writer relies on this when it picks the narrowest tag.
        v.Int = static_cast<int8_t>(Unsigned(1));
        break;
      case vaInt16:
        v.Int = static_cast<int16_t>(Unsigned(2));
        break;
      case vaInt32:
        v.Int = static_cast<int32_t>(Unsigned(4));
        break;
      case vaInt64:
        v.Int = static_cast<int64_t>(Unsigned(8));
        break;
      case vaExtended: {
        std::string_view b = Take(10);
        v.Float = ExtendedFromBytes(reinterpret_cast<const uint8_t*>(b.data()));
        break;
      }
      case vaSingle: {
        uint32_t bits = static_cast<uint32_t>(Unsigned(4));
        float f;
        std::memcpy(&f, &bits, 4);
        v.Float = f;
        break;
      }
      case vaDate: {
        uint64_t bits = Unsigned(8);
        double d;
        std::memcpy(&d, &bits, 8);
        v.Float = d;
        break;
      }
      // The currency value is kept as its raw 64-bit integer, with no scaling.
      case vaCurrency:
        v.Int = static_cast<int64_t>(Unsigned(8));
        break;
      case vaString:
        v.Text = Cp1251ToUtf8(ShortString());
        break;
      case vaLString:
        // Long strings are converted from cp1251. UTF-8 strings and binary data are taken byte for
        // byte into Text.
        v.Text = Cp1251ToUtf8(Take(Count32(1)));
        break;
      case vaUTF8String:
        v.Text = std::string(Take(Count32(1)));
        break;
      case vaWString: {
        // Count32(2) checks that all 2·n bytes are present before the u16string is allocated.
        const size_t n = Count32(2);
        std::u16string units(n, u'\0');
        for (size_t i = 0; i < n; ++i) units[i] = static_cast<char16_t>(Unsigned(2));
        v.Text = Utf16ToUtf8(units);
        break;
      }
      case vaIdent:
        v.Text = ShortString();
        break;
      case vaBinary:
        v.Text = std::string(Take(Count32(1)));
        break;
      case vaSet:
        for (;;) {
          std::string name = ShortString();
          if (name.empty()) break;
          v.Names.push_back(std::move(name));
        }
        break;
      case vaCollection:
        CheckNesting(depth + 1);
        while (Peek() != 0) {
          TStreamCollectionItem item;
          // An item's index is optional and is recognised only by an Int8, Int16 or Int32 tag. A
          // vaList tag must follow, with or without an index.
          if (Peek() == vaInt8 || Peek() == vaInt16 || Peek() == vaInt32) {
            item.HasIndex = true;
            item.Index = Value(depth + 1).Int;
          }
          if (Byte() != vaList)
            throw EComponentStreamError(
                Format("Неверный формат потока: на смещении %d ожидался элемент коллекции", {pos_ - 1}));
          item.Properties = Properties(depth + 1);
          v.Collection.push_back(std::move(item));
        }
        ++pos_;
        break;
      default:
        throw EComponentStreamError(
            Format("Неверный формат потока: неизвестный тип значения %d на смещении %d",
                   {static_cast<int>(v.Type), at}));
    }
    return v;
  }
};

class TCompactWriter {
 public:
  std::string Stream(const TStreamComponent& c) {
    out_.append(kSignature);
    Component(c);
    // Moving out_ leaves the writer's buffer empty, so each writer makes one stream;
    // WriteComponentStream builds a new one each time.
    return std::move(out_);
  }

 private:
  std::string out_;

  void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void Unsigned(uint64_t v, size_t size) {
    for (size_t i = 0; i < size; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void ShortString(std::string_view s) {
    // A name longer than 255 bytes cannot fit the length byte and throws instead of being cut.
    if (s.size() > 255) throw EComponentStreamError(Format("Имя слишком длинное для потока: %s", {s}));
    Byte(static_cast<uint8_t>(s.size()));
    out_.append(s);
  }

  void Component(const TStreamComponent& c) {
    // The flag byte is written only when flags are set, and the position only with ffChildPos,
    // matching how the reader recognises them.
    if (c.Flags != 0) {
      Byte(static_cast<uint8_t>(0xF0 | c.Flags));
      if (c.Flags & ffChildPos) Value(TStreamValue::Integer(c.Position));
    }
    ShortString(c.ClassName);
    ShortString(c.Name);
    Properties(c.Properties);
    for (const TStreamComponent& child : c.Children) Component(child);
    Byte(0);
  }

  void Properties(const std::vector<TStreamProperty>& props) {
    for (const TStreamProperty& p : props) {
      if (p.Name.empty()) throw EComponentStreamError("Свойство без имени не может быть записано");
      ShortString(p.Name);
      Value(p.Value);
    }
    Byte(0);
  }

  void Integer(int64_t v) {
    // Uses the narrowest tag that holds the value: 100 takes vaInt8, 300 takes vaInt16 and 70000
    // takes vaInt32. The reader's sign extension gives the same number back.
    if (v >= INT8_MIN && v <= INT8_MAX) {
      Byte(vaInt8);
      Unsigned(static_cast<uint64_t>(v), 1);
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
      Byte(vaInt16);
      Unsigned(static_cast<uint64_t>(v), 2);
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      Byte(vaInt32);
      Unsigned(static_cast<uint64_t>(v), 4);
    } else {
      Byte(vaInt64);
      Unsigned(static_cast<uint64_t>(v), 8);
    }
  }

  void Ident(const std::string& name) {
    // These four names, matched without regard to case, become single-byte tags with no payload;
    // IdentName maps them back.
    if (SameText(name, "False")) return Byte(vaFalse);
    if (SameText(name, "True")) return Byte(vaTrue);
    if (SameText(name, "nil")) return Byte(vaNil);
    if (SameText(name, "Null")) return Byte(vaNull);
    Byte(vaIdent);
    ShortString(name);
  }

  void String(const std::string& text) {
    // The tag is worked out again from the text, so a string's stored Type does not decide its
    // encoding.
    const TValueType tag = StringTagFor(text);
    Byte(tag);
    switch (tag) {
      case vaString:
        ShortString(text);
        break;
      case vaLString:
      case vaUTF8String:
        // Both tags carry a 4-byte byte count. vaLString is chosen only for ASCII text, so writing
        // the UTF-8 bytes gives the same bytes the reader's cp1251 conversion expects.
        Unsigned(text.size(), 4);
        out_.append(text);
        break;
      default: {
        // The remaining tag is vaWString: a count of UTF-16 units, then each unit little-endian.
        const std::u16string units = Utf8ToUtf16(text);
        Unsigned(units.size(), 4);
        for (char16_t u : units) Unsigned(u, 2);
      }
    }
  }

  void Value(const TStreamValue& v) {
    // Integers, identifiers and strings are sent to their own encoders first; the switch handles
    // the other types by Type.
    if (v.IsInteger()) return Integer(v.Int);
    if (v.IsIdent()) return Ident(v.IdentName());
    if (v.IsString()) return String(v.Text);
    switch (v.Type) {
      case vaList:
        Byte(vaList);
        for (const TStreamValue& item : v.Items) Value(item);
        Byte(0);
        break;
      case vaExtended: {
        uint8_t b[10];
        ExtendedToBytes(v.Float, b);
        Byte(vaExtended);
        out_.append(reinterpret_cast<const char*>(b), 10);
        break;
      }
      case vaSingle: {
        float f = static_cast<float>(v.Float);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Byte(vaSingle);
        Unsigned(bits, 4);
        break;
      }
      case vaDate: {
        double d = static_cast<double>(v.Float);
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        Byte(vaDate);
        Unsigned(bits, 8);
        break;
      }
      case vaCurrency:
        Byte(vaCurrency);
        Unsigned(static_cast<uint64_t>(v.Int), 8);
        break;
      case vaBinary:
        Byte(vaBinary);
        Unsigned(v.Text.size(), 4);
        out_.append(v.Text);
        break;
      case vaSet:
        Byte(vaSet);
        for (const std::string& n : v.Names) {
          if (n.empty()) throw EComponentStreamError("Пустое имя не может быть записано в множество");
          ShortString(n);
        }
        Byte(0);
        break;
      case vaCollection:
        Byte(vaCollection);
        for (const TStreamCollectionItem& item : v.Collection) {
          // The index goes through Integer, so it takes the narrowest integer tag.
          if (item.HasIndex) Integer(item.Index);
          Byte(vaList);
          Properties(item.Properties);
        }
        Byte(0);
        break;
      default:
        throw ECaseOutOfBounds("TCompactWriter.Value");
    }
  }
};

}  // namespace

TStreamValue TStreamValue::Integer(int64_t v) {
  TStreamValue r;
  // Type only records whether the value fits 32 bits; the writer chooses the actual width on its
  // own.
  r.Type = (v >= INT32_MIN && v <= INT32_MAX) ? vaInt32 : vaInt64;
  r.Int = v;
  return r;
}

TStreamValue TStreamValue::Ident(std::string name) {
  TStreamValue r;
  r.Type = vaIdent;
  r.Text = std::move(name);
  return r;
}

TStreamValue TStreamValue::String(std::string utf8) {
  TStreamValue r;
  // The tag is chosen from the content once, when the value is made.
  r.Type = StringTagFor(utf8);
  r.Text = std::move(utf8);
  return r;
}

TStreamValue TStreamValue::Binary(std::string bytes) {
  TStreamValue r;
  r.Type = vaBinary;
  r.Text = std::move(bytes);
  return r;
}

TStreamValue TStreamValue::List(std::vector<TStreamValue> items) {
  TStreamValue r;
  r.Type = vaList;
  r.Items = std::move(items);
  return r;
}

std::string TStreamValue::IdentName() const {
  switch (Type) {
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      return Text;
  }
}

std::string WriteComponentStream(const TStreamComponent& component) {
  return TCompactWriter().Stream(component);
}

TStreamComponent ReadComponentStream(std::string_view bytes, size_t* consumed) {
  TCompactReader reader(bytes);
  TStreamComponent c = reader.Stream();
  if (consumed) *consumed = reader.Position();
  return c;
}

TValueType StringTagFor(std::string_view utf8) {
  bool ascii = true;
  for (char c : utf8)
    if (static_cast<uint8_t>(c) > 127) ascii = false;
  // ASCII text up to 255 bytes becomes a short string, and longer ASCII text a long string.
  if (ascii) return utf8.size() <= 255 ? vaString : vaLString;
  // Non-ASCII text takes UTF-8 only when that is shorter than UTF-16. "Привет" is 12 bytes either
  // way, so it goes as vaWString. "abж" is 4 UTF-8 bytes against 6 UTF-16 bytes, so it goes as
  // UTF-8.
  return utf8.size() < 2 * Utf8ToUtf16(utf8).size() ? vaUTF8String : vaWString;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = NextUtf8(utf8, pos);
    // A code point above the BMP becomes a surrogate pair. For example 0x1F600 minus 0x10000 is
    // 0xF600, which gives high unit 0xD83D and low unit 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size() * 2);
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    // A high surrogate followed by a low one is joined into one code point. Any surrogate left
    // unpaired becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    AppendUtf8(out, u);
  }
  return out;
}

// Bytes 0..7 hold a 64-bit mantissa with an explicit integer bit, and bytes 8..9 hold the sign and
// a 15-bit exponent biased by 16383. The value is mantissa·2^(exponent−16383−63). For 1.0 the
// mantissa is 2^63 and the exponent 16383. Exponent 0 is treated as 1 for denormals.
long double ExtendedFromBytes(const uint8_t b[10]) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | b[i];
  const int signExp = b[8] | (b[9] << 8);
  const bool negative = (signExp & 0x8000) != 0;
  const int exponent = signExp & 0x7FFF;
  long double v;
  // With an all-ones exponent, the value is infinity when the mantissa is zero apart from its top
  // bit, and NaN otherwise.
  if (exponent == 0x7FFF)
    v = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                             : std::numeric_limits<long double>::quiet_NaN();
  else
    v = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  return negative ? -v : v;
}

void ExtendedToBytes(long double value, uint8_t b[10]) {
  uint64_t mantissa = 0;
  int exponent = 0;
  const bool negative = std::signbit(value);
  const long double a = std::fabs(value);
  // NaN is written in the quiet-NaN pattern with its sign kept; infinity is written with only the
  // integer bit set.
  if (std::isnan(a)) {
    exponent = 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(a)) {
    exponent = 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (a != 0) {
    int e;
    // ldexp(m, 64) puts the mantissa in [2^63, 2^64), so its top bit is the explicit integer bit.
    // The check below halves it if rounding ever reaches 2^64.
    long double m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
    long double scaled = std::ldexp(m, 64);
    if (scaled >= 18446744073709551616.0L) {
      scaled /= 2;
      ++e;
    }
    mantissa = static_cast<uint64_t>(scaled);
    // The exponent uses e−1 because a = (2m)·2^(e−1) with 2m in [1, 2). For 1.0, frexp gives m 0.5
    // and e 1, so the exponent is 16383.
    exponent = e - 1 + 16383;
    // Too large a value is written as infinity. Too small a value becomes a denormal by shifting
    // the mantissa right, and becomes zero once the shift reaches 64.
    if (exponent >= 0x7FFF) {
      exponent = 0x7FFF;
      mantissa = 0x8000000000000000ull;
    } else if (exponent <= 0) {
      const int shift = 1 - exponent;
      mantissa = shift >= 64 ? 0 : mantissa >> shift;
      exponent = 0;
    }
  }
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const int signExp = exponent | (negative ? 0x8000 : 0);
  b[8] = static_cast<uint8_t>(signExp);
  b[9] = static_cast<uint8_t>(signExp >> 8);
}
