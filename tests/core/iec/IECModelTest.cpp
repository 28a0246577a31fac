// The IEC parameter model: the descriptions of both channel blocks (addresses, codings, labels),
// the lists built from them, the parameters' observers, the folder tree and the iterator.
#include <gtest/gtest.h>

#include <set>

#include "core/common/Exceptions.h"
#include "core/iec/IECFolders.h"
#include "core/iec/IECParamsDesc.h"
#include "core/iec/IECWireOrders.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"

namespace {

class IECModelTest : public ::testing::Test {
 protected:
  // The descriptions are built after RegisterStandardDrivers because they take the registered
  // drivers' Names(). The two channels differ only in the first parameter index they are given.
  static void SetUpTestSuite() {
    parameters = new TParameters;
    RegisterStandardDrivers(parameters->Drivers());
    channel1 = new TIECParamsDesc(parameters->Drivers().Names(), pi::IECChannel1First);
    channel2 = new TIECParamsDesc(parameters->Drivers().Names(), pi::IECChannel2First);
  }
  // Deletion runs in reverse order of creation, so the descriptions go before the parameters whose
  // driver names they were built from.
  static void TearDownTestSuite() {
    delete channel2;
    delete channel1;
    delete parameters;
  }
  // Gives the parameter index of record r in a sub-block. It adds r record sizes to the channel
  // base plus the sub-block's offset. With a record size of 3, record 5 lies 15 indexes past the
  // sub-block's first index.
  static int Record(const TIECParamsDesc& desc, TIECSubBlock subBlock, int r) {
    return desc.BaseIndex() + kIECBlockRuns[subBlock].Offset + r * kIECBlockRuns[subBlock].RecordSize;
  }
  // Returns the description of record r in the given sub-block. A record with no description is
  // reported as a test failure.
  static const TIECParamDescElement& Desc(const TIECParamsDesc& desc, TIECSubBlock subBlock, int r) {
    const TIECParamDescElement* e = desc.Element(Record(desc, subBlock, r));
    EXPECT_NE(e, nullptr);
    return *e;
  }

  // These pointers are shared by every test in the suite. They are set in SetUpTestSuite and
  // deleted in TearDownTestSuite.
  static TParameters* parameters;
  static TIECParamsDesc* channel1;
  static TIECParamsDesc* channel2;
};
TParameters* IECModelTest::parameters = nullptr;
TIECParamsDesc* IECModelTest::channel1 = nullptr;
TIECParamsDesc* IECModelTest::channel2 = nullptr;

// Each case is checked against both channels. This shows that a record's label, address and coding
// depend only on its place inside the block, not on the channel's base index.
TEST_F(IECModelTest, AddressesAndCodings) {
  struct TCase {
    TIECSubBlock subBlock;
    int record;
    const char* label;
    int32_t address;
    uint8_t sword, scale;
  };
  const TCase cases[] = {
      {iecsbSec, 412, "Маркер ~в", 4608, 1, 0},
      {iecsbSec, 1, "U~а ~д", 4210, 0, 0},
      {iecsbSec, 412 + 20 + 3, "K~U~в(5)", 4620, 1, 0},
      {iecsbSec, 1576, "F", 4205, 1, 2},
      {iecsbSec, 1577, "@DF", 4096 + 110, 1, 1},
      {iecsbSec, 1575, "Маркер F", 4096 + 107, 1, 0},
      {iecsbSec, 1236 + 8, "@j~U~а~в~-~в~с", 3 * 4096 + 3 * 512 + 53, 1, 0},
      {iecsbSec, 1740, "S(50)", 4 * 4096 + 316, 0, 0},
      {iecsbMSec, 10, "U~в ~д", 4096 + 512 + 1, 0, 0},
      {iecsbMSec, 29, "K~U~а~в", 4096 + 3 * 512 + 5, 1, 0},
      {iecsbMSec, 54, "K~P", 4 * 4096 + 16, 0, 0},
      {iecsbEnergyCorrection, 0, "W~а+ Итог кор", 5 * 4096 + 256, 0, 0},
      {iecsbEnergy, 21, "W~а+ Сутки", 7 * 4096, 0, 0},
      {iecsbEnergy, 60, "W~p[4] РП", 9 * 4096 + 24, 0, 0},
      {iecsbPowerB, 10, "P~п ~с B", 4 * 4096 + 2 * 512 + 9, 0, 0},
      {iecsbPowerA, 26, "Q(1)- A", 4 * 4096 + 25, 0, 0},
      {iecsbDay, 457 * 2 + 9, "@dU^I~c ~н~м", 76032, 0, 0},
      {iecsbDay, 450, "N~м~а~р~к U~a 1сут", 65536 + 115, 1, 0},
      {iecsbDay, 2792, "Непр-ть изм. 7сут", 65536 + 142, 1, 0},
      {iecsbDay, 2769, "TC^I~р~а~б", 65536 + 256 + 112, 0, 0},
      {iecsbSurge, 48, "@Dt~a~в~c ~п~р~", 3 * 4096 + 6 * 512 + 2, 0, 0},
      {iecsbFlicker, 11, "P~L~t~ ~с~a", 4096 + 5 * 512 + 112, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    for (const TIECParamsDesc* desc : {channel1, channel2}) {
      const TIECParamDescElement& e = Desc(*desc, c.subBlock, c.record);
      EXPECT_EQ(e.Label, c.label);
      EXPECT_EQ(e.IECAddress, c.address);
      EXPECT_EQ(e.Sword, c.sword);
      // The scale column is compared only for records coded as scaled words. For the others it is
      // 0 and ignored.
      if (c.sword) {
        EXPECT_EQ(e.ScaleKind, c.scale);
      }
    }
  }
  // The limits depend on the sword flag and the scale kind. With sword set, thousandths span 0 to
  // 65.535, which is 65535 thousandths, and hundredths start at -327.68, which is -32768
  // hundredths. With sword 0 the maximum is 3.4e38.
  EXPECT_EQ(IECValueMinimum(1, iecskUThousandths), 0.0);
  EXPECT_EQ(IECValueMaximum(1, iecskUThousandths), 65.535);
  EXPECT_EQ(IECValueMinimum(1, iecskHundredths), -327.68);
  EXPECT_EQ(IECValueMaximum(0, 0), 3.4e38);
}

// The records coded as scaled words are exactly those whose limits travel as words, each in the
// word form of its range.
TEST_F(IECModelTest, WordCodingsMatchTheWireLists) {
  // Sword is 0 or 1 and so is count(), so the check works both ways: every listed record must be a
  // word, and every unlisted one must not be.
  const std::set<int> msecWords(IECMSecWordRecords().begin(), IECMSecWordRecords().end());
  for (int r = 0; r < kIECBlockRuns[iecsbMSec].Records; ++r)
    EXPECT_EQ(Desc(*channel1, iecsbMSec, r).Sword, msecWords.count(r)) << r;
  const std::set<int> secWords(IECSecWordRecords().begin(), IECSecWordRecords().end());
  for (int r = 0; r < kIECBlockRuns[iecsbSec].Records; ++r) {
    const TIECParamDescElement& e = Desc(*channel2, iecsbSec, r);
    // ASSERT stops at the first mismatch, since the range checks below only make sense for a
    // record coded as a word.
    ASSERT_EQ(e.Sword, secWords.count(r)) << r << " " << e.Label;
    if (!e.Sword) continue;
    const TScaledWord form = IECSecWordForm(r);
    // The scale kind in the description must give the same minimum and maximum as the word form
    // the wire list assigns to that record.
    EXPECT_DOUBLE_EQ(IECValueMinimum(1, e.ScaleKind), ScaledWordMinimum(form)) << r;
    EXPECT_DOUBLE_EQ(IECValueMaximum(1, e.ScaleKind), ScaledWordMaximum(form)) << r;
  }
}

// The statistics addresses agree with the labels: the kind with the label's ending, the variant
// with its superscript, the phase with its block.
TEST_F(IECModelTest, StatisticsAddressesFollowTheLabels) {
  // Each label ending maps to a kind number. A label matches an ending only if it is longer than
  // that ending, and a label matching none keeps kind 0.
  const std::pair<const char*, int> endings[] = {{" ~н~б", 0}, {" ~н~м", 1}, {" ~в", 2},
                                                 {" ~н", 3},   {" T1", 4},   {" T2", 5}};
  std::set<int32_t> addresses;
  for (int r = 0; r < kIECBlockRuns[iecsbDay].Records; ++r) {
    const TIECParamDescElement& e = Desc(*channel1, iecsbDay, r);
    SCOPED_TRACE(e.Label);
    const int a = e.IECAddress - 65536;
    ASSERT_GE(a, 0);
    int kind = 0;
    for (auto [ending, k] : endings)
      if (e.Label.size() > strlen(ending) && e.Label.ends_with(ending)) kind = k;
    EXPECT_EQ(a / 8192, kind);
    // 2742 is 6 * 457, so records past the six blocks of 457 carry phase 0.
    EXPECT_EQ(a % 8192 / 1024, r < 2742 ? r / 457 : 0);
    const bool single = e.Label.find("^I") != std::string::npos && e.Label.find("^I^I") == std::string::npos;
    EXPECT_EQ(a % 1024 / 256, single ? 1 : 0);
    // insert's second member is false for an address already seen, so a duplicate fails here.
    EXPECT_TRUE(addresses.insert(e.IECAddress).second);  // every address once
  }
}

// The test scans every index of channel 1's block. Each described index must name itself and have
// Boolean storage. The number of descriptions must equal the sum of Records over all runs, so none
// is missing or doubled.
TEST_F(IECModelTest, EveryRecordIsDescribedOnce) {
  int described = 0;
  for (int i = channel1->BaseIndex(); i < channel1->BaseIndex() + IECChannelBlockSize; ++i) {
    const TIECParamDescElement* e = channel1->Element(i);
    if (e == nullptr) continue;
    ++described;
    EXPECT_EQ(e->Index, i);
    EXPECT_EQ(StorageKindOf(i), TStorageKind::Boolean);
  }
  int records = 0;
  for (const TIECBlockRun& run : kIECBlockRuns) records += run.Records;
  EXPECT_EQ(described, records);
  // Channel 2's first index lies outside channel 1's block and has no description there.
  EXPECT_EQ(channel1->Element(pi::IECChannel2First), nullptr);

  const int first = Record(*channel1, iecsbEnergy, 0);
  // RecordOf returns a description only for an index that is the start of one of the count
  // records. With 61 records of size 3, first+15 is record 5. By contrast, first+4 falls inside
  // record 1, first+183 is one past the end, and first-2 lies before the sub-block.
  EXPECT_EQ(channel1->RecordOf(first, 61, first + 3 * 5), channel1->Element(first + 15));
  EXPECT_EQ(channel1->RecordOf(first, 61, first + 4), nullptr);       // inside a record
  EXPECT_EQ(channel1->RecordOf(first, 61, first + 3 * 61), nullptr);  // past the sub-block
  EXPECT_EQ(channel1->RecordOf(first, 61, first - 2), nullptr);
}

TEST_F(IECModelTest, ListsFromTheDescriptions) {
  const auto limits = channel2->BuildLimitList(Record(*channel2, iecsbMSec, 0), 55);
  ASSERT_EQ(limits->Count(), 55);
  const TIECParamLimit* marker = limits->Items(0);
  EXPECT_EQ(marker->ParameterIndex, pi::IECChannel2First);
  EXPECT_EQ(marker->Name, "Маркер ~а");
  EXPECT_EQ(marker->IECAddress, 4096);
  EXPECT_FALSE(marker->Active());
  EXPECT_EQ(marker->SendMode, 0);
  EXPECT_EQ(marker->LowerLimit, 0.0f);
  EXPECT_EQ(marker->UpperLimit, 10.0f);
  EXPECT_EQ(marker->Sword, 1);
  // A position past the end gives nullptr rather than throwing.
  EXPECT_EQ(limits->Items(55), nullptr);
  // Find maps a record's first parameter index to its list position. Millisecond records are four
  // indexes apart, so +8 gives position 2, while +9 lies inside that record and gives -1.
  EXPECT_EQ(limits->Find(pi::IECChannel2First + 8), 2);
  EXPECT_EQ(limits->Find(pi::IECChannel2First + 9), -1);
  EXPECT_EQ(limits->ItemByIndex(pi::IECChannel2First + 4)->Name, "U~а ~д");

  const auto increments = channel1->BuildIncrementList(Record(*channel1, iecsbEnergy, 0), 61);
  EXPECT_EQ(increments->Items(60)->Increment, 10.0f);
  EXPECT_EQ(increments->Items(60)->SendMode, 0);
  const auto simple = channel1->BuildSimpleList(Record(*channel1, iecsbFlicker, 0), 12);
  EXPECT_EQ(simple->Items(6)->Name, "P~L~t~ ~a");

  // The lambda runs f and returns the message of the Exception it throws. If nothing is thrown it
  // returns a marker text, so a mismatch shows which case happened.
  auto message = [](auto f) {
    try {
      f();
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string("(nothing raised)");
  };
  // One index past the first millisecond record is not the start of a record, so each builder
  // throws its own message.
  const int off = Record(*channel1, iecsbMSec, 0) + 1;
  EXPECT_EQ(message([&] { channel1->BuildLimitList(off, 2); }),
            "Не найдено описание параметра МЭК с лимитами");
  EXPECT_EQ(message([&] { channel1->BuildIncrementList(off, 2); }),
            "Не найдено описание параметра МЭК с приращениями");
  EXPECT_EQ(message([&] { channel1->BuildSimpleList(off, 2); }),
            "Не найдено описание простого параметра МЭК");
}

// Values set on one list's item and saved to the working storage are read back by a fresh list
// over the same records. Item 1 stays inactive, which shows each record is stored separately.
TEST_F(IECModelTest, ParametersLoadAndSaveTheirRecords) {
  auto& storage = *parameters->Drivers().WorkingStorage();
  const auto limits = channel1->BuildLimitList(Record(*channel1, iecsbSec, 0), 3);
  TIECParamLimit& p = *limits->Items(2);
  p.SetActive(true);
  p.SendMode = 2;
  p.LowerLimit = -1.5f;
  p.UpperLimit = 7.0f;
  p.SaveToStorage(storage);
  const auto again = channel1->BuildLimitList(Record(*channel1, iecsbSec, 0), 3);
  again->Items(2)->LoadFromStorage(storage);
  EXPECT_TRUE(again->Items(2)->Active());
  EXPECT_EQ(again->Items(2)->SendMode, 2);
  EXPECT_EQ(again->Items(2)->LowerLimit, -1.5f);
  EXPECT_EQ(again->Items(2)->UpperLimit, 7.0f);
  EXPECT_FALSE(again->Items(1)->Active());
}

// This observer logs its id when notified and can be set to throw. It is used to check that a
// failing observer does not stop the rest.
class TObserver : public IIECParamObserver {
 public:
  TObserver(std::vector<int>& log, int id, bool fails = false) : log_(log), id_(id), fails_(fails) {}
  void ParamChanged(TCustomIECParam*) override {
    log_.push_back(id_);
    if (fails_) throw Exception("view gone");
  }

 private:
  std::vector<int>& log_;
  int id_;
  bool fails_;
};

TEST(IECParams, ObserversHearOfActivityChanges) {
  std::vector<int> log;
  TObserver a(log, 1), b(log, 2, true), c(log, 3);
  TIECParamSimple p(100, "x", 1);
  p.AddObserver(&a);
  p.AddObserver(&b);
  // Adding an observer that is already registered is ignored, so a is notified only once.
  p.AddObserver(&a);  // once only
  p.AddObserver(&c);
  p.SetActive(false);  // no change, no word
  EXPECT_TRUE(log.empty());
  // The change notifies the observers from c back to a. The exception from b does not keep a,
  // registered before it, from hearing of the change.
  p.SetActive(true);
  EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));  // last registered first; the failing one skipped
  p.RemoveObserver(&b);
  log.clear();
  p.SetActive(false);
  EXPECT_EQ(log, (std::vector<int>{3, 1}));
}

// TTree builds root, then one folder, then one leaf per TIECParamSimple, with index 1000+i and
// name p<i>. A parameter is active when i is in the active list. params owns the parameters while
// the leaves get raw pointers, and it is declared before root so it outlives the folders.
struct TTree {
  std::vector<std::unique_ptr<TIECParamSimple>> params;
  TFolderComposite root{"root"};
  TFolderComposite* folder = nullptr;
  TTree(int leaves, std::initializer_list<int> active) {
    folder = static_cast<TFolderComposite*>(root.AddChild(std::make_unique<TFolderComposite>("folder")));
    for (int i = 0; i < leaves; ++i) {
      params.push_back(std::make_unique<TIECParamSimple>(1000 + i, "p" + std::to_string(i), i));
      for (int a : active)
        if (a == i) params.back()->SetActive(true);
      folder->AddChild(std::make_unique<TParamLeaf>(params.back().get()));
    }
  }
};

TEST(IECFolders, CompositesCountTheirLeaves) {
  TTree tree(3, {1});
  EXPECT_EQ(tree.folder->DisplaySuffix(), "(1/3)");
  EXPECT_EQ(tree.root.DisplaySuffix(), "(1/3)");  // ancestors count too
  EXPECT_TRUE(tree.folder->IsPartlyActive());
  // Activating a composite activates every parameter beneath it, so the folder shows (3/3) and is
  // no longer partly active.
  tree.root.SetActive(true);
  EXPECT_EQ(tree.folder->DisplaySuffix(), "(3/3)");
  EXPECT_FALSE(tree.root.IsPartlyActive());
  for (auto& p : tree.params) EXPECT_TRUE(p->Active());

  auto* leaf = static_cast<TParamLeaf*>(tree.folder->Children()[0].get());
  leaf->SetActive(false);
  EXPECT_EQ(tree.root.DisplaySuffix(), "(2/3)");
  // A leaf shows no count suffix, and adding a child to it throws.
  EXPECT_EQ(leaf->DisplaySuffix(), "");
  EXPECT_EQ(leaf->Name, "p0");
  try {
    leaf->AddChild(std::make_unique<TFolderComposite>("x"));
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Параметр (Листовой эл-т дерева) не может иметь дочерних эл-ов");
  }

  // Changed behind the tree's back: a recount puts it right.
  tree.params[1]->SetActive(false);
  tree.root.Recount();
  EXPECT_EQ(tree.root.DisplaySuffix(), "(1/3)");
  tree.root.SetActive(false);
  EXPECT_FALSE(tree.root.IsActive());

  // A folder filled before it is added brings its counts.
  TTree other(2, {0, 1});
  // The empty folder adds nothing to the counts. "moved" is filled before it is added and brings
  // its 2 of 2 with it.
  TFolderComposite top("top");
  top.AddChild(std::make_unique<TFolderComposite>("empty"));
  auto* moved = new TFolderComposite("moved");
  for (auto& p : other.params) moved->AddChild(std::make_unique<TParamLeaf>(p.get()));
  // Ownership of moved passes to top through the unique_ptr.
  top.AddChild(std::unique_ptr<TFolderParam>(moved));
  EXPECT_EQ(top.DisplaySuffix(), "(2/2)");
}

TEST(IECFolders, IteratorVisitsActiveParameters) {
  TTree tree(5, {1, 3});
  const std::vector<TFolderParam*> folders{&tree.root};
  // The iterator gathers every parameter under the given folders, five here, and starts at the
  // first active one. Next and Previous step over inactive parameters. Next moves the position,
  // while Previous only looks back.
  TCustomIECParamListFolderIterator it(&folders);
  EXPECT_EQ(it.Params().size(), 5u);
  EXPECT_EQ(it.Current(), tree.params[1].get());
  EXPECT_EQ(it.Previous(), nullptr);
  EXPECT_EQ(it.Next(), tree.params[3].get());
  EXPECT_EQ(it.Previous(), tree.params[1].get());
  EXPECT_EQ(it.Current(), tree.params[3].get());  // previous does not move
  // Next past the last active parameter returns nullptr and sets EndReached. Previous then still
  // gives the last active parameter.
  EXPECT_EQ(it.Next(), nullptr);
  EXPECT_TRUE(it.EndReached());
  EXPECT_EQ(it.Previous(), tree.params[3].get());
  // SetCurrent accepts an inactive parameter as long as it is in the gathered list. A parameter
  // not in the list throws.
  it.SetCurrent(tree.params[2].get());
  EXPECT_EQ(it.Current(), tree.params[2].get());
  TIECParamSimple stranger(5, "s", 0);
  try {
    it.SetCurrent(&stranger);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Ошибка при уст-ке текущего эл-та в итераторе. Заданный объект не существует в списке");
  }

  // With no active parameter, the iterator starts at its end with no current item. Passing a null
  // folder list throws from the constructor.
  TTree idle(3, {});
  const std::vector<TFolderParam*> idleFolders{idle.folder};
  TCustomIECParamListFolderIterator none(&idleFolders);
  EXPECT_TRUE(none.EndReached());
  EXPECT_EQ(none.Current(), nullptr);
  try {
    TCustomIECParamListFolderIterator missing(nullptr);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Не задан список папок");
  }
}

}  // namespace
