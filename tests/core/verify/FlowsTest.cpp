// The two verification flows: before a write the first failing group stops and is reported; after
// a read every group is verified, failures are collected and failed groups are kept out of the
// display. And the programming errors of the framework.
#include <functional>

#include "core/common/Exceptions.h"
#include "tests/core/verify/VerifierFixture.h"

namespace {

std::vector<int> Indexes(const TParametersList& list) {
  std::vector<int> out;
  for (auto* p : list) out.push_back(p->Index);
  return out;
}

class Flows : public VerifierFixture {
 protected:
  // Two groups fail: the frequency up/down set (its upward normal limit above the maximal one) and
  // the whole schedule (a special day naming an empty day template).
  void BreakTwoGroups() {
    // The frequency member three past the first gets 0.5, which the expected text shows above its
    // maximal limit of 0,40, so the frequency group fails.
    typed().Float(pi::FrequencyDeviationFirst + 3).SetValue(0.5f);
    uint8_t* special = Bytes(pi::ScheduleEspecials);
    // Byte 3 of the first special day names day template 3; the expected text reports that
    // template as missing, so the whole schedule group fails.
    special[0] = 7, special[1] = 1, special[2] = 24, special[3] = 3;
  }
  // Both expected texts are compared whole, including the parameter names in their display markup,
  // so any change to names or wording breaks every flow test below.
  const std::string frequencyText =
      "@DF~н~д ~в = 0,50 Гц. @DF~п~р~е~д ~в = 0,40 Гц. Значение параметра @DF~н~д ~в не должно превышать "
      "значения параметра @DF~п~р~е~д ~в.";
  const std::string scheduleText =
      "Параметр \"Зоны: Особые дни\".Особый день №1 ссылается на несуществующий шаблон дня №3.";
};

// The factory image must pass both flows over all parameters at once.
TEST_F(Flows, FactoryConfigurationPassesEveryVerifier) {
  TParametersList all;
  for (int i = 0; i < ParameterCount; ++i) all.Add(parameters[i]);
  // The message starts non-empty to show that a successful check before writing clears it.
  std::string message = "left over";
  EXPECT_TRUE(verifier().VerifyBeforeWriting(&all, message));
  EXPECT_EQ(message, "");
  TParametersList display;
  std::vector<std::string> texts;
  EXPECT_TRUE(verifier().VerifyAfterReading(&all, &display, &texts));
  EXPECT_TRUE(texts.empty());
  // After a clean read, every parameter reaches the display list.
  EXPECT_EQ(display.Count(), ParameterCount);
}

// Before writing, the list is walked in order and only the first failing group's text is returned.
TEST_F(Flows, BeforeWritingTheFirstFailingGroupInListOrderStops) {
  BreakTwoGroups();
  // DayStartHour passes alone, so ScheduleEspecials, second in the list, is the first failure and
  // the frequency group is never reported.
  TParametersList list = List({pi::DayStartHour, pi::ScheduleEspecials, pi::FrequencyDeviationFirst + 1});
  std::string message;
  EXPECT_FALSE(verifier().VerifyBeforeWriting(&list, message));
  EXPECT_EQ(message, scheduleText);

  // ScheduleWeeks belongs to the broken schedule group too, but the frequency member comes first
  // and stops the walk.
  list = List({pi::FrequencyDeviationFirst + 1, pi::ScheduleWeeks});
  EXPECT_FALSE(verifier().VerifyBeforeWriting(&list, message));
  EXPECT_EQ(message, frequencyText);
}

// After reading, every group is checked and failures do not stop the walk.
TEST_F(Flows, AfterReadingEveryGroupIsVerifiedAndFailedGroupsAreNotShown) {
  BreakTwoGroups();
  // Two members of each failing group, a single parameter and a member of a passing pair.
  TParametersList list =
      List({pi::FrequencyDeviationFirst + 1, pi::DayStartHour, pi::ScheduleSeasons,
            pi::HarmonicPairsFirst + 1, pi::FrequencyDeviationFirst + 3, pi::ScheduleDays});
  TParametersList display;
  // This entry must be gone afterwards: the display list is cleared before it is filled.
  display.Add(parameters[5]);  // cleared first
  std::vector<std::string> texts;
  EXPECT_FALSE(verifier().VerifyAfterReading(&list, &display, &texts));
  // Texts come in the order in which each failing group's first member appears in the list.
  EXPECT_EQ(texts, (std::vector<std::string>{frequencyText, scheduleText}));
  // A passing group shows all its members, the maximal limit of the pair included.
  EXPECT_EQ(Indexes(display),
            (std::vector<int>{pi::DayStartHour, pi::HarmonicPairsFirst, pi::HarmonicPairsFirst + 1}));
}

TEST_F(Flows, ManagerPostsTheTextsAndTheDisplayList) {
  BreakTwoGroups();
  TParametersList list = List({pi::ScheduleEspecials, pi::DayStartHour, pi::FrequencyDeviationFirst});
  // The manager returns true here even though two groups fail; the failures show up only in the
  // posted texts and the shown list.
  EXPECT_TRUE(parameters.DriversManager().VerifyAfterReadingAndDisplay(&list));
  auto v = notes.verifications();
  // Expected: one text per failed group in list order, then one read summary.
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].kind, TVerificationTextKind::FailedGroupAfterRead);
  EXPECT_EQ(v[0].text, scheduleText);
  EXPECT_EQ(v[1].kind, TVerificationTextKind::FailedGroupAfterRead);
  EXPECT_EQ(v[1].text, frequencyText);
  EXPECT_EQ(v[2].kind, TVerificationTextKind::ReadSummary);
  // Only DayStartHour is shown, because the other two listed parameters belong to failed groups.
  EXPECT_EQ(notes.shown(), (std::vector<std::vector<int>>{{pi::DayStartHour}}));

  // The write check stops at ScheduleEspecials, first in the list, and posts a fourth,
  // write-stopped text.
  EXPECT_FALSE(parameters.DriversManager().TakeAndVerifyBeforeWriting(&list));
  v = notes.verifications();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[3].kind, TVerificationTextKind::WriteStopped);
  EXPECT_EQ(v[3].text, scheduleText);
}

// ReturnVerifiers fills the list with a member's whole group, host first, whichever member it is
// asked from.
TEST_F(Flows, TheGroupOfAMemberIsItsHostsGroup) {
  TElementVerifiersList members;
  verifier().ElementAt(pi::FrequencyDeviationFirst + 2)->ReturnVerifiers(&members);
  // Asked from the third frequency member, it returns all four indexes of that group.
  EXPECT_EQ(Indexes(members), (std::vector<int>{115, 116, 117, 118}));
  // TopHost follows the host chain up to the top, so the gateway's group is the IP address's
  // group.
  EXPECT_EQ(verifier().ElementAt(pi::EthernetGateway)->TopHost()->Index, pi::EthernetIPAddress);
  verifier().ElementAt(pi::PortFirst + 3)->ReturnVerifiers(&members);
  EXPECT_EQ(Indexes(members), (std::vector<int>{44, 45, 46, 47}));
  // A four-wide IEC record inside channel 2's block: asking from its last member returns the
  // record and its three members.
  const int iec = pi::IECChannel2First + 220 + 4 * 10;
  verifier().ElementAt(iec + 3)->ReturnVerifiers(&members);
  EXPECT_EQ(Indexes(members), (std::vector<int>{iec, iec + 1, iec + 2, iec + 3}));
  verifier().ElementAt(pi::ScheduleWeeks)->ReturnVerifiers(&members);
  EXPECT_EQ(Indexes(members), (std::vector<int>{333, 334, 335, 336}));
  verifier().ElementAt(pi::DayStartHour)->ReturnVerifiers(&members);
  // A parameter with no group returns itself alone.
  EXPECT_EQ(Indexes(members), (std::vector<int>{pi::DayStartHour}));
}

TEST_F(Flows, AnExceptionInsideACheckBecomesTheUnexpectedErrorMessage) {
  // A pair without its normal limit: the check itself fails.
  TElementVerifierParamLimAndNorm pair(pi::HarmonicPairsFirst);
  pair.SetStorageElement(storage().ElementAt(pi::HarmonicPairsFirst));
  pair.SetNamesElement(parameters.Drivers().Names()->ElementAt(pi::HarmonicPairsFirst));
  std::string message;
  EXPECT_FALSE(pair.Verify(message));
  EXPECT_EQ(message,
            "Параметр \"K~(~2~) ~п~р~е~д\". Непредвиденная ошибка верификации. Обратитесь к разработчикам.");

  // An IEC record whose members are not named as IEC parameters cannot compose its relation text.
  const int first = pi::IECChannel1First;
  TElementVerifierIECMsdLimits record(first);
  TElementVerifierByte mode(first + 1);
  TElementVerifierFloat down(first + 2), up(first + 3);
  TDriverElementVerifier* all[] = {&record, &mode, &down, &up};
  for (int k = 0; k < 4; ++k) {
    all[k]->SetStorageElement(storage().ElementAt(first + k));
    // All four members are named after DayStartHour, not as IEC parameters, so the error message
    // below names "Час начала суток".
    all[k]->SetNamesElement(parameters.Drivers().Names()->ElementAt(pi::DayStartHour));
  }
  mode.SetBounds(0, 2);
  down.SetBounds(-10, 10);
  up.SetBounds(-10, 10);
  record.SetEnabled(&record);
  record.SetMode(&mode);
  record.SetDownLimit(&down);
  record.SetUpLimit(&up);
  // With bounds set and the limits consistent, no relation text is needed and the check passes.
  EXPECT_TRUE(record.Verify(message));
  typed().Float(first + 2).SetValue(5);  // lower above upper: the relation text is needed
  typed().Float(first + 3).SetValue(1);
  // Now the relation text must be composed from IEC names it cannot find; that failure turns into
  // the unexpected-error message.
  EXPECT_FALSE(record.Verify(message));
  EXPECT_EQ(message,
            "Параметр \"Час начала суток\". Непредвиденная ошибка верификации. Обратитесь к разработчикам.");
}

// Each case must throw Exception with exactly its text; a call that returns normally is reported
// as a failure.
TEST_F(Flows, ProgrammingErrorsRaiseWithTheirTexts) {
  // Index 9 with no storage element: its Verify throws instead of checking.
  TElementVerifierByte loose(9);
  TElementVerifierFloat member(pi::Temperature);
  member.SetStorageElement(storage().ElementAt(pi::Temperature));
  // Once a member has a host, verifying the member directly throws; checks must go through the
  // host.
  member.SetHostVerifier(&loose);
  TElementVerifierFloat floatVerifier(122);
  // ports is used below for port slot indexes 4, -1 and 1; the throwing cases show 4 and -1 as out
  // of range.
  TElementVerifierInterfacePorts ports(44);
  TElementVerifiersList list;
  std::string message;
  std::vector<std::string> texts;
  TParametersList plain;
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { loose.Verify(message); },
       "TDriverElementVerifier.Verify. Элементу верификации не указан элемент хранилища. Класс "
       "TElementVerifierByte. Параметр с индексом 9."},
      {[&] { member.Verify(message); },
       "TDriverElementVerifier.Verify. Для верификации следует использовать Host-верификатор. Класс "
       "TElementVerifierFloat. Параметр с индексом 27243."},
      {[&] { loose.ReturnVerifiers(nullptr); },
       "TDriverElementVerifier.ReturnVerifiers. Класс TElementVerifierByte. Параметр с индексом 9."},
      {[&] { loose.SetHostVerifier(nullptr); },
       "TDriverElementVerifier.SetHostVerifier. Ошибочные входные данные. Класс TElementVerifierByte."},
      {[&] { loose.SetNamesElement(nullptr); },
       "TDriverElementVerifier.SetNamesElement. Ошибочные входные данные. Класс TElementVerifierByte."},
      {[&] { loose.SetStorageElement(nullptr); },
       "TDriverElementVerifier.SetStorageElement. Ошибочные входные данные. Класс TElementVerifierByte."},
      {[&] { loose.SetStorageElement(storage().ElementAt(pi::Temperature)); },
       "TDriverElementVerifier.SetDriverElementStorage. Ожидается объект класса TElementStorageByte вместо "
       "TElementStorageFloat."},
      {[&] { loose.SetBounds(5, 4); },
       "TElementVerifierByte.SetBounds. Ошибочные входные данные. Параметр с индексом 9."},
      {[&] { floatVerifier.SetBounds(1, 1); },
       "TElementVerifierFloat.SetBounds. Ошибочные входные данные. Параметр с индексом 122."},
      {[&] { ports.SetElementPort(4, &ports); },
       "TElementVerifierInterfacePorts.SetElementPort.Некорректный индекс порта"},
      {[&] { ports.GetElementPort(-1); },
       "TElementVerifierInterfacePorts.GetElementPort.Некорректный индекс порта"},
      {[&] { ports.SetElementPort(1, nullptr); },
       "TElementVerifierInterfacePorts.SetElementPort. Ошибочные входные данные. Параметр с индексом 44."},
      {[&] { verifier().VerifyBeforeWriting(nullptr, message); },
       "TCustomDriverVerifier.VerifyBeforeWriting. Ошибочные входные данные."},
      {[&] { verifier().VerifyAfterReading(&plain, nullptr, &texts); },
       "TCustomDriverVerifier.VerifyAfterReading. Ошибочные входные данные."},
      {[&] { verifier().ReturnDriverElement(nullptr); },
       "TCustomDriverVerifier.ReturnDriverElement. Ошибочные входные данные."},
  };
  for (const auto& [call, text] : cases) {
    SCOPED_TRACE(text);
    // Only Exception is caught, so any other exception type escapes and fails the test.
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), text);
    }
  }
  // A verifier list takes verifiers of every class, a plain list none.
  EXPECT_EQ(list.Add(&loose), 0);
  EXPECT_EQ(list.Add(&ports), 1);
  // A plain parameter list refuses a verifier by throwing.
  EXPECT_THROW(plain.Add(&loose), Exception);
}

}  // namespace
