// The archive depth text and the measuring-interval selector with the stored seconds-or-minutes
// byte.
#include <gtest/gtest.h>

#include <functional>

#include "core/common/Exceptions.h"
#include "core/domain/MeasuringIntervalSelector.h"
#include "core/domain/StorageDepth.h"

namespace {

TEST(StorageDepth, Texts) {
  struct TCase {
    TArchiveMemory archive;
    int32_t interval;
    int64_t recordSize;
    const char* text;
  };
  const TCase cases[] = {
      {kMonitoringArchive, 1, 10 + 4, "90 дн."},         // 7 845 595 records of one second
      {kMonitoringArchive, 1, 10 + 4 * 1734, "4 час."},  // 15 813 records
      {kMonitoringArchive, 120, 10 + 4, "10896 дн."},    // whole days only
      {kMonitoringArchive, 1, 10, "0 дн."},              // record no larger than its header
      {kMonitoringArchive, 1, 5, "0 дн."},
      {kMonitoringArchive, 0, 14, "0 дн."},
      {kQualityArchive1Minute, 60, 24 + 1000, "63 дн."},  // 90 752 records × 60 s = 63.02 days
      {kQualityArchiveDay, 86400, 917504, "1 дн."},
      {kQualityArchiveDay, 86400, 917505, "0 дн."},          // not one whole record
      {kQualityArchiveWeek, 604800, 24 + 100, "36995 дн."},  // 5 285 records of a week
      {{10, 3600}, 1, 11, "0 час."},                         // 327 s
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.recordSize);
    EXPECT_EQ(StorageDepthText(c.archive.HeaderSize, c.archive.Memory, c.interval, c.recordSize), c.text);
  }
}

class TShown : public IMeasuringIntervalSelectorPresenter {
 public:
  void ShowValue() override { ++shown; }
  int shown = 0;
};

std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(MeasuringIntervalSelector, StepsWithoutWrapping) {
  for (auto kind : {TMeasuringIntervalKind::Millisec, TMeasuringIntervalKind::Minutes,
                    TMeasuringIntervalKind::SecondsMinutes}) {
    const auto values = MeasuringIntervalValues(kind);
    TShown view;
    TMeasuringIntervalSelector s(&view, static_cast<int>(values.size()) - 1, values);
    EXPECT_EQ(s.CurrentValue(), 1);
    s.Previous();  // at the first value: stays
    EXPECT_EQ(s.CurrentValue(), 1);
    for (size_t i = 1; i < values.size() + 2; ++i) s.Next();
    EXPECT_EQ(s.CurrentValue(), values.back());  // 50, 60 or 120, and no further
    EXPECT_FALSE(s.TrySetIndex(s.LastIndex() + 1));
    EXPECT_EQ(s.CurrentValue(), values.back());
    EXPECT_EQ(view.shown, static_cast<int>(values.size()) + 2);
  }
  const auto ms = MeasuringIntervalValues(TMeasuringIntervalKind::Millisec);
  TShown view;
  TMeasuringIntervalSelector s(&view, static_cast<int>(ms.size()) - 1, ms);
  s.SelectValue(5);
  EXPECT_EQ(MeasuringIntervalShowingValue(TMeasuringIntervalKind::Millisec, s.CurrentValue()), 50);
  s.SelectValue(3);  // not allowed: the first value
  EXPECT_EQ(s.CurrentValue(), 1);
  EXPECT_EQ(s.FindPosition(25), 6);

  // Only the first last-index + 1 values are taken.
  TMeasuringIntervalSelector shortList(&view, 2, ms);
  shortList.SelectValue(4);
  shortList.Next();
  EXPECT_EQ(shortList.CurrentValue(), 4);

  EXPECT_EQ(Message([&] { TMeasuringIntervalSelector(nullptr, 2, ms); }),
            "TMeasuringIntervalSelector.Create. Предусловия не выполнены.");
  EXPECT_EQ(Message([&] { TMeasuringIntervalSelector(&view, -1, ms); }),
            "TMeasuringIntervalSelector.Create. Предусловия не выполнены.");
  EXPECT_EQ(Message([&] { TMeasuringIntervalSelector(&view, 8, ms); }),  // beyond the values given
            "TMeasuringIntervalSelector.Create. Предусловия не выполнены.");
}

TEST(MeasuringIntervalSelector, SecondsOrMinutesByte) {
  // Byte 0x82: 2 with minutes, 120 s.
  EXPECT_EQ(SecondsMinutesByteToSeconds(0x82), 120);
  const TSecondsMinutesChoice choice = SecondsMinutesChoice(120);
  EXPECT_EQ(choice.Value, 2);
  EXPECT_TRUE(choice.Minutes);
  // Byte 45: 45 s, not in the list, so the selector shows the first value.
  EXPECT_EQ(SecondsMinutesByteToSeconds(45), 45);
  const auto values = MeasuringIntervalValues(TMeasuringIntervalKind::SecondsMinutes);
  TShown view;
  TMeasuringIntervalSelector s(&view, static_cast<int>(values.size()) - 1, values);
  s.SelectValue(static_cast<uint8_t>(SecondsMinutesChoice(45).Value));
  EXPECT_EQ(s.CurrentValue(), 1);
  // 120 chosen with seconds is stored as 0x82; 60 s stays seconds; 2 h as 120 minutes.
  EXPECT_EQ(SecondsToSecondsMinutesByte(SecondsMinutesInterval(120, false)), 0x82);
  EXPECT_EQ(SecondsToSecondsMinutesByte(60), 60);
  EXPECT_EQ(SecondsToSecondsMinutesByte(SecondsMinutesInterval(120, true)), 0x80 | 120);
  EXPECT_EQ(SecondsToSecondsMinutesByte(61), 0x81);  // the remainder is dropped
  EXPECT_FALSE(SecondsMinutesChoice(60).Minutes);
}

// Values a list lacks: whether it holds one, the nearest allowed one to a typed number, and the
// neighbours a step reaches from one it lacks.
TEST(MeasuringIntervalSelector, ValuesTheListLacks) {
  using K = TMeasuringIntervalKind;
  struct TCase {
    K Kind;
    int Value;
    bool Listed;
    int Nearest;       // to the value's shown number
    int Below, Above;  // 0xFF: none
  };
  const TCase cases[] = {
      {K::SecondsMinutes, 45, false, 60, 30, 60},  // 15 from each: the larger
      {K::SecondsMinutes, 7, false, 6, 6, 10},    {K::SecondsMinutes, 30, true, 30, 20, 60},
      {K::SecondsMinutes, 0, false, 1, 0xFF, 1},  {K::SecondsMinutes, 127, false, 120, 120, 0xFF},
      {K::Minutes, 7, false, 6, 6, 10},           {K::Minutes, 90, false, 60, 60, 0xFF},
      {K::Millisec, 3, false, 4, 2, 4},  // 30 ms: 20 and 40 ms as near
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(IsListedInterval(c.Kind, c.Value), c.Listed);
    EXPECT_EQ(NeighbourListedInterval(c.Kind, c.Value, false).value_or(0xFF), c.Below);
    EXPECT_EQ(NeighbourListedInterval(c.Kind, c.Value, true).value_or(0xFF), c.Above);
    EXPECT_EQ(
        NearestListedInterval(c.Kind, MeasuringIntervalShowingValue(c.Kind, static_cast<uint8_t>(c.Value))),
        c.Nearest);
  }
  EXPECT_EQ(NearestListedInterval(K::Millisec, 1000), 50);
  // The seconds-or-minutes selector in its units: 45 s and 7 min are missing, 2 min (120 s) is not.
  EXPECT_FALSE(SecondsMinutesListed(45));
  EXPECT_FALSE(SecondsMinutesListed(7 * 60));
  EXPECT_TRUE(SecondsMinutesListed(120));
  EXPECT_TRUE(SecondsMinutesListed(60));
  EXPECT_TRUE(SecondsMinutesListed(120 * 60));
}

}  // namespace
