// The channel pages' decisions: every record of every list in exactly one folder of its tree, the
// folders the rules pick, the order of the grid of active parameters, the value formats, the
// send-mode bytes, the cell checks and the common values.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/common/Exceptions.h"
#include "core/iec/IECEditing.h"
#include "core/iec/IECParamsDesc.h"
#include "core/iec/IECTrees.h"
#include "core/iec/IECWireOrders.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"

namespace {

// One list of the channel block: its section, the sub-block whose run offset gives its first
// parameter index, how many records it holds, and which builder makes it.
struct TSectionList {
  TIECListSection Section;
  TIECSubBlock First;
  int Count;
  char Kind;  // 'L' limits, 'I' increments, 'S' simple
};
// Count is the number of leaves the tree tests expect. The tests reach the entries by position:
// MSec is [0], Sec [1], Day [2], Surge [3] and Energy [4].
constexpr TSectionList kSections[] = {
    {TIECListSection::MSec, iecsbMSec, 55, 'L'},        {TIECListSection::Sec, iecsbSec, 1741, 'L'},
    {TIECListSection::Day, iecsbDay, 2793, 'S'},        {TIECListSection::Surge, iecsbSurge, 49, 'S'},
    {TIECListSection::Energy, iecsbEnergy, 122, 'I'},   {TIECListSection::Power, iecsbPowerA, 54, 'S'},
    {TIECListSection::Flickers, iecsbFlicker, 12, 'S'},
};

class IECEditingTest : public ::testing::Test {
 protected:
  // Built once for the whole suite: the drivers are registered before the description reads their
  // names, and TearDownTestSuite deletes in the reverse order.
  static void SetUpTestSuite() {
    parameters = new TParameters;
    RegisterStandardDrivers(parameters->Drivers());
    desc = new TIECParamsDesc(parameters->Drivers().Names(), pi::IECChannel1First);
  }
  static void TearDownTestSuite() {
    delete desc;
    delete parameters;
  }
  // The first index is the description's base index plus the run offset of the section's first
  // sub-block. 'L' and 'I' choose the limit and increment builders, and any other kind the simple
  // one.
  static std::unique_ptr<TCustomIECParamList> List(const TSectionList& s) {
    const int first = desc->BaseIndex() + kIECBlockRuns[s.First].Offset;
    if (s.Kind == 'L') return desc->BuildLimitList(first, s.Count);
    if (s.Kind == 'I') return desc->BuildIncrementList(first, s.Count);
    return desc->BuildSimpleList(first, s.Count);
  }
  // Searches the direct children by name and returns nullptr when none matches. The static_cast
  // expects a matching child to be a folder, so callers ask only for folder names.
  static const TFolderComposite* Child(const TFolderComposite& folder, const std::string& name) {
    for (const auto& c : folder.Children())
      if (c->Name == name) return static_cast<const TFolderComposite*>(c.get());
    return nullptr;
  }
  // Follows the names down from the root. Once a step misses, f stays nullptr for the remaining
  // names, so a bad path yields nullptr and does not dereference a missing folder.
  static const TFolderComposite* At(const TFolderComposite& root, std::initializer_list<std::string> path) {
    const TFolderComposite* f = &root;
    for (const std::string& name : path) {
      f = f ? Child(*f, name) : nullptr;
    }
    return f;
  }
  // Lists only the direct leaf children, in tree order, and skips subfolders.
  static std::vector<std::string> LeafNames(const TFolderComposite& folder) {
    std::vector<std::string> names;
    for (const auto& c : folder.Children())
      if (auto* leaf = dynamic_cast<const TParamLeaf*>(c.get())) names.push_back(leaf->Param()->Name);
    return names;
  }

  static TParameters* parameters;
  static TIECParamsDesc* desc;
};
TParameters* IECEditingTest::parameters = nullptr;
TIECParamsDesc* IECEditingTest::desc = nullptr;

// Every leaf once, and no folder left empty (an empty folder would betray a rule that misses).
void Walk(const TFolderParam& node, std::map<const TCustomIECParam*, int>& seen,
          std::vector<std::string>& empty, std::string path) {
  // The path is passed by value and grows by each name, so an empty folder is reported by its full
  // path and siblings never see each other's names.
  path += "/" + node.Name;
  if (auto* leaf = dynamic_cast<const TParamLeaf*>(&node)) {
    // Counts by parameter pointer: a record placed in two folders shows a count of 2, and a record
    // in none lowers seen.size().
    ++seen[leaf->Param()];
    return;
  }
  const auto& folder = static_cast<const TFolderComposite&>(node);
  // A folder with nested empty subfolders is reported along with each of those subfolders.
  if (folder.TotalLeaves() == 0) empty.push_back(path);
  for (const auto& c : folder.Children()) Walk(*c, seen, empty, path);
}

// For every section, the leaf total and the number of distinct parameters must both equal the list
// count, with no parameter seen twice. SCOPED_TRACE tags failures with the section's enum value.
TEST_F(IECEditingTest, EveryRecordSitsInExactlyOneFolder) {
  for (const TSectionList& s : kSections) {
    SCOPED_TRACE(static_cast<int>(s.Section));
    const auto list = List(s);
    const auto tree = BuildIECFolderTree(s.Section, *list);
    std::map<const TCustomIECParam*, int> seen;
    std::vector<std::string> empty;
    Walk(*tree, seen, empty, "");
    EXPECT_EQ(tree->TotalLeaves(), s.Count);
    EXPECT_EQ(static_cast<int>(seen.size()), s.Count);
    for (const auto& [param, times] : seen) EXPECT_EQ(times, 1) << param->Name;
    // empty.front() is evaluated only when the expectation fails, that is when empty holds at
    // least one path.
    EXPECT_TRUE(empty.empty()) << empty.front();
  }
}

// Each named folder of the Sec tree must hold exactly these leaf names in this order. Failures are
// tagged with the last name of the path.
TEST_F(IECEditingTest, RulesPickTheFolderOfTheQuantity) {
  const auto sec = List(kSections[1]);
  const auto tree = BuildIECFolderTree(TIECListSection::Sec, *sec);
  struct TCase {
    std::initializer_list<std::string> Path;
    std::vector<std::string> Leaves;
  };
  const TCase cases[] = {
      {{"Сигнал", "Маркеры"},
       {"Маркер ~а", "Маркер ~в", "Маркер ~c", "Маркер ~а~в", "Маркер ~в~c", "Маркер ~c~а", "Маркер F"}},
      {{"Сигнал", "Отклонение напряжения", "@dU~+"},
       {"@dU~+ ~а", "@dU~+ ~в", "@dU~+ ~c", "@dU~+ ~а~в", "@dU~+ ~в~c", "@dU~+ ~c~а"}},
      {{"Основная частота и Симметричные составляющие", "Частота"}, {"F", "@DF"}},
      {{"Основная частота и Симметричные составляющие", "Несимметрия токов"}, {"K~0~i", "K~2~i"}},
      {{"Основная частота и Симметричные составляющие", "Ток"},
       {"I~а", "I~в", "I~c", "I~0", "I~1", "I~2", "I(1)ср"}},
      {{"Сигнал", "Ток"}, {"I~а ~д", "I~в ~д", "I~c ~д", "Iср"}},
      {{"Интергармонические составляющие", "Интергармоника 49"},
       {"K~U ig ~a(49)", "K~I ig ~a(49)", "K~U ig ~в(49)", "K~I ig ~в(49)", "K~U ig ~c(49)", "K~I ig ~c(49)",
        "K~U ig ~a~в(49)", "K~U ig ~в~c(49)", "K~U ig ~c~a(49)"}},
  };
  for (const TCase& c : cases) {
    const TFolderComposite* folder = At(*tree, c.Path);
    // ASSERT ends the test on a missing folder, because LeafNames would otherwise dereference
    // null.
    ASSERT_NE(folder, nullptr) << *std::prev(c.Path.end());
    EXPECT_EQ(LeafNames(*folder), c.Leaves) << *std::prev(c.Path.end());
  }
  // Harmonic 5: the six phase runs of A, B, C, the line runs and the totals.
  const TFolderComposite* h5 = At(*tree, {"Гармонические составляющие", "Гармоника 5"});
  ASSERT_NE(h5, nullptr);
  // 6 * 3 + 3 + 3 = 24 leaves in harmonic 5.
  EXPECT_EQ(h5->TotalLeaves(), 6 * 3 + 3 + 3);
  EXPECT_EQ(LeafNames(*h5).front(), "K~U~a(5)");

  const auto tenTList = List(kSections[0]);  // the tree points into the list: keep it
  const auto tenT = BuildIECFolderTree(TIECListSection::MSec, *tenTList);
  // In MSec the current folder lists I~1 before I~0, while the Sec tree above lists I~0 first.
  EXPECT_EQ(LeafNames(*At(*tenT, {"Симметричные составляющие", "Ток"})),
            (std::vector<std::string>{"I~1", "I~0", "I~2"}));
  EXPECT_EQ(LeafNames(*At(*tenT, {"Сигнал", "Мощность"})).front(), "P");

  const auto dayList = List(kSections[2]);  // the tree points into the list: keep it
  const auto day = BuildIECFolderTree(TIECListSection::Day, *dayList);
  const TFolderComposite* dUc = At(*day, {"Отклонение напряжения", "@dU", "@dU~c", "Время макс. нагрузок"});
  // Asserted because the next line dereferences the folder four levels down.
  ASSERT_NE(dUc, nullptr);
  EXPECT_EQ(LeafNames(*dUc).front(), "@dU^I~c ~н~б");
  EXPECT_EQ(At(*day, {"Ku(n)", "Гармоника 7", "K~U~в~c(7)"})->TotalLeaves(), 4);
  EXPECT_EQ(At(*day, {"Число маркированных данных", "N~м~а~р~к U", "N~м~а~р~к U~a~в~c"})->TotalLeaves(), 7);

  const auto energyList = List(kSections[4]);  // the tree points into the list: keep it
  const auto energy = BuildIECFolderTree(TIECListSection::Energy, *energyList);
  // In the Energy tree the two folders hold 21 and 20 of the list's 122 records.
  EXPECT_EQ(At(*energy, {"Величина коррекции", "С накоплением"})->TotalLeaves(), 21);
  EXPECT_EQ(At(*energy, {"Основная величина", "За РП"})->TotalLeaves(), 20);
  const auto surgeList = List(kSections[3]);  // the tree points into the list: keep it
  const auto surge = BuildIECFolderTree(TIECListSection::Surge, *surgeList);
  EXPECT_EQ(At(*surge, {"Прерывания", "Напряжение U~a~в~c"})->TotalLeaves(), 1);
  EXPECT_EQ(At(*surge, {"Провалы", "Напряжение U~в"})->TotalLeaves(), 3);
}

// The order starts empty. Harmonics 6, 4 and 5 are activated in that order, and the grid must
// still follow the tree.
TEST_F(IECEditingTest, ActiveOrderFollowsTheFolders) {
  const auto sec = List(kSections[1]);
  const auto tree = BuildIECFolderTree(TIECListSection::Sec, *sec);
  const std::vector<TFolderParam*> roots{tree.get()};
  TIECActiveParamOrder order(roots);
  EXPECT_EQ(order.Count(), 0);
  auto* harmonics = Child(*tree, "Гармонические составляющие");
  auto* h4 = const_cast<TFolderComposite*>(Child(*harmonics, "Гармоника 4"));
  auto* h5 = const_cast<TFolderComposite*>(Child(*harmonics, "Гармоника 5"));
  auto* h6 = const_cast<TFolderComposite*>(Child(*harmonics, "Гармоника 6"));
  // Casts every child to a leaf, so it expects the harmonic folders to hold only leaves. Each leaf
  // is marked active before Insert.
  auto activate = [&](TFolderComposite* folder) {
    for (const auto& c : folder->Children()) {
      auto* p = static_cast<TParamLeaf*>(c.get());
      p->SetActive(true);
      order.Insert(p->Param());
    }
  };
  activate(h6);
  activate(h4);
  const int before = order.Count();
  activate(h5);
  EXPECT_EQ(order.Count(), before + h5->TotalLeaves());
  // Harmonic 5 lies between 4 and 6.
  const auto& a = order.Active();
  // With harmonic 4 first, the row at index h4->TotalLeaves() is the first of harmonic 5, and the
  // row after both is the first of 6. Placement therefore follows the folders, not the insertion
  // order.
  EXPECT_EQ(a[h4->TotalLeaves()]->Name, "K~U~a(5)");
  EXPECT_EQ(a[h4->TotalLeaves() + h5->TotalLeaves()]->Name, "K~U~a(6)");
  // Removing returns the old row; the rest move up.
  auto* first5 = static_cast<TParamLeaf*>(h5->Children().front().get())->Param();
  first5->SetActive(false);
  // Remove returns the row the parameter held, and a second Remove of it gives -1. After it is
  // made inactive, Insert throws Exception.
  EXPECT_EQ(order.Remove(first5), h4->TotalLeaves());
  EXPECT_EQ(order.Remove(first5), -1);
  EXPECT_THROW(order.Insert(first5), Exception);
  // A rebuild gives the same as the insertions.
  std::vector<TCustomIECParam*> kept = order.Active();
  // Rebuild must reproduce the vector that was kept after the removal.
  order.Rebuild();
  EXPECT_EQ(order.Active(), kept);
}

// With Sword 0, values keep eight significant digits but show at least three decimals. For
// example, 0 shows as 0,000 and -7.5 as -7,500, while 12345678.9 leaves no room for a decimal.
// With Sword 1, 1.5 shows as 1,50 at Scale 0 and as 1,500 at Scale 1.
TEST(IECFormats, SignificanceAndCodings) {
  struct TCase {
    double Value;
    uint8_t Sword, Scale;
    const char* Shown;
  };
  const TCase cases[] = {
      {1234567.75, 0, 0, "1234567,8"},
      {0, 0, 0, "0,000"},
      {12345.6789, 0, 0, "12345,679"},
      {123456.789, 0, 0, "123456,79"},
      {12345678.9, 0, 0, "12345679"},
      {-7.5, 0, 0, "-7,500"},
      {3.4e38, 0, 0, "3,4E38"},
      {1.5, 1, 0, "1,50"},
      {1.5, 1, 1, "1,500"},
      {65.535, 1, 2, "65,535"},
  };
  for (const TCase& c : cases) EXPECT_EQ(IECFormatValue(c.Value, c.Sword, c.Scale), c.Shown) << c.Value;
}

TEST(IECFormats, SendModeBytes) {
  struct TCase {
    uint8_t Stored, Limit, Increment;
  };
  constexpr uint8_t U = IECModeUnknown;
  // Limit modes read stored bytes 0, 1 and 2 as themselves. Increment modes read 0 as 0 and 2 as
  // mode 1, and take 1 as unknown. Any byte from 3 up is unknown to both.
  const TCase cases[] = {{0, 0, 0}, {1, 1, U}, {2, 2, 1}, {3, U, U}, {255, U, U}};
  for (const TCase& c : cases) {
    EXPECT_EQ(IECLimitModeFromStored(c.Stored), c.Limit) << int(c.Stored);
    EXPECT_EQ(IECIncrementModeFromStored(c.Stored), c.Increment) << int(c.Stored);
  }
  EXPECT_EQ(IECIncrementModeToStored(0), 0);
  EXPECT_EQ(IECIncrementModeToStored(1), 2);
  EXPECT_EQ(IECLimitModeToStored(2), 2);
}

// The mode bytes of the first two energy records lie at first + 1 and first + 4, three indexes
// apart.
TEST_F(IECEditingTest, StoredModeBytesSurviveAnUntouchedRoundTrip) {
  auto& storage = *parameters->Drivers().WorkingStorage();
  const int first = desc->BaseIndex() + kIECBlockRuns[iecsbEnergy].Offset;
  TTypedStorageElements typed(&storage);
  typed.Byte(first + 1).SetValue(1);  // means no mode on this list
  typed.Byte(first + 4).SetValue(2);
  auto list = desc->BuildIncrementList(first, 2);
  list->Items(0)->LoadFromStorage(storage);
  list->Items(1)->LoadFromStorage(storage);
  // Stored 1 has no increment mode, so it loads as unknown, while stored 2 loads as mode 1.
  EXPECT_EQ(list->Items(0)->SendMode, IECModeUnknown);
  EXPECT_EQ(list->Items(1)->SendMode, 1);
  // Shown as unknown with its number, kept until a mode is picked.
  const TPresentation presentation(nullptr);
  const uint8_t kept[] = {list->Items(0)->ModeByte()};
  EXPECT_EQ(presentation.Present(first + 1, kept), "Неизвестное значение (1)");
  list->Items(0)->SaveToStorage(storage);
  // Saving an untouched unknown mode writes back the original 1, not a default.
  EXPECT_EQ(typed.Byte(first + 1).Value(), 1);
  list->Items(0)->SendMode = 1;
  list->Items(1)->SendMode = 0;
  list->Items(0)->SaveToStorage(storage);
  list->Items(1)->SaveToStorage(storage);
  // Increment mode 1 is stored as 2, and mode 0 as 0.
  EXPECT_EQ(typed.Byte(first + 1).Value(), 2);
  EXPECT_EQ(typed.Byte(first + 4).Value(), 0);
}

TEST(IECChecks, NumbersAndCells) {
  // Both comma and dot are decimal separators and surrounding spaces are ignored, but a second
  // comma, an empty text or a lone minus is rejected.
  EXPECT_EQ(IECParseNumber("1,5"), 1.5);
  EXPECT_EQ(IECParseNumber(" -2.25 "), -2.25);
  EXPECT_FALSE(IECParseNumber("1,2,3"));
  EXPECT_FALSE(IECParseNumber(""));
  EXPECT_FALSE(IECParseNumber("-"));
  EXPECT_TRUE(IECNumberCharAccepted(U','));
  EXPECT_TRUE(IECNumberCharAccepted(U'\b'));
  // The typing filter refuses 'e', yet the cell check below accepts "1e3" for the float parameter.
  EXPECT_FALSE(IECNumberCharAccepted(U'e'));
  EXPECT_FALSE(IECNumberCharAccepted(U'ж'));

  TIECParamLimit word(0, "K~U~а", 4096, 1, 0), flt(4, "U~а ~д", 4210, 0, 0);
  struct TCase {
    TIECParamLimit* Param;
    bool Upper;
    const char* Text;
    bool Ok;
    float Value;
    std::string Message;
  };
  // The word parameter's range here is -327,68 .. 327,67, so 400 fails with this message.
  const std::string range = std::string(kIECNotANumber) + "в диапазоне -327,68 .. 327,67";
  const TCase cases[] = {
      {&word, false, "400", false, 0, range},
      {&word, false, "abc", false, 0, kIECNotANumber},
      {&word, false, "1,234", true, 1.23f, ""},
      {&word, false, "10", false, 0, kIECLowerNotBelowUpper},
      {&word, true, "-1", false, 0, kIECLowerNotBelowUpper},
      {&flt, true, "1e3", true, 1000.0f, ""},
      {&flt, false, "9.99951", true, 10.0f, kIECLowerNotBelowUpper},
  };
  for (const TCase& c : cases) {
    const TIECCheck check = IECCheckLimitCell(*c.Param, c.Upper, c.Text);
    // Only Message picks the branch: a case with a message checks just Ok and the text, and its Ok
    // and Value fields go unchecked.
    if (c.Message.empty()) {
      EXPECT_TRUE(check.Ok) << c.Text;
      EXPECT_FLOAT_EQ(check.Value, c.Value) << c.Text;
    } else {
      EXPECT_FALSE(check.Ok) << c.Text;
      EXPECT_EQ(check.Message, c.Message) << c.Text;
    }
  }
  // Increment mode: the lower limit is the increment and must be positive.
  EXPECT_EQ(IECCheckLimitMode(word, IECLimitModeIncrement), kIECIncrementModeNeedsPositive);
  word.LowerLimit = 2;
  EXPECT_EQ(IECCheckLimitMode(word, IECLimitModeIncrement), "");
  // Switching to increment mode sets the upper limit to 327.67 and shows it as "н/д". After that,
  // the lower cell must be positive, so "0" fails and "50" passes.
  IECSetLimitMode(word, IECLimitModeIncrement);
  EXPECT_FLOAT_EQ(word.UpperLimit, 327.67f);
  EXPECT_EQ(IECUpperLimitText(word), "н/д");
  EXPECT_EQ(IECCheckLimitCell(word, false, "0").Message, kIECIncrementModeNeedsPositive);
  EXPECT_TRUE(IECCheckLimitCell(word, false, "50").Ok);
  EXPECT_EQ(IECCheckIncrementCell("0").Message, kIECIncrementNotPositive);
  EXPECT_FLOAT_EQ(IECCheckIncrementCell("2,5").Value, 2.5f);
}

TEST(IECChecks, CommonLimitValues) {
  TIECParamLimit word(0, "K~U~а", 4096, 1, 0), freq(4, "F", 4205, 1, 2), flt(8, "U~а ~д", 4210, 0, 0);
  const std::vector<TCustomIECParam*> active{&word, &freq, &flt};
  // Errors come before any question: increment mode with lower 0 fails, and so does a non-numeric
  // lower limit.
  EXPECT_EQ(IECCheckCommonLimits(active, IECLimitModeIncrement, "0", "").Message,
            kIECIncrementModeNeedsPositive);
  EXPECT_EQ(IECCheckCommonLimits(active, 0, "x", "1").Message, kIECNotANumber);
  EXPECT_EQ(IECCheckCommonLimits(active, 0, "-10", "-5").Message, "");
  EXPECT_EQ(IECCheckCommonLimits(active, 1, "3", "3").Message, kIECLowerNotBelowUpper);

  // -10 .. -5 does not fit the frequency's 0 .. 65.535: asked, and the frequency keeps its limits.
  const TIECCommonLimitsCheck asked = IECCheckCommonLimits(active, 0, "-10", "-5");
  // -10 .. -5 falls outside the frequency's 0 .. 65.535, so the question quotes that range.
  // Applying then changes 2 of the 3 parameters, and the frequency keeps its lower limit of 0.
  EXPECT_NE(asked.Question.find("[0,00 .. 65,54]"), std::string::npos) << asked.Question;
  EXPECT_EQ(IECApplyCommonLimits(active, 0, asked.Lower, asked.Upper),
            "Изменены режимы и пределы активных параметров: 2 из 3");
  EXPECT_FLOAT_EQ(freq.LowerLimit, 0.0f);
  EXPECT_FLOAT_EQ(word.LowerLimit, -10.0f);

  const TIECCommonLimitsCheck five = IECCheckCommonLimits(active, IECLimitModeIncrement, "5", "");
  EXPECT_EQ(five.Message, "");
  EXPECT_EQ(five.Question, "");
  EXPECT_GT(five.Upper, five.Lower);
  // In increment mode all 3 parameters change. Each takes 5 as its lower limit and its own maximum
  // as its upper: 3.4e38 for the float and 65.535 for the frequency.
  EXPECT_EQ(IECApplyCommonLimits(active, IECLimitModeIncrement, five.Lower, five.Upper),
            "Изменены режимы и пределы активных параметров: 3 из 3");
  EXPECT_FLOAT_EQ(flt.LowerLimit, 5.0f);
  EXPECT_FLOAT_EQ(flt.UpperLimit, 3.4e38f);
  EXPECT_FLOAT_EQ(freq.UpperLimit, 65.535f);
  EXPECT_EQ(flt.SendMode, IECLimitModeIncrement);

  float increment = 0;
  EXPECT_EQ(IECCheckCommonIncrement("0", increment), kIECIncrementNotPositive);
  EXPECT_EQ(IECCheckCommonIncrement("2,5", increment), "");
  TIECParamIncrement e1(0, "W", 20480), e2(3, "W", 20481);
  // The increment 2.5 comes from IECCheckCommonIncrement through the reference and is applied to
  // both energy parameters.
  EXPECT_EQ(IECApplyCommonIncrement({&e1, &e2}, 1, increment),
            "Изменены режимы и приращения активных параметров: 2 из 2");
  EXPECT_FLOAT_EQ(e2.Increment, 2.5f);
}

}  // namespace
