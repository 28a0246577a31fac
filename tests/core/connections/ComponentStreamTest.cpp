/*
 * Checks the writer and reader of a binary component stream that starts with the signature "TPF0".
 * It covers which value tag the writer picks for integers, identifiers and texts, and that every
 * tag survives a write-read-write round trip byte for byte. It also tests the 10-byte extended
 * float conversion, and that the reader throws EComponentStreamError on truncated, oversized,
 * malformed or too deeply nested input. The helpers wrap one value in a minimal component with a
 * single property, so its encoded bytes can be cut out and inspected.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/connections/ComponentStream.h"
#include "tests/core/connections/StreamTestUtil.h"

namespace {

// The compact form of one property "P" holding v.
std::string OneProperty(const TStreamValue& v) {
  // A component of class "T" with no name and one property: the smallest tree that carries a
  // value.
  TStreamComponent c;
  c.ClassName = "T";
  c.Properties.push_back({"P", v});
  return WriteComponentStream(c);
}

// The bytes of the value inside OneProperty: after "TPF0", class "T", empty name, name "P", and
// before the ends of the properties and of the children.
std::string ValueBytes(const TStreamValue& v) {
  const std::string s = OneProperty(v);
  // The 9 skipped bytes are 4 for the signature, 2 for the class (length byte and "T"), 1 for the
  // empty name and 2 for the property name. The last 2 bytes are the two end markers.
  return s.substr(9, s.size() - 9 - 2);
}

// The first value byte is its type tag.
uint8_t Tag(const TStreamValue& v) { return static_cast<uint8_t>(ValueBytes(v)[0]); }

TEST(ComponentStreamWriter, IntegersTakeTheSmallestTag) {
  const struct {
    int64_t value;
    uint8_t tag;
  } rows[] = {{0, vaInt8},
              {127, vaInt8},
              {-128, vaInt8},
              {128, vaInt16},
              {-129, vaInt16},
              {32767, vaInt16},
              {-32768, vaInt16},
              {32768, vaInt32},
              {INT32_MAX, vaInt32},
              {INT32_MIN, vaInt32},
              {int64_t{INT32_MAX} + 1, vaInt64},
              {int64_t{INT32_MIN} - 1, vaInt64},
              {INT64_MIN, vaInt64}};
  // Each range boundary is checked on both sides, and reading the value back must return the same
  // integer.
  for (const auto& r : rows) {
    const TStreamValue v = TStreamValue::Integer(r.value);
    EXPECT_EQ(Tag(v), r.tag) << r.value;
    EXPECT_EQ(ReadComponentStream(OneProperty(v)).Properties[0].Value.Int, r.value);
  }
  // After the tag come the value's bytes, least significant first: -2 as the single byte FE,
  // 0x1234 as 34 12.
  EXPECT_EQ(ValueBytes(TStreamValue::Integer(-2)), std::string("\x02\xFE", 2));
  EXPECT_EQ(ValueBytes(TStreamValue::Integer(0x1234)), std::string("\x03\x34\x12", 3));
}

TEST(ComponentStreamWriter, FourIdentifiersHaveTagsOfTheirOwn) {
  const struct {
    const char* name;
    uint8_t tag;
  } rows[] = {{"False", vaFalse}, {"TRUE", vaTrue}, {"nil", vaNil}, {"NULL", vaNull}, {"dtVorn", vaIdent}};
  // "TRUE" and "NULL" get their own tags too, so the match ignores case. Any other name falls back
  // to vaIdent.
  for (const auto& r : rows) EXPECT_EQ(Tag(TStreamValue::Ident(r.name)), r.tag) << r.name;
  // A plain identifier is its tag, a length byte, and the name's characters.
  EXPECT_EQ(ValueBytes(TStreamValue::Ident("dtVorn")), std::string("\x07\x06"
                                                                   "dtVorn"));
}

// ASCII text of up to 255 bytes uses the short form; 256 bytes needs the long form. Text with
// non-ASCII characters is written as UTF-16 when its UTF-8 form is at least twice its UTF-16 unit
// count, otherwise as UTF-8.
TEST(ComponentStreamWriter, TextTagFollowsItsCharacters) {
  const struct {
    std::string text;
    uint8_t tag;
  } rows[] = {
      {"", vaString},
      {std::string(255, 'a'), vaString},
      {std::string(256, 'a'), vaLString},
      {"tab\tand\r\nbreaks", vaString},
      {"Привет", vaWString},       // 12 UTF-8 bytes, not fewer than 2 x 6
      {"Привет 1", vaUTF8String},  // 14 < 16
      {"Ж1", vaUTF8String},
      {"\xE2\x82\xAC", vaWString},          // one 3-byte character
      {"\xF0\x9F\x98\x80", vaWString},      // 4 bytes, two UTF-16 units
      {"a\xF0\x9F\x98\x80", vaUTF8String},  // 5 < 6
  };
  for (const auto& r : rows) {
    const TStreamValue v = TStreamValue::String(r.text);
    EXPECT_EQ(Tag(v), r.tag) << r.text;
    const TStreamValue back = ReadComponentStream(OneProperty(v)).Properties[0].Value;
    EXPECT_EQ(back.Text, r.text);
    // The reader keeps the tag it read in Type, so the chosen form survives a round trip.
    EXPECT_EQ(back.Type, r.tag);
  }
  // A wide text is a four-byte count of UTF-16 units, here 1, followed by two bytes per unit.
  EXPECT_EQ(ValueBytes(TStreamValue::String("Ж")), std::string("\x12\x01\x00\x00\x00\x16\x04", 7));
}

TEST(ComponentStream, EveryTagSurvivesARoundTrip) {
  const TStreamComponent tree = EveryTagTree();
  const std::string bytes = WriteComponentStream(tree);
  ASSERT_EQ(bytes.substr(0, 4), "TPF0");
  size_t consumed = 0;
  // Trailing bytes are left unread: consumed stops at the end of the root component.
  const TStreamComponent back = ReadComponentStream(bytes + "trailing", &consumed);
  EXPECT_EQ(consumed, bytes.size());
  std::string why;
  EXPECT_TRUE(SameTree(tree, back, &why)) << why;
  // Writing the read tree reproduces the original bytes exactly.
  EXPECT_EQ(WriteComponentStream(back), bytes);
  // The child's prefix byte carries its flags, then its position.
  EXPECT_NE(bytes.find(std::string("\xF6\x02\x03\x06TChild", 10)), std::string::npos);
}

TEST(ComponentStream, SingleByteTextsAreCp1251) {
  // A short text written by another writer with bytes above 127.
  const std::string bytes = std::string("TPF0\x01T\x00\x01P\x06\x02\xCF\xF0\x00\x00", 15);
  // The two bytes above 127 are decoded as cp1251 and returned as UTF-8.
  EXPECT_EQ(ReadComponentStream(bytes).Properties[0].Value.Text, "Пр");
}

TEST(ComponentStream, ExtendedFloatsMatchTheMachineFormat) {
  // 1e4000L and -1e-4940L lie outside double's range and need the extended exponent.
  for (long double v : {0.0L, 1.0L, -2.5L, 1e-300L, 3.14159265358979323846L, 1e4000L, -1e-4940L}) {
    uint8_t bytes[10];
    ExtendedToBytes(v, bytes);
    EXPECT_EQ(ExtendedFromBytes(bytes), v);
    // The byte comparison runs only where long double is the 80-bit extended type with a 64-bit
    // mantissa; elsewhere only the round trip is checked.
    if (sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64) {
      uint8_t machine[sizeof(long double)] = {};
      std::memcpy(machine, &v, sizeof v);
      EXPECT_EQ(std::memcmp(machine, bytes, 10), 0) << static_cast<double>(v);
    }
  }
}

TEST(ComponentStreamReader, RefusesEveryTruncation) {
  const std::string bytes = WriteComponentStream(EveryTagTree());
  // Every proper prefix, from empty to one byte short, must throw rather than return a partial
  // tree.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_THROW(ReadComponentStream(bytes.substr(0, n)), EComponentStreamError) << "cut at " << n;
  }
}

TEST(ComponentStreamReader, LengthsBeyondTheDataAreRefusedWithoutAllocating) {
  // Binary, long text, UTF-8 text and wide text, each claiming 4 GiB.
  for (uint8_t tag : {vaBinary, vaLString, vaUTF8String, vaWString}) {
    // The property value's tag sits at offset 9, and its four-byte length, all FF, at offset 10.
    // Only 3 data bytes follow.
    std::string bytes("TPF0\x01T\x00\x01P", 9);
    bytes += static_cast<char>(tag);
    bytes += "\xFF\xFF\xFF\xFF";
    bytes += "abc";
    try {
      ReadComponentStream(bytes);
      ADD_FAILURE() << "tag " << int(tag);
    } catch (const EComponentStreamError& e) {
      // A wide text's length counts UTF-16 units, so 4294967295 units need twice as many bytes.
      const std::string needs = tag == vaWString ? "8589934590" : "4294967295";
      EXPECT_EQ(std::string(e.what()), "Ошибка чтения потока: длине 4294967295 на смещении 10 нужно байт: " +
                                           needs + ", а осталось: 3");
    }
  }
  // A wide text of 2 characters needs 4 bytes, not 3.
  try {
    ReadComponentStream(
        std::string("TPF0\x01T\x00\x01P\x12\x02\x00\x00\x00"
                    "ab\x00",
                    17));
    ADD_FAILURE();
  } catch (const EComponentStreamError& e) {
    EXPECT_STREQ(e.what(), "Ошибка чтения потока: длине 2 на смещении 10 нужно байт: 4, а осталось: 3");
  }
}

TEST(ComponentStreamReader, RefusesBadHeadersTagsAndDeepNesting) {
  const struct {
    std::string bytes;
    const char* message;
  } rows[] = {
      {"TPF1\x01T\x00\x00\x00", "Неверный формат потока: нет подписи TPF0"},
      {"", "Неверный формат потока: нет подписи TPF0"},
      {std::string("TPF0\x01T\x00\x01P\x15\x00\x00", 12),
       "Неверный формат потока: неизвестный тип значения 21 на смещении 9"},
      {std::string("TPF0\x01T\x00\x01P\x0E\x05\x00\x00", 13),
       "Неверный формат потока: на смещении 10 ожидался элемент коллекции"},
  };
  // Each row must throw with exactly its message. Offsets count from the start of the stream, so 9
  // is the value tag right after the property name.
  for (const auto& r : rows) {
    try {
      ReadComponentStream(r.bytes);
      ADD_FAILURE() << r.message;
    } catch (const EComponentStreamError& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
  }
  // A million nested lists, and components nested past the bound.
  std::string lists("TPF0\x01T\x00\x01P", 9);
  // A million list-start bytes must be refused by the reader instead of being nested without
  // bound.
  lists.append(1000000, '\x01');
  EXPECT_THROW(ReadComponentStream(lists), EComponentStreamError);
  std::string components = "TPF0";
  // Each "\x01T\x00\x00" is a component of class T with no name and no properties, and the next
  // one follows as its child. So 100 of them go past the 32-level limit.
  for (int i = 0; i < 100; ++i) components += std::string("\x01T\x00\x00", 4);
  try {
    ReadComponentStream(components);
    ADD_FAILURE();
  } catch (const EComponentStreamError& e) {
    // Only the part of the message about the 32-level bound is matched.
    EXPECT_NE(std::string(e.what()).find("вложенность глубже 32 уровней"), std::string::npos) << e.what();
  }
}

}  // namespace
