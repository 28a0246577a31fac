/*
 * Tests for TMemIniFile, an in-memory INI store that is loaded from a path or from bytes, answers
 * reads by section and key without regard to case, and writes back through UpdateFile or Text. The
 * tests check the exact bytes it writes, how it parses lines left by other editors, and how it
 * converts numbers, booleans and hexadecimal binary values. They also check how it detects and
 * keeps a file's encoding and line layout, and that a file which exists but cannot be read is
 * reported and never overwritten. Each test works inside its own TSettingsTestDir.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/settings/MemIniFile.h"
#include "tests/core/settings/SettingsTestDir.h"

namespace {

TEST(MemIniFile, FileIsCp1251WithCrLfAndReadsBackWithoutRegardToCase) {
  TSettingsTestDir dir;
  // None of these folders exist yet, so the UpdateFile call that is asserted to succeed must
  // create them.
  const std::string path = dir / "sub/folder/a.ini";
  {
    // The scope ends this instance before the file is read, so the checks below see only what
    // UpdateFile put on disk.
    TMemIniFile ini(path);
    ini.WriteInteger("Подключения", "Выбрано", 7);
    ini.WriteBool("Подтверждения", "ЗаписьВПрибор", true);
    // The value holds a CR LF; the expected bytes show each break char became a space, so a value
    // cannot split its line into two entries.
    ini.WriteString("Подключения", "Имя", "Ёлка\r\nи ёж");
    ASSERT_TRUE(ini.UpdateFile());
  }
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  // Sections come out in the order they were first written, every line ends in CR LF, a true
  // boolean is stored as 1, and an empty line follows each section.
  EXPECT_EQ(bytes,
            "[\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xE8\xFF]\r\n"  // [Подключения]
            "\xC2\xFB\xE1\xF0\xE0\xED\xEE=7\r\n"                  // Выбрано=7
            "\xC8\xEC\xFF=\xA8\xEB\xEA\xE0  \xE8 \xB8\xE6\r\n"    // Имя=Ёлка  и ёж
            "\r\n"
            "[\xCF\xEE\xE4\xF2\xE2\xE5\xF0\xE6\xE4\xE5\xED\xE8\xFF]\r\n"  // [Подтверждения]
            "\xC7\xE0\xEF\xE8\xF1\xFC\xC2\xCF\xF0\xE8\xE1\xEE\xF0=1\r\n"  // ЗаписьВПрибор=1
            "\r\n");

  TMemIniFile back(path);
  // Section and key are matched without regard to case for Cyrillic letters as well, and in either
  // argument.
  EXPECT_EQ(back.ReadInteger("подключения", "ВЫБРАНО", -1), 7);
  EXPECT_TRUE(back.ReadBool("ПОДТВЕРЖДЕНИЯ", "записьвприбор", false));
  EXPECT_EQ(back.ReadString("Подключения", "имя", ""), "Ёлка  и ёж");
  EXPECT_TRUE(back.SectionExists("подтверждения"));
  EXPECT_FALSE(back.ValueExists("Подключения", "Список"));
}

TEST(MemIniFile, ReadsWhatOtherEditorsLeave) {
  TSettingsTestDir dir;
  const std::string path = dir / "b.ini";
  ASSERT_TRUE(WriteFileReplacing(path,
                                 "orphan=1\n"
                                 "; comment\n"
                                 "  [ Main ]  \n"
                                 "  Key  =  value with spaces  \n"
                                 "novalue\n"
                                 "=empty key\n"
                                 "Key=second wins\n"
                                 "[main]\n"
                                 "Other=2\n"));
  // Tracing the file: orphan=1 comes before any section and does not belong to Main; "  [ Main ]
  // " and the spaces around key and value are trimmed; novalue has no '=' and is not an entry; the
  // later Key line wins; [main] continues the same section.
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Main", "Key", ""), "second wins");
  EXPECT_EQ(ini.ReadInteger("MAIN", "Other", 0), 2);
  EXPECT_FALSE(ini.ValueExists("Main", "orphan"));
  EXPECT_FALSE(ini.ValueExists("Main", "novalue"));

  // A file that does not exist reads as empty, so every read returns the default it was given.
  TMemIniFile missing(dir / "none.ini");
  EXPECT_FALSE(missing.SectionExists("Main"));
  EXPECT_EQ(missing.ReadInteger("Main", "Key", 42), 42);
}

TEST(MemIniFile, NumbersBooleansAndBinaryValues) {
  TSettingsTestDir dir;
  TMemIniFile ini(dir / "c.ini");
  // A $ or 0x prefix reads as hexadecimal, so $1F is 31. Empty text, trailing letters and a value
  // past the int64 range give the default 99. INT64_MIN itself still parses.
  const struct {
    const char* text;
    int64_t expected;
  } numbers[] = {{"12", 12},
                 {"-5", -5},
                 {"$1F", 31},
                 {"0x10", 16},
                 {"abc", 99},
                 {"", 99},
                 {"12abc", 99},
                 {"99999999999999999999", 99},
                 {"-9223372036854775808", INT64_MIN}};
  for (const auto& n : numbers) {
    ini.WriteString("S", "N", n.text);
    EXPECT_EQ(ini.ReadInteger("S", "N", 99), n.expected) << n.text;
  }
  // Any nonzero number reads as true, so 2 counts. Text that is not a number, such as yes, gives
  // false here, which matches the default passed.
  for (auto [text, expected] : {std::pair{"1", true}, {"0", false}, {"2", true}, {"yes", false}}) {
    ini.WriteString("S", "B", text);
    EXPECT_EQ(ini.ReadBool("S", "B", false), expected) << text;
  }
  // Binary is stored as two uppercase hex digits per byte, so three bytes become the six
  // characters 00AB10.
  ini.WriteBinary("S", "Bin", std::string("\x00\xAB\x10", 3));
  EXPECT_EQ(ini.ReadString("S", "Bin", ""), "00AB10");
  EXPECT_EQ(ini.ReadBinary("S", "Bin"), std::string("\x00\xAB\x10", 3));
  // Lowercase hex digits are read as well.
  ini.WriteString("S", "Bin", "00ab");
  EXPECT_EQ(ini.ReadBinary("S", "Bin"), std::string("\x00\xAB", 2));
  // An odd count of digits, a non-hex digit or a space yields no value at all rather than a
  // partial result.
  for (const char* bad : {"0", "0G", "12 4"}) {
    ini.WriteString("S", "Bin", bad);
    EXPECT_FALSE(ini.ReadBinary("S", "Bin").has_value()) << bad;
  }
  // A missing key also yields no value, while an empty stored value yields an empty string, so the
  // caller can tell the two apart.
  EXPECT_FALSE(ini.ReadBinary("S", "Absent").has_value());
  ini.WriteBinary("S", "Empty", "");
  EXPECT_EQ(ini.ReadBinary("S", "Empty"), std::string());

  // Deleting a key or a section matches names without regard to case, just as reading does.
  ini.DeleteKey("s", "b");
  EXPECT_FALSE(ini.ValueExists("S", "B"));
  ini.EraseSection("s");
  EXPECT_FALSE(ini.SectionExists("S"));
}

TEST(MemIniFile, WriteFailureIsAResult) {
  TSettingsTestDir dir;
  ASSERT_TRUE(WriteFileReplacing(dir / "file", "x"));
  // The path runs through a regular file, so its folders cannot be created. UpdateFile then
  // reports false and fills the error text instead of throwing.
  TMemIniFile ini(dir / "file/under/a/file.ini");
  ini.WriteInteger("S", "K", 1);
  std::string error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  // rfind with position 0 returns 0 only when the error starts with this text.
  EXPECT_EQ(error.rfind("Не удалось создать файл", 0), 0u) << error;
}

}  // namespace

namespace {

// What other editors save: UTF-8 with or without its mark, a mark in front of cp1251, CR or LF
// line ends, comments and lines the program does not know. The entries read the same, and writing
// back keeps every line in the file's encoding.
TEST(MemIniFile, ForeignFilesReadAsWrittenAndKeepEveryLine) {
  using E = TMemIniFile::TEncoding;
  // The baseline file in the program's own encoding, to which each case below adds the key Имя.
  const std::string cp = Utf8ToCp1251("[Подключения]\r\nВыбрано=5\r\n");
  const std::string mark = "\xEF\xBB\xBF";
  // The expected text after the write: CR LF line ends whatever the input used, and an empty line
  // closing the section.
  const std::string written = "[Подключения]\r\nВыбрано=5\r\nИмя=Ёж\r\n\r\n";
  const struct {
    const char* name;
    std::string bytes;
    E encoding;
    std::string text;  // after the write
  } files[] = {
      {"cp1251, CR LF", cp, E::Cp1251, Utf8ToCp1251(written)},
      {"cp1251, CR", Utf8ToCp1251("[Подключения]\rВыбрано=5\r"), E::Cp1251, Utf8ToCp1251(written)},
      {"cp1251, LF, no final end", Utf8ToCp1251("[Подключения]\nВыбрано=5"), E::Cp1251,
       Utf8ToCp1251(written)},
      {"UTF-8 with its mark", mark + "[Подключения]\r\nВыбрано=5\r\n", E::Utf8WithMark, mark + written},
      {"UTF-8 with its mark, CR", mark + "[Подключения]\rВыбрано=5\r", E::Utf8WithMark, mark + written},
      {"UTF-8 without a mark, LF", "[Подключения]\nВыбрано=5\n", E::Utf8, written},
      {"a mark in front of cp1251", mark + cp, E::Cp1251WithMark, mark + Utf8ToCp1251(written)},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    // FromBytes parses the bytes without a file, so the detected encoding can be checked directly.
    TMemIniFile ini = TMemIniFile::FromBytes(f.bytes);
    EXPECT_EQ(ini.Encoding(), f.encoding);
    EXPECT_EQ(ini.ReadInteger("Подключения", "Выбрано", -1), 5);
    ini.WriteString("Подключения", "Имя", "Ёж");
    // Text writes the entries back in the detected encoding, with the mark in front when the file
    // had one.
    const std::string text = ini.Text();
    EXPECT_EQ(text, f.text);
    const TMemIniFile back = TMemIniFile::FromBytes(text);
    EXPECT_EQ(back.Encoding(), f.encoding);
    EXPECT_EQ(back.ReadString("подключения", "имя", ""), "Ёж");
  }
  // Text that reads the same either way stays in the program's encoding.
  EXPECT_EQ(TMemIniFile::FromBytes("[Main]\nKey=1\n").Encoding(), E::Cp1251);

  const std::string foreign =
      "; head comment\n"
      "orphan=1\n"
      "[Main]\n"
      "Key=1\n"
      "; a comment = with equals\n"
      "novalue\n"
      "=empty key\n"
      "[Unknown]\n"
      "Ключ=значение\n";
  TMemIniFile ini = TMemIniFile::FromBytes(Utf8ToCp1251(foreign));
  EXPECT_FALSE(ini.ValueExists("Main", "orphan"));
  EXPECT_FALSE(ini.ValueExists("Main", "novalue"));
  ini.WriteInteger("Main", "Key", 2);
  ini.WriteInteger("Main", "New", 3);
  // Comments, the orphan line, novalue, =empty key and the unknown section all stay where they
  // were. Key is changed in place, and New is appended after the section's last line. An empty
  // line is put before [Main] and after each section.
  EXPECT_EQ(Cp1251ToUtf8(ini.Text()),
            "; head comment\r\n"
            "orphan=1\r\n"
            "\r\n"
            "[Main]\r\n"
            "Key=2\r\n"
            "; a comment = with equals\r\n"
            "novalue\r\n"
            "=empty key\r\n"
            "New=3\r\n"
            "\r\n"
            "[Unknown]\r\n"
            "Ключ=значение\r\n"
            "\r\n");
}

// The program's own entries read back whatever the foreign lines around them are: a first line
// that begins with the mark's bytes must not turn into a mark when the file is written.
TEST(MemIniFile, TheProgramsEntriesReadBackAfterAnyForeignLine) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"a mark inside a first line of cp1251",
       std::string("\x0D\x09\xEF\xBB\xBF\x3B\x65\xA8\xBE\x5D\x0D\x09")},
      {"a mark after an empty line of UTF-8", "\r\n\xEF\xBB\xBF; заметка\r\n"},
      {"two marks", "\xEF\xBB\xBF\xEF\xBB\xBF[x]\xFF\r\n"},
      {"a mark and blanks before cp1251", "\r\n\t\xEF\xBB\xBF \xFF\r\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    TMemIniFile ini = TMemIniFile::FromBytes(f.bytes);
    const std::string text = ini.Text();
    // Text is stable: parsing its output again gives back the same bytes, so a first line that
    // begins with mark bytes is not rewritten as a mark.
    EXPECT_EQ(TMemIniFile::FromBytes(text).Text(), text);
    ini.WriteString("Подключения", "Выбрано", "7");
    ini.WriteBool("Подтверждения", "ЗаписьВПрибор", true);
    const TMemIniFile back = TMemIniFile::FromBytes(ini.Text());
    EXPECT_EQ(back.ReadInteger("Подключения", "Выбрано", -1), 7);
    EXPECT_TRUE(back.ReadBool("Подтверждения", "ЗаписьВПрибор", false));
    // After the program's own writes, reading back and writing again still changes nothing.
    EXPECT_EQ(back.Text(), ini.Text());
  }
}

// Only a missing file is empty. One that exists but cannot be read is an error, and the file is
// never written over: whatever it holds is not lost.
TEST(MemIniFile, AFileThatCannotBeReadIsNeverWrittenOver) {
  TSettingsTestDir dir;
  // A missing file, even under a missing folder, counts as loaded and empty.
  EXPECT_TRUE(TMemIniFile(dir / "missing.ini").Loaded());
  EXPECT_TRUE(TMemIniFile(dir / "missing/under/a.ini").Loaded());

  const std::string folder = dir / "folder.ini";
  std::filesystem::create_directories(folder);
  const std::string big = dir / "big.ini";
  // The file holds a valid section plus kMaxFileSize more bytes, so it is over the limit.
  ASSERT_TRUE(WriteFileReplacing(big, "[S]\r\nK=1\r\n" + std::string(TMemIniFile::kMaxFileSize, ';')));
  for (const std::string& path : {folder, big}) {
    SCOPED_TRACE(path);
    TMemIniFile ini(path);
    EXPECT_FALSE(ini.Loaded());
    // The load error names the path it failed on.
    EXPECT_NE(ini.LoadError().find(path), std::string::npos) << ini.LoadError();
    ini.WriteInteger("S", "K", 2);
    std::string error;
    // Writing over a file that failed to load is refused, even after new entries were added.
    EXPECT_FALSE(ini.UpdateFile(&error));
    EXPECT_NE(error.find("Файл не перезаписан"), std::string::npos) << error;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The ten bytes of "[S]\r\nK=1\r\n" plus the padding are still there, so the file was left
  // untouched.
  EXPECT_EQ(std::filesystem::file_size(big), 10 + TMemIniFile::kMaxFileSize);
  EXPECT_NE(TMemIniFile(big).LoadError().find("Файл слишком велик"), std::string::npos);
}

}  // namespace

namespace {

// A settings file of many keys and sections reads in time proportional to its size (each key used
// to be compared with every key before it).
TEST(MemIniFile, ManyKeysAndSectionsReadInLinearTime) {
  // 100000 keys in one section, then 50000 sections of one key each.
  std::string text = "[S]\r\n";
  for (int i = 0; i < 100000; ++i) text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  for (int i = 0; i < 50000; ++i) text += "[Section" + std::to_string(i) + "]\r\nK=1\r\n";
  const auto start = std::chrono::steady_clock::now();
  const TMemIniFile ini = TMemIniFile::FromBytes(text);
  // Three seconds is the bound this input must parse within.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(ini.ReadInteger("s", "KEY99999", -1), 99999);
  EXPECT_TRUE(ini.SectionExists("section49999"));
}

}  // namespace
