// Configuration files as text and back: the same bytes for every file the program reads, one
// changed line for one changed value, and the reader's refusals with their places and reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/common/Cp1251.h"
#include "core/configfile/FileWorker.h"
#include "core/domain/FactoryConfiguration.h"
#include "core/domain/SectionCatalogue.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/textform/ConfigurationText.h"
#include "tests/support/SimFullRead.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<uint8_t> FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(KONFIG_TEST_DATA_DIR) + "/configfile/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ConfigurationTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model = new TParameters;
    RegisterStandardDrivers(model->Drivers());
    text = new TConfigurationText(*model->Drivers().File(), model->Drivers().Names());
  }
  static void TearDownTestSuite() {
    delete text;
    delete model;
  }

  static TCustomDriverStorage& Working() { return *model->Drivers().WorkingStorage(); }

  // A file saved from the working storage with the listed parameters.
  static std::vector<uint8_t> Saved(const std::vector<int>& indexes, const std::string& description) {
    TParametersList list;
    for (int i : indexes) list.Add((*model)[i]);
    return ConfigurationFileBytes(ImageOfStorage(*model->Drivers().File(), Working(), list, description));
  }
  static std::vector<uint8_t> FactorySaved(const std::vector<int>& indexes, const std::string& description) {
    FillFactoryConfiguration(Working());
    return Saved(indexes, description);
  }

  // The text of a file, checked to read back into the same bytes and to be written the same again.
  static std::string RoundTrip(const std::vector<uint8_t>& bytes) {
    TConfigurationImage image;
    EXPECT_TRUE(ReadConfigurationImage(bytes, image));
    const std::string written = text->Write(image);
    EXPECT_EQ(text->Write(image), written);
    TConfigurationImage back;
    std::vector<TTextProblem> problems;
    EXPECT_TRUE(text->Read(written, back, problems)) << (problems.empty() ? "" : problems[0].Text());
    EXPECT_EQ(ConfigurationFileBytes(back), bytes);
    EXPECT_EQ(text->Write(back), written);
    return written;
  }

  static std::vector<TTextProblem> Problems(const std::string& written,
                                            TTextOrigin origin = TTextOrigin::Exported) {
    TConfigurationImage image;
    std::vector<TTextProblem> problems;
    EXPECT_FALSE(text->Read(written, image, problems, nullptr, origin));
    return problems;
  }

  static TParameters* model;
  static TConfigurationText* text;
};

TParameters* ConfigurationTextTest::model = nullptr;
TConfigurationText* ConfigurationTextTest::text = nullptr;

TEST_F(ConfigurationTextTest, FactoryConfigurationAndPartialFilesComeBackByteForByte) {
  const std::string all = RoundTrip(
      FactorySaved(DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Read), "Все параметры"));
  // Headings in catalogue order, the title in the header block, one line per value.
  EXPECT_NE(all.find("[Файл]\nformat = 9"), std::string::npos);
  EXPECT_NE(all.find("description = Все параметры"), std::string::npos);
  EXPECT_LT(all.find("[Конфигурация / Системные / Измерительные входы]"),
            all.find("[Протокол МЭК-Канал(1) / МЭК-101]"));
  EXPECT_NE(all.find("\n" + std::to_string(pi::NtpPort) + " = "), std::string::npos);
  EXPECT_EQ(all.find("records ="), std::string::npos) << "a file saved from the window is in catalogue order";

  const std::string config = RoundTrip(FactorySaved(
      DataSetParameterIndexes(TDataSetKind::Configuration, TSectionOperation::Read), "Конфигурация"));
  EXPECT_EQ(config.find("[Протокол МЭК-Канал(1)"), std::string::npos) << "only what the file holds";
  // A few values in an order of their own, and a file with nothing.
  const std::string few =
      RoundTrip(FactorySaved({pi::NtpPort, pi::TimeZone, pi::DisplayGroupFirst}, "Конфигурация"));
  EXPECT_NE(few.find("records = "), std::string::npos);
  RoundTrip(FactorySaved({}, "Конфигурация"));
}

TEST_F(ConfigurationTextTest, FilesOfEveryKindTheReaderTakesComeBackByteForByte) {
  // Other format versions, a connection section with content, records of unknown identifiers.
  // Files padded by another writer after the description or the last record keep their padding.
  for (const char* name : {"valid.tarvik880c", "version5.tarvik880c", "connection_content.tarvik880c",
                           "unknown_ids.tarvik880c", "empty.tarvik880c", "wrong_size_record.tarvik880c",
                           "title_slack.tarvik880c", "data_slack.tarvik880c", "both_slack.tarvik880c"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = FixtureBytes(name);
    TConfigurationImage image;
    if (!ReadConfigurationImage(bytes, image)) continue;  // not a file the program reads
    const std::string written = RoundTrip(bytes);
    EXPECT_EQ(written.find("title.unused = ") != std::string::npos, !image.TitleUnused.empty());
    EXPECT_EQ(written.find("data.unused = ") != std::string::npos, !image.DataUnused.empty());
  }
  // Every byte of every value different from the factory's, the same identifier twice, an index
  // field of another program, records of no parameter.
  for (int i = 0; i < ParameterCount; ++i) {
    auto bytes = Working().ElementAt(i)->Bytes();
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(1 + (i * 131 + k * 7) % 251);
  }
  TConfigurationImage odd;
  ASSERT_TRUE(ReadConfigurationImage(
      Saved(DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Read), "Все параметры"), odd));
  odd.Records.push_back(odd.Records[5]);
  odd.Records[5].Value[0] ^= 0x55;
  odd.Records[7].ParameterIndex = 99999;
  odd.Records.insert(odd.Records.begin() + 3, TFileParameter{40000, 7, {1, 2, 3}});
  odd.Records.push_back(TFileParameter{-1, -1, {}});
  odd.Description = "Набор # с \"кавычкой\"\r\n";
  odd.Connection = {0, 1, 2};
  RoundTrip(ConfigurationFileBytes(odd));
  // A quote left open would take the comment after the value into it.
  odd.Description = "Набор \"А#Б";
  RoundTrip(ConfigurationFileBytes(odd));
}

class ConfigurationTextSimTest : public ConfigurationTextTest,
                                 public ::testing::WithParamInterface<TSimContent> {};

TEST_P(ConfigurationTextSimTest, FilesReadFromTheMeterComeBackByteForByte) {
  TSimFullRead read(GetParam());
  ASSERT_EQ(read.Failure(), "");
  TParametersList list;
  for (int i : DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Read))
    list.Add(read.Parameters()[i]);
  const TConfigurationImage image =
      ImageOfStorage(*read.Parameters().Drivers().File(), read.Working(), list, "Все параметры");
  RoundTrip(ConfigurationFileBytes(image));
}

INSTANTIATE_TEST_SUITE_P(SimContents, ConfigurationTextSimTest,
                         ::testing::Values(TSimContent::Factory, TSimContent::Odd),
                         [](const auto& info) { return info.param == TSimContent::Odd ? "Odd" : "Factory"; });

// Replaces the value of the line "index = ..." (the comment goes with it).
std::string WithValue(const std::string& written, int index, const std::string& value) {
  std::vector<std::string> lines = Lines(written);
  const std::string key = std::to_string(index) + " = ";
  for (std::string& line : lines)
    if (line.rfind(key, 0) == 0) line = key + value;
  return Joined(lines);
}

TEST_F(ConfigurationTextTest, OneEditedValueChangesThatParameterAlone) {
  const std::vector<uint8_t> bytes =
      FactorySaved(DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Read), "Все параметры");
  TConfigurationImage before;
  ASSERT_TRUE(ReadConfigurationImage(bytes, before));
  const std::string written = text->Write(before);
  TConfigurationImage after;
  std::vector<TTextProblem> problems;
  ASSERT_TRUE(text->Read(WithValue(written, pi::NtpPort, "124  # порт"), after, problems));
  ASSERT_EQ(after.Records.size(), before.Records.size());
  std::vector<int> changed;
  for (size_t r = 0; r < before.Records.size(); ++r)
    if (before.Records[r].Value != after.Records[r].Value)
      changed.push_back(before.Records[r].ParameterIndex);
  EXPECT_EQ(changed, std::vector<int>{pi::NtpPort});
  EXPECT_EQ(
      after
          .Records[std::find_if(after.Records.begin(), after.Records.end(),
                                [](const TFileParameter& r) { return r.ParameterIndex == pi::NtpPort; }) -
                   after.Records.begin()]
          .Value,
      (std::vector<uint8_t>{124, 0}));
}

TEST_F(ConfigurationTextTest, TwoFilesThreeValuesApartDifferInThreeLines) {
  const std::vector<int> all = DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Read);
  const std::vector<uint8_t> a = FactorySaved(all, "Все параметры");
  TConfigurationImage image;
  ASSERT_TRUE(ReadConfigurationImage(a, image));
  const std::string first = text->Write(image);
  for (TFileParameter& record : image.Records)
    if (record.ParameterIndex == pi::NtpPort || record.ParameterIndex == pi::ModbusAddress ||
        record.ParameterIndex == pi::IndicatorShowTime)
      record.Value[0] = static_cast<uint8_t>(record.Value[0] + 1);
  const std::vector<std::string> x = Lines(first), y = Lines(text->Write(image));
  ASSERT_EQ(x.size(), y.size());
  int differing = 0;
  for (size_t k = 0; k < x.size(); ++k) differing += x[k] != y[k];
  EXPECT_EQ(differing, 3);
}

TEST_F(ConfigurationTextTest, LayoutIsFreeCommentsBlankLinesAndOrder) {
  const std::vector<uint8_t> bytes =
      FactorySaved({pi::TimeZone, pi::DisplayGroupFirst, pi::NtpPort}, "Конфигурация");
  TConfigurationImage image;
  ASSERT_TRUE(ReadConfigurationImage(bytes, image));
  std::vector<std::string> lines = Lines(text->Write(image));
  std::reverse(lines.begin(), lines.end());
  lines.insert(lines.begin() + 2, "   # a comment of the reviewer");
  lines.insert(lines.begin() + 2, "\t");
  lines.push_back("[Заголовок, которого нет в каталоге]");
  TConfigurationImage back;
  std::vector<TTextProblem> problems;
  ASSERT_TRUE(text->Read(Joined(lines), back, problems)) << problems[0].Text();
  EXPECT_EQ(ConfigurationFileBytes(back), bytes);
  // As an editor elsewhere may save it: a byte-order mark and CR LF line ends.
  std::string windows = "\xEF\xBB\xBF";
  for (const std::string& line : lines) windows += line + "\r\n";
  ASSERT_TRUE(text->Read(windows, back, problems)) << problems[0].Text();
  EXPECT_EQ(ConfigurationFileBytes(back), bytes);
}

TEST_F(ConfigurationTextTest, BadLinesAreNamedWithTheirPlaceAndReason) {
  const std::vector<uint8_t> bytes =
      FactorySaved({pi::TimeZone, pi::DisplayGroupFirst, pi::NtpPort}, "Конфигурация");
  TConfigurationImage image;
  ASSERT_TRUE(ReadConfigurationImage(bytes, image));
  const std::string written = text->Write(image);
  const std::vector<std::string> lines = Lines(written);
  const int appended = static_cast<int>(lines.size()) + 1;
  const std::string ntp = std::to_string(pi::NtpPort), group = std::to_string(pi::DisplayGroupFirst);
  auto lineOf = [&](const std::string& key) {
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k].rfind(key + " = ", 0) == 0) return std::to_string(k + 1);
    return std::string("?");
  };
  struct TCase {
    std::string Line;
    int Column;
    std::string Reason;
  };
  const TCase cases[] = {
      {"27244 = 1", 1, "неизвестный ключ \"27244\""},
      {"ntp = 1", 1, "неизвестный ключ \"ntp\""},
      {"  просто текст", 3, "ожидается строка вида \"номер = значение\""},
      {" = 5", 2, "ожидается строка вида \"номер = значение\""},
      {"[Конфигурация", 14, "заголовок не закрыт скобкой \"]\""},
      {ntp + " = 123", 1, "\"" + ntp + "\" уже задано в строке " + lineOf(ntp)},
      {ntp + ".1 = 5", 1,
       "параметр #" + ntp + " не запись: его значение задаётся одной строкой \"" + ntp + " = ...\""},
      {group + ".40 = \"Группа\"", 1, "у записи #" + group + " нет элемента"},
      {group + " = \"Группа\"", 1,
       "значение параметра #" + group + " уже задано в строке " + lineOf(group + ".1")},
      {ntp + ".bytes = 01", 15, "ожидается 2 байт в шестнадцатеричном виде"},
      {"format = 4", 10, "версия формата: ожидается число от 5 до 9"},
      {"program = 1.2.3", 11, "версия программы: ожидается \"a.b.c.d\", числа от 0 до 65535"},
      {"raw.1 = 5 x 0102", 9, "ожидается \"идентификатор индекс байты\""},
      {"records = 5", 11, "в порядке записей: \"5\" не параметр этого текста и не запись raw"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    // A title line takes the place of the one there; any other line is added at the end.
    std::vector<std::string> edited = lines;
    int at_line = appended;
    const std::string key = c.Line.substr(0, c.Line.find(" = ") + 3);
    for (size_t k = 0; k < edited.size(); ++k)
      if (!std::isdigit(static_cast<unsigned char>(key[0])) && edited[k].rfind(key, 0) == 0) {
        edited[k] = c.Line;
        at_line = static_cast<int>(k + 1);
      }
    if (at_line == appended) edited.push_back(c.Line);
    const std::vector<TTextProblem> problems = Problems(Joined(edited));
    const auto at = std::find_if(problems.begin(), problems.end(),
                                 [&](const TTextProblem& p) { return p.Line == at_line; });
    ASSERT_NE(at, problems.end()) << (problems.empty() ? "" : problems[0].Text());
    EXPECT_EQ(at->Column, c.Column);
    EXPECT_EQ(at->Reason.rfind(c.Reason, 0), 0u) << at->Reason;
  }

  // A value the window refuses, in the window's words, at the value's place.
  std::vector<TTextProblem> problems = Problems(WithValue(written, pi::NtpPort, "70000"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Column, static_cast<int>(ntp.size()) + 4);
  EXPECT_NE(problems[0].Reason.find("Допустимый диапазон: от 0 до 65535"), std::string::npos)
      << problems[0].Reason;
  EXPECT_EQ(problems[0].Text().rfind("Строка " + std::to_string(problems[0].Line) + ", столбец ", 0), 0u);
  // A record's entry the window does not know: the entry's own line.
  std::vector<std::string> edited = lines;
  size_t entryLine = 0;
  for (size_t k = 0; k < edited.size(); ++k)
    if (edited[k].rfind(group + ".2 = ", 0) == 0) {
      edited[k] = group + ".2 = Нечто";
      entryLine = k + 1;
    }
  ASSERT_NE(entryLine, 0u);
  problems = Problems(Joined(edited));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Line, static_cast<int>(entryLine));
  EXPECT_EQ(problems[0].Column, static_cast<int>(group.size()) + 6);
  EXPECT_NE(problems[0].Reason.find("элемент 2: неизвестный параметр \"Нечто\""), std::string::npos)
      << problems[0].Reason;
  problems = Problems(WithValue(written, pi::TimeZone, "GMT+99"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Reason.rfind(
                "Значение параметра \"Часовой пояс\" некорректно: допустимые значения: GMT+00", 0),
            0u)
      << problems[0].Reason;
}

// A secret withheld from the text: neither its value nor its bytes are written; reading it back
// takes it from a base file, leaves it out when asked, or names it; the file's order of records
// holds it all the same.
TEST_F(ConfigurationTextTest, SecretsAreWithheldAndComeBackFromABase) {
  FillFactoryConfiguration(Working());
  auto& typed = static_cast<TDriverStorageWithTypedElements&>(Working()).Typed();
  typed.Chars9(pi::PppPassword).SetText("pa#ss  9");
  // Out of catalogue order, so that the text keeps a "records" line naming the secret too.
  const std::vector<uint8_t> file = Saved({pi::NtpPort, pi::PppPassword, pi::PppLogin}, "Все параметры");
  TConfigurationImage image;
  ASSERT_TRUE(ReadConfigurationImage(file, image));
  const std::string withheld = text->Write(image, TTextSecrets::Withheld);
  EXPECT_EQ(withheld.find("pa#ss"), std::string::npos) << withheld;
  EXPECT_EQ(withheld.find("7061237373"), std::string::npos) << withheld;
  const std::string key = std::to_string(pi::PppPassword);
  EXPECT_NE(withheld.find("\n" + key + ".withheld =  # PPP.Пароль: значение скрыто\n"), std::string::npos)
      << withheld;
  EXPECT_NE(withheld.find("records = "), std::string::npos) << withheld;
  // Written in full it holds the value.
  EXPECT_NE(text->Write(image).find("\n" + key + " = pa#ss  9  # PPP.Пароль\n"), std::string::npos);

  TConfigurationImage back;
  std::vector<TTextProblem> problems;
  TWithheldSecrets fromBase;
  fromBase.Base = &image;
  ASSERT_TRUE(text->Read(withheld, back, problems, &fromBase)) << problems[0].Text();
  EXPECT_EQ(ConfigurationFileBytes(back), file);

  TWithheldSecrets leftOut;
  leftOut.LeaveOut = true;
  ASSERT_TRUE(text->Read(withheld, back, problems, &leftOut)) << problems[0].Text();
  EXPECT_EQ(leftOut.LeftOut, std::vector<int>{pi::PppPassword});
  EXPECT_EQ(back.Records.size(), 2u);

  problems = Problems(withheld);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Reason,
            "значение параметра #27208 \"PPP.Пароль\" в тексте скрыто: задайте его строкой "
            "\"27208 = ...\" или возьмите из файла конфигурации, где оно есть");
  // A withheld line beside a value, or for what is no secret, is a mistake in the text.
  for (const std::string& extra :
       {key + " = x", key + ".bytes = 000000000000000000", std::string("27241.withheld =")}) {
    problems = Problems(withheld + extra + "\n");
    const int line = static_cast<int>(Lines(withheld).size()) + 1;
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [line](const TTextProblem& p) {
      return p.Line == line;
    })) << extra;
  }
}

TEST_F(ConfigurationTextTest, EveryProblemIsListedUpToFifty) {
  std::string many;
  for (int k = 0; k < 3; ++k) many += "what " + std::to_string(k) + "\n";
  std::vector<TTextProblem> problems = Problems(many, TTextOrigin::HandWritten);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[2].Line, 3);
  for (int k = 3; k < 70; ++k) many += "what " + std::to_string(k) + "\n";
  problems = Problems(many, TTextOrigin::HandWritten);
  ASSERT_EQ(problems.size(), kMaxTextProblems + 1);
  EXPECT_EQ(problems[49].Line, 50);
  EXPECT_EQ(problems.back().Line, 0);
  EXPECT_EQ(problems.back().Text(), "Ошибок больше 50: всего 70, показаны первые 50");
  EXPECT_EQ(problems.back().Total, 70u);
  // A huge key is quoted by its beginning only.
  const std::string huge(4 << 20, 'y');
  problems = Problems(huge + " = 1\n", TTextOrigin::HandWritten);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Reason, "неизвестный ключ \"" + huge.substr(0, 60) + "…\"");
}

// A text the program wrote ends with the count of its values: cut anywhere before that count is
// whole (even within a value, or inside a character), it is refused as cut, the text of an empty
// file too; the comment after the count may go. A hand-written text needs no closing line.
TEST_F(ConfigurationTextTest, ATextCutAnywhereIsRefused) {
  const std::vector<uint8_t> bytes =
      FactorySaved({pi::TimeZone, pi::DisplayGroupFirst, pi::NtpPort, pi::NtpServerAddress}, "Конфигурация");
  TConfigurationImage image;
  ASSERT_TRUE(ReadConfigurationImage(bytes, image));
  const std::string whole = text->Write(image);
  const std::string end = "end = " + std::to_string(image.Records.size());
  const size_t counted = whole.find("\n" + end + " ");
  ASSERT_NE(counted, std::string::npos) << whole;
  EXPECT_EQ(Lines(whole).back().rfind(end, 0), 0u) << whole;
  TConfigurationImage back;
  std::vector<TTextProblem> problems;
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    const std::string part = whole.substr(0, cut);
    const bool read = text->Read(part, back, problems);
    if (cut > counted + end.size()) {
      EXPECT_TRUE(read) << cut << ": " << problems[0].Text();
      continue;
    }
    EXPECT_FALSE(read) << cut;
    EXPECT_TRUE(
        std::any_of(problems.begin(), problems.end(),
                    [](const TTextProblem& p) { return p.Cut && p.Reason.starts_with("текст обрезан: "); }))
        << cut << " " << (problems.empty() ? "" : problems[0].Text());
  }
  EXPECT_EQ(ConfigurationFileBytes(back), bytes);

  const std::string unclosed = whole.substr(0, counted + 1);
  EXPECT_EQ(Problems(unclosed).back().Text(),
            "текст обрезан: нет завершающей строки \"end = число значений\", которой заканчивается текст, "
            "выгруженный программой");
  const std::vector<TTextProblem> miscounted = Problems(unclosed + "end = 7\n");
  ASSERT_EQ(miscounted.size(), 1u);
  EXPECT_EQ(miscounted[0].Text(), "Строка " + std::to_string(Lines(unclosed).size() + 1) +
                                      ", столбец 7: текст обрезан: значений в тексте 4, а в завершающей "
                                      "строке указано \"7\"");
  for (const std::string& handWritten : {unclosed, unclosed + "end = 7\n"}) {
    ASSERT_TRUE(text->Read(handWritten, back, problems, nullptr, TTextOrigin::HandWritten))
        << problems[0].Text();
    EXPECT_EQ(ConfigurationFileBytes(back), bytes);
  }
  EXPECT_TRUE(
      Problems(unclosed + "end = четыре\n", TTextOrigin::HandWritten)[0].Reason.starts_with("ожидается"));
}

// A text saved in cp1251 (Notepad's "ANSI"), with or without a byte-order mark, reads as the same
// text in UTF-8; a character the file cannot hold is refused where it stands; a text whose file
// would be larger than the program opens is refused, not made.
TEST_F(ConfigurationTextTest, EncodingsAndCharactersAndSize) {
  // Values and names cp1251 has every character of (a display group's names have some it lacks).
  const std::vector<uint8_t> bytes =
      FactorySaved({pi::TimeZone, pi::WebPageFirst, pi::NtpPort}, "Конфигурация щита №2");
  TConfigurationImage image;
  ASSERT_TRUE(ReadConfigurationImage(bytes, image));
  const std::string whole = text->Write(image);
  EXPECT_EQ(ConfigurationFileSize(image), bytes.size());
  TConfigurationImage back;
  std::vector<TTextProblem> problems;
  for (const std::string& saved : {Utf8ToCp1251(whole), "\xEF\xBB\xBF" + Utf8ToCp1251(whole)}) {
    ASSERT_TRUE(text->Read(saved, back, problems)) << problems[0].Text();
    EXPECT_EQ(ConfigurationFileBytes(back), bytes);
  }

  TConfigurationImage grouped;
  ASSERT_TRUE(
      ReadConfigurationImage(FactorySaved({pi::TimeZone, pi::DisplayGroupFirst}, "Конфигурация"), grouped));
  std::vector<std::string> lines = Lines(text->Write(grouped));
  const std::string emoji = "\xF0\x9F\x98\x80";
  struct TCase {
    std::string Key;
    size_t Line = 0, Column = 0;
  } cases[] = {{"description = "}, {std::to_string(pi::DisplayGroupFirst) + ".1 = "}};
  for (TCase& c : cases) {
    std::vector<std::string> edited = lines;
    for (size_t k = 0; k < edited.size(); ++k) {
      if (edited[k].rfind(c.Key, 0) != 0) continue;
      // Within the value's text: after its first letter of Cyrillic or of a quoted name.
      size_t at = edited[k].find_first_of("\"", c.Key.size());
      at = at == std::string::npos ? c.Key.size() + 2 : at + 1;
      edited[k].insert(at, emoji);
      c.Line = k + 1;
      c.Column = Utf8Length(std::string_view(edited[k]).substr(0, at)) + 1;
    }
    ASSERT_NE(c.Line, 0u) << c.Key;
    problems = Problems(Joined(edited));
    ASSERT_FALSE(problems.empty()) << c.Key;
    const std::string& said = problems[0].Text();
    EXPECT_TRUE(
        said.starts_with("Строка " + std::to_string(c.Line) + ", столбец " + std::to_string(c.Column) + ": "))
        << said;
    EXPECT_NE(
        said.find("символ «" + emoji + "» (U+1F600) не входит в кодировку cp1251, в которой хранится текст"),
        std::string::npos)
        << said;
  }

  for (std::string& line : lines)
    if (line.rfind("description = ", 0) == 0) line = "description = " + std::string(17 << 20, 'x');
  problems = Problems(Joined(lines));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].Reason.starts_with("файл конфигурации занял бы ")) << problems[0].Reason;
}

}  // namespace
