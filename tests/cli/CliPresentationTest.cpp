// show and set speak the window's language: every text show prints, set takes back; the window's
// edge values are taken and shown as the window shows them; what the window refuses, set refuses.
#include <gtest/gtest.h>

#include "core/common/FileIO.h"
#include "core/domain/FactoryConfiguration.h"
#include "core/model/Drivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/SimFullRead.h"

namespace {

// Every parameter index from 0 to ParameterCount - 1, used to save and show whole configurations.
std::vector<int> AllIndexes() {
  std::vector<int> all(ParameterCount);
  for (int i = 0; i < ParameterCount; ++i) all[static_cast<size_t>(i)] = i;
  return all;
}

// The value column of show's lines.
std::string ValueOf(const std::string& line) { return line.substr(line.find('\t', line.find('\t') + 1) + 1); }

// Round trip: a field configuration is shown, every printed value is typed back with set into a
// factory copy, and the copy must then show the same lines.
TEST(CliPresentation, SetTakesBackEveryTextShowPrints) {
  TTempDir home;
  TCliRunner cli(home);
  // A whole configuration as a meter from the field holds it, and the program's factory one.
  TSimFullRead read(TSimContent::Odd);
  // An empty failure text means the simulated full read finished.
  ASSERT_EQ(read.Failure(), "");
  TParametersList all;
  for (int i : AllIndexes()) all.Add(read.Parameters()[i]);
  const std::string field = home / "field.tarvik880c", copy = home / "copy.tarvik880c";
  ASSERT_TRUE(read.Parameters().DriversManager().WriteDataToFile(field, &all, "Все параметры"));
  TConfigFiles files;
  // The copy starts from the factory configuration, so only what set writes can make it match the
  // field file.
  FillFactoryConfiguration(*files.Parameters().Drivers().WorkingStorage());
  ASSERT_TRUE(files.Save(copy, AllIndexes(), "Все параметры"));

  const TCliResult shown = cli.Run({"show", field});
  ASSERT_EQ(shown.Code, 0) << shown.Err;
  const std::vector<std::string> lines = shown.OutLines();
  // Without --params, show prints one line per parameter: the index, then further tab-separated
  // columns, with the value last.
  ASSERT_EQ(lines.size(), static_cast<size_t>(ParameterCount));
  // The meter holds nominal voltages their fields would not take for its direct input: `set`
  // refuses them as the fields do; every other value goes.
  auto isVoltage = [](const std::string& line) {
    const std::string index = line.substr(0, line.find('\t'));
    return index == std::to_string(pi::NominalPhaseVoltage) ||
           index == std::to_string(pi::NominalLineVoltage);
  };
  // args collects "index=value" for every line that is not a voltage; expected holds those lines
  // in show's order for the later comparison.
  std::vector<std::string> args = {"set", copy}, expected, voltages;
  for (const std::string& line : lines) {
    (isVoltage(line) ? voltages : expected).push_back(line);
    if (!isVoltage(line)) args.push_back(line.substr(0, line.find('\t')) + "=" + ValueOf(line));
  }
  // Exactly one line for each of the two nominal voltage indexes.
  ASSERT_EQ(voltages.size(), 2u);
  const TCliResult set = cli.Run(args);
  ASSERT_EQ(set.Code, 0) << set.Err;
  // The copy now says what the meter's file says, value for value.
  std::vector<std::string> copied = cli.Run({"show", copy}).OutLines();
  // The voltages kept their factory values in the copy, so they are left out of the comparison.
  std::erase_if(copied, isVoltage);
  EXPECT_EQ(copied, expected);
  for (const std::string& line : voltages) {
    // Each refused voltage is tried alone; exit code 1 and the range message are required.
    const TCliResult refused = cli.Run({"set", copy, line.substr(0, line.find('\t')) + "=" + ValueOf(line)});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_NE(refused.Err.find("— вне диапазона от "), std::string::npos) << refused.Err;
  }
}

// Each test gets a fresh temporary home holding a.tarvik880c with the whole factory configuration.
class CliEdgeValues : public ::testing::Test {
 protected:
  CliEdgeValues() : cli_(home_) {
    FillFactoryConfiguration(*files_.Parameters().Drivers().WorkingStorage());
    EXPECT_TRUE(files_.Save(path_, AllIndexes(), "Все параметры"));
  }
  // The value column when show prints exactly one line; otherwise all of out and err, so the
  // failure message shows what went wrong.
  std::string Shown(int index) {
    const TCliResult r = cli_.Run({"show", path_, "--params", std::to_string(index)});
    return r.OutLines().size() == 1 ? ValueOf(r.OutLines()[0]) : r.Out + r.Err;
  }

  TTempDir home_;
  TCliRunner cli_;
  TConfigFiles files_;
  const std::string path_ = home_ / "a.tarvik880c";
};

// Each case sets one value through a separate CLI run and reads it back with show. Shown text can
// differ from typed text: "20" shows as "+20,00", "-7.5" as "-7,50" and "25" as "25,000".
TEST_F(CliEdgeValues, TheWindowsEdgesAreTakenAndShownAsTheWindowShowsThem) {
  struct TCase {
    int index;
    std::string typed;
    std::string shown;
  };
  const TCase cases[] = {
      // The contrast in the window's percent.
      {pi::IndicatorContrast, "-10", "-10"},
      {pi::IndicatorContrast, "-50", "-50"},
      {pi::IndicatorContrast, "50", "50"},
      {pi::IndicatorShowTime, "1", "1"},
      {pi::IndicatorShowTime, "60", "60"},
      {pi::DayStartHour, "23", "23"},
      {pi::MonthStartDay, "31", "31"},
      {pi::SoftwareTimeCorrection, "-20", "-20"},
      {pi::PhaseVoltageDeviationsFirst + 2, "20", "+20,00"},
      {pi::PhaseVoltageDeviationsFirst, "-20,00", "-20,00"},
      {pi::LineVoltageDeviationsFirst + 24, "-100", "-100,00"},
      {pi::FrequencyDeviationFirst, "-7.5", "-7,50"},
      {pi::NominalFrequency, "25", "25,000"},
      {pi::HarmonicPairsFirst, "20", "20,00"},
      // The inverted box and choices by name.
      {pi::TransformationUse, "нет", "нет"},
      {pi::TransformationUse, "да", "да"},
      {pi::TimeZone, "GMT+12 П.-Камчатский", "GMT+12 П.-Камчатский"},
      {pi::WeekStartDay, "Воскресенье", "Воскресенье"},
      {pi::SummerTimeAuto, "Автоматически", "Автоматически"},
      {pi::CalcIntervalSecondsMinutes, "120 мин", "120 мин"},
      {pi::CalcIntervalSecondsMinutes, "60 с", "60 с"},
      {pi::CalcIntervalPowerProfileA, "60", "60"},
      {pi::PppConnectTime, "65535", "65535"},
      {pi::IEC104Channel1First + 2, "255000", "255000"},
      {pi::IEC101Channel1First, "<нет>", "<нет>"},
      {pi::VoltageTransformerRatio, "13800", "13800"},
      {pi::EthernetSubnetMask, "255.255.255.252", "255.255.255.252"},
      {pi::MaxLoadZones, "00:00-00:30; 23:30-24:00", "00:00-00:30; 23:30-24:00"},
      {pi::StartDateTimeWanted, "31.12.2099 23:59:59", "31.12.2099 23:59:59"},
  };
  for (const TCase& c : cases) {
    // Names the failing case by its typed text.
    SCOPED_TRACE(c.typed);
    const TCliResult r = cli_.Run({"set", path_, std::to_string(c.index) + "=" + c.typed});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(Shown(c.index), c.shown);
  }
}

// Each value just past an edge must give exit code 1, a message naming the parameter, and a file
// that is byte for byte unchanged.
TEST_F(CliEdgeValues, BeyondTheWindowsEdgesNothingChanges) {
  // Gives the same display names the error message is expected to contain.
  const TPresentation presentation(files_.Parameters().Drivers().Names());
  const struct {
    int index;
    std::string typed;
  } cases[] = {
      {pi::IndicatorContrast, "51"},
      {pi::IndicatorContrast, "-51"},
      {pi::IndicatorShowTime, "0"},
      {pi::DayStartHour, "24"},
      {pi::PhaseVoltageDeviationsFirst + 2, "20,01"},
      {pi::TransformationUse, "0"},
      {pi::TimeZone, "GMT+13"},
      {pi::CalcIntervalSecondsMinutes, "7 с"},
      {pi::IEC104Channel1First + 2, "999"},
      {pi::WorkRegime, "Поверка!"},
      {pi::StartDateTimeWanted, "01.01.1999 00:00:00"},
  };
  std::string before;
  ASSERT_TRUE(ReadFileBytes(path_, before));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const TCliResult r = cli_.Run({"set", path_, std::to_string(c.index) + "=" + c.typed});
    EXPECT_EQ(r.Code, 1);
    // The message names the parameter in plain text.
    EXPECT_NE(r.Err.find(presentation.DisplayName(c.index)), std::string::npos) << r.Err;
    std::string after;
    // The file is read again after every case, so a partial write by any single case is caught.
    ASSERT_TRUE(ReadFileBytes(path_, after));
    EXPECT_EQ(after, before);
  }
}

}  // namespace
