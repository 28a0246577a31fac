// The schedule pages' decisions apart from the controls: the four blocks shown together and stored
// back byte for byte while the model is unchanged, a dialog's cancel, and the dialogs' checks.
#include <gtest/gtest.h>

#include "core/lum/LumCodecs.h"
#include "core/schedule/ScheduleEditing.h"

namespace {

double Date(int y, int m, int d) {
  double v = 0;
  EXPECT_TRUE(TryEncodeDateTime({y, m, d, 0, 0, 0, 0}, v));
  return v;
}

// Zone 2 at night and zone 1 by day; every weekday day pattern 1; one season from 1 January 2024;
// one special day. The empty records carry stray bytes the model does not keep.
TScheduleBlocks::TBlocks Sample() {
  TScheduleBlocks::TBlocks b;
  b[sbDays].assign(768, 0);
  for (int k = 0; k < 48; ++k) b[sbDays][k] = k >= 14 && k < 46 ? 1 : 2;
  b[sbDays][48 + 5] = 9;  // record 2: first byte 0, so empty
  b[sbWeeks].assign(112, 0);
  for (int j = 0; j < 7; ++j) b[sbWeeks][j] = 1;
  b[sbSeasons].assign(60, 0);
  b[sbSeasons][0] = 1, b[sbSeasons][1] = 1, b[sbSeasons][2] = 24, b[sbSeasons][3] = 1;
  b[sbSeasons][5] = 7;  // after the first 0 of the week numbers
  b[sbEspecials].assign(256, 0);
  b[sbEspecials][0] = 7, b[sbEspecials][1] = 1, b[sbEspecials][2] = 24, b[sbEspecials][3] = 1;
  return b;
}

class ScheduleEditingTest : public ::testing::Test {
 protected:
  void SetUp() override { schedule.ClearAll(); }
  void TearDown() override { schedule.ClearAll(); }
  TSchedule schedule;
  TScheduleBlocks blocks;
};

TEST_F(ScheduleEditingTest, UntouchedBlocksGoBackAsShown) {
  const auto sample = Sample();
  blocks.Show(schedule, sample);
  EXPECT_EQ(schedule.Zones().Count(), 2);
  EXPECT_EQ(schedule.Especials().Count(), 1);
  for (int b = 0; b < kScheduleBlockCount; ++b)
    EXPECT_EQ(blocks.Store(schedule, TScheduleBlock(b)), sample[b]) << b;
}

TEST_F(ScheduleEditingTest, AChangedModelIsEncoded) {
  blocks.Show(schedule, Sample());
  auto* day = static_cast<TScheduleDay*>(schedule.Days().Items(0));
  day->SetSlot(46, schedule.Zones().Items(schedule.Zones().FindByNumber(1, false)));
  const std::vector<uint8_t> days = blocks.Store(schedule, sbDays);
  EXPECT_EQ(days[46], 1);
  EXPECT_EQ(days[47], 1);
  EXPECT_EQ(days[48 + 5], 0);  // the stray byte is gone with the re-encoding
  // The other blocks are encoded too: the model as a whole changed.
  EXPECT_EQ(blocks.Store(schedule, sbSeasons)[5], 0);
  // Undoing the change brings the shown bytes back.
  day->SetSlot(46, schedule.Zones().Items(schedule.Zones().FindByNumber(2, false)));
  EXPECT_EQ(blocks.Store(schedule, sbDays), Sample()[sbDays]);
}

TEST_F(ScheduleEditingTest, ShowingDecodesDayPatternsFirstAndRefusesMissingElements) {
  auto sample = Sample();
  sample[sbWeeks][3] = 9;  // day pattern 9 does not exist
  try {
    blocks.Show(schedule, sample);
    FAIL() << "refused nothing";
  } catch (const EKonfigurator& e) {
    EXPECT_STREQ(e.what(), schedule_texts::kWrongIndex);
  }
  EXPECT_EQ(schedule.Days().Count(), 1);
  // Untouched, the meter gets its own records back, the refused one included; the same blocks
  // shown again are not refused twice.
  EXPECT_EQ(blocks.Store(schedule, sbWeeks), sample[sbWeeks]);
  EXPECT_NO_THROW(blocks.Show(schedule, sample));
  // An edit writes the model: the week as far as it was taken (setting its first slot filled the
  // run of the whole week), not the refused number.
  schedule.Zones().AddNew();
  static_cast<TScheduleDay*>(schedule.Days().Items(0))->SetSlot(47, schedule.Zones().Items(2));
  EXPECT_EQ(blocks.Store(schedule, sbWeeks), Sample()[sbWeeks]);
  // Showing then decodes again rather than trusting the half-decoded model.
  sample[sbWeeks][3] = 1;
  blocks.Show(schedule, sample);
  EXPECT_EQ(schedule.Weeks().Count(), 1);
  EXPECT_EQ(schedule.Seasons().Count(), 1);
}

TEST_F(ScheduleEditingTest, CancelRestoresSlotsAndDate) {
  blocks.Show(schedule, Sample());
  TScheduleElement* zone1 = schedule.Zones().Items(schedule.Zones().FindByNumber(1, false));
  TScheduleElement* zone2 = schedule.Zones().Items(schedule.Zones().FindByNumber(2, false));
  auto* day = static_cast<TScheduleDay*>(schedule.Days().Items(0));
  const TScheduleElementState state(*day);
  day->SetSlot(0, zone1);  // the run of zone 2 from 00:00 becomes zone 1
  EXPECT_EQ(day->Slot(13), zone1);
  state.Restore(*day);
  for (int k = 0; k < 48; ++k) EXPECT_EQ(day->Slot(k), k >= 14 && k < 46 ? zone1 : zone2) << k;
  EXPECT_TRUE(zone2->Used());

  auto* season = static_cast<TScheduleSeason*>(schedule.Seasons().Items(0));
  const TScheduleElementState seasonState(*season);
  season->SetSlot(0, nullptr);
  season->SetStartDate(Date(2025, 3, 1));
  EXPECT_FALSE(schedule.Weeks().Items(0)->Used());
  seasonState.Restore(*season);
  EXPECT_EQ(season->FilledSlotCount(), 1);
  EXPECT_TRUE(schedule.Weeks().Items(0)->Used());
  EXPECT_EQ(season->StartDate(), Date(2024, 1, 1));
}

TEST_F(ScheduleEditingTest, CancelSkipsAnElementDeletedMeanwhile) {
  blocks.Show(schedule, Sample());
  auto* zones = &schedule.Zones();
  const int three = zones->AddNew();
  TScheduleElement* zone3 = zones->Items(three);
  auto* day = static_cast<TScheduleDay*>(schedule.Days().Items(0));
  day->SetSlot(47, zone3);
  const TScheduleElementState state(*day);
  day->SetSlot(47, zones->Items(0));
  zones->Delete(zones->IndexOf(zone3));  // now free, deleted through the zones list
  state.Restore(*day);
  EXPECT_EQ(day->Slot(47), zones->Items(0));
}

TEST_F(ScheduleEditingTest, DialogChecks) {
  using namespace schedule_checks;
  TScheduleDay day;
  EXPECT_EQ(CheckDayPattern(day), kDayIncomplete);
  const int z = schedule.Zones().AddNew();
  day.SetSlot(0, schedule.Zones().Items(z));
  EXPECT_EQ(CheckDayPattern(day), "");
  TScheduleWeek week;
  EXPECT_EQ(CheckWeek(week), kWeekIncomplete);

  blocks.Show(schedule, Sample());
  auto& seasons = schedule.Seasons();
  auto* first = static_cast<TScheduleSeason*>(seasons.Items(0));
  TScheduleSeason fresh;
  EXPECT_EQ(CheckSeason(seasons, fresh, Date(2025, 6, 1)), kSeasonEmpty);
  fresh.SetSlot(0, schedule.Weeks().Items(0));
  // Same day and month in another year: taken.
  EXPECT_EQ(CheckSeason(seasons, fresh, Date(2030, 1, 1)), kSeasonDateTaken);
  EXPECT_EQ(CheckSeason(seasons, fresh, Date(2024, 1, 2)), "");
  // A season does not clash with itself.
  EXPECT_EQ(CheckSeason(seasons, *first, Date(2024, 1, 1)), "");

  auto& especials = schedule.Especials();
  TScheduleEspecial especial;
  EXPECT_EQ(CheckEspecial(especials, especial, Date(2024, 1, 7)), kEspecialNoDay);
  especial.SetSlot(0, schedule.Days().Items(0));
  EXPECT_EQ(CheckEspecial(especials, especial, Date(2024, 1, 7)), kEspecialDateTaken);
  EXPECT_EQ(CheckEspecial(especials, especial, Date(2025, 1, 7)), "");
}

// A date the records cannot carry (the year is a byte of year − 2000) is refused at "Принять",
// not by the write that follows.
TEST_F(ScheduleEditingTest, DialogDatesStayWithinWhatTheRecordsHold) {
  using namespace schedule_checks;
  blocks.Show(schedule, Sample());
  TScheduleSeason season;
  season.SetSlot(0, schedule.Weeks().Items(0));
  TScheduleEspecial especial;
  especial.SetSlot(0, schedule.Days().Items(0));
  const struct {
    int Year, Month, Day;
    const char* Season;
    const char* Especial;
  } rows[] = {
      {2255, 12, 31, "", ""},
      {2256, 1, 2, kSeasonDateRange, kEspecialDateRange},
      {9999, 6, 1, kSeasonDateRange, kEspecialDateRange},
      {2009, 1, 2, "", ""},
      {2008, 12, 31, "", kEspecialDateRange},
      {2007, 12, 31, kSeasonDateRange, kEspecialDateRange},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Year);
    const double date = Date(r.Year, r.Month, r.Day);
    EXPECT_EQ(CheckSeason(schedule.Seasons(), season, date), r.Season);
    EXPECT_EQ(CheckEspecial(schedule.Especials(), especial, date), r.Especial);
    if (*r.Especial != 0) continue;
    // What passes is what a write can send.
    especial.SetDate(date);
    std::vector<uint8_t> record(256, 0);
    const int at = schedule.Especials().Add(new TScheduleEspecial);
    auto* added = static_cast<TScheduleEspecial*>(schedule.Especials().Items(at));
    added->SetSlot(0, schedule.Days().Items(0));
    added->SetDate(date);
    EXPECT_NO_THROW(schedule.EncodeEspecials(record));
    schedule.Especials().Delete(at);
  }
}

// A re-read replaces the model, even with the same blocks: a zone the user added, which no block
// carries, goes. The four blocks put one after another still decode once.
TEST_F(ScheduleEditingTest, ARereadReplacesTheModel) {
  const auto sample = Sample();
  blocks.Show(schedule, sample);
  TScheduleElement* day = schedule.Days().Items(0);
  blocks.Show(schedule, sample);
  EXPECT_EQ(schedule.Days().Items(0), day);  // not decoded again

  schedule.Zones().AddNew();
  EXPECT_EQ(schedule.Zones().Count(), 3);
  // Written, the unused zone changes nothing the meter gets.
  for (int b = 0; b < kScheduleBlockCount; ++b)
    EXPECT_EQ(blocks.Store(schedule, TScheduleBlock(b)), sample[b]);
  blocks.Show(schedule, sample);
  EXPECT_EQ(schedule.Zones().Count(), 2);
  for (int b = 0; b < kScheduleBlockCount; ++b)
    EXPECT_EQ(blocks.Store(schedule, TScheduleBlock(b)), sample[b]);
}

}  // namespace
