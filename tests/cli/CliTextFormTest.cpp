// export and import: a configuration file as text and back, in process and as the real program.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/common/FileIO.h"
#include "core/domain/SectionCatalogue.h"
#include "core/params/ParameterIndexes.h"
#include "tests/cli/CliTestSupport.h"

namespace {

class CliTextForm : public ::testing::Test {
 protected:
  std::string Bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
  }
  std::string Saved(const std::string& name, const std::vector<int>& indexes) {
    const std::string path = home_ / name;
    EXPECT_TRUE(files_.Save(path, indexes, "Все параметры"));
    return path;
  }
  static void Put(const std::string& path, const std::string& text) {
    ASSERT_TRUE(WriteFileReplacing(path, text));
  }

  TTempDir home_;
  TCliRunner cli_{home_};
  TConfigFiles files_;
};

TEST_F(CliTextForm, ExportImportGivesTheSameFileAndAnEditChangesOneValue) {
  const std::string file =
      Saved("a.tarvik880c", DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Read));
  const TCliResult toStdout = cli_.Run({"export", file});
  ASSERT_EQ(toStdout.Code, 0) << toStdout.Err;
  const std::string text = home_ / "a.txt";
  ASSERT_EQ(cli_.Run({"export", file, "--out", text}).Code, 0);
  EXPECT_EQ(Bytes(text), toStdout.Out);
  EXPECT_NE(toStdout.Out.find("\n[Конфигурация / Системные / Время]\n"), std::string::npos);

  const std::string back = home_ / "b.tarvik880c";
  const TCliResult imported = cli_.Run({"import", text, "--out", back});
  ASSERT_EQ(imported.Code, 0) << imported.Err;
  EXPECT_EQ(Bytes(back), Bytes(file));

  // One value edited in the text: diff names that parameter alone.
  std::string edited = toStdout.Out;
  const std::string key = "\n" + std::to_string(pi::NtpPort) + " = ";
  const size_t at = edited.find(key) + key.size();
  edited.replace(at, edited.find(' ', at) - at, "4242");
  Put(text, edited);
  ASSERT_EQ(cli_.Run({"import", text, "--out", back}).Code, 0);
  const TCliResult diff = cli_.Run({"diff", file, back});
  EXPECT_EQ(diff.Code, 1);
  ASSERT_EQ(diff.OutLines().size(), 1u) << diff.Out;
  EXPECT_EQ(diff.OutLines()[0].rfind(std::to_string(pi::NtpPort) + "\t", 0), 0u);
  EXPECT_TRUE(diff.OutLines()[0].ends_with("\t4242")) << diff.Out;
}

// The --out files of export and import are made anew: a link planted under the name is refused and
// what it points to is left as it was.
TEST_F(CliTextForm, ALinkInThePlaceOfTheOutputIsRefused) {
  const std::string file = Saved("a.tarvik880c", {pi::NtpPort});
  const std::string victim = home_ / "victim", link = home_ / "planted";
  Put(victim, "kept");
  ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
  const std::string text = home_ / "a.txt";
  ASSERT_EQ(cli_.Run({"export", file, "--out", text}).Code, 0);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"export", file, "--out", link},
                                               std::vector<std::string>{"import", text, "--out", link}}) {
    const TCliResult r = cli_.Run(args);
    EXPECT_EQ(r.Code, 2) << args[0];
    EXPECT_EQ(r.Err, "Файл \"" + link + "\" не может быть записан: на месте файла символическая ссылка\n");
  }
  EXPECT_EQ(Bytes(victim), "kept");
}

TEST_F(CliTextForm, ErrorsInTheTextAreListedAndNothingIsWritten) {
  const std::string file = Saved("a.tarvik880c", {pi::NtpPort, pi::TimeZone});
  const std::string text = home_ / "a.txt";
  ASSERT_EQ(cli_.Run({"export", file, "--out", text}).Code, 0);
  std::string content = Bytes(text);
  content += "27244 = 1\n" + std::to_string(pi::NtpPort) + " = 70000\nчто это\n";
  Put(text, content);
  const std::string out = home_ / "out.tarvik880c";
  Put(out, "старое");
  const TCliResult r = cli_.Run({"import", text, "--out", out});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find(", столбец 1: неизвестный ключ \"27244\""), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("уже задано в строке"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find(", столбец 1: ожидается строка вида \"номер = значение\""), std::string::npos)
      << r.Err;
  EXPECT_NE(r.Err.find("не преобразован в файл конфигурации: ошибок: 3."), std::string::npos) << r.Err;
  EXPECT_EQ(Bytes(out), "старое");
}

TEST_F(CliTextForm, UnreadableFilesAndMissingOptionsAreUsageErrors) {
  EXPECT_EQ(cli_.Run({"export", home_ / "missing.tarvik880c"}).Code, 2);
  const std::string notConfig = home_ / "text.tarvik880c";
  Put(notConfig, "не файл конфигурации");
  EXPECT_EQ(cli_.Run({"export", notConfig}).Code, 2);
  EXPECT_EQ(cli_.Run({"import", home_ / "missing.txt", "--out", home_ / "x.tarvik880c"}).Code, 2);
  EXPECT_EQ(cli_.Run({"import", notConfig}).Code, 2);  // no --out
  EXPECT_EQ(cli_.Run({"export", notConfig, "--set", "all"}).Code, 2);
  // A folder that does not exist.
  const std::string file = Saved("a.tarvik880c", {pi::NtpPort});
  EXPECT_EQ(cli_.Run({"export", file, "--out", home_ / "no/a.txt"}).Code, 2);
}

TEST_F(CliTextForm, TheProgramExportsAndImports) {
  const std::string file = Saved("a.tarvik880c", {pi::NtpPort, pi::TimeZone, pi::DisplayGroupFirst});
  const TCliResult text = RunCliProcess(home_, {"export", file});
  ASSERT_EQ(text.Code, 0) << text.Err;
  Put(home_ / "a.txt", text.Out);
  const TCliResult back = RunCliProcess(home_, {"import", home_ / "a.txt", "--out", home_ / "b.tarvik880c"});
  ASSERT_EQ(back.Code, 0) << back.Err;
  EXPECT_EQ(Bytes(home_ / "b.tarvik880c"), Bytes(file));
}

}  // namespace
