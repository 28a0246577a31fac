// The command framework: building the execute list from parameter lists, the command elements and
// their registrations, and the design errors the framework refuses.
#include <gtest/gtest.h>

#include "core/common/Exceptions.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "tests/support/RecordingNotifications.h"

namespace {

using TItem = std::pair<std::string, int>;  // command class, mode

class CommandFrameworkTest : public ::testing::Test {
 protected:
  CommandFrameworkTest() { RegisterStandardDrivers(parameters.Drivers()); }

  // The static_cast is unchecked. It relies on RegisterStandardDrivers in the constructor having
  // installed a TDriverCommandsLum as the commands driver.
  TDriverCommandsLum& driver() { return static_cast<TDriverCommandsLum&>(*parameters.Drivers().Commands()); }
  TCustomDriverStorage* exchange() { return parameters.Drivers().ExchangeStorage(); }
  // Parameters go into the list in the given order and are added as given, so a repeated index
  // appears twice.
  TParametersList List(std::initializer_list<int> indexes) {
    TParametersList l;
    for (int i : indexes) l.Add(parameters[i]);
    return l;
  }
  // Flattens the execute list left by the most recent PrepareRead or PrepareWrite into (class
  // name, mode) pairs, so a whole list can be compared in one EXPECT_EQ.
  std::vector<TItem> Items() {
    std::vector<TItem> out;
    const auto& list = driver().ExecuteList();
    for (int i = 0; i < list.Count(); ++i)
      out.push_back({list.Items(i).Command->ClassName(), list.Items(i).Mode});
    return out;
  }
  // Returns the text of the first Exception that f raises, or "(nothing raised)" so that a missing
  // throw shows up as a mismatched string. Exceptions of other types are not caught and pass on to
  // the test.
  template <class F>
  std::string Message(F f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.what();
    }
    return "(nothing raised)";
  }

  // A fresh table for each test, so element states and the execute list never carry over from
  // another test.
  TParameters parameters;
};

// A command joins the list where the first of its parameters appears. In "list order", WorkRegime
// brings TLumCommandWorkRegime, CurrentDateTime brings TLumCommandDateTimeData, and TimeZone adds
// nothing because it belongs to that same command. SoftwareTimeCorrection brings
// TLumCommandTimeCorrection, and the second WorkRegime adds nothing.
TEST_F(CommandFrameworkTest, ReadListHasEachCommandOnceWhereItsFirstParameterIs) {
  struct TCase {
    const char* name;
    std::vector<int> parameters;
    std::vector<TItem> items;
  };
  const std::vector<TCase> cases = {
      {"nothing", {}, {}},
      {"two parameters of one command",
       {pi::TimeZone, pi::CurrentDateTime},
       {{"TLumCommandDateTimeData", cmRead}}},
      {"list order",
       {pi::WorkRegime, pi::CurrentDateTime, pi::TimeZone, pi::SoftwareTimeCorrection, pi::WorkRegime},
       {{"TLumCommandWorkRegime", cmRead},
        {"TLumCommandDateTimeData", cmRead},
        {"TLumCommandTimeCorrection", cmRead}}},
      {"seasonal time reads with the read command",
       {pi::SummerTimeTransitionAuto, pi::SeasonTimeKind},
       {{"TLumCommandSeasonTimeShiftRead", cmRead}}},
  };
  // All cases share one fixture, so each exact comparison also shows that PrepareRead replaces the
  // previous list rather than appending to it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TParametersList list;
    for (int i : c.parameters) list.Add(parameters[i]);
    driver().PrepareRead(&list);
    EXPECT_EQ(Items(), c.items);
  }
}

// Writing only part of a command's block first reads the whole block, so the unwritten fields go
// back unchanged. CurrentDateTime alone gives a read and then a write, while CurrentDateTime with
// TimeZone covers the block and gives the write alone. The seasonal block is read by a different
// class, TLumCommandSeasonTimeShiftRead, and then written by TLumCommandSeasonTimeShiftWrite.
TEST_F(CommandFrameworkTest, PartialWriteReadsTheBlockFirst) {
  struct TCase {
    const char* name;
    std::vector<int> parameters;
    std::vector<TItem> items;
  };
  const std::vector<TCase> cases = {
      {"one of two",
       {pi::CurrentDateTime},
       {{"TLumCommandDateTimeData", cmRead}, {"TLumCommandDateTimeData", cmWrite}}},
      {"both", {pi::CurrentDateTime, pi::TimeZone}, {{"TLumCommandDateTimeData", cmWrite}}},
      {"some of the seasonal time",
       {pi::SummerTimeAuto, pi::WorkRegime},
       {{"TLumCommandSeasonTimeShiftRead", cmRead},
        {"TLumCommandSeasonTimeShiftWrite", cmWrite},
        {"TLumCommandWorkRegime", cmWrite}}},
      {"all of the seasonal time",
       {pi::SeasonTimeKind, pi::SummerTimeTransition, pi::WinterTimeTransition, pi::SummerTimeAuto,
        pi::WinterTimeAuto},
       {{"TLumCommandSeasonTimeShiftWrite", cmWrite}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TParametersList list;
    for (int i : c.parameters) list.Add(parameters[i]);
    driver().PrepareWrite(&list);
    EXPECT_EQ(Items(), c.items);
    // The write knows the read it depends on.
    const auto& items = driver().ExecuteList();
    // Only the second item is checked against a leading read. In the seasonal case the list is
    // read, write, write, and only the first write is linked to the read.
    if (items.Count() > 1 && items.Items(0).Mode == cmRead)
      EXPECT_EQ(items.Items(1).ReadBefore, &items.Items(0));
    else
      EXPECT_EQ(items.Items(0).ReadBefore, nullptr);
  }
}

// For the report of what the meter held, every written block is read right before its write (once,
// where the write reads it anyway) and the clock first; only the write's own read holds it back.
TEST_F(CommandFrameworkTest, ReadsBeforeAWriteComeBeforeEachBlockAndTheClockFirst) {
  struct TCase {
    const char* name;
    std::vector<int> parameters;
    std::vector<TItem> items;
  };
  // In "a whole block", the write alone gains the clock read at the front plus its own block read.
  // In "the clock's block", the clock read is added only once, and it is both first and before its
  // own write. In "a block read anyway", the seasonal read that PrepareWrite already placed is not
  // repeated.
  const std::vector<TCase> cases = {
      {"a whole block",
       {pi::WorkRegime},
       {{"TLumCommandDateTimeData", cmRead},
        {"TLumCommandWorkRegime", cmRead},
        {"TLumCommandWorkRegime", cmWrite}}},
      {"the clock's block, written whole",
       {pi::CurrentDateTime, pi::TimeZone},
       {{"TLumCommandDateTimeData", cmRead}, {"TLumCommandDateTimeData", cmWrite}}},
      {"a block read anyway",
       {pi::SummerTimeAuto, pi::WorkRegime},
       {{"TLumCommandDateTimeData", cmRead},
        {"TLumCommandSeasonTimeShiftRead", cmRead},
        {"TLumCommandSeasonTimeShiftWrite", cmWrite},
        {"TLumCommandWorkRegime", cmRead},
        {"TLumCommandWorkRegime", cmWrite}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TParametersList list;
    for (int i : c.parameters) list.Add(parameters[i]);
    driver().PrepareWrite(&list);
    // Edits the list already prepared by PrepareWrite, so it must come after that call. The
    // argument is the clock parameter, whose command is put first.
    driver().AddReadsBefore(pi::CurrentDateTime);
    EXPECT_EQ(Items(), c.items);
    const auto& items = driver().ExecuteList();
    // Reads added by AddReadsBefore are not linked as ReadBefore. Only the seasonal write, whose
    // read came from PrepareWrite, has one.
    for (int i = 0; i < items.Count(); ++i)
      if (items.Items(i).Mode == cmWrite) {
        const bool needed =
            items.Items(i).Command->ClassName() == std::string("TLumCommandSeasonTimeShiftWrite");
        EXPECT_EQ(items.Items(i).ReadBefore != nullptr, needed) << items.Items(i).Command->ClassName();
      }
  }
}

// Every preparation first resets all element states. CurrentDateTime and TimeZone share one
// command but have separate elements, so reading one leaves the other at cesNone, and the later
// write of TimeZone puts CurrentDateTime back to cesNone.
TEST_F(CommandFrameworkTest, StatesStayUntilTheNextPreparation) {
  auto read = List({pi::CurrentDateTime});
  driver().PrepareRead(&read);
  EXPECT_EQ(driver().ElementAt(pi::CurrentDateTime)->State(), cesRead);
  EXPECT_EQ(driver().ElementAt(pi::TimeZone)->State(), cesNone);
  auto write = List({pi::TimeZone});
  driver().PrepareWrite(&write);
  EXPECT_EQ(driver().ElementAt(pi::CurrentDateTime)->State(), cesNone);
  EXPECT_EQ(driver().ElementAt(pi::TimeZone)->State(), cesWrite);

  TParametersList written;
  // Collects the parameters of the elements registered with the command whose state is in the
  // given set. Only TimeZone is in cesWrite, so exactly one parameter is returned.
  driver().Catalogue().Get<TLumCommandDateTimeData>()->Registrar().ReturnWrittenParams(&written, {cesWrite});
  ASSERT_EQ(written.Count(), 1);
  EXPECT_EQ(written[0], parameters[pi::TimeZone]);  // the catalogue parameter, not the element
  // Catalogue item 0 is TLumCommandArchiving, according to the catalogue test. A null output list
  // together with the state set {1} raises the registrar's input error.
  EXPECT_EQ(Message([&] { driver().Catalogue().Items(0)->Registrar().ReturnWrittenParams(nullptr, {1}); }),
            "TProtocolCommandElementsRegistrar.ReturnWrittenParams. Ошибочные входные данные.");
}

// PrepareWrite stops at the first element whose allowed states exclude writing. The message names
// that parameter by its index.
TEST_F(CommandFrameworkTest, StatesOutsideTheAllowedSetAreRefused) {
  auto readOnly = List({pi::WorkRegime, pi::DeviceStartDateTime});
  EXPECT_EQ(Message([&] { driver().PrepareWrite(&readOnly); }),
            "TDriverElementCommand.SetState. Недопустимое значение статуса элемента команд. Ошибка в "
            "проектировании. Параметр с индексом 3.");
  // Password1 is bound to the work-regime command and marked write only. PrepareRead then refuses
  // it in the same way.
  driver().AddCommand(pi::Password1, driver().Catalogue().Get<TLumCommandWorkRegime>());
  driver().WriteOnly(pi::Password1);
  auto writeOnly = List({pi::Password1});
  EXPECT_EQ(Message([&] { driver().PrepareRead(&writeOnly); }),
            "TDriverElementCommand.SetState. Недопустимое значение статуса элемента команд. Ошибка в "
            "проектировании. Параметр с индексом 30.");
  // Being write only does not stop the block read. Password1 covers only part of the work-regime
  // block, so the partial-write rule still puts a read before the write.
  driver().PrepareWrite(&writeOnly);
  EXPECT_EQ(Items(),
            (std::vector<TItem>{{"TLumCommandWorkRegime", cmRead}, {"TLumCommandWorkRegime", cmWrite}}));

  // The empty read resets every element to cesNone, and an element in cesNone refuses to give a
  // command list.
  auto none = List({});
  driver().PrepareRead(&none);
  EXPECT_EQ(Message([&] { driver().ElementAt(pi::CurrentDateTime)->GetCommandList(); }),
            "TDriverElementCommand.GetCommandList. Недопустимое значение статуса элемента команд. Ошибка в "
            "проектировании. Класс TDriverElementCommandsSame. Параметр с индексом 2.");
}

// Registering a command at an index whose element has the same class keeps that element object and
// swaps its command. The old command's registrar drops the element, and the new command's
// registrar takes it.
TEST_F(CommandFrameworkTest, RegisteringAgainReplaces) {
  auto* workRegime = driver().Catalogue().Get<TLumCommandWorkRegime>();
  auto* dateTime = driver().Catalogue().Get<TLumCommandDateTimeData>();
  auto* element = driver().ElementAt(pi::WorkRegime);
  driver().AddCommand(pi::WorkRegime, dateTime);
  ASSERT_EQ(driver().ElementAt(pi::WorkRegime), element);
  auto& same = static_cast<TDriverElementCommandsSame&>(*element);
  ASSERT_EQ(same.Commands().Count(), 1);
  EXPECT_EQ(same.Commands().Items(0), dateTime);
  EXPECT_FALSE(workRegime->Registrar().IsRegistered(element));
  EXPECT_TRUE(dateTime->Registrar().IsRegistered(element));
  // Adding without replacing keeps both, each once.
  same.AddCommand(workRegime, false);
  same.AddCommand(workRegime, false);
  EXPECT_EQ(same.Commands().Count(), 2);
  EXPECT_EQ(workRegime->Registrar().Count(), 1);

  // A different element class takes the slot; the old element leaves its commands.
  driver().AddReadAndWriteCommands(pi::WorkRegime, workRegime, dateTime);
  EXPECT_STREQ(driver().ElementAt(pi::WorkRegime)->ClassName(), "TDriverElementCommandsDiff");
  EXPECT_EQ(workRegime->Registrar().Count(), 1);
  EXPECT_EQ(dateTime->Registrar().Count(), 3);  // #2, #12 and the new element
}

// A standalone element with index 5, not held by the driver. Each error message names its class
// and index 5.
TEST_F(CommandFrameworkTest, ElementChecksItsArguments) {
  TDriverElementCommandsSame element(5);
  EXPECT_EQ(Message([&] { element.AddCommand(nullptr, true); }),
            "TDriverElementCommand.CheckCommand. Ошибочные входные данные. Класс TDriverElementCommandsSame. "
            "Параметр с индексом 5.");
  EXPECT_EQ(
      Message([&] { element.AddCommands({}, true); }),
      "TDriverElementCommand.CheckCommandsArr. Ошибочные входные данные. Класс TDriverElementCommandsSame. "
      "Параметр с индексом 5.");
  // A null anywhere in the array refuses the whole call. The valid first command is not added
  // either, which the later count of 0 shows, so the array is checked before anything is added.
  TProtocolCommand* withNull[] = {driver().Catalogue().Items(0), nullptr};
  EXPECT_EQ(Message([&] { element.AddCommands(withNull, true); }),
            "TDriverElementCommand.CheckCommand. Ошибочные входные данные. Класс TDriverElementCommandsSame. "
            "Параметр с индексом 5.");
  EXPECT_EQ(element.Commands().Count(), 0);
  EXPECT_EQ(
      Message([&] { element.CheckCommandsList(nullptr); }),
      "TDriverElementCommand.CheckCommandsList. Ошибочные входные данные. Класс TDriverElementCommandsSame. "
      "Параметр с индексом 5.");
}

// While the element is registered, Free raises and leaves the pointer set. Once the element goes
// out of scope, Free succeeds and nulls the pointer, so the element's destruction must drop its
// registration.
TEST_F(CommandFrameworkTest, CommandWithRegisteredElementsIsNotFreed) {
  std::unique_ptr<TProtocolCommand> command = NewLumCommand<TLumCommandWorkRegime>(exchange(), &parameters);
  {
    TDriverElementCommandsSame element(pi::WorkRegime);
    element.AddCommand(command.get(), true);
    EXPECT_EQ(Message([&] { TProtocolCommand::Free(command); }),
              "TProtocolCommand.Destroy. Ошибка проектирования. Команда не должна уничтожаться пока к ней "
              "зарегистрированы элементы драйвера команд. Класс TLumCommandWorkRegime.");
    ASSERT_NE(command, nullptr);
  }
  TProtocolCommand::Free(command);
  EXPECT_EQ(command, nullptr);
}

// A null exchange storage or a null parameter table is refused when a command is created. The same
// holds for a null registrar owner, a null driver storage and a null argument to
// ReturnDriverElement.
TEST_F(CommandFrameworkTest, CreationChecksItsArguments) {
  EXPECT_EQ(Message([&] { NewLumCommand<TLumCommandNTP>(nullptr, &parameters); }),
            "TProtocolCommand.Create. Ошибочные входные данные. Класс TLumCommandNTP.");
  EXPECT_EQ(Message([&] { NewLumCommand<TLumCommandNTP>(exchange(), nullptr); }),
            "TProtocolCommand.Create. Ошибочные входные данные. Класс TLumCommandNTP.");
  EXPECT_EQ(Message([&] { TProtocolCommandElementsRegistrar registrar(nullptr); }),
            "TProtocolCommandElementsRegistrar.Create. Ошибочные входные данные.");
  EXPECT_EQ(Message([&] { NewDriver<TDriverCommandsLum>(nullptr, &parameters); }),
            "TCustomDriverCommands.Create. Ошибочные входные данные.");
  EXPECT_EQ(Message([&] { driver().ReturnDriverElement(nullptr); }),
            "TCustomDriverCommands.ReturnDriverElement. Ошибочные входные данные.");
}

// A command row whose field does not match its parameter is refused when the command is made.
class TLumCommandMisfit : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandMisfit, TLumProtocolCommand)
};
constexpr TLumField kMisfitFields[] = {{0, 2, pi::WorkRegime}};  // a one-byte value
const TLumCommandInfo TLumCommandMisfit::Info{
    10, 10, 1, 2, 0, {4, 0}, TLumDirections::ReadWrite, nullptr, kMisfitFields};

// The mismatch is found during construction, so NewLumCommand raises before returning a command,
// and the message carries the command's class name.
TEST_F(CommandFrameworkTest, RowThatDoesNotFitItsParameterIsRefused) {
  EXPECT_EQ(Message([&] { NewLumCommand<TLumCommandMisfit>(exchange(), &parameters); }),
            "TLumCommandMisfit.Create. Ошибочные входные данные.");
}

// Find returns the position of the first item whose command is of the given class or a descendant
// and whose mode matches, or -1 if there is none. For TLumProtocolCommand with cmRead it returns
// 1, the NTP read, because that match comes before the system-data read at 2.
TEST_F(CommandFrameworkTest, ExecuteListFindsByClassAndMode) {
  TExecuteCommandsList list;
  auto& catalogue = driver().Catalogue();
  list.Add(catalogue.Get<TLumCommandWorkRegime>(), cmWrite);
  list.Add(catalogue.Get<TLumCommandNTP>(), cmRead);
  list.Add(catalogue.Get<TLumCommandSystemDataRead>(), cmRead);
  EXPECT_EQ(list.Find(TLumCommandSystemDataRead::ClassInfo, cmRead), 2);
  EXPECT_EQ(list.Find(TLumCommandSystemDataRead::ClassInfo, cmWrite), -1);
  EXPECT_EQ(list.Find(TLumProtocolCommand::ClassInfo, cmRead), 1);  // descendants count
  // Move takes item 2 out and inserts it at 0, shifting the former items 0 and 1 down by one.
  list.Move(2, 0);
  EXPECT_EQ(list.Items(0).Command, catalogue.Get<TLumCommandSystemDataRead>());
  EXPECT_EQ(list.Items(1).Command, catalogue.Get<TLumCommandWorkRegime>());
  // The list holds three items, so index 3 is out of range and raises EListError.
  EXPECT_THROW(list.Items(3), EListError);
}

// The expected list has TLumCommandReadMaxPower and TLumCommandResetMaxPower twice each, so the
// catalogue holds two commands of each of those classes.
TEST_F(CommandFrameworkTest, CatalogueOrderAndCompanions) {
  std::vector<std::string> names;
  for (int i = 0; i < driver().Catalogue().Count(); ++i)
    names.push_back(driver().Catalogue().Items(i)->ClassName());
  // One name a line, in catalogue order.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "TLumCommandArchiving",
                       "TLumCommandArchivingSecSliceOne",
                       "TLumCommandArchivingSecSliceTwo",
                       "TLumCommandCalculatingIntervals",
                       "TLumCommandCalibrationCoeffs",
                       "TLumCommandFlagDisableCalibration",
                       "TLumCommandDateTimeData",
                       "TLumCommandDeviations",
                       "TLumCommandIndicator",
                       "TLumCommandIndicatorContrastTemp",
                       "TLumCommandDisplayGroups",
                       "TLumCommandImpulseIOAllOutsTypes",
                       "TLumCommandImpulseIOEnergyAllOuts",
                       "TLumCommandImpulseIOLogicalAllOuts",
                       "TLumCommandInterfaceThreePorts",
                       "TLumCommandInterfaceThreePortsAdd",
                       "TLumCommandInterfaceEthernet",
                       "TLumCommandMaxLoadZones",
                       "TLumCommandMeasurParamsSettings",
                       "TLumCommandMeasuringCalcExtParams",
                       "TLumCommandMeterConstant",
                       "TLumCommandModbus",
                       "TLumCommandPasswordFirstSet",
                       "TLumCommandPasswordSecondSet",
                       "TLumCommandPPP",
                       "TLumCommandReadMaxPower",
                       "TLumCommandReadMaxPower",
                       "TLumCommandResetMaxPower",
                       "TLumCommandResetMaxPower",
                       "TLumCommandSeasonTimeShiftRead",
                       "TLumCommandSeasonTimeShiftWrite",
                       "TLumCommandScheduleDays",
                       "TLumCommandScheduleWeeks",
                       "TLumCommandScheduleSeasons",
                       "TLumCommandScheduleEspecials",
                       "TLumCommandStartMeasuringInterval",
                       "TLumCommandStartStopDateTime",
                       "TLumCommandSystemDataRead",
                       "TLumCommandTimeCorrection",
                       "TLumCommandWebPages",
                       "TLumCommandWorkRegime",
                       "TLumCommandIECParamsMSecSWord",
                       "TLumCommandIECParamsMSecFloat",
                       "TLumCommandIECSocket1ParamsSecSWord",
                       "TLumCommandIECSocket2ParamsSecSWord",
                       "TLumCommandIECSocket1ParamsSecFloat",
                       "TLumCommandIECSocket2ParamsSecFloat",
                       "TLumCommandIECSocket1ParamsDaySWord",
                       "TLumCommandIECSocket2ParamsDaySWord",
                       "TLumCommandIECParamsDayFloat",
                       "TLumCommandIECParamsEnergyFloat",
                       "TLumCommandIECParamsEnergyCorrectionFloat",
                       "TLumCommandIECParamsPowerAFloat",
                       "TLumCommandIECParamsPowerBFloat",
                       "TLumCommandIECParamsSurgeSWord",
                       "TLumCommandIECParamsSurgeFloat",
                       "TLumCommandIECParamsShortTermFlicker",
                       "TLumCommandIECParamsLongTermFlicker",
                       "TLumCommandIECSettings",
                       "TLumCommandOrbiz",
                       "TLumCommandNTP",
                       "TLumCommandTemperatureInsideDevice",
                       "TLumCommandDevModificationExt",
                       "TLumCommandDevModificationFull",
                   }));
  // The seasonal write names the seasonal read as its read companion. That is how a partial
  // seasonal write gets its read from a different class, and the read itself has no companion.
  auto& catalogue = driver().Catalogue();
  EXPECT_EQ(catalogue.Get<TLumCommandSeasonTimeShiftWrite>()->ReadCompanion(),
            catalogue.Get<TLumCommandSeasonTimeShiftRead>());
  EXPECT_EQ(catalogue.Get<TLumCommandSeasonTimeShiftRead>()->ReadCompanion(), nullptr);
}

// After a run: the read parameters of the completed items reach the working storage, nothing of a
// failed item does; before a write only the written parameters go to the exchange storage.
TEST_F(CommandFrameworkTest, DriversManagerMovesValuesByItemAndState) {
  // Records the groups of parameter indexes that the manager reports as shown.
  TRecordingNotifications notes;
  parameters.DriversManager().SetNotificationWindow(&notes);
  // x is the exchange storage, where values arrive from the meter, and w is the working storage,
  // where processed values land.
  auto& x = static_cast<TDriverStorageWithTypedElements&>(*exchange()).Typed();
  auto& w = static_cast<TDriverStorageWithTypedElements&>(*parameters.Drivers().WorkingStorage()).Typed();
  x.VornDeviceStatus(pi::WorkRegime).SetValue(4);
  x.Shortint(pi::TimeZone).SetValue(7);
  x.Shortint(pi::AutoTimeCorrection).SetValue(-7);

  // The read list has three items in this order: the work-regime command, the date-time command
  // and the time-correction command.
  auto read = List({pi::WorkRegime, pi::TimeZone, pi::AutoTimeCorrection});
  driver().PrepareRead(&read);
  auto& items = driver().ExecuteList();
  items.Items(0).Result = crDone;    // work mode
  items.Items(1).Result = crFailed;  // date and time
  items.Items(2).Result = crDone;    // corrections: only the one read
  // Copies the read parameters of the crDone items from x to w. TimeZone stays 0 because its item
  // failed, while AutoTimeCorrection comes through at -7.
  parameters.DriversManager().ProcessReadResults(items);
  EXPECT_EQ(w.VornDeviceStatus(pi::WorkRegime).Value(), 4);
  EXPECT_EQ(w.Shortint(pi::TimeZone).Value(), 0);
  EXPECT_EQ(w.Shortint(pi::AutoTimeCorrection).Value(), -7);
  // One notification carries the parameters that were copied, in list order.
  EXPECT_EQ(notes.shown(), (std::vector<std::vector<int>>{{pi::WorkRegime, pi::AutoTimeCorrection}}));

  w.Shortint(pi::TimeZone).SetValue(3);
  w.DeviceDateTime(pi::CurrentDateTime).SetValue({1, 1, 25, 0, 0, 0});
  auto write = List({pi::TimeZone});
  // The partial write makes the list a date-time read followed by a write, so item 1 is the write.
  // items still refers to the driver's list, which now holds these new items.
  driver().PrepareWrite(&write);
  // Only parameters in cesWrite reach x. CurrentDateTime was set in w but is not being written, so
  // x keeps its default value.
  parameters.DriversManager().CopyWrittenValuesToExchangeStorage(items.Items(1));
  EXPECT_EQ(x.Shortint(pi::TimeZone).Value(), 3);
  EXPECT_EQ(x.DeviceDateTime(pi::CurrentDateTime).Value(), TDeviceDateTimeValue{});
}

}  // namespace
