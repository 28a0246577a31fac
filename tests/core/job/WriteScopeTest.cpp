// What a write leaves out of what its source holds, and why: by the "Запись ..." box that would
// have a value written, what was not chosen, and what no write carries.
#include <gtest/gtest.h>

#include "core/job/WriteScope.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/Parameters.h"

namespace {

TEST(WriteScope, WhatIsLeftOutIsGroupedByWhy) {
  TParameters parameters;
  RegisterStandardDrivers(parameters.Drivers());
  const TCustomDriverCommands& commands = *parameters.Drivers().Commands();
  const std::string dayStarts = "записывается только с отметкой «Запись начала месяца, недели, суток»";
  const std::string ntp = "записывается только с отметкой «Запись параметров NTP»";
  const std::string notChosen = "не выбран для записи";
  const std::string notWritable = "в прибор не записывается";
  using TGroups = std::vector<std::pair<std::string, std::vector<int>>>;
  const struct {
    std::vector<int> Held, Written;
    TGroups Expected;
  } cases[] = {
      {{pi::IndicatorContrast}, {pi::IndicatorContrast}, {}},
      // The boxes in the window's order, whatever the order held; the measured temperature last.
      {{pi::Temperature, pi::NtpServerAddress, pi::IndicatorContrast, pi::DayStartHour, pi::NtpPort},
       {pi::IndicatorContrast},
       {{dayStarts, {pi::DayStartHour}},
        {ntp, {pi::NtpServerAddress, pi::NtpPort}},
        {notWritable, {pi::Temperature}}}},
      // A value held twice is left out once; one written is not left out, box or not.
      {{pi::NtpPort, pi::NtpPort, pi::NtpServerAddress}, {pi::NtpServerAddress}, {{ntp, {pi::NtpPort}}}},
      // Writable without a box, but not sent: another scope or a --params list left it out.
      {{pi::IndicatorContrast, pi::IndicatorBacklight},
       {pi::IndicatorBacklight},
       {{notChosen, {pi::IndicatorContrast}}}},
  };
  for (const auto& c : cases) {
    TGroups got;
    for (const TLeftOutGroup& g : LeftOutOfWrite(c.Held, c.Written, commands)) {
      got.emplace_back(g.Reason, g.Indexes);
      EXPECT_EQ(g.Box.empty(), g.Reason == notChosen || g.Reason == notWritable) << g.Reason;
    }
    EXPECT_EQ(got, c.Expected) << c.Held.size();
  }
}

}  // namespace
