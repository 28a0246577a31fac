// What the report takes from a run that the page does not decide: the sections' order, the clock,
// the meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "core/connections/ConModes.h"
#include "core/connections/Connection.h"
#include "core/connections/Devices.h"
#include "core/connections/Protocols.h"
#include "core/domain/FactoryConfiguration.h"
#include "core/exchange/MeterActions.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ValueComparison.h"
#include "core/presentation/Presentation.h"
#include "core/report/ReportBuilder.h"

namespace {

// A row carrying only its index, which is all that grouping by section looks at.
TReportParameter Row(int index) {
  TReportParameter p;
  p.Index = index;
  return p;
}

std::vector<int> IndexesOf(const TReportSection& s) {
  std::vector<int> out;
  for (const TReportParameter& p : s.Parameters) out.push_back(p.Index);
  return out;
}

// The sections come in the window's order whatever the order written; inside a section the
// section's own order; what no section writes comes last.
TEST(ReportBuilder, RowsGroupBySectionInCatalogueOrder) {
  // The indexes are given out of order, with channel 2 first and a parameter that no section holds
  // at the end.
  const std::vector<TReportSection> sections =
      GroupBySections({Row(pi::IEC104Channel2First), Row(pi::TimeZone), Row(pi::IEC104Channel1First + 1),
                       Row(pi::DayStartHour), Row(pi::CurrentDateTime), Row(pi::IEC104Channel1First),
                       Row(pi::SoftwareVersion)});
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].Title, "Конфигурация: Системные — Время");
  // Inside a section the order is the section's own, not the order the rows were given.
  EXPECT_EQ(IndexesOf(sections[0]), (std::vector<int>{pi::CurrentDateTime, pi::TimeZone, pi::DayStartHour}));
  EXPECT_EQ(sections[1].Title, "Протокол МЭК-Канал(1): МЭК-104");
  EXPECT_EQ(IndexesOf(sections[1]), (std::vector<int>{pi::IEC104Channel1First, pi::IEC104Channel1First + 1}));
  EXPECT_EQ(sections[2].Title, "Протокол МЭК-Канал(2): МЭК-104");
  // SoftwareVersion belongs to no section and lands in the catch-all one, which comes last.
  EXPECT_EQ(sections[3].Title, "Прочие параметры");
  EXPECT_EQ(IndexesOf(sections[3]), (std::vector<int>{pi::SoftwareVersion}));
  // No rows give no sections, not even the catch-all one.
  EXPECT_TRUE(GroupBySections({}).empty());
}

TEST(ReportBuilder, ClockOffset) {
  // now is a local time built through mktime, with tm_isdst -1 so mktime decides daylight saving,
  // plus 400 ms past the whole second.
  std::tm tm{};
  tm.tm_mday = 13;
  tm.tm_mon = 11;
  tm.tm_year = 2026 - 1900;
  tm.tm_hour = 10;
  tm.tm_min = 15;
  tm.tm_isdst = -1;
  const auto now = std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(400);
  const struct {
    // The meter's clock as bytes: day, month, two-digit year, hour, minute, second.
    std::vector<uint8_t> Meter;
    std::optional<int64_t> Offset;
  } cases[] = {
      {{13, 12, 26, 10, 15, 0}, 0},           {{13, 12, 26, 10, 15, 3}, 3},
      {{13, 12, 26, 10, 13, 55}, -65},        {{14, 12, 26, 10, 15, 0}, 86400},
      {{0, 0, 0, 0, 0, 0}, std::nullopt},     {{13, 13, 26, 10, 15, 0}, std::nullopt},
      {{13, 12, 26, 24, 0, 0}, std::nullopt}, {{13, 12}, std::nullopt},
  };
  // The 400 ms must not change the results: 3 s ahead gives 3, 10:13:55 gives -65, and a day ahead
  // gives 86400. All-zero bytes, month 13, hour 24 and a two-byte buffer give no offset.
  for (const auto& c : cases) EXPECT_EQ(MeterClockOffset(c.Meter, now), c.Offset) << int(c.Meter[0]);

  const struct {
    int64_t Seconds;
    const char* Text;
  } texts[] = {{0, "нет (менее 1 с)"},
               {3, "спешит на 3 с"},
               {-65, "отстаёт на 1 мин 05 с"},
               {3725, "спешит на 1 ч 02 мин 05 с"},
               {-90061, "отстаёт на 1 сут 1 ч 01 мин 01 с"}};
  // Zero reads as under a second. 3725 s is 1 h 2 min 5 s, and -90061 s is 86400 + 3600 + 60 + 1
  // behind. Minutes and seconds take two digits once a larger unit leads.
  for (const auto& t : texts) EXPECT_EQ(ClockOffsetText(t.Seconds), t.Text);
}

TEST(ReportBuilder, MeterFactsFromTheConnectionAndTheRead) {
  // A connection with a factory number over direct TCP/IP, with an address and a port.
  TccnConnection connection;
  connection.CustomDevice = NewDevice(dtTarvik880);
  connection.CustomDevice->FactoryNum = 880001;
  connection.CustomConMode = NewConMode(cmtDirectTCPIP);
  // The cast holds because NewConMode was asked for the direct TCP/IP mode.
  auto& tcp = static_cast<TccnDirectTCPIPConMode&>(*connection.CustomConMode).TCPIP();
  tcp.IpAddress = "127.0.0.1";
  tcp.IpPort = 4001;
  // No names are given; the facts below need none.
  const TPresentation presentation(nullptr);

  // With no values read, no offset and no answer, firmware and clock offset stay empty. Number,
  // model and connection text come from the connection.
  TReportMeter meter = ReportMeterFacts(connection, {}, presentation, std::nullopt, false);
  EXPECT_EQ(meter.FactoryNumber, "880001");
  EXPECT_NE(meter.Model.find("8.80"), std::string::npos) << meter.Model;
  EXPECT_NE(meter.Connection.find("IP-адрес: 127.0.0.1, IP-порт: 4001"), std::string::npos)
      << meter.Connection;
  EXPECT_EQ(meter.Firmware, "");
  EXPECT_EQ(meter.ClockOffset, "");

  // An offset of -3 s reads as the meter being 3 s behind.
  meter = ReportMeterFacts(connection, {}, presentation, -3, false);
  EXPECT_EQ(meter.ClockOffset, "отстаёт на 3 с");
}

// Who answered, as the link check and the report say it: each fact with where it comes from (the
// factory number and the connection's model from the connection list, the model and firmware as the
// meter reported them, the address it answered on), the model spelled one way, and a meter that does
// not fit the connection's model named.
TEST(ReportBuilder, WhoAnsweredEachFactWithItsSource) {
  // Turns text into a zero-filled buffer of the given size, like the meter's fixed-length fields.
  // The text must not be longer than size.
  auto chars = [](const std::string& text, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
  };
  const std::string tarvik = "Tarvik-8.80L-5A-57.7V-RS485x2-RS232-IrDA-Ethernet-GSM";
  const struct {
    const char* name;
    TDeviceType model;
    int32_t factoryNum;  // 0: a connection made on the spot (--tcp)
    uint16_t address;
    std::string full;      // the full modification the meter gave; empty: none (older firmware)
    std::string firmware;  // empty: nothing read
    bool answered;
    std::string linkCheck;
    std::vector<std::pair<std::string, std::string>> report;  // the lines up to the firmware's
    std::string mismatch;
  } cases[] = {
      {"a listed meter",
       dtTarvik880,
       880001,
       1,
       tarvik,
       "06.40",
       true,
       "Ответил прибор по адресу 1: " + tarvik +
           ", ВПО v06.40 (по ответу прибора); заводской №880001 (по списку "
           "подключений)",
       {{"Модель", tarvik + " (по ответу прибора)"},
        {"Модель подключения", "Tarvik-8.80L1 (v4..6) (по списку подключений)"},
        {"Заводской номер", "880001 (по списку подключений)"},
        {"Адрес прибора", "1 (прибор ответил по этому адресу)"},
        {"Версия ВПО", "06.40 (по ответу прибора)"}},
       ""},
      {"over --tcp: the address is the number named",
       dtTarvik880,
       0,
       7,
       tarvik,
       "06.40",
       true,
       "Ответил прибор по адресу 7: " + tarvik + ", ВПО v06.40 (по ответу прибора)",
       {{"Модель", tarvik + " (по ответу прибора)"},
        {"Модель подключения", "Tarvik-8.80L1 (v4..6) (по параметрам подключения)"},
        {"Заводской номер", ""},
        {"Адрес прибора", "7 (прибор ответил по этому адресу)"},
        {"Версия ВПО", "06.40 (по ответу прибора)"}},
       ""},
      {"older firmware: the modification's letters after the connection's model",
       dtTarvik880,
       880002,
       2,
       "",
       "05.20",
       true,
       "Ответил прибор по адресу 2: Tarvik-8.80L1 (v4..6)-5-1-1, ВПО v05.20 (по ответу прибора); заводской "
       "№880002 (по списку подключений)",
       {{"Модель", "Tarvik-8.80L1 (v4..6)-5-1-1 (по ответу прибора)"},
        {"Модель подключения", "Tarvik-8.80L1 (v4..6) (по списку подключений)"},
        {"Заводской номер", "880002 (по списку подключений)"},
        {"Адрес прибора", "2 (прибор ответил по этому адресу)"},
        {"Версия ВПО", "05.20 (по ответу прибора)"}},
       ""},
      {"firmware of another generation",
       dtTarvik880,
       880001,
       1,
       tarvik,
       "20.01",
       true,
       "Ответил прибор по адресу 1: " + tarvik +
           ", ВПО v20.01 (по ответу прибора); заводской №880001 (по списку "
           "подключений)",
       {{"Модель", tarvik + " (по ответу прибора)"},
        {"Модель подключения", "Tarvik-8.80L1 (v4..6) (по списку подключений)"},
        {"Заводской номер", "880001 (по списку подключений)"},
        {"Адрес прибора", "1 (прибор ответил по этому адресу)"},
        {"Версия ВПО", "20.01 (по ответу прибора)"}},
       "прибор сообщил модель \"" + tarvik +
           "\", ВПО v20.01, а в подключении указана модель \"Tarvik-8.80L1 "
           "(v4..6)\""},
      {"another family",
       dtVornAS,
       880003,
       3,
       tarvik,
       "06.40",
       true,
       "Ответил прибор по адресу 3: " + tarvik +
           ", ВПО v06.40 (по ответу прибора); заводской №880003 (по списку "
           "подключений)",
       {{"Модель", tarvik + " (по ответу прибора)"},
        {"Модель подключения", "Vorn (A/S v4..6) (по списку подключений)"},
        {"Заводской номер", "880003 (по списку подключений)"},
        {"Адрес прибора", "3 (прибор ответил по этому адресу)"},
        {"Версия ВПО", "06.40 (по ответу прибора)"}},
       "прибор сообщил модель \"" + tarvik +
           "\", ВПО v06.40, а в подключении указана модель \"Vorn (A/S "
           "v4..6)\""},
      {"nothing read: all from the list",
       dtTarvik880,
       880001,
       1,
       "",
       "",
       false,
       "Ответил прибор по адресу 1; модель Tarvik-8.80L1 (v4..6), заводской №880001 (по списку подключений)",
       {{"Модель", "Tarvik-8.80L1 (v4..6) (по списку подключений)"},
        {"Заводской номер", "880001 (по списку подключений)"},
        {"Адрес прибора", "1 (по списку подключений)"},
        {"Версия ВПО", ""}},
       ""},
  };
  const TPresentation presentation(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TccnConnection connection;
    connection.CustomDevice = NewDevice(c.model);
    connection.CustomDevice->FactoryNum = c.factoryNum;
    // A connection made on the spot is no list's.
    connection.ConID = c.factoryNum > 0 ? 3 : -1;
    auto protocol = std::make_unique<TccnOrbisProtocol>();
    protocol->DeviceAddress = c.address;
    connection.CustomDeviceProtocol = std::move(protocol);
    TParameterValues reported;
    // With no firmware the case sets no values, so only the last case, which also did not answer,
    // takes everything from the list, the address included.
    if (!c.firmware.empty()) {
      // Firmware takes 5 bytes, the two shorter fields 2 and 1, and the full modification 64. An
      // empty full text leaves a zero buffer, and the older-firmware case then builds its model
      // from the connection's model and the shorter fields.
      reported.Set(pi::SoftwareVersion, chars(c.firmware, 5));
      reported.Set(pi::DeviceModification, chars("51", 2));
      reported.Set(pi::DeviceDesign, chars("1", 1));
      reported.Set(pi::DeviceModificationFull, chars(c.full, 64));
    }
    const TMeterIdentity who = MeterIdentityOf(connection, reported, c.answered);
    // The link check gives each fact's source after the facts. The mismatch text is empty whenever
    // the reported model and firmware fit the connection's model.
    EXPECT_EQ(LinkCheckSummary(who), c.linkCheck);
    EXPECT_EQ(ModelMismatchText(connection, who), c.mismatch);

    const TReportMeter meter = ReportMeterFacts(connection, reported, presentation, std::nullopt, c.answered);
    std::vector<std::pair<std::string, std::string>> lines = ReportMeterLines(meter);
    // ReportMeterLines may carry more lines than listed, so only the leading ones are compared.
    ASSERT_GE(lines.size(), c.report.size());
    EXPECT_EQ(std::vector(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.report.size())),
              c.report);
    // A mismatch shows as the last line, labelled "Несоответствие модели", and must carry the same
    // text as ModelMismatchText.
    const bool saysMismatch = !lines.empty() && lines.back().first == "Несоответствие модели";
    EXPECT_EQ(saysMismatch ? lines.back().second : std::string(), c.mismatch);
    // The list spells the model as the report and the link check do.
    EXPECT_EQ(MeterModelName(connection), meter.ListedModel);
  }
}

}  // namespace

namespace {

// A write run as the exchange leaves it: the rows say what each write and its read-back gave.
class WrittenRows : public ::testing::Test {
 protected:
  // Sets up a finished write of five parameters: drivers registered, factory values in working
  // storage, write commands prepared and read-backs added. Every executed item is marked done. The
  // exchange storage is filled from working storage, so each read-back returns what was written
  // until a test changes it.
  WrittenRows() {
    RegisterStandardDrivers(parameters_.Drivers());
    FillFactoryConfiguration(Working());
    for (int i : {pi::CurrentDateTime, pi::ArchivingSeconds, pi::DayStartHour, pi::WeekStartDay,
                  pi::IndicatorShowTime})
      list_.Add(parameters_[i]);
    Commands().PrepareWrite(&list_);
    Commands().AddReadBacks();
    // Marked after the read-backs are added, so those count as run too.
    for (int n = 0; n < Executed().Count(); ++n) Executed().Items(n).Result = crDone;
    Exchange().GetValuesFromStorage(&list_, &Working());
  }

  TCustomDriverStorage& Working() { return *parameters_.Drivers().WorkingStorage(); }
  TCustomDriverStorage& Exchange() { return *parameters_.Drivers().ExchangeStorage(); }
  TCustomDriverCommands& Commands() { return *parameters_.Drivers().Commands(); }
  TExecuteCommandsList& Executed() { return Commands().ExecuteList(); }
  // The write item that carries the parameter.
  TCommandToExecute& WriteOf(int index) {
    TParametersList carried;
    for (int n = 0; n < Executed().Count(); ++n) {
      TCommandToExecute& item = Executed().Items(n);
      if (item.Mode != cmWrite) continue;
      item.Command->Registrar().ReturnWrittenParams(&carried, {cesWrite});
      if (carried.Contains(parameters_[index])) return item;
    }
    throw std::runtime_error("no write carries the parameter");
  }
  // Written values come from working storage, read-back values from exchange storage and before
  // values from before_. Passing readBack false builds rows as for a run that asked for no
  // read-back check.
  std::vector<TReportParameter> Rows(bool readBack = true) {
    return WrittenParameterRows(Executed(), Working(), Exchange(), before_,
                                TPresentation(parameters_.Drivers().Names()), readBack);
  }
  // Throws when no row has the index, so a missing row fails the test.
  static const TReportParameter& Row(const std::vector<TReportParameter>& rows, int index) {
    for (const TReportParameter& r : rows)
      if (r.Index == index) return r;
    throw std::runtime_error("no row");
  }

  TParameters parameters_;
  TParametersList list_;
  TParameterValues before_;
};

TEST_F(WrittenRows, EachParameterOnceWithItsOutcome) {
  // DayStartHour gets a value read before of 3; no other parameter has one.
  before_.Set(pi::DayStartHour, std::vector<uint8_t>{3});
  // The exchange byte now differs from the written one, so this read-back disagrees.
  Exchange().ElementAt(pi::WeekStartDay)->Bytes()[0] = 5;  // the meter gave back another day
  // Only this write fails; every other item stays done.
  TCommandToExecute& indicator = WriteOf(pi::IndicatorShowTime);
  indicator.Result = crFailed;
  indicator.ErrorText = "нет ответа от прибора";

  const std::vector<TReportParameter> rows = Rows();
  std::vector<int> indexes;
  for (const TReportParameter& r : rows) indexes.push_back(r.Index);
  // Sorted because row order is not what this test checks, only that each parameter appears
  // exactly once.
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, (std::vector<int>{pi::CurrentDateTime, pi::DayStartHour, pi::WeekStartDay,
                                       pi::ArchivingSeconds, pi::IndicatorShowTime}));
  EXPECT_EQ(Row(rows, pi::DayStartHour).Check, TReportCheck::Confirmed);
  EXPECT_TRUE(Row(rows, pi::DayStartHour).HasBefore);
  EXPECT_EQ(Row(rows, pi::DayStartHour).Before, "3");
  EXPECT_FALSE(Row(rows, pi::WeekStartDay).HasBefore);
  EXPECT_EQ(Row(rows, pi::WeekStartDay).Check, TReportCheck::NotConfirmed);
  EXPECT_FALSE(Row(rows, pi::WeekStartDay).Detail.empty());
  // Detail holds the value read back, which differs from the value written.
  EXPECT_NE(Row(rows, pi::WeekStartDay).Detail, Row(rows, pi::WeekStartDay).Written);
  EXPECT_EQ(Row(rows, pi::CurrentDateTime).Check, TReportCheck::NotChecked);
  // The clock row is not confirmed even though its read-back is done, since the meter's clock
  // moves on after the write.
  EXPECT_EQ(Row(rows, pi::CurrentDateTime).Detail, "часы прибора идут дальше после записи");
  EXPECT_EQ(Row(rows, pi::IndicatorShowTime).Check, TReportCheck::NotWritten);
  EXPECT_EQ(Row(rows, pi::IndicatorShowTime).Detail, "нет ответа от прибора");
  // The stop point starts with "Запись: " and ends with the failed item's error after ": ".
  EXPECT_EQ(WriteStopPoint(Executed()).rfind("Запись: ", 0), 0u);
  EXPECT_NE(WriteStopPoint(Executed()).find(": нет ответа от прибора"), std::string::npos);

  // Without the check by reading back nothing is confirmed; a read-back that failed says so.
  EXPECT_EQ(Row(Rows(false), pi::DayStartHour).Detail, "проверка чтением не заказана");
  for (int n = 0; n < Executed().Count(); ++n)
    if (Executed().Items(n).ReadBackOf == &WriteOf(pi::DayStartHour)) {
      Executed().Items(n).Result = crFailed;
      Executed().Items(n).ErrorText = "нет ответа от прибора";
    }
  EXPECT_EQ(Row(Rows(), pi::DayStartHour).Check, TReportCheck::NotChecked);
  EXPECT_EQ(Row(Rows(), pi::DayStartHour).Detail, "чтение не выполнено: нет ответа от прибора");
}

TEST_F(WrittenRows, PasswordsAreNotShown) {
  TParametersList list;
  list.Add(parameters_[pi::Password2]);
  // The written byte and the before bytes are both set to visible values, and neither may reach
  // the report.
  Working().ElementAt(pi::Password2)->Bytes()[0] = 6;
  Commands().PrepareWrite(&list);
  for (int n = 0; n < Executed().Count(); ++n) Executed().Items(n).Result = crDone;
  before_.Set(pi::Password2, std::vector<uint8_t>(Working().ElementAt(pi::Password2)->Bytes().size(), '1'));
  const std::vector<TReportParameter> rows = Rows(false);
  const TReportParameter& row = Row(rows, pi::Password2);
  EXPECT_EQ(row.Written, "не показывается");
  EXPECT_EQ(row.Before, "не показывается");
  const TPresentation presentation(parameters_.Drivers().Names());
  // ReportValueText hides PppPassword too, straight from a value with no row built.
  EXPECT_EQ(ReportValueText(presentation, pi::PppPassword, Working().ElementAt(pi::PppPassword)->Bytes(), {}),
            "не показывается");
}

// Every item of the fixture is done, so no stop point is given.
TEST_F(WrittenRows, ARunThatRanToItsEndHasNoStopPoint) { EXPECT_EQ(WriteStopPoint(Executed()), ""); }

}  // namespace
