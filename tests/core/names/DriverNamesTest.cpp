/*
 * Checks the names driver for the parameter set: each composed name, which element class builds
 * each slot, and how the elements of a family share parts. The fixture builds one TOpenDriverNames
 * over one TParameters for the whole suite, so every test reads and may change the same elements.
 * Tests that change a name restore it before they end. Misuse is checked as well: bad input,
 * overlapping families and refilled slots must throw. A last test, outside the fixture, checks
 * that the standard driver registration installs a names driver whose names match.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "core/common/Exceptions.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/names/DriverNames.h"
#include "core/params/ParameterIndexes.h"
#include "tests/core/names/KnownNames.h"

namespace {

// Opens the building operations to the tests.
class TOpenDriverNames : public TDriverNames {
  K_CLASS(TOpenDriverNames, TDriverNames)
 public:
  using TDriverNames::TDriverNames;
  using TDriverNamesIndividualFactory::CreateSimpleName;
  using TDriverNamesRelativeFactory::SetNamesMaxPowerParameter;
};

// Suite-wide fixture: the driver is built once, because building names for every parameter is done
// in one pass over all slots.
class DriverNamesTest : public ::testing::Test {
 protected:
  // The parameters are created before the driver that is built over them.
  static void SetUpTestSuite() {
    parameters_ = new TParameters();
    // release() hands the driver to a raw static pointer, which TearDownTestSuite deletes.
    names_ = NewDriver<TOpenDriverNames>(parameters_).release();
  }
  // Deletes in reverse order of creation, so the driver goes before the parameters it was built
  // over.
  static void TearDownTestSuite() {
    delete names_;
    delete parameters_;
  }
  static TParameters* parameters_;
  static TOpenDriverNames* names_;
};
TParameters* DriverNamesTest::parameters_ = nullptr;
TOpenDriverNames* DriverNamesTest::names_ = nullptr;

TEST_F(DriverNamesTest, KnownNamesAreComposedByteForByte) {
  // Compares byte for byte, so stray spaces or markers fail; the index is printed to locate the
  // slot.
  for (const TKnownName& known : kKnownNames) EXPECT_EQ(names_->Name(known.Index), known.Name) << known.Index;
}

TEST_F(DriverNamesTest, EveryParameterHasANameAndOnlyThePortSettingsShareOne) {
  std::map<std::string, std::vector<int>> byName;
  // Groups parameter indexes by their composed name; indexes are pushed in ascending order, so
  // each vector is sorted.
  for (int i = 0; i < ParameterCount; ++i) {
    std::string name = names_->Name(i);
    ASSERT_FALSE(name.empty()) << i;
    byName[name].push_back(i);
  }
  // The main and the additional settings of each of the four ports carry the port's name.
  std::set<std::vector<int>> shared;
  // Only names used more than once are kept. The sorted vectors compare equal to {PortFirst+k,
  // PortAddFirst+k} only because the main setting's index is the lower one.
  for (const auto& [name, indexes] : byName)
    if (indexes.size() > 1) shared.insert(indexes);
  std::set<std::vector<int>> ports;
  for (int k = 0; k < pi::PortCount; ++k) ports.insert({pi::PortFirst + k, pi::PortAddFirst + k});
  EXPECT_EQ(shared, ports);
  // Each of the PortCount shared pairs turns two indexes into one name. With four ports, there are
  // four fewer distinct names than parameters.
  EXPECT_EQ(byName.size(), static_cast<size_t>(ParameterCount - pi::PortCount));
}

TEST_F(DriverNamesTest, ElementClassesFollowTheGroups) {
  std::map<std::string, int> counts;
  // counts[] inserts 0 for a class that never occurs, so a missing class shows up as a count
  // mismatch rather than a lookup failure.
  for (int i = 0; i < ParameterCount; ++i) counts[names_->ElementAt(i)->ClassName()]++;
  const std::map<std::string, int> expected = {
      {"TElementNameIEC", 2 * IECChannelBlockSize},
      {"TElementNameMaxPowerParamWithProfile", 96},
      // 99 anharmonicity, 2 asymmetry and 2 flicker pairs, 8 voltage-deviation pairs
      {"TElementNameParamLimNorm", 2 * (99 + 2 + 2 + 8)},
      // the frequency set and 8 voltage-deviation sets
      {"TElementNameParamUpDown", 4 * (1 + 8)},
      // IEC-101/104 settings, Ethernet, PPP, Modbus, Orbis, NTP, temperature, 21 calculation settings
      {"TElementNameWithUnion", 2 * 13 + 3 + 6 + 2 + 1 + 4 + 1 + 21},
  };
  // Every slot not built by a listed class must be TElementNameSimple; for example,
  // TElementNameWithUnion accounts for 26 + 38 = 64 slots and TElementNameParamLimNorm for 222.
  int simple = ParameterCount;
  for (const auto& [cls, count] : expected) {
    EXPECT_EQ(counts[cls], count) << cls;
    simple -= count;
  }
  EXPECT_EQ(counts["TElementNameSimple"], simple);
  // Picks one element deep inside the second IEC channel block and checks that its four parts are
  // kept apart.
  auto* iec = dynamic_cast<TElementNameIEC*>(names_->ElementAt(pi::IECChannel2First + 220 + 4 * 1557));
  ASSERT_NE(iec, nullptr);
  EXPECT_EQ(iec->Channel().View(), "МЭК-Канал(2)");
  EXPECT_EQ(iec->Block().View(), "1с-2ч");
  EXPECT_EQ(iec->Label().View(), "U~0");
  EXPECT_EQ(iec->Attribute().View(), "Активность");
}

TEST_F(DriverNamesTest, FamiliesShareTheirPartsThroughHosts) {
  // The interval host of every parameter of an interval is its first one, the profile host of a
  // whole profile the profile's first one, the symbol host of a maximum its value.
  auto power = [&](int i) {
    return dynamic_cast<TElementNameMaxPowerParamWithProfile*>(names_->ElementAt(i));
  };
  // The profile host of an element 47 slots in is the first slot.
  EXPECT_EQ(power(27098 + 47)->HostProfile(), power(27098));
  EXPECT_EQ(power(27098 + 23)->HostInterval(), power(27098));
  // The first element of an interval has no interval host; the next one points at it. So slot 24
  // opens a second interval.
  EXPECT_EQ(power(27098 + 24)->HostInterval(), nullptr);
  EXPECT_EQ(power(27098 + 25)->HostInterval(), power(27098 + 24));
  // The symbol host of offset 5 is offset 3.
  EXPECT_EQ(power(27098 + 5)->HostParamName(), power(27098 + 3));
  auto* limit = dynamic_cast<TElementNameParamLimNorm*>(names_->ElementAt(pi::AnharmonicityFirst + 1));
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->HostParamName(), names_->ElementAt(pi::AnharmonicityFirst));
  auto* updown = dynamic_cast<TElementNameParamUpDown*>(names_->ElementAt(pi::FrequencyDeviationFirst + 3));
  ASSERT_NE(updown, nullptr);
  EXPECT_EQ(updown->HostParamName(), names_->ElementAt(pi::FrequencyDeviationFirst));
}

TEST_F(DriverNamesTest, ABaseNameChangedThroughAnyMemberRenamesTheFamily) {
  // The cast relies on the class check of ElementAtClassesFollowTheGroups. The base name is saved
  // so the shared fixture can be restored.
  TNameText saved =
      static_cast<TElementNameParamLimNorm*>(names_->ElementAt(pi::AnharmonicityFirst))->BaseName();
  // Set through the second member, yet read back through the first too: both members use one base
  // name.
  static_cast<TElementNameParamLimNorm*>(names_->ElementAt(pi::AnharmonicityFirst + 1))->SetBaseName("K~X");
  EXPECT_EQ(names_->Name(pi::AnharmonicityFirst), "K~X ~п~р~е~д");
  EXPECT_EQ(names_->Name(pi::AnharmonicityFirst + 1), "K~X ~н~д");
  // Restored through the first member; the check below proves that the restore reached the second
  // member as well.
  static_cast<TElementNameParamLimNorm*>(names_->ElementAt(pi::AnharmonicityFirst))->SetBaseName(saved);
  EXPECT_EQ(names_->Name(pi::AnharmonicityFirst + 1), "K~U ~н~д");
}

TEST_F(DriverNamesTest, BuildingErrorsAreProgrammingErrors) {
  try {
    // A null element must throw Exception with exactly this message, not return an empty name.
    names_->ReturnDriverElement(nullptr);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TCustomDriverNames.ReturnDriverElement. Ошибочные входные данные.");
  }
  EXPECT_THROW(names_->Name(nullptr), Exception);
  // A triple over slots that hold other elements.
  try {
    // Slots 27098 and 27099 already belong to the max-power family built at setup, so a new triple
    // over them must be refused.
    names_->SetNamesMaxPowerParameter(27098, 27099, 0, "P");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(
        e.what(),
        "TDriverNamesRelativeFactory.SetNamesMaxPowerParameter. Не инициализирован необходимые элементы.");
  }
  // Every slot is filled once.
  EXPECT_THROW(names_->CreateSimpleName(5, "x"), EPreConditions);
  EXPECT_EQ(names_->Name(5), "Время перехода на летний период");
}

// Runs outside the fixture on its own TParameters, so the shared driver is untouched.
TEST(DriverNamesRegistrationTest, StandardDriversIncludeTheNamesDriver) {
  TParameters parameters;
  RegisterStandardDrivers(parameters.Drivers());
  TCustomDriverNames* names = parameters.Drivers().Names();
  ASSERT_NE(names, nullptr);
  // The registered driver is the plain TDriverNames, not the test subclass.
  EXPECT_STREQ(names->ClassName(), "TDriverNames");
  // Names are also reachable from a parameter object, not only from an index.
  EXPECT_EQ(names->Name(parameters.Param(pi::Temperature)), "Температура.Температура внутри корпуса прибора");
  EXPECT_EQ(names->ReturnDriverElement(parameters.Param(pi::ModbusMode))->GetName(), "Modbus.Режим работы");
}

}  // namespace
