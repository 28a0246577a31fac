/*
 * Tests the contract helpers and shared services: exception texts, precondition and postcondition
 * checks, behaviour with no checker installed, the base checker's abstract alerts, singleton
 * access requests, and the fake clock. Each contract exception except EKonfigurator builds its
 * text from a method name and a fixed suffix. The test that removes the global checker saves it
 * first and restores it at the end, so later tests see the original.
 */
#include <gtest/gtest.h>

#include "core/common/Clock.h"
#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/common/Singleton.h"

namespace {

// Runs f and returns what() of an E it throws. Exceptions of any other type pass through, and no
// exception gives the marker string.
template <class E>
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<no exception>";
}

TEST(Contracts, ExceptionTexts) {
  EXPECT_STREQ(EPreConditions("TFoo.Create").what(), "TFoo.Create. Предусловия не выполнены.");
  EXPECT_STREQ(EPostConditions("TFoo.Destroy").what(), "TFoo.Destroy. Постусловия не выполнены.");
  EXPECT_STREQ(EPseudoAbstract("TDriverFile.DoReadData").what(),
               "TDriverFile.DoReadData. Абстрактный метод. Должен быть переопределен в наследниках");
  EXPECT_STREQ(
      ECaseOutOfBounds("TFormMain.RepresentVerificationFail").what(),
      "В методе TFormMain.RepresentVerificationFail оператор case получил параметр вне границ ожидания");
  // EKonfigurator keeps its text unchanged, with no method name or suffix added.
  EXPECT_STREQ(EKonfigurator("Готовый текст").what(), "Готовый текст");
}

TEST(Contracts, ChecksRaiseOnlyOnFalse) {
  EXPECT_NO_THROW(CheckPreConditions(true, "TFoo.Bar"));
  EXPECT_NO_THROW(CheckPostConditions(true, "TFoo.Bar"));
  EXPECT_EQ(MessageOf<EPreConditions>([] { CheckPreConditions(false, "TFoo.Bar"); }),
            "TFoo.Bar. Предусловия не выполнены.");
  EXPECT_EQ(MessageOf<EPostConditions>([] { CheckPostConditions(false, "TFoo.Bar"); }),
            "TFoo.Bar. Постусловия не выполнены.");
}

TEST(Contracts, WithoutCheckerTheServiceAsserts) {
  auto saved = ContractChecker();
  SetContractChecker(nullptr);
  // With no checker installed, even a true condition throws EAssertionFailed. The message names
  // the check function itself, not the name passed in.
  EXPECT_EQ(MessageOf<EAssertionFailed>([] { CheckPreConditions(true, "x"); }),
            "CheckPreConditions. Предусловия не выполнены.");
  EXPECT_EQ(MessageOf<EAssertionFailed>([] { CheckPostConditions(true, "x"); }),
            "CheckPostConditions. Предусловия не выполнены.");
  SetContractChecker(saved);
}

TEST(Contracts, BaseCheckerIsPseudoAbstract) {
  TCustomDbCChecking checker;
  // The base checker passes a true condition. On a false one it reaches an alert method that
  // throws EPseudoAbstract naming that method.
  EXPECT_NO_THROW(checker.CheckPreCondition(true, "x"));
  EXPECT_EQ(MessageOf<EPseudoAbstract>([&] { checker.CheckPreCondition(false, "x"); }),
            "TCustomDbCChecking.PreConditionBreakAlert. Абстрактный метод. Должен быть переопределен в "
            "наследниках");
  EXPECT_EQ(MessageOf<EPseudoAbstract>([&] { checker.CheckPostCondition(false, "x"); }),
            "TCustomDbCChecking.PostConditionBreakAlert. Абстрактный метод. Должен быть переопределен в "
            "наследниках");
}

class TOnlyOne : public TSingletonObject<TOnlyOne> {
  K_CLASS(TOnlyOne, TObject)
 public:
  TOnlyOne() = default;
  int value = 0;
};

TEST(Singleton, RequestsCreateKeepAndForget) {
  // No instance exists until the first srCreate request.
  EXPECT_EQ(TOnlyOne::AccessInstance(srCurrent), nullptr);
  TOnlyOne* first = TOnlyOne::AccessInstance(srCreate);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&TOnlyOne::Instance(), first);
  first->value = 7;
  delete first;  // destruction forgets the kept instance
  EXPECT_EQ(TOnlyOne::AccessInstance(srCurrent), nullptr);
  TOnlyOne* second = TOnlyOne::AccessInstance(srCreate);
  // After the delete, srCreate builds a fresh object, so the value 7 is gone.
  EXPECT_EQ(second->value, 0);
  EXPECT_EQ(TOnlyOne::AccessInstance(srForget), nullptr);  // forgets without freeing
  EXPECT_EQ(TOnlyOne::AccessInstance(srCurrent), nullptr);
  delete second;
  // Request code 3 is outside the known requests and throws ECaseOutOfBounds.
  EXPECT_THROW(TOnlyOne::AccessInstance(3), ECaseOutOfBounds);
}

TEST(Clock, FakeClockSleepsInstantlyAndStopsEarly) {
  using namespace std::chrono_literals;
  TFakeClock clock;
  auto start = clock.Now();
  // The predicate never holds, so the full 2 s pass in four recorded 500 ms steps and the call
  // returns true.
  EXPECT_TRUE(clock.SleepUnless(
      2s, [] { return false; }, 500ms));
  EXPECT_EQ(clock.Now() - start, 2s);
  EXPECT_EQ(clock.Sleeps().size(), 4u);
  int polls = 0;
  // The predicate is polled before each 1 s step. It holds on the third poll, after two steps, so
  // the call returns false and the clock stands 4 s past start.
  EXPECT_FALSE(clock.SleepUnless(
      10s, [&] { return ++polls > 2; }, 1s));
  EXPECT_EQ(clock.Now() - start, 4s);
}

}  // namespace
