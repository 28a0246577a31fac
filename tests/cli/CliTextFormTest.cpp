// export and import: a configuration file as text and back, in process and as the real program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/common/Cp1251.h"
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
  const TCliResult toStdout = cli_.Run({"export", file, "--with-secrets"});
  ASSERT_EQ(toStdout.Code, 0) << toStdout.Err;
  const std::string text = home_ / "a.txt";
  ASSERT_EQ(cli_.Run({"export", file, "--out", text, "--with-secrets"}).Code, 0);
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
#ifdef _WIN32
  GTEST_SKIP() << "Wine makes no symbolic links";
#endif
  const std::string file = Saved("a.tarvik880c", {pi::NtpPort});
  const std::string victim = home_ / "victim", link = home_ / "planted";
  Put(victim, "kept");
  std::filesystem::create_symlink(victim, link);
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

// A text cut after any of its lines is refused as cut and nothing is written; said to be
// hand-written, the text without its closing line is taken. A text saved in cp1251 is read as the
// same text; a character the file cannot hold, in import or set, is refused naming it; a text whose
// file the program would refuse to open is refused.
TEST_F(CliTextForm, CutTextsEncodingsAndCharactersTheFileCannotHold) {
  const std::string file = Saved("a.tarvik880c", {pi::NtpPort, pi::TimeZone, pi::WebPageFirst});
  const std::string text = home_ / "a.txt", out = home_ / "out.tarvik880c";
  ASSERT_EQ(cli_.Run({"export", file, "--out", text}).Code, 0);
  const std::string whole = Bytes(text);
  std::vector<std::string> lines;
  for (size_t start = 0; start < whole.size();) {
    const size_t end = whole.find('\n', start);
    lines.push_back(whole.substr(start, end + 1 - start));
    start = end + 1;
  }
  ASSERT_TRUE(lines.back().starts_with("end = 3 ")) << whole;
  std::string cut;
  for (size_t k = 0; k < lines.size(); cut += lines[k++]) {
    Put(text, cut);
    Put(out, "старое");
    const TCliResult r = cli_.Run({"import", text, "--out", out});
    EXPECT_EQ(r.Code, 1) << k;
    EXPECT_NE(r.Err.find("текст обрезан: "), std::string::npos) << k << " " << r.Err;
    EXPECT_NE(r.Err.find("читается с --hand-written."), std::string::npos) << r.Err;
    EXPECT_EQ(Bytes(out), "старое") << k;
  }
  ASSERT_EQ(cli_.Run({"import", text, "--out", out, "--hand-written"}).Code, 0);
  EXPECT_EQ(Bytes(out), Bytes(file));

  Put(text, Utf8ToCp1251(whole));
  std::filesystem::remove(out);
  const TCliResult ansi = cli_.Run({"import", text, "--out", out});
  ASSERT_EQ(ansi.Code, 0) << ansi.Err;
  EXPECT_EQ(Bytes(out), Bytes(file));

  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::string said = "символ «" + emoji + "» (U+1F600) не входит в кодировку cp1251";
  const std::string key = std::to_string(pi::WebPageFirst) + " = ";
  std::string edited = whole;
  const size_t at = edited.find("\n" + key) + 1;
  ASSERT_NE(at, 0u);
  // Within the value: after its opening quote, if it has one.
  const size_t quote =
      edited.find('"', at) < edited.find('\n', at) ? edited.find('"', at) + 1 : at + key.size();
  edited.insert(quote, emoji);
  Put(text, edited);
  const int line =
      static_cast<int>(std::count(whole.begin(), whole.begin() + static_cast<long>(at), '\n')) + 1;
  TCliResult r = cli_.Run({"import", text, "--out", out});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(
      r.Err.find("Строка " + std::to_string(line) + ", столбец " +
                 std::to_string(Utf8Length(std::string_view(edited).substr(at, quote - at)) + 1) + ": "),
      std::string::npos)
      << r.Err;
  EXPECT_NE(r.Err.find(said), std::string::npos) << r.Err;
  r = cli_.Run({"set", file, key.substr(0, key.size() - 3) + "=В" + emoji});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find(said), std::string::npos) << r.Err;
  EXPECT_EQ(cli_.Run({"diff", file, out}).Code, 0);

  std::string huge = whole;
  const size_t description = huge.find("\ndescription = ") + 15;
  ASSERT_NE(description, std::string::npos + 15);
  huge.insert(description, std::string(17 << 20, 'x'));
  Put(text, huge);
  r = cli_.Run({"import", text, "--out", out});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("файл конфигурации занял бы "), std::string::npos) << r.Err.substr(0, 300);
  EXPECT_EQ(cli_.Run({"diff", file, out}).Code, 0);
}

// A text with more faults than are listed says how many there were, and a huge key or line is
// quoted by its beginning: the messages stay short whatever the text holds.
TEST_F(CliTextForm, ManyErrorsAreCountedAndHugeInputIsQuotedInPart) {
  const std::string huge(10 << 20, 'k');
  const struct {
    const char* name;
    std::string text;
    std::string first;  // what the listing's first line says
    int total;
  } cases[] = {
      {"seventy faults", "", "столбец 1: ожидается строка вида", 70},
      {"a 10 MB key first", huge + " = 1\n", "столбец 1: неизвестный ключ \"" + huge.substr(0, 60) + "…\"",
       71},
  };
  const std::string file = Saved("a.tarvik880c", {pi::NtpPort}), text = home_ / "many.txt",
                    out = home_ / "out.tarvik880c";
  ASSERT_EQ(cli_.Run({"export", file, "--out", text}).Code, 0);
  const std::string exported = Bytes(text);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content = exported + c.text;
    for (int k = 0; k < 70; ++k) content += "что это " + std::to_string(k) + "\n";
    Put(text, content);
    const TCliResult r = cli_.Run({"import", text, "--out", out});
    EXPECT_EQ(r.Code, 1);
    std::vector<std::string> lines;
    for (size_t pos = 0, end; (end = r.Err.find('\n', pos)) != std::string::npos; pos = end + 1)
      lines.push_back(r.Err.substr(pos, end - pos));
    ASSERT_EQ(lines.size(), 52u) << r.Err.substr(0, 2000);
    EXPECT_NE(lines[0].find(c.first), std::string::npos) << lines[0].substr(0, 300);
    EXPECT_EQ(lines[50], "Ошибок больше 50: всего " + std::to_string(c.total) + ", показаны первые 50");
    EXPECT_EQ(lines[51], "Текст \"" + text + "\" не преобразован в файл конфигурации: ошибок: " +
                             std::to_string(c.total) + ".");
    EXPECT_LT(r.Err.size(), 16u << 10);
    EXPECT_FALSE(FileExists(out));
  }
}

// The PPP password stays out of the text, show and diff unless asked for; an import takes it from a
// base file or refuses naming it, and never takes a value from the withheld line itself.
TEST_F(CliTextForm, SecretsAreWithheldUnlessAskedAndTakenFromABase) {
  const std::string file = Saved("a.tarvik880c", {pi::PppLogin, pi::PppPassword, pi::NtpPort});
  ASSERT_EQ(cli_.Run({"set", file, "27208=Sekr3t9"}).Code, 0);
  const std::string other = Saved("other.tarvik880c", {pi::PppLogin, pi::PppPassword, pi::NtpPort});
  ASSERT_EQ(cli_.Run({"set", other, "27208=Anoth3r"}).Code, 0);
  const std::string without = Saved("without.tarvik880c", {pi::NtpPort});
  const std::string secret = "Sekr3t9", secretHex = "53656B72337439";

  const std::string text = home_ / "a.txt";
  ASSERT_EQ(cli_.Run({"export", file, "--out", text}).Code, 0);
  const std::string withheld = Bytes(text);
  EXPECT_EQ(withheld.find(secret), std::string::npos) << withheld;
  EXPECT_EQ(withheld.find(secretHex), std::string::npos) << withheld;
  EXPECT_NE(withheld.find("\n27208.withheld =  # PPP.Пароль: значение скрыто\n"), std::string::npos)
      << withheld;
  EXPECT_NE(cli_.Run({"export", file, "--with-secrets"}).Out.find("\n27208 = Sekr3t9  # PPP.Пароль\n"),
            std::string::npos);

  const std::string back = home_ / "back.tarvik880c";
  struct TCase {
    std::vector<std::string> Args;
    int Code;
    std::string Said;  // in the messages
  } cases[] = {
      {{"import", text, "--out", back}, 1, "значение параметра #27208 \"PPP.Пароль\" в тексте скрыто"},
      {{"import", text, "--out", back, "--base", without},
       1,
       "значение параметра #27208 \"PPP.Пароль\" в тексте скрыто, а в файле, откуда его взять, его нет"},
      {{"import", text, "--out", back, "--base", home_ / "missing.tarvik880c"}, 2, "Файл не найден."},
      {{"import", text, "--out", back, "--base", other}, 0, ""},
  };
  for (const TCase& c : cases) {
    ::unlink(back.c_str());
    const TCliResult r = cli_.Run(c.Args);
    EXPECT_EQ(r.Code, c.Code) << c.Args.back() << r.Err;
    EXPECT_NE(r.Err.find(c.Said), std::string::npos) << r.Err;
    EXPECT_EQ(FileExists(back), c.Code == 0) << c.Args.back();
  }
  // The base gave the password; everything else came from the text.
  const TCliResult diff = cli_.Run({"diff", other, back});
  EXPECT_EQ(diff.Code, 0) << diff.Out;
  // A value typed on the withheld line is refused: it would be taken for nothing.
  std::string typed = withheld;
  typed.replace(typed.find("27208.withheld = "), 17, "27208.withheld = Sekr3t9");
  Put(text, typed);
  EXPECT_NE(
      cli_.Run({"import", text, "--out", back, "--base", other}).Err.find("у скрытого значения нет текста"),
      std::string::npos);

  // show and diff say that the password is there and that it differs, never what it is.
  const TCliResult shown = cli_.Run({"show", file, "--params", "27208"});
  EXPECT_EQ(shown.Out, "27208\tPPP.Пароль\tне показывается\n");
  const TCliResult differs = cli_.Run({"diff", file, other});
  EXPECT_EQ(differs.Out, "27208\tPPP.Пароль\tне показывается\tне показывается\n");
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
