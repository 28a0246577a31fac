/*
 * Tests the parameter catalogue and the lists built from it. The catalogue holds one parameter per
 * index and throws on an index out of range. A list keeps insertion order, skips null and repeated
 * entries, merges other lists and removes in place. A list checks each item against its class, so
 * a subclass that overrides ItemClass and IsAcceptable takes other element types.
 */
#include <gtest/gtest.h>

#include "core/common/Exceptions.h"
#include "core/model/Drivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/Parameters.h"

namespace {

// A driver element with only an index, used as a foreign item that the default list must refuse.
class TFakeVerifierElement : public TDriverElementVerifier {
  K_CLASS_FROM_INDEX(TFakeVerifierElement, TDriverElementVerifier)
 public:
  using TDriverElementVerifier::TDriverElementVerifier;
};

// A list that accepts verifier elements and their descendants.
class TTestVerifiersList : public TParametersList {
  K_CLASS(TTestVerifiersList, TParametersList)
 public:
  // Overriding both makes this list accept verifier elements and their descendants and refuse a
  // plain indexed parameter.
  const TClassRef& ItemClass() const override { return TDriverElementVerifier::ClassInfo; }
  bool IsAcceptable(const TObject* item) const override { return item->InheritsFrom(ItemClass()); }
};

TEST(Parameters, CatalogueHoldsEveryIndexOnce) {
  TParameters parameters;
  // Stepping by 997 samples the catalogue; the last index is checked separately, since the step
  // need not land on it.
  for (int i = 0; i < ParameterCount; i += 997) EXPECT_EQ(parameters[i]->Index, i);
  EXPECT_EQ(parameters[ParameterCount - 1]->Index, ParameterCount - 1);
  EXPECT_THROW(parameters[ParameterCount], EListError);
  EXPECT_THROW(parameters[-1], EListError);
}

TEST(ParametersList, AddSkipsNullAndDuplicates) {
  TParameters parameters;
  TParametersList list;
  // Add returns the new position, or -1 when the item is null or already listed, and in those
  // cases the count does not grow.
  EXPECT_EQ(list.Add(parameters[5]), 0);
  EXPECT_EQ(list.Add(parameters[3]), 1);
  EXPECT_EQ(list.Add(parameters[5]), -1);
  EXPECT_EQ(list.Add(nullptr), -1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list[1]->Index, 3);
  // Items(2) reaches past the two entries and throws, as the catalogue does out of range.
  EXPECT_THROW(list.Items(2), EListError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add(parameters[5]), 0);  // cleared lists forget their entries
}

TEST(ParametersList, RefusesDriverElementsWithClassNames) {
  TFakeVerifierElement element(7);
  TParametersList list;
  try {
    list.Add(&element);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "TParametersList.Add. Ошибочные входные данные. Ожидается объект класса "
                 "TIndexedParameter вместо TFakeVerifierElement. Класс TParametersList.");
  }
  TTestVerifiersList verifiers;
  EXPECT_EQ(verifiers.Add(&element), 0);
  TIndexedParameter plain(1);
  EXPECT_THROW(verifiers.Add(&plain), Exception);
}

TEST(ParametersList, AddParamsAppendsOnlyNewEntriesInSourceOrder) {
  TParameters parameters;
  TParametersList target, source;
  target.Add(parameters[1]);
  target.Add(parameters[2]);
  for (int i : {9, 2, 4, 1, 8}) source.Add(parameters[i]);
  // Only 9, 4 and 8 are new; they are appended in source order after the existing 1 and 2, and the
  // source's 2 and 1 are skipped.
  target.AddParams(source);
  std::vector<int> got;
  for (auto* p : target) got.push_back(p->Index);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 9, 4, 8}));
  try {
    // A null list is refused with an exception, not treated as empty.
    target.AddParams(nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TParametersList.AddParams. Ошибочные входные данные.");
  }
}

}  // namespace

namespace {

TEST(ParametersList, RemoveKeepsTheOrderOfTheRest) {
  TParameters parameters;
  TParametersList list;
  for (int i : {4, 8, 15, 16, 23}) list.Add(parameters[i]);
  // Remove returns false for an item no longer listed; removing the middle, last and first entries
  // leaves 8 and 16 in their first order.
  EXPECT_TRUE(list.Remove(parameters[15]));
  EXPECT_FALSE(list.Remove(parameters[15]));
  EXPECT_TRUE(list.Remove(parameters[23]));
  EXPECT_TRUE(list.Remove(parameters[4]));
  std::vector<int> got;
  for (auto* p : list) got.push_back(p->Index);
  EXPECT_EQ(got, (std::vector<int>{8, 16}));
  // After the removals, re-adding 15 appends it at position 2, after the two remaining entries.
  EXPECT_EQ(list.Add(parameters[15]), 2);
}

}  // namespace
