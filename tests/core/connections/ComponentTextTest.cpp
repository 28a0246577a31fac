/*
 * Checks the text form of component streams: a tree built in memory is written to the compact
 * stream, read back and printed as indented "object … end" text, which must match a fixed layout
 * and parse back into the same tree. Further cases cover extended floats that must keep their
 * exact bytes through text, the breaking of long strings every 64 characters, the syntax variants
 * the reader accepts, and the message, with its line number, that each malformed text raises.
 */
#include <gtest/gtest.h>

#include "core/connections/ComponentText.h"
#include "tests/core/connections/StreamTestUtil.h"

namespace {

// Builds a value with only its type tag set, for kinds that have no factory here (collections,
// sets, floats, currency, False); callers fill the matching field afterwards.
TStreamValue Typed(TValueType t) {
  TStreamValue v;
  v.Type = t;
  return v;
}

// Holds one property of each value kind the text writer tells apart, in the order kLayoutText
// prints them, plus one inline child with a position, so the two must be edited together.
TStreamComponent LayoutTree() {
  TStreamComponent c;
  c.ClassName = "TForm";
  c.Name = "Form1";
  // Appends in order; the expected text is compared as a whole, so the property order here is the
  // line order there.
  auto add = [&c](const char* name, TStreamValue v) { c.Properties.push_back({name, std::move(v)}); };
  add("A", TStreamValue::Integer(-5));
  add("S", TStreamValue::String("it's"));
  add("W", TStreamValue::String("Привет"));
  add("U", TStreamValue::String("Привет 1"));
  add("Ctl", TStreamValue::String("a\r\n"));
  add("Empty", TStreamValue::String(""));
  // Seventy characters pass the 64-character limit, so the text splits into a 64-character line
  // and a 6-character line joined by "+".
  add("N", TStreamValue::String(std::string(70, 'n')));
  add("L", TStreamValue::List({TStreamValue::Integer(1), TStreamValue::List({TStreamValue::String("x")}),
                               TStreamValue::List({})}));
  TStreamValue coll = Typed(vaCollection);
  // The first item has no index and prints as a bare "item"; the second has its index set to 7 and
  // prints as "item [7]".
  coll.Collection.push_back({false, 0, {{"A", TStreamValue::Integer(1)}}});
  coll.Collection.push_back({true, 7, {{"B", TStreamValue::String("b")}}});
  add("C", coll);
  // A collection with no items prints on one line as "<>".
  add("E", Typed(vaCollection));
  add("B", TStreamValue::Binary(std::string("\x00\x01\xFF", 3)));
  std::string forty;
  for (int i = 0; i < 40; ++i) forty.push_back(static_cast<char>(i));
  // Forty bytes print as 32 per line: the first line carries bytes 0x00 to 0x1F as 64 hex digits,
  // the second the last 8.
  add("B2", TStreamValue::Binary(forty));
  add("Z", TStreamValue::Binary(""));
  TStreamValue set = Typed(vaSet);
  set.Names = {"fsBold", "fsItalic"};
  add("T", set);
  add("Id", TStreamValue::Ident("dtVorn"));
  add("F", Typed(vaFalse));
  TStreamValue ext = Typed(vaExtended);
  ext.Float = 1.0L;
  add("X", ext);
  TStreamValue single = Typed(vaSingle);
  single.Float = 0.25L;
  add("Sg", single);
  TStreamValue money = Typed(vaCurrency);
  money.Int = 123456;
  add("M", money);
  TStreamComponent child;
  // Inline plus a position flag gives "inline TChild [3]"; the child has no name, so none follows
  // the keyword.
  child.Flags = ffInline | ffChildPos;
  child.Position = 3;
  child.ClassName = "TChild";
  child.Properties.push_back({"Tag", TStreamValue::Integer(2)});
  c.Children.push_back(child);
  return c;
}

// Lines end in CRLF and each level indents two more spaces; quoted runs and #code runs join
// without spaces, and an apostrophe inside a quoted run becomes #39.
const char* const kLayoutText =
    "object Form1: TForm\r\n"
    "  A = -5\r\n"
    "  S = 'it'#39's'\r\n"
    "  W = #1055#1088#1080#1074#1077#1090\r\n"
    "  U = #1055#1088#1080#1074#1077#1090' 1'\r\n"
    "  Ctl = 'a'#13#10\r\n"
    "  Empty = ''\r\n"
    "  N = \r\n"
    "    'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn' +\r\n"
    "    'nnnnnn'\r\n"
    "  L = (\r\n"
    "    1\r\n"
    "    (\r\n"
    "      'x')\r\n"
    "    ())\r\n"
    "  C = <\r\n"
    "    item\r\n"
    "      A = 1\r\n"
    "    end\r\n"
    "    item [7]\r\n"
    "      B = 'b'\r\n"
    "    end>\r\n"
    "  E = <>\r\n"
    "  B = {0001FF}\r\n"
    "  B2 = {\r\n"
    "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r\n"
    "    2021222324252627}\r\n"
    "  Z = {}\r\n"
    "  T = [fsBold, fsItalic]\r\n"
    "  Id = dtVorn\r\n"
    "  F = False\r\n"
    "  X = 1.0\r\n"
    "  Sg = 0.25s\r\n"
    "  M = 123456c\r\n"
    "  inline TChild [3]\r\n"
    "    Tag = 2\r\n"
    "  end\r\n"
    "end\r\n";

TEST(ComponentText, WritesTheLayoutOfEveryKindOfValue) {
  // Passing through the stream writer and reader first means the expected text also proves that
  // the binary tags keep each kind apart.
  EXPECT_EQ(ComponentToText(ReadComponentStream(WriteComponentStream(LayoutTree()))), kLayoutText);
}

TEST(ComponentText, ReadsItsOwnTextBack) {
  std::string why;
  EXPECT_TRUE(SameTree(ParseComponentText(kLayoutText), LayoutTree(), &why)) << why;
  const TStreamComponent every = EveryTagTree();
  // EveryTagTree holds every tag, so turning its text back into compact bytes must reproduce the
  // exact bytes, not only an equal tree.
  const std::string compact = WriteComponentStream(every);
  const std::string text = ObjectBinaryToText(compact);
  EXPECT_TRUE(SameTree(ParseComponentText(text), every, &why)) << why << "\n" << text;
  // Text back to compact gives the same bytes: the writer's rules pick the same tags.
  EXPECT_EQ(ObjectTextToBinary(text), compact);
}

// Eighteen digits do not carry every extended value: one that needs more is written so that it reads
// back to the same bytes, while those eighteen carry keep their usual form.
TEST(ComponentText, ExtendedValuesReadBackExactly) {
  // Each literal goes text, binary, text and binary again; the second binary must equal the first,
  // whatever form the middle text takes.
  for (const char* literal : {"1.0", "0.1", "3333333333333333333333.96E7", "1.0000000000000000001"}) {
    SCOPED_TRACE(literal);
    const std::string compact =
        ObjectTextToBinary(std::string("object T\r\n  X = ") + literal + "\r\nend\r\n");
    const std::string text = ObjectBinaryToText(compact);
    EXPECT_EQ(ObjectTextToBinary(text), compact) << text;
  }
  // A value that fits in eighteen digits keeps its short literal instead of a longer exact one.
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary("object T\r\n  X = 0.1\r\nend\r\n")),
            "object T\r\n  X = 0.1\r\nend\r\n");
  // Beyond what a single or a date holds: refused, not made an infinity that no text writes back.
  for (const char* literal : {"3.4e39s", "-1e39s", "1e400d"}) {
    SCOPED_TRACE(literal);
    EXPECT_THROW(ObjectTextToBinary(std::string("object T\r\n  X = ") + literal + "\r\nend\r\n"),
                 EComponentStreamError);
  }
}

TEST(ComponentText, LongAndMixedTextsBreakEvery64Characters) {
  // 130 Cyrillic letters: 3 lines of codes; single-byte texts keep cp1251 bytes raw.
  TStreamComponent c;
  c.ClassName = "T";
  std::string cyr;
  // Each "Ж" is two UTF-8 bytes in the source; 130 letters give 64 + 64 + 2 codes, hence three
  // lines joined by "+".
  for (int i = 0; i < 130; ++i) cyr += "Ж";
  c.Properties.push_back({"P", TStreamValue::String(cyr)});
  const std::string text = ObjectBinaryToText(WriteComponentStream(c));
  std::string codes64;
  for (int i = 0; i < 64; ++i) codes64 += "#1046";
  EXPECT_EQ(text, "object T\r\n  P = \r\n    " + codes64 + " +\r\n    " + codes64 +
                      " +\r\n    #1046#1046\r\nend\r\n");
  EXPECT_EQ(ParseComponentText(text).Properties[0].Value.Text, cyr);

  // A hand-built compact stream whose property holds two single-byte characters; the text keeps
  // them raw inside quotes, and parsing converts them to the UTF-8 letters expected.
  const std::string cp1251 = std::string("TPF0\x01T\x00\x01P\x06\x02\xCF\xF0\x00\x00", 15);
  EXPECT_EQ(ObjectBinaryToText(cp1251), "object T\r\n  P = '\xCF\xF0'\r\nend\r\n");
  EXPECT_EQ(ParseComponentText(ObjectBinaryToText(cp1251)).Properties[0].Value.Text, "Пр");
}

// Covers upper-case keywords, bare LF endings, $ hex and negative hex, doubled quotes, "+" joins
// with #$ codes, a surrogate pair that becomes one four-byte UTF-8 character, loose spacing in
// brackets and items, lower-case binary split over lines, "true" kept as an identifier, and dotted
// names.
TEST(ComponentTextReader, AcceptsTheVariantsOtherWritersUse) {
  const struct {
    const char* text;
    const char* property;
    TStreamValue expected;
  } rows[] = {
      {"OBJECT TFoo\n  P = 5\nEND\n", "P", TStreamValue::Integer(5)},
      {"object TFoo\n  P = $FF\nend", "P", TStreamValue::Integer(255)},
      {"object TFoo\n  P = -$10\nend", "P", TStreamValue::Integer(-16)},
      {"object TFoo\n  P = 'a''b'\nend", "P", TStreamValue::String("a'b")},
      {"object TFoo\n  P = 'ab' +\n    'cd'#$41 + #1046\nend", "P", TStreamValue::String("abcdAЖ")},
      {"object TFoo\n  P = #55357#56832\nend", "P", TStreamValue::String("\xF0\x9F\x98\x80")},
      {"object TFoo\n  P = (  )\nend", "P", TStreamValue::List({})},
      {"object TFoo\n  P = <  \n    item\n      A = 1\n    end  \n    item[2]\n    end>\nend", "P", {}},
      {"object TFoo\n  P = {\n  }\nend", "P", TStreamValue::Binary("")},
      {"object TFoo\n  P = {0a 0B\n 0c}\nend", "P", TStreamValue::Binary("\x0A\x0B\x0C")},
      {"object TFoo\n  P = true\nend", "P", TStreamValue::Ident("true")},
      {"object TFoo\n  A.B.C = x.y\nend", "A.B.C", TStreamValue::Ident("x.y")},
      {"object TFoo\n  P = 1.50000000000000000000E+0000\nend", "P", {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    TStreamComponent c;
    ASSERT_NO_THROW(c = ParseComponentText(r.text));
    ASSERT_EQ(c.Properties.size(), 1u);
    EXPECT_EQ(c.Properties[0].Name, r.property);
    const TStreamValue& v = c.Properties[0].Value;
    // Only the checks for the expected kind run; rows 7 and 12 carry a default value, and their
    // collection and float are checked after the loop.
    if (r.expected.IsInteger()) {
      EXPECT_EQ(v.Int, r.expected.Int);
    }
    if (r.expected.IsString() || r.expected.Type == vaBinary || r.expected.Type == vaIdent) {
      EXPECT_EQ(v.Text, r.expected.Text);
      // Binary and string values both keep their content in Text, so the type is compared as well.
      EXPECT_EQ(v.Type == vaBinary, r.expected.Type == vaBinary);
    }
    if (r.expected.Type == vaList) {
      EXPECT_EQ(v.Type, vaList);
    }
  }
  // Row 7 has "item[2]" with no space, which must still set the index on the second item.
  const TStreamComponent items = ParseComponentText(rows[7].text);
  ASSERT_EQ(items.Properties[0].Value.Collection.size(), 2u);
  EXPECT_TRUE(items.Properties[0].Value.Collection[1].HasIndex);
  EXPECT_EQ(items.Properties[0].Value.Collection[1].Index, 2);
  EXPECT_EQ(ParseComponentText(rows[12].text).Properties[0].Value.Float, 1.5L);
}

// Each row's message must match exactly, including the line where the fault was found; an input
// that ends early reports the line after its last newline.
TEST(ComponentTextReader, ReportsFaultsWithTheirLine) {
  const struct {
    const char* text;
    const char* message;
  } rows[] = {
      {"", "Ожидалось 'object' в строке 1"},
      {"thing TFoo\nend", "Ожидалось 'object' в строке 1"},
      {"object TFoo\n  P 5\nend", "Ожидалось '=' в строке 2"},
      {"object TFoo\n  P = 'abc\nend", "Незавершённая строка в строке 2"},
      {"object TFoo\n  P = 'a' +\n  5\nend", "Ожидалась строка в строке 3"},
      {"object TFoo\n  P = {0A0}\nend", "Неверное двоичное значение в строке 2"},
      {"object TFoo\n  P = {0AZZ}\nend", "Неверное двоичное значение в строке 2"},
      {"object TFoo\n  P = {0A", "Неверное двоичное значение в строке 2"},
      {"object TFoo\n  P = #70000\nend", "Неверный код символа в строке в строке 2"},
      {"object TFoo\n  P = 99999999999999999999\nend", "Неверное числовое значение в строке 2"},
      {"object TFoo\n  P = <\n    thing\n  >\nend", "Ожидалось 'item' в строке 3"},
      {"object TFoo\n  P = [a b]\nend", "Ожидалось ',' в строке 2"},
      {"object TFoo\n  P = (1 2\n", "Ожидалось значение в строке 3"},
      {"object TFoo\n\n\n  P = \x01\nend", "Недопустимый символ с кодом 1 в строке 4"},
      {"object TFoo\n  P = 1\n", "Ожидался идентификатор в строке 3"},
  };
  for (const auto& r : rows) {
    try {
      ParseComponentText(r.text);
      // Reached only when parsing accepted a faulty text.
      ADD_FAILURE() << r.text;
    } catch (const EComponentStreamError& e) {
      EXPECT_EQ(std::string(e.what()), r.message) << r.text;
    }
  }
  std::string deep = "object T\n  P = ";
  // A hundred thousand unclosed lists must raise the stream error, not some other failure.
  for (int i = 0; i < 100000; ++i) deep += "(";
  EXPECT_THROW(ParseComponentText(deep), EComponentStreamError);
}

}  // namespace
