/*
 * Exercises the driver framework. Storages hold one element per parameter and accept only elements
 * of their required class. Re-registering a driver replaces it. The drivers manager verifies
 * parameters before a write and after a read, posting each verdict to a recording notification
 * window and showing only the parameters that passed. GUI displayers move values between storage
 * elements and controls in both directions. The fixture registers the standard drivers and then
 * two test drivers over them: a verifier whose failures each test chooses, and a commands driver
 * that records the list size of every prepared read and write.
 */
#include <gtest/gtest.h>

#include "core/common/Exceptions.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "tests/support/RecordingNotifications.h"

namespace {

// A verifier whose verdicts the test sets: parameters listed in `failing` fail, grouped by the
// text given for them.
class TScriptedVerifier : public TCustomDriverVerifier {
  K_CLASS(TScriptedVerifier, TCustomDriverVerifier)
 public:
  using TCustomDriverVerifier::TCustomDriverVerifier;
  // Parameter index mapped to the failure text posted for it. Several parameters may share one
  // text, which then forms one group.
  std::map<int, std::string> failing;

  void FillElements() override {}
  // Stops at the first failing parameter of the list, passing back its text and refusing the
  // write.
  bool VerifyBeforeWriting(const TParametersList* list, std::string& message) override {
    for (auto* p : *list)
      if (failing.count(p->Index)) {
        message = failing[p->Index];
        return false;
      }
    return true;
  }
  // Passing parameters go to display in list order. Failing ones are left out, and each distinct
  // failure text is added once.
  bool VerifyAfterReading(const TParametersList* list, TParametersList* display,
                          std::vector<std::string>* texts) override {
    bool ok = true;
    for (auto* p : *list) {
      if (failing.count(p->Index)) {
        if (std::find(texts->begin(), texts->end(), failing[p->Index]) == texts->end())
          texts->push_back(failing[p->Index]);
        ok = false;
      } else {
        display->Add(p);
      }
    }
    return ok;
  }
};

class TCountingCommands : public TCustomDriverCommands {
  K_CLASS(TCountingCommands, TCustomDriverCommands)
 public:
  using TCustomDriverCommands::TCustomDriverCommands;
  void FillElements() override {}
  // Each entry is the size of a list the manager prepared for reading or writing.
  void PrepareRead(const TParametersList* list) override { reads.push_back(list->Count()); }
  void PrepareWrite(const TParametersList* list) override { writes.push_back(list->Count()); }
  std::vector<int> reads, writes;
};

class DriverFrameworkTest : public ::testing::Test {
 protected:
  DriverFrameworkTest() {
    RegisterStandardDrivers(parameters.Drivers());
    // Registered after the standard drivers, so these replace the standard commands and verifier.
    // The casts in commands() and verifier() rely on this.
    parameters.Drivers().RegisterCommands(TDrivers::ClassOf<TCountingCommands>());
    parameters.Drivers().RegisterVerifier(TDrivers::ClassOf<TScriptedVerifier>());
    // From here on, every verification text and shown list the manager produces lands in notes.
    manager().SetNotificationWindow(&notes);
  }
  TDriversManager& manager() { return parameters.DriversManager(); }
  TScriptedVerifier& verifier() { return static_cast<TScriptedVerifier&>(*parameters.Drivers().Verifier()); }
  TCountingCommands& commands() { return static_cast<TCountingCommands&>(*parameters.Drivers().Commands()); }
  TParametersList List(std::initializer_list<int> indexes) {
    TParametersList l;
    for (int i : indexes) l.Add(parameters[i]);
    return l;
  }
  TParameters parameters;
  TRecordingNotifications notes;
};

TEST_F(DriverFrameworkTest, SetDriverElementReplacesAndChecksClass) {
  auto& storage = *parameters.Drivers().WorkingStorage();
  // Replaces parameter 5's element with a new date-time element, and the storage then returns that
  // new one.
  TDriverElement* fresh = storage.SetDriverElement(parameters[5], &TElementStorageDateTime::ClassInfo);
  EXPECT_EQ(storage.Element(5), fresh);
  EXPECT_STREQ(fresh->ClassName(), "TElementStorageDateTime");
  try {
    // A GUI element is not a TDriverElementStorage, so the call throws and the element set before
    // stays in place.
    storage.SetDriverElement(parameters[5], &TDriverElementGUI::ClassInfo);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "TCustomDriver.SetDriverElement. Ожидается объект класса TDriverElementStorage "
                 "вместо TDriverElementGUI. Класс TDriverStorage.");
  }
  EXPECT_EQ(storage.Element(5), fresh);
  try {
    // A null parameter is rejected with the input-data error, as ReturnDriverElement below rejects
    // one.
    storage.SetDriverElement(nullptr, &TElementStorageByte::ClassInfo);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TCustomDriver.SetDriverElement. Ошибочные входные данные. Класс TDriverStorage.");
  }
  try {
    storage.ReturnDriverElement(nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TCustomDriverStorage.ReturnDriverElement. Ошибочные входные данные.");
  }
}

// A window driver of its own class, told from the standard one by its type: the replaced driver's
// memory may well hold the new one, so its address tells nothing.
class TReplacementGUI : public TDriverGUI {
  K_CLASS(TReplacementGUI, TDriverGUI)
 public:
  using TDriverGUI::TDriverGUI;
};

TEST_F(DriverFrameworkTest, ReregisteringADriverReplacesIt) {
  // Checks that the standard window driver is in place first, so the replacement is detected by
  // type alone.
  ASSERT_EQ(dynamic_cast<TReplacementGUI*>(parameters.Drivers().GUI()), nullptr);
  parameters.Drivers().RegisterGUI(TDrivers::ClassOf<TReplacementGUI>());
  EXPECT_NE(dynamic_cast<TReplacementGUI*>(parameters.Drivers().GUI()), nullptr);
  // The replacement still hands out elements for parameters.
  EXPECT_NE(parameters.Drivers().GUI()->ReturnDriverElement(parameters[0]), nullptr);
}

TEST_F(DriverFrameworkTest, DriverWithoutGroupFillsIsAbstract) {
  // Supplies an element class but no group fills. FillElements then throws EPseudoAbstract, and
  // constructing with null parameters throws too.
  class TNoFills : public TInternalFilledDriver {
   public:
    using TInternalFilledDriver::TInternalFilledDriver;
    const TClassRef& ElementClass() const override { return TDriverElement::ClassInfo; }
  };
  TNoFills driver(&parameters);
  EXPECT_THROW(driver.FillElements(), EPseudoAbstract);
  EXPECT_THROW(TNoFills(nullptr), Exception);
}

TEST_F(DriverFrameworkTest, FailedWriteVerificationPostsKindOneAndBuildsNothing) {
  verifier().failing[pi::NominalFrequency] = "Параметр \"F~н~о~м\". Значение вне диапазона.";
  auto list = List({pi::OrbizAddress, pi::NominalFrequency});
  // The frequency's failure stops the write: no write list is prepared, and exactly one
  // WriteStopped text is posted.
  EXPECT_FALSE(manager().PrepareWriting(&list));
  EXPECT_TRUE(commands().writes.empty());
  auto v = notes.verifications();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].kind, TVerificationTextKind::WriteStopped);
  EXPECT_EQ(v[0].text, "Параметр \"F~н~о~м\". Значение вне диапазона.");

  // Sent as the last read brought it, no control having changed it: not checked again, and sent
  // with the bytes the read brought.
  auto asRead = [this](int index) {
    const TParametersList one = List({index});
    return TParameterValues::Of(*parameters.Drivers().WorkingStorage(), one);
  };
  TParameterValues frequency = asRead(pi::NominalFrequency);
  std::vector<uint8_t> brought = *frequency.Find(pi::NominalFrequency);
  // Alters the first byte, so the test can see that these given bytes, not a fresh take from a
  // control, are what gets sent.
  brought[0] ^= 0x5A;
  frequency.Set(pi::NominalFrequency, brought);
  // Values given for the frequency bypass its failing check. Both parameters are still prepared,
  // and the storage ends up holding the altered bytes.
  EXPECT_TRUE(manager().PrepareWriting(&list, false, false, frequency));
  EXPECT_EQ(commands().writes, std::vector<int>{2});
  const std::span<const uint8_t> sent =
      parameters.Drivers().WorkingStorage()->ElementAt(pi::NominalFrequency)->Bytes();
  EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.end()), brought);
  // Values given only for OrbizAddress leave the frequency to be verified, so the write fails
  // again.
  EXPECT_FALSE(manager().PrepareWriting(&list, false, false, asRead(pi::OrbizAddress)));

  verifier().failing.clear();
  EXPECT_TRUE(manager().PrepareWriting(&list));
  // With no failures, the plain write prepares a second list of two.
  EXPECT_EQ(commands().writes, (std::vector<int>{2, 2}));
}

TEST_F(DriverFrameworkTest, ReadResultsAreCopiedVerifiedAndShownWithoutFailedGroups) {
  // x is the exchange storage the read fills; w is the working storage results are copied into.
  auto& x = static_cast<TDriverStorageWithTypedElements&>(*parameters.Drivers().ExchangeStorage()).Typed();
  auto& w = static_cast<TDriverStorageWithTypedElements&>(*parameters.Drivers().WorkingStorage()).Typed();
  x.Word(pi::OrbizAddress).SetValue(17);
  x.Byte(pi::ModbusAddress).SetValue(9);
  verifier().failing[pi::ModbusAddress] = "Modbus: адрес вне диапазона";
  verifier().failing[pi::NtpPort] = "NTP: порт вне диапазона";

  auto read = List({pi::OrbizAddress, pi::ModbusAddress, pi::NtpPort, pi::Temperature});
  manager().ProcessReadResults(&read);

  EXPECT_EQ(w.Word(pi::OrbizAddress).Value(), 17);
  EXPECT_EQ(w.Byte(pi::ModbusAddress).Value(), 9);  // copied even though it failed its check
  auto v = notes.verifications();
  // One FailedGroupAfterRead text is posted per distinct failure text, in list order, followed by
  // one ReadSummary.
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].kind, TVerificationTextKind::FailedGroupAfterRead);
  EXPECT_EQ(v[0].text, "Modbus: адрес вне диапазона");
  EXPECT_EQ(v[1].text, "NTP: порт вне диапазона");
  EXPECT_EQ(v[2].kind, TVerificationTextKind::ReadSummary);
  EXPECT_EQ(v[2].text,
            "Полученные данные не прошли верификацию. Подробности на закладке \"Протокол работы\".");
  ASSERT_EQ(notes.shown().size(), 1u);
  // A single display holds only the parameters that passed: Temperature and OrbizAddress, with
  // ModbusAddress and NtpPort left out.
  EXPECT_EQ(notes.shown()[0], (std::vector<int>{pi::OrbizAddress, pi::Temperature}));
}

TEST_F(DriverFrameworkTest, EmptyReadResultCopiesAndShowsNothing) {
  TParametersList none;
  manager().ProcessReadResults(&none);
  EXPECT_TRUE(notes.shown().empty());
  EXPECT_TRUE(notes.verifications().empty());
}

TEST_F(DriverFrameworkTest, DisplayParametersChecksTheMessageNumber) {
  try {
    // 1112 is rejected as a message number, which throws before anything is displayed.
    manager().DisplayParameters(1112, std::make_unique<TParametersList>());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDriversManager.DisplayParameters.Неверный номер сообщения");
  }
}

TEST_F(DriverFrameworkTest, DisplayersMoveValuesBothWaysInRegistrationOrder) {
  auto& gui = *parameters.Drivers().GUI();
  auto* storage = parameters.Drivers().WorkingStorage();
  std::vector<std::string> calls;
  float control = 0;
  {
    // Both sections attach a float displayer to the frequency's GUI element. A's handlers copy the
    // value to and from control; B only records its put.
    TGUIDisplayersFactory sectionA;
    TGUIDisplayersFactory sectionB;
    auto* a = sectionA.Create<TGUIDisplayerFloat>(gui.ReturnDriverElement(parameters[pi::NominalFrequency]),
                                                  storage->ElementAt(pi::NominalFrequency));
    a->OnPutValue = [&](TGUIDisplayer& d) {
      control = static_cast<TGUIDisplayerFloat&>(d).Value().Value();
      calls.push_back("A put");
    };
    a->OnTakeValue = [&](TGUIDisplayer& d) {
      static_cast<TGUIDisplayerFloat&>(d).Value().SetValue(control);
      calls.push_back("A take");
    };
    auto* b = sectionB.Create<TGUIDisplayerFloat>(gui.ReturnDriverElement(parameters[pi::NominalFrequency]),
                                                  storage->ElementAt(pi::NominalFrequency));
    b->OnPutValue = [&](TGUIDisplayer&) { calls.push_back("B put"); };
    // A word displayer for a float storage element is rejected, as is a displayer without a GUI
    // element.
    EXPECT_THROW(sectionA.Create<TGUIDisplayerWord>(gui.ReturnDriverElement(parameters[pi::NominalFrequency]),
                                                    storage->ElementAt(pi::NominalFrequency)),
                 Exception);
    EXPECT_THROW(sectionA.Create<TGUIDisplayerWord>(nullptr, storage->ElementAt(pi::OrbizAddress)),
                 Exception);

    static_cast<TDriverStorageWithTypedElements*>(storage)
        ->Typed()
        .Float(pi::NominalFrequency)
        .SetValue(60.0f);
    auto list = std::make_unique<TParametersList>();
    list->Add(parameters[pi::NominalFrequency]);
    list->Add(parameters[pi::OrbizAddress]);  // no displayer: nothing happens
    // Displaying calls every displayer of each listed parameter in creation order, A then B.
    manager().DisplayParameters(std::move(list));
    EXPECT_EQ(control, 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A put", "B put"}));

    control = 55.0f;
    auto take = List({pi::NominalFrequency});
    // Taking runs A's OnTakeValue, which writes control's 55 into storage before verification. B
    // has no take handler.
    EXPECT_TRUE(manager().TakeAndVerifyBeforeWriting(&take));
    EXPECT_EQ(
        static_cast<TDriverStorageWithTypedElements*>(storage)->Typed().Float(pi::NominalFrequency).Value(),
        55.0f);
  }
  // Sections gone: their displayers left the GUI elements.
  EXPECT_TRUE(gui.ReturnDriverElement(parameters[pi::NominalFrequency])->Displayers().empty());
}

}  // namespace
