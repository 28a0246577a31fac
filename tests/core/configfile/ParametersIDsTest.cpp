// File identifiers of the parameters: the assignment rules, the identifier table and its checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "core/common/Exceptions.h"
#include "core/configfile/DriverFile.h"
#include "core/configfile/ParametersIDs.h"
#include "tests/core/configfile/ConfigFileFixture.h"

namespace {

using ParametersIDsTest = ConfigFileTest;

// Returns the file identifier that the driver gave to the parameter at index.
int IdOf(TCustomDriverFile& file, int index) { return file.ElementAt(index)->ParameterID(); }

// Old parameters get consecutive identifiers in index order, skipping the added ones; index 23
// gets 21 because indexes 21 and 22 are added. Added parameters get identifiers from 26564 on, in
// AddedParameters order.
TEST_F(ParametersIDsTest, SpotChecksOfTheAssignment) {
  struct Case {
    int index, id;
  } cases[] = {
      {0, 0},
      {20, 20},
      {21, 26592} /* 29th new */,
      {22, 27243} /* last new */,
      {23, 21},
      {340, 338},
      {7706, 7704},
      {7707, 26593},
      {7890, 7705},
      {13668, 26564} /* first new */,
      {27243, 26563} /* last old */,
  };
  for (const Case& c : cases) EXPECT_EQ(IdOf(file(), c.index), c.id) << "index " << c.index;
}

// The added parameters, described as records of the two IEC channel blocks the way the table's
// extension added them; every identifier follows from this list and index order.
std::vector<int> AddedParameters() {
  // The two base indexes that the record blocks are counted from.
  const int channel[2] = {340, 13706};
  std::vector<int> added;
  // Adds count records of recordSize consecutive indexes, starting at the 1-based record
  // firstRecord. For example, records(340, 13244, 2, 43, 7) starts at 340 + 13244 + 42 * 2 = 13668
  // and adds the 14 indexes 13668 to 13681.
  auto records = [&](int base, int blockOffset, int recordSize, int firstRecord, int count) {
    int first = base + blockOffset + (firstRecord - 1) * recordSize;
    for (int i = first; i < first + count * recordSize; ++i) added.push_back(i);
  };
  // These 28 indexes come first, so 13668 gets 26564. Index 21, pushed next as the 29th, gets
  // 26592.
  for (int c : channel) records(c, 13244, 2, 43, 7);  // dynamic events 43-49
  added.push_back(21);
  // 61 records of 3 give 183 indexes per channel. For channel 340 the first is 7707, which gets
  // 26593, right after index 21.
  for (int c : channel) records(c, 7367, 3, 1, 61);  // energy correction
  for (int c : channel) {
    records(c, 7550, 2, 24, 4);  // power, profile A
    records(c, 7604, 2, 24, 4);  // power, profile B
  }
  for (int c : channel) {
    for (int k = 0; k < 6; ++k) records(c, 7658, 2, 452 + 457 * k, 7);
    // Together with the loop above, each channel adds 6 * 14 + 3 * 14 = 126 indexes from this
    // block.
    for (int first : {2774, 2781, 2788}) records(c, 7658, 2, first, 7);  // the last spills over
  }
  // Index 22 is last, so it takes the highest identifier: 26564 + 679 = 27243.
  added.push_back(22);
  return added;
}

TEST_F(ParametersIDsTest, EveryParameterFollowsTheRules) {
  std::vector<int> added = AddedParameters();
  // 28 + 1 + 366 + 32 + 252 + 1 = 680 added parameters in all.
  ASSERT_EQ(added.size(), 680u);
  std::set<int> isAdded(added.begin(), added.end());
  // A repeated index would shrink the set and shift every identifier after it.
  ASSERT_EQ(isAdded.size(), 680u) << "each added parameter once";

  std::vector<int> expected(ParameterCount, -1);
  int id = 0;
  // Old parameters are numbered first, in index order. ParameterCount minus the 680 added gives
  // 26564 of them.
  for (int i = 0; i < ParameterCount; ++i)
    if (!isAdded.count(i)) expected[i] = id++;
  EXPECT_EQ(id, 26564);
  // The added ones continue from 26564, in list order.
  for (int i : added) expected[i] = id++;

  int wrong = 0;
  for (int i = 0; i < ParameterCount; ++i)
    if (IdOf(file(), i) != expected[i] && ++wrong <= 5)
      ADD_FAILURE() << "index " << i << ": " << IdOf(file(), i) << " instead of " << expected[i];
  EXPECT_EQ(wrong, 0);

  // TNewParametersList must list the added parameters in the same order that their identifiers
  // were given.
  TNewParametersList list(&parameters);
  ASSERT_EQ(list.Count(), 680);
  for (int k = 0; k < list.Count(); ++k) EXPECT_EQ(list.Items(k), parameters[added[k]]);
}

TEST_F(ParametersIDsTest, TableOfAFreshDriverCoversEveryIdentifier) {
  TParametersIDsHashTable table(&file());
  // 27243 is ParameterCount - 1, so a fresh driver's identifiers fill 0 to MaxID with no gap.
  EXPECT_EQ(table.MaxID(), 27243);
  // Each identifier in range maps to an index whose element carries that same identifier.
  for (int id = 0; id <= table.MaxID(); ++id) {
    int index = -1;
    ASSERT_TRUE(table.Lookup(id, index)) << id;
    ASSERT_EQ(IdOf(file(), index), id);
  }
  // A failed Lookup leaves index unchanged, which the sentinel 77 shows.
  int index = 77;
  EXPECT_FALSE(table.Lookup(-1, index));
  EXPECT_FALSE(table.Lookup(27244, index));
  EXPECT_EQ(index, 77);
}

// A driver whose identifiers the test sets; the slot `missing` stays empty.
class TScriptedDriverFile : public TDriverFileReadWrite {
  K_CLASS(TScriptedDriverFile, TDriverFileReadWrite)
 public:
  TScriptedDriverFile(TCustomDriverStorage* storage, TParameters* parameters, int missing)
      : TDriverFileReadWrite(storage, parameters), missing_(missing) {}
  // Creates one element per index at its own slot, skipping missing_; a missing_ of -1 skips none.
  void FillElements() override {
    for (int i = 0; i < ParameterCount; ++i)
      if (i != missing_) CreateFileElement(Parameters()[i], i);
  }

 private:
  int missing_;
};

TEST_F(ParametersIDsTest, TableRefusesInconsistentDrivers) {
  // Slot 100 has no element, which the table's maximum search reports as an uninitialised
  // parameter.
  auto partial = NewDriver<TScriptedDriverFile>(&storage(), &parameters, 100);
  EXPECT_THAT([&] { TParametersIDsHashTable t(partial.get()); },
              ::testing::ThrowsMessage<Exception>(
                  "TParametersIDsHashTable.CalculateMaximumParameterID. Неинициализированный "
                  "параметр в драйвере файла."));

  auto duplicated = NewDriver<TScriptedDriverFile>(&storage(), &parameters, -1);
  // Creates another element for parameter 5 at index 7, which the table reports as duplicated
  // identifiers.
  duplicated->CreateFileElement(parameters[5], 7);
  const char* duplicate =
      "TParametersIDsHashTable.InitializeHashTable. Критическая ошибка. Обнаружено дублирование "
      "идентификаторов у параметров.";
  EXPECT_THAT([&] { TParametersIDsHashTable t(duplicated.get()); },
              ::testing::ThrowsMessage<Exception>(duplicate));
  // Saving runs the same test and writes nothing.
  TParametersList list = List({1});
  // WriteData runs the same table check before any file is created, so the throw leaves nothing on
  // disk.
  EXPECT_THAT([&] { duplicated->WriteData(Path("dup.tarvik880c"), &list, "x"); },
              ::testing::ThrowsMessage<Exception>(duplicate));
  EXPECT_FALSE(std::filesystem::exists(Path("dup.tarvik880c")));
}

TEST_F(ParametersIDsTest, WrongInputsAndContracts) {
  TParametersList list;
  std::string text;
  TDriverElementFile element(3);
  // A list sized 10 accepts positions 0 to 10: GetIndexes(10) succeeds below, while 11 throws.
  TIndexesByIDsList ids(10);
  struct Case {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { element.SetParameterID(-1); }, "TDriverElementFile.SetParameterID. Ошибочные входные данные."},
      {[&] { element.SetParameterID(27244); },
       "TDriverElementFile.SetParameterID. Ошибочные входные данные."},
      {[&] { TDriverFile f(nullptr, &parameters); }, "TCustomDriverFile.Create. Ошибочные входные данные."},
      {[&] { file().WriteData(Path("a"), nullptr, "x"); },
       "TCustomDriverFile.WriteData. Ошибочные входные данные."},
      {[&] { file().ReadData(Path("a"), nullptr, text); },
       "TCustomDriverFile.ReadData. Ошибочные входные данные."},
      {[&] { TNewParametersList l(nullptr); }, "TNewParametersList.Create. Ошибочные входные данные."},
      {[&] { TIndexesByIDsList l(-1); }, "TIndexesByIDsList.Create. Предусловия не выполнены."},
      {[&] { ids.GetIndexes(11); }, "TIndexesByIDsList.GetIndexes. Предусловия не выполнены."},
      {[&] { ids.SetIndexes(-1, 0); }, "TIndexesByIDsList.SetIndexes. Предусловия не выполнены."},
      {[&] { TParametersIDsHashTable t(nullptr); },
       "TParametersIDsHashTable.Create. Предусловия не выполнены."},
  };
  // Each call must throw Exception with exactly this message. SetParameterID accepts only 0 to
  // 27243.
  for (const Case& c : cases) EXPECT_THAT(c.call, ::testing::ThrowsMessage<Exception>(c.message));

  // The upper bound itself is accepted.
  element.SetParameterID(27243);
  EXPECT_EQ(element.ParameterID(), 27243);
  // Entries that were never set read as -1.
  EXPECT_EQ(ids.GetIndexes(0), -1);
  EXPECT_EQ(ids.GetIndexes(10), -1);
}

}  // namespace
