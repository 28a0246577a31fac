// The table of each meter's own values: what a spreadsheet program saves is read as the user meant
// it, and a malformed table is refused naming the line and the column.
#include <gtest/gtest.h>

#include "cli/FleetValues.h"

namespace {

TFleetValues Parsed(std::string_view text) {
  TFleetValues values;
  values.Path = "v.csv";
  std::string error;
  EXPECT_TRUE(ParseFleetValues(text, values, error)) << error;
  return values;
}

TEST(FleetValues, CommaOrSemicolonQuotedCellsAndShortRows) {
  // As a spreadsheet saves it: a byte-order mark, CR LF, quotes where a cell needs them.
  TFleetValues v = Parsed(
      "\xEF\xBB\xBF"
      "ConID,27085,27194\r\n3,5,\"Ввод 1, \"\"старый\"\"\"\r\n\r\n 4 ,,x\r\n7,6\r\n");
  EXPECT_FALSE(v.ByFactoryNum);
  EXPECT_EQ(v.Columns, (std::vector<int>{27085, 27194}));
  ASSERT_EQ(v.Rows.size(), 3u);
  EXPECT_EQ(v.Rows[0].Key, 3);
  EXPECT_EQ(v.Rows[0].Line, 2);
  EXPECT_EQ(v.Rows[0].Cells, (std::vector<std::string>{"5", "Ввод 1, \"старый\""}));
  EXPECT_EQ(v.Rows[1].Line, 4);
  EXPECT_EQ(v.Rows[1].Cells, (std::vector<std::string>{"", "x"}));
  EXPECT_EQ(v.Rows[2].Cells, (std::vector<std::string>{"6", ""}));
  EXPECT_EQ(v.RowOf(4, 0), &v.Rows[1]);
  EXPECT_EQ(v.RowOf(5, 4), nullptr);
  EXPECT_EQ(v.RowText(v.Rows[1]), "строка 4 (ConID 4)");

  // Semicolons (a Russian spreadsheet's), decimal commas unquoted, a cell over two lines.
  v = Parsed("Зав. номер;60;33;\n880001;-9,5;\"a\nb\";\n880002;-8;;\n");
  EXPECT_TRUE(v.ByFactoryNum);
  EXPECT_EQ(v.Columns, (std::vector<int>{60, 33}));
  ASSERT_EQ(v.Rows.size(), 2u);
  EXPECT_EQ(v.Rows[0].Cells, (std::vector<std::string>{"-9,5", "a\nb"}));
  EXPECT_EQ(v.Rows[1].Line, 4);
  EXPECT_EQ(v.RowOf(0, 880002), &v.Rows[1]);
  EXPECT_EQ(v.RowText(v.Rows[1]), "строка 4 (зав. № 880002)");

  // What a Russian spreadsheet program saves as "CSV": cp1251, as the settings file is read.
  for (const std::string& cp1251 :
       {std::string("\xC7\xE0\xE2. \xED\xEE\xEC\xE5\xF0;27194\r\n880001;\xC2\xE2\xEE\xE4 1\r\n"),
        std::string("\xEF\xBB\xBF\xC7\xE0\xE2. \xED\xEE\xEC\xE5\xF0;27194\n880001;\xC2\xE2\xEE\xE4 1\n")}) {
    v = Parsed(cp1251);
    EXPECT_TRUE(v.ByFactoryNum);
    ASSERT_EQ(v.Rows.size(), 1u);
    EXPECT_EQ(v.Rows[0].Cells, std::vector<std::string>{"Ввод 1"});
  }
}

TEST(FleetValues, MalformedTablesAreRefusedNamingTheLineAndColumn) {
  const std::string huge(4 << 20, 'x');
  std::string cut(60, 'x');
  cut += "…";
  struct TCase {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "файл пуст"},
      {"\n;\n", "файл пуст"},
      {"Имя,9\n1,2\n", "первый столбец должен называться ConID или \"Зав. номер\", а не \"Имя\""},
      {"ConID\n1\n", "нет столбцов параметров"},
      {"ConID,9,x\n", "столбец 3: \"x\" не является номером параметра (0..27243)"},
      {"ConID,27244\n", "столбец 2: \"27244\" не является номером параметра (0..27243)"},
      {"ConID,9,10,9\n", "столбец 4: параметр 9 уже указан в столбце 2"},
      {"ConID,9\n1,2,3\n", "строка 2: значений больше, чем столбцов (2)"},
      {"ConID,9\n\nабв,2\n", "строка 3: \"абв\" не является ConID"},
      {"Зав. номер,9\n,2\n", "строка 2: \"\" не является заводским номером"},
      {"Зав. номер,9\n1,2\n1,3\n", "строка 3: зав. № 1 уже указан в строке 2"},
      {"ConID,9\n1,\"2\n2,3\n", "строка 2: кавычка не закрыта"},
      // A value that would break a work-log line or a report row; a record's entries may stand one
      // per line (display group 33).
      {"ConID,27194\n1,\"Ввод\n1\"\n",
       "строка 2, столбец 2: в значении перевод строки (по строке на элемент "
       "задаются только записи)"},
      {"ConID,33,27194\n1,\"a\nb\",\"x\ry\"\n",
       "строка 2, столбец 3: в значении перевод строки (по строке "
       "на элемент задаются только записи)"},
      {std::string("ConID,9,27194\n1,2,a\0b\n", 22), "строка 2, столбец 3: в значении символ NUL"},
      // Of a huge cell only the beginning is quoted.
      {huge + ",9\n", "первый столбец должен называться ConID или \"Зав. номер\", а не \"" + cut + "\""},
      {"ConID," + huge + "\n", "столбец 2: \"" + cut + "\" не является номером параметра (0..27243)"},
      {"ConID,9\n" + huge + ",1\n", "строка 2: \"" + cut + "\" не является ConID"},
  };
  for (const TCase& c : cases) {
    TFleetValues values;
    values.Path = "v.csv";
    std::string error;
    EXPECT_FALSE(ParseFleetValues(c.text, values, error)) << c.text;
    EXPECT_EQ(error, "Файл значений \"v.csv\": " + c.message) << c.text;
  }
}

}  // namespace
