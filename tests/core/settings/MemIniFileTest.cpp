#include <gtest/gtest.h>

#include "SettingsTestDir.h"
#include "common/FileIO.h"
#include "settings/MemIniFile.h"

namespace {

TEST(MemIniFile, FileIsCp1251WithCrLfAndReadsBackWithoutRegardToCase) {
  TSettingsTestDir dir;
  const std::string path = dir / "sub/folder/a.ini";
  {
    TMemIniFile ini(path);
    ini.WriteInteger("Подключения", "Выбрано", 7);
    ini.WriteBool("Подтверждения", "ЗаписьВПрибор", true);
    ini.WriteString("Подключения", "Имя", "Ёлка\r\nи ёж");
    ASSERT_TRUE(ini.UpdateFile());
  }
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes,
            "[\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xE8\xFF]\r\n"  // [Подключения]
            "\xC2\xFB\xE1\xF0\xE0\xED\xEE=7\r\n"                  // Выбрано=7
            "\xC8\xEC\xFF=\xA8\xEB\xEA\xE0  \xE8 \xB8\xE6\r\n"    // Имя=Ёлка  и ёж
            "\r\n"
            "[\xCF\xEE\xE4\xF2\xE2\xE5\xF0\xE6\xE4\xE5\xED\xE8\xFF]\r\n"  // [Подтверждения]
            "\xC7\xE0\xEF\xE8\xF1\xFC\xC2\xCF\xF0\xE8\xE1\xEE\xF0=1\r\n"  // ЗаписьВПрибор=1
            "\r\n");

  TMemIniFile back(path);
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
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Main", "Key", ""), "second wins");
  EXPECT_EQ(ini.ReadInteger("MAIN", "Other", 0), 2);
  EXPECT_FALSE(ini.ValueExists("Main", "orphan"));
  EXPECT_FALSE(ini.ValueExists("Main", "novalue"));

  TMemIniFile missing(dir / "none.ini");
  EXPECT_FALSE(missing.SectionExists("Main"));
  EXPECT_EQ(missing.ReadInteger("Main", "Key", 42), 42);
}

TEST(MemIniFile, NumbersBooleansAndBinaryValues) {
  TSettingsTestDir dir;
  TMemIniFile ini(dir / "c.ini");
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
  for (auto [text, expected] : {std::pair{"1", true}, {"0", false}, {"2", true}, {"yes", false}}) {
    ini.WriteString("S", "B", text);
    EXPECT_EQ(ini.ReadBool("S", "B", false), expected) << text;
  }
  ini.WriteBinary("S", "Bin", std::string("\x00\xAB\x10", 3));
  EXPECT_EQ(ini.ReadString("S", "Bin", ""), "00AB10");
  EXPECT_EQ(ini.ReadBinary("S", "Bin"), std::string("\x00\xAB\x10", 3));
  ini.WriteString("S", "Bin", "00ab");
  EXPECT_EQ(ini.ReadBinary("S", "Bin"), std::string("\x00\xAB", 2));
  for (const char* bad : {"0", "0G", "12 4"}) {
    ini.WriteString("S", "Bin", bad);
    EXPECT_FALSE(ini.ReadBinary("S", "Bin").has_value()) << bad;
  }
  EXPECT_FALSE(ini.ReadBinary("S", "Absent").has_value());
  ini.WriteBinary("S", "Empty", "");
  EXPECT_EQ(ini.ReadBinary("S", "Empty"), std::string());

  ini.DeleteKey("s", "b");
  EXPECT_FALSE(ini.ValueExists("S", "B"));
  ini.EraseSection("s");
  EXPECT_FALSE(ini.SectionExists("S"));
}

TEST(MemIniFile, WriteFailureIsAResult) {
  TSettingsTestDir dir;
  ASSERT_TRUE(WriteFileReplacing(dir / "file", "x"));
  TMemIniFile ini(dir / "file/under/a/file.ini");
  ini.WriteInteger("S", "K", 1);
  std::string error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_EQ(error.rfind("Не удалось создать файл", 0), 0u) << error;
}

}  // namespace
