/*
 * Exercises the name elements that build parameter display names: plain ones join their parts with
 * dots, and limit, direction and max-power ones read their base name, interval and profile from a
 * host element. Hosts form chains, and a setter called on a dependent writes into the element at
 * the chain's end, so every element of the chain reports the change. The tests also check that
 * null or looping hosts and out-of-table suffix indexes throw. They check that elements can be
 * built from their class reference with an index, and that equal name texts share one pooled
 * string.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/common/Exceptions.h"
#include "core/names/NameElements.h"

namespace {

// Every element constructor takes the index as its only argument; 0 is used where the test does
// not care which index the element carries.
template <class E>
std::unique_ptr<E> Make(int index = 0) {
  return std::make_unique<E>(index);
}

// Passes only when the action throws an Exception whose message equals the text exactly; a normal
// return records a failure, and an exception of another type is not caught here, so it escapes to
// gtest and fails the test too.
void ExpectError(const std::function<void()>& action, const std::string& text) {
  try {
    action();
    ADD_FAILURE() << "no exception, expected: " << text;
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), text);
  }
}

TEST(NameElementsTest, PlainNamesJoinTheirPartsWithDots) {
  auto simple = Make<TElementNameSimple>();
  // The trailing space is kept: a simple name returns its text unchanged, with no trimming.
  simple->SetText("Вид сезонного времени ");
  EXPECT_EQ(simple->GetName(), "Вид сезонного времени ");
  auto withUnion = Make<TElementNameWithUnion>();
  withUnion->SetTexts("Modbus", "Режим работы");
  EXPECT_EQ(withUnion->GetName(), "Modbus.Режим работы");
  auto iec = Make<TElementNameIEC>();
  // The four parts are joined in order with dots; the third part is also readable alone through
  // Label and the fourth through Attribute.
  iec->SetParts("МЭК-Канал(1)", "10T", "Маркер ~а", "Активность");
  EXPECT_EQ(iec->GetName(), "МЭК-Канал(1).10T.Маркер ~а.Активность");
  EXPECT_EQ(iec->Label().View(), "Маркер ~а");
  EXPECT_EQ(iec->Attribute(), TNameText("Активность"));
}

TEST(NameElementsTest, LimitPairSharesItsBaseNameThroughTheHost) {
  auto first = Make<TElementNameParamLimNorm>(123);
  auto second = Make<TElementNameParamLimNorm>(124);
  first->SetBaseName("K~U");
  // Limit kind 0 is the default, so first carries the suffix of kind 0 and second, set to 1, the
  // other suffix.
  second->SetLimitKind(1);
  // From here second reads first's base name instead of its own, while its limit kind stays its
  // own.
  second->SetHostParamName(first.get());
  EXPECT_EQ(first->GetName(), "K~U ~п~р~е~д");
  EXPECT_EQ(second->GetName(), "K~U ~н~д");
  // Set through the dependent: written into the host, so both names follow.
  second->SetBaseName("K~I");
  EXPECT_EQ(first->GetName(), "K~I ~п~р~е~д");
  EXPECT_EQ(second->GetName(), "K~I ~н~д");
  // Setting the host is seen by the dependent too, because the dependent reads the host's text on
  // each call rather than keeping a copy.
  first->SetBaseName("X");
  EXPECT_EQ(second->GetName(), "X ~н~д");
}

TEST(NameElementsTest, UpDownNamesAddTheDirectionAndFollowLongChains) {
  auto a = Make<TElementNameParamUpDown>();
  auto b = Make<TElementNameParamUpDown>();
  auto c = Make<TElementNameParamUpDown>();
  a->SetBaseName("@DF");
  a->SetDirection(1);
  b->SetHostParamName(a.get());
  c->SetHostParamName(b.get());
  // Only the base name is shared along the chain: c's suffixes come from its own limit kind 1 and
  // its own default direction, not from a's direction 1.
  c->SetLimitKind(1);
  EXPECT_EQ(a->GetName(), "@DF ~п~р~е~д ~н");
  EXPECT_EQ(c->GetName(), "@DF ~н~д ~в");
  c->SetBaseName("U");  // the end of the chain is a
  EXPECT_EQ(a->BaseName().View(), "U");
  // b, in the middle of the chain, sees the new base name as well, with its own default suffixes.
  EXPECT_EQ(b->GetName(), "U ~п~р~е~д ~в");
}

TEST(NameElementsTest, MaxPowerNamesReadIntervalAndProfileFromTheirChains) {
  auto value = Make<TElementNameMaxPowerParamWithProfile>();
  auto flag = Make<TElementNameMaxPowerParamWithProfile>();
  value->SetBaseName("P~+");
  value->SetInterval(1);
  value->SetProfile(1);
  // flag takes base name, interval and profile through three separate host links, while its own
  // attribute 2 selects a different last part from value's default.
  flag->SetAttribute(2);
  flag->SetHostParamName(value.get());
  flag->SetHostInterval(value.get());
  flag->SetHostProfile(value.get());
  EXPECT_EQ(value->GetName(), "Максимумы мощности. профиль Б. за РП. P~+. значение максимума");
  EXPECT_EQ(flag->GetName(), "Максимумы мощности. профиль Б. за РП. P~+. флаг сброса");
  flag->SetProfile(0);  // written into the host
  flag->SetInterval(0);
  // Both setters called on flag landed in value, so value's own name now shows profile 0 and
  // interval 0.
  EXPECT_EQ(value->Profile(), 0);
  EXPECT_EQ(value->GetName(), "Максимумы мощности. профиль А. за сутки. P~+. значение максимума");
  // The one-attribute class has only the base name and attribute, without the interval and profile
  // parts at the front.
  auto attribute = Make<TElementNameOneMaxPowerAttribute>();
  attribute->SetBaseName("S~-");
  attribute->SetAttribute(1);
  EXPECT_EQ(attribute->GetName(), "S~-. время максимума");
}

TEST(NameElementsTest, NullOrLoopingHostsAreRefused) {
  auto limit = Make<TElementNameParamLimNorm>();
  auto limit2 = Make<TElementNameParamLimNorm>();
  auto power = Make<TElementNameMaxPowerParamWithProfile>();
  auto power2 = Make<TElementNameMaxPowerParamWithProfile>();
  // The lim-norm class names itself in the message, while the max-power element names the class
  // that declares each setter, one per host link.
  const std::string limitText = "TElementNameParamLimNorm.SetHostParamName. Ошибочные входные данные.";
  ExpectError([&] { limit->SetHostParamName(nullptr); }, limitText);
  ExpectError([&] { power->SetHostParamName(nullptr); },
              "TElementNameOneMaxPowerAttribute.SetHostParamName. Ошибочные входные данные.");
  ExpectError([&] { power->SetHostInterval(nullptr); },
              "TElementNameMaxPowerInterval.SetHostInterval. Ошибочные входные данные.");
  ExpectError([&] { power->SetHostProfile(nullptr); },
              "TElementNameMaxPowerProfile.SetHostProfile Ошибочные входные данные.");
  // A loop would make every read of the name run forever.
  ExpectError([&] { limit->SetHostParamName(limit.get()); }, limitText);
  // A two-element loop is caught too: limit2 already reads from limit, so making limit read from
  // limit2 would close a cycle.
  limit2->SetHostParamName(limit.get());
  ExpectError([&] { limit->SetHostParamName(limit2.get()); }, limitText);
  power2->SetHostProfile(power.get());
  EXPECT_THROW(power->SetHostProfile(power2.get()), Exception);
  // Refused calls leave the host unset, so both elements still have no host after the failed
  // attempts.
  EXPECT_EQ(limit->HostParamName(), nullptr);
  EXPECT_EQ(power->HostProfile(), nullptr);
}

TEST(NameElementsTest, SuffixIndexesOutsideTheirTablesBreakTheContract) {
  auto updown = Make<TElementNameParamUpDown>();
  // Limit kind and direction accept 0 and 1 only, so 2 is past their tables; attribute accepts up
  // to 2, interval and profile up to 1.
  EXPECT_THROW(updown->SetLimitKind(2), EPreConditions);
  EXPECT_THROW(updown->SetDirection(2), EPreConditions);
  auto power = Make<TElementNameMaxPowerParamWithProfile>();
  EXPECT_THROW(power->SetAttribute(3), EPreConditions);
  EXPECT_THROW(power->SetInterval(2), EPreConditions);
  EXPECT_THROW(power->SetProfile(2), EPreConditions);
}

TEST(NameElementsTest, ElementsAreCreatedFromTheirClassReference) {
  const TClassRef* classes[] = {&TElementNameSimple::ClassInfo, &TElementNameIEC::ClassInfo,
                                &TElementNameParamUpDown::ClassInfo,
                                &TElementNameMaxPowerParamWithProfile::ClassInfo};
  for (const TClassRef* cls : classes) {
    // Each class reference builds its element from an index alone, and the element keeps that
    // index and reports the reference's class name.
    std::unique_ptr<TObject> element(cls->CreateFromIndex(77));
    ASSERT_TRUE(element->InheritsFrom(TDriverElementNames::ClassInfo)) << cls->Name;
    EXPECT_EQ(static_cast<TDriverElementNames*>(element.get())->Index, 77);
    EXPECT_STREQ(element->ClassName(), cls->Name);
  }
  // The inheritance check also works on class references, without creating an instance.
  EXPECT_TRUE(TElementNameMaxPowerParamWithProfile::ClassInfo.InheritsFrom(
      TElementNameOneMaxPowerAttribute::ClassInfo));
}

TEST(NameElementsTest, EqualTextsArePooledOnce) {
  // Built at run time so the two strings are distinct objects with equal contents, which means the
  // pooling must match by content.
  std::string built = std::string("K~U") + "~a(" + std::to_string(7) + ")";
  TNameText a(built), b("K~U~a(7)");
  EXPECT_EQ(a, b);
  // Same address: equal texts share one stored string.
  EXPECT_EQ(&a.Str(), &b.Str());
  EXPECT_TRUE(TNameText().Empty());
  // A text built from an empty literal compares equal to a default-constructed one.
  EXPECT_EQ(TNameText(""), TNameText());
}

}  // namespace
