// The half-hour day of the zones of maximum load: the editing operations as a table of cases, the
// renumbering, and the meter's 192 bytes loaded and stored (unrounded times kept until an edit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/schedule/MaxLoadZones.h"

namespace {

using R = TMaxLoadZonesDay::TResult;

// Slot of a time "hh:mm" as the range dialog gives it: start slot, or end slot (inclusive).
int S(int h, int m) { return h * 2 + m / 30; }
// A range ending at h:m has its last slot one before the slot starting there: E(10, 0) is 19, the
// half hour 09:30-10:00, and E(24, 0) is 47, the last slot of the day.
int E(int h, int m) { return h * 2 + m / 30 - 1; }

// The zones as "hh:mm-hh:mm" in number order.
std::vector<std::string> Zones(const TMaxLoadZonesDay& day) {
  // Zone numbers are walked from 0 to ZoneCount; a number for which ZoneSlots reports no slots
  // shows as "missing", so a gap in the numbering fails the comparison instead of shifting the
  // later zones.
  std::vector<std::string> zones;
  for (int z = 0; z < day.ZoneCount(); ++z) {
    int first = 0, last = 0;
    if (!day.ZoneSlots(z, first, last)) {
      zones.push_back("missing");
      continue;
    }
    // The end text is the end of the last slot, so a zone whose last slot is 47 reads "24:00".
    zones.push_back(TMaxLoadZonesDay::SlotStartText(first) + "-" + TMaxLoadZonesDay::SlotEndText(last));
  }
  return zones;
}

// One editing call of a case: Zone is read only by Change and Delete, Start and End (slot numbers)
// only by Add, Change and DeleteRange, and Expected is the result the call must return.
struct TOp {
  enum { Add, Change, Delete, DeleteRange, DeleteAll } Kind;
  int Zone, Start, End;
  R Expected;
};

// A named sequence of operations on a fresh day and the zones it must leave, listed in number
// order.
struct TZoneCase {
  const char* Name;
  std::vector<TOp> Ops;
  std::vector<std::string> Zones;
};

TEST(MaxLoadZonesDay, EditingCases) {
  // Traced for the first case: Add 14-19 then Add 18-21 cuts the first zone back to 14-17, so the
  // zones read 07:00-09:00 and 09:00-11:00.
  const TZoneCase cases[] = {
      {"overlapping add splits at the new zone's start",
       {{TOp::Add, 0, S(7, 0), E(10, 0), R::Done}, {TOp::Add, 0, S(9, 0), E(11, 0), R::Done}},
       {"07:00-09:00", "09:00-11:00"}},
      {"deleting a range inside a zone cuts it in two",
       {{TOp::Add, 0, S(7, 0), E(10, 0), R::Done}, {TOp::DeleteRange, 0, S(8, 0), E(8, 30), R::Done}},
       {"07:00-08:00", "08:30-10:00"}},
      {"zones are numbered by their first slot",
       {{TOp::Add, 0, S(17, 0), E(21, 0), R::Done}, {TOp::Add, 0, S(8, 0), E(11, 0), R::Done}},
       {"08:00-11:00", "17:00-21:00"}},
      {"adjacent zones stay apart",
       {{TOp::Add, 0, S(0, 0), E(1, 0), R::Done}, {TOp::Add, 0, S(1, 0), E(2, 0), R::Done}},
       {"00:00-01:00", "01:00-02:00"}},
      {"an end before the start changes nothing",
       {{TOp::Add, 0, S(8, 0), E(9, 0), R::Done}, {TOp::Add, 0, S(10, 0), E(9, 30), R::EndBeforeStart}},
       {"08:00-09:00"}},
      {"a single half hour", {{TOp::Add, 0, S(23, 30), E(24, 0), R::Done}}, {"23:30-24:00"}},
      {"a zone covering a smaller one swallows it",
       {{TOp::Add, 0, S(9, 0), E(10, 0), R::Done}, {TOp::Add, 0, S(8, 0), E(12, 0), R::Done}},
       {"08:00-12:00"}},
      {"change moves a zone and renumbers",
       {{TOp::Add, 0, S(8, 0), E(9, 0), R::Done},
        {TOp::Add, 0, S(12, 0), E(13, 0), R::Done},
        {TOp::Change, 1, S(6, 0), E(7, 0), R::Done}},
       {"06:00-07:00", "08:00-09:00"}},
      {"change with a wrong range keeps the zone",
       {{TOp::Add, 0, S(8, 0), E(9, 0), R::Done}, {TOp::Change, 0, S(9, 0), E(8, 0), R::EndBeforeStart}},
       {"08:00-09:00"}},
      {"change without a selection",
       {{TOp::Add, 0, S(8, 0), E(9, 0), R::Done}, {TOp::Change, -1, 0, 1, R::NoZone}},
       {"08:00-09:00"}},
      {"change of a zone that is not there",
       {{TOp::Add, 0, S(8, 0), E(9, 0), R::Done}, {TOp::Change, 3, 0, 1, R::ZoneNotFound}},
       {"08:00-09:00"}},
      {"delete renumbers the later zones",
       {{TOp::Add, 0, S(1, 0), E(2, 0), R::Done},
        {TOp::Add, 0, S(3, 0), E(4, 0), R::Done},
        {TOp::Add, 0, S(5, 0), E(6, 0), R::Done},
        {TOp::Delete, 1, 0, 0, R::Done}},
       {"01:00-02:00", "05:00-06:00"}},
      {"deleting a range with no zones", {{TOp::DeleteRange, 0, 0, 47, R::NoZones}}, {}},
      {"deleting a range over two zones and a gap",
       {{TOp::Add, 0, S(1, 0), E(3, 0), R::Done},
        {TOp::Add, 0, S(4, 0), E(6, 0), R::Done},
        {TOp::DeleteRange, 0, S(2, 0), E(5, 0), R::Done}},
       {"01:00-02:00", "05:00-06:00"}},
      {"delete all", {{TOp::Add, 0, 0, 47, R::Done}, {TOp::DeleteAll, 0, 0, 0, R::Done}}, {}},
  };
  for (const TZoneCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from an empty day, so no case depends on what another left.
    TMaxLoadZonesDay day;
    for (const TOp& op : c.Ops) {
      // DeleteAll gives no result here, so the preset Done is what its Expected is compared with.
      R result = R::Done;
      switch (op.Kind) {
        case TOp::Add:
          result = day.Add(op.Start, op.End);
          break;
        case TOp::Change:
          result = day.Change(op.Zone, op.Start, op.End);
          break;
        case TOp::Delete:
          result = day.Delete(op.Zone);
          break;
        case TOp::DeleteRange:
          result = day.DeleteRange(op.Start, op.End);
          break;
        case TOp::DeleteAll:
          day.DeleteAll();
          break;
      }
      // Checked after every operation, so a refused step is caught even when it leaves the zones
      // as they were.
      EXPECT_EQ(result, op.Expected);
    }
    EXPECT_EQ(Zones(day), c.Zones);
  }
}

// Zone 0 is the one added second because it starts first: 00:00-00:30 is slot 0, 01:00-02:00 is
// slots 2 and 3, and slot 1 between them stays free.
TEST(MaxLoadZonesDay, SlotsHoldZoneNumbersOrTheFreeMark) {
  TMaxLoadZonesDay day;
  day.Add(S(1, 0), E(2, 0));
  day.Add(S(0, 0), E(0, 30));
  for (int i = 0; i < 48; ++i) {
    const int expected = i == 0 ? 0 : (i == 2 || i == 3) ? 1 : TMaxLoadZonesDay::kFree;
    EXPECT_EQ(day.Slot(i), expected) << i;
  }
}

// The meter's 192 bytes hold four-byte entries of start hour, start minute, end hour and end
// minute; the given entries fill it from byte 0 and the rest stays zero.
std::vector<uint8_t> Block(std::initializer_list<std::array<uint8_t, 4>> entries) {
  std::vector<uint8_t> block(192, 0);
  size_t at = 0;
  for (const auto& e : entries) {
    std::copy(e.begin(), e.end(), block.begin() + at);
    at += 4;
  }
  return block;
}

TEST(MaxLoadZonesDay, StoredFormOfTheZones) {
  TMaxLoadZonesDay day;
  day.Add(S(8, 0), E(11, 30));
  day.Add(S(22, 0), E(24, 0));
  // Filled with 0xEE so the comparison proves Store writes every byte, including the zeros after
  // the last entry.
  std::vector<uint8_t> block(192, 0xEE);
  day.Store(block);
  // The zone to the end of the day ends at 24:00; entries after the last zone are zero.
  EXPECT_EQ(block, Block({{8, 0, 11, 30}, {22, 0, 24, 0}}));
}

// The third entry starts and ends at 05:00, spans no time and gives no zone, yet the day is
// unedited, so Store writes it back with the rest as read.
TEST(MaxLoadZonesDay, LoadAddsEveryNonEmptyEntryAndStoresItBack) {
  const std::vector<uint8_t> stored = Block({{8, 0, 11, 0}, {17, 0, 21, 0}, {5, 0, 5, 0}});
  TMaxLoadZonesDay day;
  day.Load(stored);
  EXPECT_EQ(Zones(day), (std::vector<std::string>{"08:00-11:00", "17:00-21:00"}));
  EXPECT_TRUE(day.UnroundedRanges().empty());
  std::vector<uint8_t> back(192);
  day.Store(back);
  EXPECT_EQ(back, stored);
}

TEST(MaxLoadZonesDay, UnroundedTimesAreWrittenBackAsReadUntilAnEdit) {
  // 08:10-09:45 cannot be held by half hours; 03:00-03:15 rounds to nothing at all; 25:00 is no time.
  const std::vector<uint8_t> stored = Block({{8, 10, 9, 45}, {12, 0, 13, 0}, {3, 0, 3, 15}, {25, 0, 26, 0}});
  TMaxLoadZonesDay day;
  day.Load(stored);
  EXPECT_FALSE(day.Edited());
  // Only the entries the slots cannot hold exactly are listed, in the meter's order; 12:00-13:00
  // fits and is not among them.
  EXPECT_EQ(day.UnroundedRanges(), (std::vector<std::string>{"08:10-09:45", "03:00-03:15", "25:00-26:00"}));
  // Both ends round down to a slot: 08:10 to slot 16 and the end 09:45 to last slot 18, which
  // reads 08:00-09:30.
  EXPECT_EQ(Zones(day), (std::vector<std::string>{"08:00-09:30", "12:00-13:00"}));
  std::vector<uint8_t> back(192);
  day.Store(back);
  // Unedited, Store gives back the read bytes, including the entries rounded away and the
  // impossible one.
  EXPECT_EQ(back, stored);

  // A refused operation is no edit.
  EXPECT_EQ(day.Add(S(10, 0), E(9, 0)), R::EndBeforeStart);
  day.Store(back);
  EXPECT_EQ(back, stored);

  // A successful Add is the edit: the read times are dropped and Store writes from the slots from
  // now on.
  EXPECT_EQ(day.Add(S(20, 0), E(21, 0)), R::Done);
  EXPECT_TRUE(day.Edited());
  EXPECT_TRUE(day.UnroundedRanges().empty());
  day.Store(back);
  // Written from the slots in zone number order: 08:10-09:45 now goes as 08:00-09:30, and the two
  // entries without slots are gone.
  EXPECT_EQ(back, Block({{8, 0, 9, 30}, {12, 0, 13, 0}, {20, 0, 21, 0}}));
}

TEST(MaxLoadZonesDay, EntriesInAnotherOrderAreKeptAsReadUntilAnEdit) {
  // The slots number zones by time; the meter's entries may come in any order.
  const std::vector<uint8_t> stored = Block({{17, 0, 21, 0}, {8, 0, 11, 0}});
  TMaxLoadZonesDay day;
  day.Load(stored);
  // Both entries fall on whole half hours, so none is unrounded even though their order differs
  // from the zone numbers.
  EXPECT_EQ(day.UnroundedRanges().size(), 0u);
  std::vector<uint8_t> back(192);
  day.Store(back);
  EXPECT_EQ(back, stored);
  // Zone 0 is 08:00-11:00, the meter's second entry, because zones are numbered by first slot;
  // after the delete only 17:00-21:00 is written.
  day.Delete(0);
  day.Store(back);
  EXPECT_EQ(back, Block({{17, 0, 21, 0}}));
}

// The list's lines as "start-end", a time the slots cannot hold marked with "*", and the zone an
// edit of the line works on.
std::vector<std::string> Lines(const TMaxLoadZonesDay& day) {
  // Zone -1 marks a line that no zone in the slots stands for.
  std::vector<std::string> lines;
  for (const TMaxLoadZonesDay::TRow& r : day.Rows())
    lines.push_back(r.Start + (r.StartOff ? "*" : "") + "-" + r.End + (r.EndOff ? "*" : "") + " z" +
                    std::to_string(r.Zone));
  return lines;
}

TEST(MaxLoadZonesDay, ListedLinesShowTheMetersTimesUntilAnEdit) {
  const struct {
    const char* Name;
    std::vector<uint8_t> Stored;
    std::vector<std::string> Lines;
    std::vector<std::string> Rounded;  // what an edit would leave
  } cases[] = {
      {"quarter hours listed as held, not rounded",
       Block({{8, 15, 11, 0}, {17, 0, 20, 45}}),
       {"08:15*-11:00 z0", "17:00-20:45* z1"},
       {"08:00-11:00", "17:00-20:30"}},
      {"whole half hours: nothing marked",
       Block({{8, 0, 11, 0}, {17, 0, 21, 0}}),
       {"08:00-11:00 z0", "17:00-21:00 z1"},
       {"08:00-11:00", "17:00-21:00"}},
      {"the meter's order kept, each line on its own zone",
       Block({{17, 0, 21, 0}, {8, 10, 11, 0}}),
       {"17:00-21:00 z1", "08:10*-11:00 z0"},
       {"08:00-11:00", "17:00-21:00"}},
      {"a range the slots lose entirely, and a time that is none",
       Block({{3, 0, 3, 15}, {25, 0, 26, 0}, {12, 0, 13, 0}}),
       {"03:00-03:15* z-1", "25:00*-26:00* z-1", "12:00-13:00 z0"},
       {"12:00-13:00"}},
      {"an end before the start: both ends marked", Block({{10, 0, 9, 0}}), {"10:00*-09:00* z-1"}, {}},
  };
  // Loading alone is no edit, so every case must also store its bytes back unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMaxLoadZonesDay day;
    day.Load(c.Stored);
    EXPECT_EQ(Lines(day), c.Lines);
    // SlotRanges gives the zones as the slots hold them, which is what Store would write after an
    // edit.
    EXPECT_EQ(day.SlotRanges(), c.Rounded);
    std::vector<uint8_t> back(192);
    day.Store(back);
    EXPECT_EQ(back, c.Stored);
  }
}

TEST(MaxLoadZonesDay, AnEditListsTheSlotsZones) {
  TMaxLoadZonesDay day;
  // The slots hold 17:00-20:30 as zone 1 and 08:00-11:00 as zone 0, while the rows keep the
  // meter's order and times.
  day.Load(Block({{17, 0, 20, 45}, {8, 15, 11, 0}}));
  // A line's zone is what the edit works on: deleting the first line deletes 17:00-20:30.
  ASSERT_EQ(day.Rows().at(0).Zone, 1);
  EXPECT_EQ(day.Delete(day.Rows()[0].Zone), R::Done);
  // After the edit the rows come from the slots: one line, unmarked, at its rounded start.
  EXPECT_EQ(Lines(day), (std::vector<std::string>{"08:00-11:00 z0"}));
}

}  // namespace
