// The schedule model: numbering and limits of its lists, slots with their run replacement and the
// users that follow them, the views' notifications, and the meter's four record blocks decoded into
// the model and encoded back.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/common/Exceptions.h"
#include "core/lum/LumCodecs.h"
#include "core/schedule/Schedule.h"

namespace {

using namespace schedule_texts;

// Counts RefreshView calls; deriving from IScheduleView is what lets a list accept it, unlike the
// plain TObject refused below.
class TCountingView : public IScheduleView {
 public:
  void RefreshView() override { ++refreshes; }
  int refreshes = 0;
};

// Runs f and returns the message of the EKonfigurator it throws, or "(nothing refused)", so a
// comparison with the expected text fails and shows that nothing was thrown; other exception types
// pass through.
template <class F>
std::string Refusal(F f) {
  try {
    f();
  } catch (const EKonfigurator& e) {
    return e.what();
  }
  return "(nothing refused)";
}

// Turns a calendar day at midnight into the double date the model stores; a day that
// TryEncodeDateTime rejects fails the test and yields 0.
double Date(int y, int m, int d) {
  double v = 0;
  EXPECT_TRUE(TryEncodeDateTime({y, m, d, 0, 0, 0, 0}, v));
  return v;
}

// Each test works on its own TSchedule s, a different object from TSchedule::Instance.
class ScheduleTest : public ::testing::Test {
 protected:
  // Elements numbered as given, created through the list.
  template <class List>
  void Numbered(List& list, std::initializer_list<int> numbers) {
    // FindByNumber with true creates the element when the number is missing, so each listed number
    // not yet present gets an element.
    for (int n : numbers) list.FindByNumber(n, true);
  }
  // These helpers return the element numbered n, creating it on first use; FindByNumber yields a
  // position, which Items turns into the element.
  TScheduleElement* Zone(int n) { return s.Zones().Items(s.Zones().FindByNumber(n, true)); }
  TScheduleElement* Day(int n) { return s.Days().Items(s.Days().FindByNumber(n, true)); }
  TScheduleElement* Week(int n) { return s.Weeks().Items(s.Weeks().FindByNumber(n, true)); }
  TScheduleSeason* Season(int n) {
    return static_cast<TScheduleSeason*>(s.Seasons().Items(s.Seasons().FindByNumber(n, true)));
  }
  // The numbers of the elements in the slots (0 for an empty slot).
  static std::vector<int> SlotNumbers(const TScheduleElement& e) {
    std::vector<int> out;
    // An empty slot is a null pointer and shows as 0, a number that no element can take.
    for (int i = 0; i < e.SlotCount(); ++i) out.push_back(e.Slot(i) ? e.Slot(i)->Number() : 0);
    return out;
  }

  TSchedule s;
};

TEST_F(ScheduleTest, LowestFreeNumber) {
  struct TCase {
    std::initializer_list<int> numbers;
    int lowest;
  };
  // The lowest number not taken, whatever the order of creation: {2, 3} gives 1, {3, 1} gives 2,
  // and {1, 2, 3} gives the next one, 4.
  const TCase cases[] = {{{}, 1}, {{1, 2, 5}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 4}, {{3, 1}, 2}};
  for (const TCase& c : cases) {
    // Cleared before each case so that numbers from the previous case do not count.
    s.Weeks().Clear();
    Numbered(s.Weeks(), c.numbers);
    EXPECT_EQ(s.Weeks().LowestFreeNumber(), c.lowest);
  }
  // An added element takes it.
  const int position = s.Weeks().AddNew();
  EXPECT_EQ(s.Weeks().Items(position)->Number(), 2);
  EXPECT_EQ(s.Weeks().Items(position)->DisplayName(), "Неделя 2");
}

TEST_F(ScheduleTest, ListsRefuseBeyondTheMeterLimits) {
  struct TCase {
    TElementsList* list;
    int maximum;
  };
  const TCase cases[] = {
      {&s.Zones(), 48}, {&s.Days(), 16}, {&s.Especials(), 64}, {&s.Weeks(), 16}, {&s.Seasons(), 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.list->ClassName());
    EXPECT_EQ(c.list->MaximumCount(), c.maximum);
    // AddNew on a list that has room returns the new element's position, here 0 to maximum - 1 in
    // order.
    for (int i = 0; i < c.maximum; ++i) ASSERT_EQ(c.list->AddNew(), i);
    EXPECT_FALSE(c.list->HasRoom());
    // A full list answers AddNew with -1 instead of throwing, while Add below throws kListFull.
    EXPECT_EQ(c.list->AddNew(), -1);
    EXPECT_EQ(c.list->Count(), c.maximum);
    // Numbers run from 1 to the maximum: one beyond is refused even when creation is asked for,
    // and 0 is refused even for a lookup.
    EXPECT_EQ(Refusal([&] { c.list->FindByNumber(c.maximum + 1, true); }), kWrongIndex);
    EXPECT_EQ(Refusal([&] { c.list->FindByNumber(0, false); }), kWrongIndex);
    // AddNew took numbers 1 upward in order, so the number equal to the maximum sits at the last
    // position.
    EXPECT_EQ(c.list->FindByNumber(c.maximum, false), c.maximum - 1);
  }
  auto extra = std::make_unique<TScheduleDay>();
  EXPECT_EQ(Refusal([&] { s.Days().Add(extra.get()); }), kListFull);
  auto zone = std::make_unique<TScheduleZone>();
  EXPECT_EQ(Refusal([&] { s.Zones().Add(zone.get()); }), kListFull);
  auto season = std::make_unique<TScheduleSeason>();
  EXPECT_EQ(Refusal([&] { s.Seasons().Add(season.get()); }), kListFull);
  // The refused season was not added.
  EXPECT_EQ(s.Seasons().Count(), 2);
}

TEST_F(ScheduleTest, WrongElementsAreRefused) {
  auto week = std::make_unique<TScheduleWeek>();
  // Null and an element of another class are refused by Add and Put alike, and the list keeps its
  // one day.
  EXPECT_EQ(Refusal([&] { s.Days().Add(nullptr); }), kNullElement);
  EXPECT_EQ(Refusal([&] { s.Days().Add(week.get()); }), kWrongClass);
  Numbered(s.Days(), {1});
  EXPECT_EQ(Refusal([&] { s.Days().Put(0, nullptr); }), kNullElement);
  EXPECT_EQ(Refusal([&] { s.Days().Put(0, week.get()); }), kWrongClass);
  EXPECT_EQ(s.Days().Count(), 1);
  // A slot takes only its kind.
  EXPECT_EQ(Refusal([&] { Day(1)->SetSlot(0, week.get()); }), kWrongClass);
  // A day has slots 0 to 47 and a week 0 to 6, so 48 and -1 lie outside.
  EXPECT_EQ(Refusal([&] { Day(1)->SetSlot(48, Zone(1)); }), kWrongIndex);
  EXPECT_EQ(Refusal([&] { Week(1)->SetSlot(-1, Day(1)); }), kWrongIndex);

  // Renumbering: only a free element.
  Numbered(s.Weeks(), {2});
  // Weeks 1 and 2 exist (Week(1) was created above), so the free week is given 3, the lowest free
  // number.
  s.Weeks().RenumberFreeElement(week.get());
  EXPECT_EQ(week->Number(), 3);
  EXPECT_EQ(Refusal([&] { s.Weeks().RenumberFreeElement(Week(1)); }), kAlreadyInList);
  // An element lives in one owning list only.
  EXPECT_EQ(Refusal([&] { s.Weeks().Add(Week(1)); }), kAlreadyInList);
  // release hands the element to the list, which now holds three weeks.
  s.Weeks().Add(week.release());
  EXPECT_EQ(s.Weeks().Count(), 3);
}

TEST_F(ScheduleTest, ViewsAreScheduleFormsRegisteredOnceAndRefreshedOnChanges) {
  TCountingView view;
  TObject notAView;
  EXPECT_EQ(Refusal([&] { s.Zones().RegisterView(&notAView); }), kWrongView);
  EXPECT_EQ(Refusal([&] { s.Zones().RegisterView(nullptr); }), kWrongView);
  s.Zones().RegisterView(&view);
  // A second registration of the same view is ignored, so the view is refreshed once per change,
  // not twice.
  s.Zones().RegisterView(&view);
  EXPECT_EQ(s.Zones().ViewCount(), 1);

  s.Zones().AddNew();
  EXPECT_EQ(view.refreshes, 1);
  s.Zones().FindByNumber(5, true);  // once, with the number set
  EXPECT_EQ(view.refreshes, 2);
  s.Zones().Delete(0);
  EXPECT_EQ(view.refreshes, 3);
  Numbered(s.Zones(), {1, 2, 3});
  // Reset after the three creations so the count shows one refresh for the whole Clear.
  view.refreshes = 0;
  s.Zones().Clear();
  EXPECT_EQ(view.refreshes, 1);
  // While notification is off no refresh happens, and turning it back on does not make up for the
  // missed one.
  s.Zones().SetNotifyEnabled(false);
  s.Zones().AddNew();
  EXPECT_EQ(view.refreshes, 1);
  s.Zones().SetNotifyEnabled(true);
  s.Zones().UnregisterView(&view);
  s.Zones().AddNew();
  EXPECT_EQ(view.refreshes, 1);
}

TEST_F(ScheduleTest, SettingASlotReplacesTheRunItBelongedTo) {
  // SetSlot replaces from the chosen slot to the end of the run of equal slots it lies in, not the
  // part of the run before it.
  TScheduleElement* day = Day(1);
  day->SetSlot(0, Zone(1));  // a fresh day: the whole day
  EXPECT_EQ(SlotNumbers(*day), std::vector<int>(48, 1));
  day->SetSlot(14, Zone(2));  // 07:00 to the end
  day->SetSlot(24, Zone(1));  // 12:00 to the end
  // Zone 2 from 07:00 to 12:00; choosing zone 3 at 08:00 takes 08:00 - 11:30.
  day->SetSlot(16, Zone(3));
  std::vector<int> expected(48, 1);
  for (int k = 14; k < 16; ++k) expected[k] = 2;
  for (int k = 16; k < 24; ++k) expected[k] = 3;
  EXPECT_EQ(SlotNumbers(*day), expected);
  // Every slot is filled, so the count is the day's full 48.
  EXPECT_EQ(day->FilledSlotCount(), 48);

  TScheduleElement* week = Week(1);
  for (int j = 0; j < 5; ++j) week->SetSlot(j, Day(j + 1));
  week->SetSlot(5, Day(7));  // slots 5 and 6 were both empty
  EXPECT_EQ(SlotNumbers(*week), (std::vector<int>{1, 2, 3, 4, 5, 7, 7}));
  // Slots 5 and 6 form one run of day 7, so both change.
  week->SetSlot(5, Day(8));
  EXPECT_EQ(SlotNumbers(*week), (std::vector<int>{1, 2, 3, 4, 5, 8, 8}));
  // Slot 6 is the last slot of the run, so only it changes.
  week->SetSlot(6, Day(9));
  EXPECT_EQ(SlotNumbers(*week), (std::vector<int>{1, 2, 3, 4, 5, 8, 9}));
}

TEST_F(ScheduleTest, UsersFollowTheSlotsAndTheUsedMarkerRefreshesTheViews) {
  TCountingView zoneView;
  s.Zones().RegisterView(&zoneView);
  TScheduleElement* one = Zone(1);
  TScheduleElement* two = Zone(2);
  // Reset after the zones are created so that only refreshes from the Used marker are counted.
  zoneView.refreshes = 0;
  TScheduleElement* day = Day(1);
  day->SetSlot(0, one);
  EXPECT_TRUE(one->Used());
  EXPECT_EQ(one->Users().Count(), 1);  // once, for 48 slots
  // Zone 1 becoming used causes the one refresh.
  EXPECT_EQ(zoneView.refreshes, 1);
  EXPECT_FALSE(s.Zones().NoneUsed());

  day->SetSlot(10, two);  // zone 1 keeps slots 0 - 9
  EXPECT_TRUE(one->Used());
  // Zone 1 stays used, but zone 2 becomes used, which refreshes the view a second time.
  EXPECT_EQ(zoneView.refreshes, 2);
  day->SetSlot(0, two);  // slots 0 - 9: zone 1 loses its last slot
  EXPECT_FALSE(one->Used());
  // Zone 1 becoming unused refreshes again; zone 2 was already used.
  EXPECT_EQ(zoneView.refreshes, 3);
  EXPECT_EQ(two->Users().Items(0), day);

  // A freed element leaves the users of what it used.
  s.Days().Delete(0);
  EXPECT_FALSE(two->Used());
  // With the only day gone, no zone is used.
  EXPECT_TRUE(s.Zones().NoneUsed());
}

// Freeing an element that others still use empties their slots, so none keeps a freed element.
TEST_F(ScheduleTest, FreeingAUsedElementEmptiesTheSlotsThatHeldIt) {
  TScheduleElement* week = Week(1);
  // j % 2 + 1 alternates days 1 and 2, and each SetSlot replaces the rest of the run, leaving 1,
  // 2, 1, 2, 1, 2, 1.
  for (int j = 0; j < 7; ++j) week->SetSlot(j, Day(j % 2 + 1));
  TScheduleSeason* season = Season(1);
  season->SetSlot(0, Week(2));
  season->SetSlot(1, week);
  season->SetSlot(2, Week(3));
  season->SetSlot(3, week);
  // Day 2 is removed from slots 1, 3 and 5 of the week, which go empty.
  s.Days().Delete(s.Days().FindByNumber(2, false));
  EXPECT_EQ(SlotNumbers(*week), (std::vector<int>{1, 0, 1, 0, 1, 0, 1}));
  s.Weeks().Delete(s.Weeks().FindByNumber(1, false));
  // The season held weeks 2, 1, 3, 1; week 1 leaves slots 1 and 3 and the later weeks move up,
  // leaving 2 then 3.
  EXPECT_EQ(season->FilledSlotCount(), 2);
  EXPECT_EQ(season->Slot(0)->Number(), 2);
  EXPECT_EQ(season->Slot(1)->Number(), 3);
  s.ClearAll();
  // ClearAll empties all four lists.
  EXPECT_EQ(s.Zones().Count() + s.Days().Count() + s.Weeks().Count() + s.Seasons().Count(), 0);
}

TEST_F(ScheduleTest, EmptyingASeasonSlotMovesTheFollowingWeeksUp) {
  TScheduleSeason* season = Season(1);
  for (int i = 0; i < 4; ++i) season->SetSlot(i, Week(i + 1));
  // The slots now hold weeks 1, 2, 3, 4, 2.
  season->SetSlot(4, Week(2));
  season->SetSlot(1, nullptr);
  const std::vector<int> numbers = SlotNumbers(*season);
  // Emptying slot 1 moved weeks 3, 4 and 2 up one slot; only the first five of the 27 slots are
  // compared.
  EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 5), (std::vector<int>{1, 3, 4, 2, 0}));
  EXPECT_EQ(season->SlotCount(), 27);
  EXPECT_TRUE(Week(2)->Used());  // still in slot 3
  season->SetSlot(3, nullptr);
  // With its last use gone, week 2 is no longer used; the slots now read 1, 3, 4.
  EXPECT_FALSE(Week(2)->Used());

  // MoveSlotUp swaps a slot with the one before it, so 1, 3, 4 becomes 1, 4, 3, and
  // MoveSlotDown(0) then gives 4, 1, 3.
  season->MoveSlotUp(2);
  EXPECT_EQ(season->Slot(1)->Number(), 4);
  EXPECT_EQ(season->Slot(2)->Number(), 3);
  season->MoveSlotDown(0);
  EXPECT_EQ(season->Slot(0)->Number(), 4);
  EXPECT_EQ(season->Slot(1)->Number(), 1);
  // There is no slot before 0 to swap with.
  EXPECT_EQ(Refusal([&] { season->MoveSlotUp(0); }), kWrongIndex);
  EXPECT_EQ(Refusal([&] { season->MoveSlotDown(2); }), kWrongIndex);  // the last filled slot
}

TEST_F(ScheduleTest, SlotLabelsAndNames) {
  TScheduleDay day;
  // A day's slot is labelled by its start time, k half hours into the day: slot 17 is 08:30.
  EXPECT_EQ(day.SlotLabel(0), "00:00");
  EXPECT_EQ(day.SlotLabel(17), "08:30");
  EXPECT_EQ(day.SlotLabel(47), "23:30");
  TScheduleWeek week;
  EXPECT_EQ(week.SlotLabel(0), "Понедельник");
  EXPECT_EQ(week.SlotLabel(6), "Воскресенье");
  EXPECT_EQ(TScheduleSeason().SlotLabel(26), "27");
  EXPECT_EQ(TScheduleEspecial().SlotLabel(0), "Шаблон дня");
  // A zone holds no slots.
  EXPECT_EQ(TScheduleZone().SlotCount(), 0);
  EXPECT_EQ(Zone(3)->DisplayName(), "Зона 3");
  EXPECT_EQ(Day(2)->DisplayName(), "Шаблон дня 2");
  EXPECT_EQ(Season(2)->DisplayName(), "Сезон 2");
  EXPECT_EQ(s.Especials().Items(s.Especials().FindByNumber(7, true))->DisplayName(), "Особый день 7");
}

// The four blocks of one schedule, written from the record layouts.
struct TGoldenBlocks {
  std::array<uint8_t, 768> days{};
  std::array<uint8_t, 112> weeks{};
  std::array<uint8_t, 60> seasons{};
  std::array<uint8_t, 256> especials{};
};

// A record's position gives the element's number: day record 2 is left zero, so no day pattern 2
// exists; the season sits at byte 30 as record 2, and the special days at 4 × 4 and 63 × 4 as
// numbers 5 and 64.
TGoldenBlocks Golden() {
  TGoldenBlocks g;
  // Day pattern 1: tariff 1 from 00:00 to 07:00, tariff 2 for the rest; pattern 3: tariff 3 all day.
  for (int k = 0; k < 48; ++k) g.days[k] = k < 14 ? 1 : 2;
  for (int k = 0; k < 48; ++k) g.days[2 * 48 + k] = 3;
  // Week 1: patterns 1 on weekdays, 3 at the weekend; week 2: pattern 3 every day.
  const uint8_t week1[7] = {1, 1, 1, 1, 1, 3, 3};
  std::copy(week1, week1 + 7, g.weeks.begin());
  for (int j = 0; j < 7; ++j) g.weeks[7 + j] = 3;
  // Season 2 from 1 March 2024: weeks 1, 2, 1.
  const uint8_t season2[6] = {1, 3, 24, 1, 2, 1};
  std::copy(season2, season2 + 6, g.seasons.begin() + 30);
  // Special day 5: 7 January 2024 with pattern 3; special day 64: 15 March 2024 with pattern 1.
  const uint8_t especial5[4] = {0x07, 0x01, 0x18, 0x03};
  std::copy(especial5, especial5 + 4, g.especials.begin() + 4 * 4);
  const uint8_t especial64[4] = {15, 3, 24, 1};
  std::copy(especial64, especial64 + 4, g.especials.begin() + 63 * 4);
  return g;
}

TEST_F(ScheduleTest, BlocksDecodeIntoTheModelAndEncodeBack) {
  const TGoldenBlocks g = Golden();
  s.DecodeDays(g.days);
  s.DecodeWeeks(g.weeks);
  s.DecodeSeasons(g.seasons);
  s.DecodeEspecials(g.especials);

  ASSERT_EQ(s.Days().Count(), 2);
  // Zones are created from the numbers the day records name: 1, 2 and 3.
  ASSERT_EQ(s.Zones().Count(), 3);
  TScheduleElement* day1 = s.Days().Items(s.Days().FindByNumber(1, false));
  EXPECT_EQ(day1->Slot(13)->Number(), 1);
  EXPECT_EQ(day1->Slot(14)->Number(), 2);
  EXPECT_EQ(s.Days().FindByNumber(2, false), -1);
  EXPECT_EQ(SlotNumbers(*s.Weeks().Items(0)), (std::vector<int>{1, 1, 1, 1, 1, 3, 3}));
  ASSERT_EQ(s.Seasons().Count(), 1);
  auto& season = static_cast<TScheduleSeason&>(*s.Seasons().Items(0));
  EXPECT_EQ(season.Number(), 2);
  EXPECT_EQ(season.FilledSlotCount(), 3);
  EXPECT_EQ(season.StartDate(), Date(2024, 3, 1));
  ASSERT_EQ(s.Especials().Count(), 2);
  auto& especial =
      static_cast<TScheduleEspecial&>(*s.Especials().Items(s.Especials().FindByNumber(5, false)));
  EXPECT_EQ(especial.Date(), Date(2024, 1, 7));
  EXPECT_EQ(especial.Slot(0)->Number(), 3);
  // Week 2 is used only by season 2.
  EXPECT_TRUE(s.Weeks().Items(1)->Used());

  TGoldenBlocks out;
  std::fill(out.days.begin(), out.days.end(), 0xEE);  // whatever was there goes
  s.EncodeDays(out.days);
  s.EncodeWeeks(out.weeks);
  s.EncodeSeasons(out.seasons);
  s.EncodeEspecials(out.especials);
  // Record 2, empty in g, comes out zero, like the records that no day fills.
  EXPECT_EQ(out.days, g.days);
  EXPECT_EQ(out.weeks, g.weeks);
  EXPECT_EQ(out.seasons, g.seasons);
  EXPECT_EQ(out.especials, g.especials);
}

TEST_F(ScheduleTest, RecordsDecodeByTheirMarkerBytes) {
  std::array<uint8_t, 768> days{};
  // Only the first byte decides whether a record holds a day pattern.
  for (int k = 1; k < 48; ++k) days[k] = 9;  // first byte 0: skipped whatever follows
  for (int k = 0; k < 48; ++k) days[48 + k] = 1;
  s.DecodeDays(days);
  EXPECT_EQ(s.Days().Count(), 1);
  // The pattern in record 2 is numbered 2 even though record 1 is skipped.
  EXPECT_EQ(s.Days().Items(0)->Number(), 2);
  EXPECT_EQ(s.Zones().Count(), 1);

  // A season of 27 weeks fills every slot; byte 30 starts the next record.
  Numbered(s.Weeks(), {1, 2});
  for (int j = 0; j < 7; ++j) {
    s.Weeks().Items(0)->SetSlot(j, s.Days().Items(0));
    s.Weeks().Items(1)->SetSlot(j, s.Days().Items(0));
  }
  std::array<uint8_t, 60> seasons{};
  seasons[0] = 1, seasons[1] = 1, seasons[2] = 24;
  // Week numbers 2, 1, 2, ... fill bytes 3 to 29, all 27 slots, with no zero to end the list.
  for (int k = 3; k < 30; ++k) seasons[k] = static_cast<uint8_t>(k % 2 + 1);
  // Record 2 begins at byte 30 with its date and a single week.
  seasons[30] = 1, seasons[31] = 9, seasons[32] = 24, seasons[33] = 2;
  s.DecodeSeasons(seasons);
  ASSERT_EQ(s.Seasons().Count(), 2);
  EXPECT_EQ(s.Seasons().Items(0)->FilledSlotCount(), 27);
  EXPECT_EQ(s.Seasons().Items(1)->FilledSlotCount(), 1);
  std::array<uint8_t, 60> again{};
  s.EncodeSeasons(again);
  // A full season encodes back without an end marker, so the bytes match.
  EXPECT_EQ(again, seasons);
}

TEST_F(ScheduleTest, RecordsNamingMissingElementsAreRefused) {
  std::array<uint8_t, 768> days{};
  // Eight day patterns, numbered 1 to 8, all in zone 1.
  for (int d = 0; d < 8; ++d)
    for (int k = 0; k < 48; ++k) days[d * 48 + k] = 1;
  s.DecodeDays(days);

  std::array<uint8_t, 112> weeks{};
  for (int j = 0; j < 7; ++j) weeks[j] = 2;
  for (int j = 0; j < 7; ++j) weeks[7 + j] = 3;
  // Week record 2 names day 9 and is refused; week 1 before it is already in the model.
  weeks[7 + 4] = 9;  // only day patterns 1 to 8 exist
  EXPECT_EQ(Refusal([&] { s.DecodeWeeks(weeks); }), kWrongIndex);
  // What was decoded before the failing record stays.
  ASSERT_GE(s.Weeks().Count(), 1);
  EXPECT_EQ(SlotNumbers(*s.Weeks().Items(0)), std::vector<int>(7, 2));
  // Day numbers end at the first 0, so a 0 followed by later days is refused too.
  weeks[7 + 4] = 0;  // a gap is as wrong
  EXPECT_EQ(Refusal([&] { s.DecodeWeeks(weeks); }), kWrongIndex);

  struct TCase {
    int offset;
    uint8_t value;
  };
  // Slot 5 of day record 1 is set to 0 or to 49, one past the 48 zones.
  for (const TCase& c : {TCase{5, 0}, TCase{5, 49}}) {  // a zone number after a non-zero first byte
    std::array<uint8_t, 768> bad = days;
    bad[c.offset] = c.value;
    EXPECT_EQ(Refusal([&] { s.DecodeDays(bad); }), kWrongIndex);
  }
  s.DecodeDays(days);
  std::array<uint8_t, 60> seasons{};
  seasons[0] = 1, seasons[1] = 1, seasons[2] = 24, seasons[3] = 1;  // no weeks exist
  EXPECT_EQ(Refusal([&] { s.DecodeSeasons(seasons); }), kWrongIndex);
  std::array<uint8_t, 256> especials{};
  // The special day names pattern 17 while only 1 to 8 exist.
  especials[0] = 1, especials[1] = 1, especials[2] = 24, especials[3] = 17;
  EXPECT_EQ(Refusal([&] { s.DecodeEspecials(especials); }), kWrongIndex);
  especials[3] = 8;
  especials[1] = 0;  // month 0
  try {
    s.DecodeEspecials(especials);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), kDateEncodeError);
  }
}

TEST_F(ScheduleTest, DecodingNotifiesEachAffectedListOnce) {
  // DecodeDays refreshes zones, days and weeks once each; DecodeWeeks refreshes days and weeks but
  // leaves the zones view alone.
  TCountingView zones, days, weeks;
  s.Zones().RegisterView(&zones);
  s.Days().RegisterView(&days);
  s.Weeks().RegisterView(&weeks);
  const TGoldenBlocks g = Golden();
  s.DecodeDays(g.days);
  EXPECT_EQ(zones.refreshes, 1);
  EXPECT_EQ(days.refreshes, 1);
  EXPECT_EQ(weeks.refreshes, 1);
  s.DecodeWeeks(g.weeks);
  EXPECT_EQ(zones.refreshes, 1);
  EXPECT_EQ(days.refreshes, 2);
  EXPECT_EQ(weeks.refreshes, 2);
}

// The meter's records cannot say "not set": an element with an empty slot, a season without weeks
// or an element without its date is refused rather than written as an empty or wrong record.
TEST_F(ScheduleTest, IncompleteElementsAreNotEncoded) {
  std::array<uint8_t, 768> days{};
  std::array<uint8_t, 112> weeks{};
  std::array<uint8_t, 60> seasons{};
  std::array<uint8_t, 256> especials{};
  Day(1)->SetSlot(0, Zone(1));
  Week(1)->SetSlot(0, Day(1));
  // Emptying slot 3 empties the run 3-6, so week 1 is incomplete.
  Week(1)->SetSlot(3, nullptr);
  EXPECT_EQ(Refusal([&] { s.EncodeWeeks(weeks); }),
            "Элемент расписания работы \"Неделя 1\" задан не полностью.");
  Week(1)->SetSlot(3, Day(1));  // the empty run 3 - 6 filled again
  s.EncodeWeeks(weeks);

  // A season without weeks is refused, and so is one with a week but no start date.
  Season(1);
  EXPECT_EQ(Refusal([&] { s.EncodeSeasons(seasons); }),
            "Элемент расписания работы \"Сезон 1\" задан не полностью.");
  Season(1)->SetSlot(0, Week(1));
  EXPECT_EQ(Refusal([&] { s.EncodeSeasons(seasons); }),
            "Элемент расписания работы \"Сезон 1\" задан не полностью.");
  Season(1)->SetStartDate(Date(2024, 4, 1));
  s.EncodeSeasons(seasons);
  // Byte 3 is the first week number, after the three date bytes.
  EXPECT_EQ(seasons[3], 1);

  // A special day with a date but no day pattern is refused.
  auto* especial = static_cast<TScheduleEspecial*>(s.Especials().Items(s.Especials().FindByNumber(1, true)));
  especial->SetDate(Date(2024, 3, 15));
  EXPECT_EQ(Refusal([&] { s.EncodeEspecials(especials); }),
            "Элемент расписания работы \"Особый день 1\" задан не полностью.");
  especial->SetSlot(0, Day(1));
  s.EncodeEspecials(especials);
  EXPECT_EQ((std::vector<uint8_t>(especials.begin(), especials.begin() + 4)),
            (std::vector<uint8_t>{15, 3, 24, 1}));

  // Day pattern 2 has empty slots, and the refusal comes before any byte is written, even though
  // pattern 1 is complete.
  Day(2);
  std::fill(days.begin(), days.end(), 0xEE);
  EXPECT_EQ(Refusal([&] { s.EncodeDays(days); }),
            "Элемент расписания работы \"Шаблон дня 2\" задан не полностью.");
  EXPECT_EQ(days[0], 0xEE);  // a refused encoding leaves the block as it was
}

TEST_F(ScheduleTest, TheProgramKeepsOneSchedule) {
  TSchedule& one = TSchedule::Instance();
  EXPECT_EQ(&TSchedule::Instance(), &one);
  EXPECT_NE(&one, &s);
  // FreeInstance drops the shared schedule, and AccessInstance with srCurrent then finds none.
  TSchedule::FreeInstance();
  EXPECT_EQ(TSchedule::AccessInstance(srCurrent), nullptr);
}

}  // namespace
