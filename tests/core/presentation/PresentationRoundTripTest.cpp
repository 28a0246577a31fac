// Every parameter of a whole configuration, as a full read of the stand-in meter brings it (its
// factory contents and the odd contents of a meter from the field): presented, then read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "core/domain/FactoryConfiguration.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ValueComparison.h"
#include "core/presentation/Presentation.h"
#include "tests/support/SimFullRead.h"

namespace {

std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// The values whose text holds less than their bytes: the transition dates (the time of day stays
// as the value held it), the calibration and the measured values (rounded as shown), the
// conditions and deviations of a meter from the field (what lies behind the end of the list).
bool ShowsLess(int index) {
  static const std::set<int> kIndexes = {pi::SummerTimeTransition,
                                         pi::WinterTimeTransition,
                                         pi::SummerTimeTransitionAuto,
                                         pi::WinterTimeTransitionAuto,
                                         pi::CalibrationCoefficients,
                                         pi::ImpulseIOTelealarm,
                                         pi::Deviations,
                                         pi::Temperature};
  return kIndexes.count(index) != 0 || GroupOf(index) == TParameterGroup::MaxPower;
}

// A text with bytes after its terminating zero, which its text does not show.
bool HoldsBytesPastItsText(int index, const std::vector<uint8_t>& bytes) {
  if (!IsTextValue(index)) return false;
  const auto end = std::find(bytes.begin(), bytes.end(), 0);
  return end != bytes.end() && std::any_of(end, bytes.end(), [](uint8_t b) { return b != 0; });
}

class PresentationRoundTrip : public ::testing::TestWithParam<TSimContent> {};

TEST_P(PresentationRoundTrip, EveryValueReadsBackFromItsText) {
  TSimFullRead read(GetParam());
  ASSERT_EQ(read.Failure(), "");
  const TCustomDriverStorage& working = read.Working();
  const TStoredBytesOf others = StoredBytesOf(working);
  const TPresentation presentation(read.Parameters().Drivers().Names());
  // Another configuration to read the texts into: the program's factory configuration.
  TParameters factory;
  RegisterStandardDrivers(factory.Drivers());
  FillFactoryConfiguration(*factory.Drivers().WorkingStorage());

  for (int i = 0; i < ParameterCount; ++i) {
    SCOPED_TRACE(i);
    const std::vector<uint8_t> stored = Copy(working.ElementAt(i)->Bytes());
    const std::string text = presentation.Present(i, stored, others);
    std::string error;

    // The window's untouched round trip: the value's own text keeps every byte.
    std::vector<uint8_t> same = stored;
    ASSERT_TRUE(presentation.Parse(i, text, same, error, others)) << text << "\n" << error;
    EXPECT_EQ(same, stored) << text;

    // Read into another value, the text means the same value again; the entries of a record read
    // one by one do too.
    std::vector<uint8_t> other = Copy(factory.Drivers().WorkingStorage()->ElementAt(i)->Bytes());
    std::vector<uint8_t> entries = other;
    // A meter may hold a nominal voltage its field would not take for the input it has: as the
    // meter's own value it went back above; set into another value it is refused with the field's
    // reason, the other value kept.
    if ((i == pi::NominalPhaseVoltage || i == pi::NominalLineVoltage) &&
        !presentation.Parse(i, text, other, error, others)) {
      EXPECT_NE(error.find("вне диапазона от"), std::string::npos) << error;
      EXPECT_EQ(other, Copy(factory.Drivers().WorkingStorage()->ElementAt(i)->Bytes()));
      continue;
    }
    ASSERT_TRUE(presentation.Parse(i, text, other, error, others)) << text << "\n" << error;
    EXPECT_EQ(presentation.Present(i, other, others), text);
    ASSERT_TRUE(
        presentation.ParseEntries(i, presentation.PresentEntries(i, stored, others), entries, error, others))
        << error;
    EXPECT_EQ(entries, other);
    // The same bytes, but where the text shows less than they hold; a number read from its
    // decimals may come back as the neighbouring float of the one its coding gave.
    if (ShowsLess(i) || HoldsBytesPastItsText(i, stored)) continue;
    if (presentation.Shape(i).Kind == TValueKind::Decimal && StorageKindOf(i) == TStorageKind::Float) {
      float a = 0, b = 0;
      std::memcpy(&a, stored.data(), sizeof a);
      std::memcpy(&b, other.data(), sizeof b);
      EXPECT_TRUE(a == b || std::nextafter(a, b) == b) << text << ": " << a << " " << b;
    } else {
      EXPECT_EQ(other, stored) << text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SimContents, PresentationRoundTrip,
                         ::testing::Values(TSimContent::Factory, TSimContent::Odd),
                         [](const auto& test) { return test.param == TSimContent::Odd ? "Odd" : "Factory"; });

}  // namespace
