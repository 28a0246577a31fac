// The "Время", "Режим работы" and "Сведения" sections without a meter: what their boxes put into a
// write, the time zone and the computer's clock, the IPv4 address field, the work-mode choice and
// the texts the device information makes of the stored values.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <chrono>

#include "core/common/Clock.h"
#include "core/common/IPv4Text.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/sectionkit/IPAddressEdit.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/system/ConfigDateTimeFrame.h"
#include "gui/sections/system/ConfigDeviceInfoFrame.h"
#include "gui/sections/system/ConfigWorkRegimeFrame.h"
#include "gui/sections/system/DataDateTimeFrame.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// Collects the Index of each parameter in list order, so comparing with an expected vector checks
// the order as well as the members.
std::vector<int> Indexes(const TParametersList& list) {
  std::vector<int> v;
  for (const TIndexedParameter* p : list) v.push_back(p->Index);
  return v;
}

// Runs the action and returns the what() text of a thrown Exception. It returns an empty string
// when nothing is thrown, so an empty result in the checks below means the action passed. Other
// exception types are not caught and fail the slot.
QString Error(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

// 15.06.2030 10:20:30 UTC.
IClock::WallTime Wall() {
  using namespace std::chrono;
  // With the 19800-second offset used below, this moment shows as 15:50:30, because 10:20:30 plus
  // 5 h 30 min gives 15:50:30.
  return sys_days{year{2030} / June / 15} + hours(10) + minutes(20) + seconds(30);
}

}  // namespace

// All slots share one TParameters whose drivers are registered once, so values stored by one slot
// stay in the working storage for the next. The work-regime slot, for example, leaves WorkRegime
// at 200.
class DateTimeSectionTest : public QObject {
  Q_OBJECT

  TParameters parameters_;

  // The static_cast assumes the registered drivers' working storage is a TDriverStorage; Typed()
  // then reaches the typed elements that the checks set and read.
  TDriverStorage& Storage() { return static_cast<TDriverStorage&>(*parameters_.Drivers().WorkingStorage()); }
  const TTypedStorageElements& Typed() { return Storage().Typed(); }
  // Pushes the stored values of the given parameters into the section controls through the
  // drivers' GUI. Take is the reverse path, from the controls back into the storage.
  void Put(std::initializer_list<int> indexes) {
    TParametersList list;
    for (int i : indexes) list.Add(parameters_.Param(i));
    parameters_.Drivers().GUI()->SetValuesIntoControls(&list);
  }
  // For a section whose group box is cleared, this leaves the storage unchanged, as
  // aClearedGroupLeavesTheStorageAsItIs shows.
  void Take(std::initializer_list<int> indexes) {
    TParametersList list;
    for (int i : indexes) list.Add(parameters_.Param(i));
    parameters_.Drivers().GUI()->GetValuesFromControls(&list);
  }
  template <class F>
  std::unique_ptr<F> Make() {
    // Create hands back a raw pointer. Wrapping it frees the section when the slot ends, so each
    // slot builds its own frames.
    return std::unique_ptr<F>(TConfigAncestorFrame::Create<F>(&parameters_));
  }

 private slots:
  // Runs once before the first slot, which is why the parameters above are shared rather than
  // rebuilt.
  void initTestCase() { RegisterStandardDrivers(parameters_.Drivers()); }

  // Runs after every slot, so the dialog answers queued with AnswerMessage are checked per slot.
  void cleanup() { CHECK_DIALOGS_DONE(); }

  // The same list is passed to every call. Each expectation below is exact (0, then 18, then one
  // group), which shows that GetParameters replaces the list's contents rather than appending to
  // it.
  void eachBoxAddsItsGroupToAWrite() {
    auto section = Make<TConfigDateTimeFrame>();
    TDataDateTimeFrame& f = *section->DataFrame();
    TParametersList list;
    // Nothing is ticked at first: a write sends nothing, a read everything.
    section->GetParameters(list, TSectionOperation::Write);
    QCOMPARE(list.Count(), 0);
    section->GetParameters(list, TSectionOperation::Read);
    QCOMPARE(list.Count(), 18);
    // Each box is paired with the parameter indexes a write must carry, in the order they must
    // appear.
    const struct {
      QGroupBox* box;
      std::vector<int> written;
    } groups[] = {
        {f.gbDateTime, {pi::CurrentDateTime, pi::TimeZone}},
        {f.gbSeasonTime,
         {pi::SeasonTimeKind, pi::SummerTimeTransition, pi::SummerTimeAuto, pi::WinterTimeTransition,
          pi::WinterTimeAuto}},
        {f.gbIntervals, {pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay}},
        {f.gbCorrection, {pi::AutoTimeCorrection, pi::SoftwareTimeCorrection}},
        {f.gbNtp, {pi::NtpEnabled, pi::NtpServerAddress, pi::NtpPort, pi::NtpAllowedOfflineTime}},
    };
    // Each box is ticked alone and cleared again before the next, so each write holds only that
    // box's group. The box's first child widget is enabled and disabled with it.
    for (const auto& group : groups) {
      group.box->setChecked(true);
      QVERIFY(group.box->findChildren<QWidget*>().first()->isEnabled());
      section->GetParameters(list, TSectionOperation::Write);
      QCOMPARE(Indexes(list), group.written);
      group.box->setChecked(false);
      QVERIFY(!group.box->findChildren<QWidget*>().first()->isEnabled());
    }

    // The two boxes act independently. With gbWorkRegime ticked and gbAutoTransition cleared, only
    // WorkRegime is written.
    auto regime = Make<TConfigWorkRegimeFrame>();
    regime->GetParameters(list, TSectionOperation::Write);
    QCOMPARE(list.Count(), 0);
    regime->gbAutoTransition->setChecked(true);
    regime->GetParameters(list, TSectionOperation::Write);
    QCOMPARE(Indexes(list), (std::vector<int>{pi::StartDateTimeWanted, pi::StopDateTimeWanted}));
    regime->gbWorkRegime->setChecked(true);
    regime->gbAutoTransition->setChecked(false);
    regime->GetParameters(list, TSectionOperation::Write);
    QCOMPARE(Indexes(list), (std::vector<int>{pi::WorkRegime}));

    // The device information frame offers nothing to write, even though its Put path is used
    // later.
    auto info = Make<TConfigDeviceInfoFrame>();
    info->GetParameters(list, TSectionOperation::Write);
    QCOMPARE(list.Count(), 0);
  }

  // Stored 20 shows in the spin box. The box is then set to 25, but while gbIntervals is cleared,
  // Take keeps 20. Only after the box is ticked does 25 reach the storage.
  void aClearedGroupLeavesTheStorageAsItIs() {
    auto section = Make<TConfigDateTimeFrame>();
    TDataDateTimeFrame& f = *section->DataFrame();
    Typed().Byte(pi::MonthStartDay).SetValue(20);
    Put({pi::MonthStartDay});
    QCOMPARE(f.seMonthStartDay->value(), 20);
    f.seMonthStartDay->setValue(25);
    Take({pi::MonthStartDay});
    QCOMPARE(Typed().Byte(pi::MonthStartDay).Value(), uint8_t(20));
    f.gbIntervals->setChecked(true);
    Take({pi::MonthStartDay});
    QCOMPARE(Typed().Byte(pi::MonthStartDay).Value(), uint8_t(25));
  }

  void storedValuesShowAndComeBack() {
    auto section = Make<TConfigDateTimeFrame>();
    TDataDateTimeFrame& f = *section->DataFrame();
    // Every group is ticked so that the Take calls below write back into the storage.
    for (QGroupBox* box : {f.gbDateTime, f.gbSeasonTime, f.gbIntervals, f.gbCorrection, f.gbNtp})
      box->setChecked(true);
    Typed().Byte(pi::WeekStartDay).SetValue(0);
    // The auto flags work opposite to their names in the radio buttons: 1 checks rbSummerManual
    // and enables its date edit, while 0 checks rbWinterAuto and disables dtpWinter.
    Typed().Byte(pi::SummerTimeAuto).SetValue(1);
    Typed().Byte(pi::WinterTimeAuto).SetValue(0);
    // The fields run as day, month, two-digit year, hour, minute, second. For example, {28, 3, 27,
    // ...} shows as 28.03.2027 in dtpSummer.
    Typed().DeviceDateTime(pi::SummerTimeTransition).SetValue({28, 3, 27, 2, 0, 0});
    Typed().DeviceDateTime(pi::SummerTimeTransitionAuto).SetValue({26, 3, 28, 2, 0, 0});
    // A transition that is not a real date shows as an empty text instead of raising.
    Typed().DeviceDateTime(pi::WinterTimeTransitionAuto).SetValue({31, 2, 28, 3, 0, 0});  // no such day
    Typed().Shortint(pi::SoftwareTimeCorrection).SetValue(-20);
    // The lowest byte of the stored word is the first octet shown, so this value reads as
    // 10.0.2.3.
    Typed().IPAddress(pi::NtpServerAddress).SetValue(0x0302000A);
    Put({pi::WeekStartDay, pi::SummerTimeAuto, pi::WinterTimeAuto, pi::SummerTimeTransition,
         pi::SummerTimeTransitionAuto, pi::WinterTimeTransitionAuto, pi::SoftwareTimeCorrection,
         pi::NtpServerAddress});
    QCOMPARE(f.cbWeekStartDay->currentText(), QStringLiteral("Воскресенье"));
    QVERIFY(f.rbSummerManual->isChecked());
    QVERIFY(f.dtpSummer->isEnabled());
    QVERIFY(f.rbWinterAuto->isChecked());
    QVERIFY(!f.dtpWinter->isEnabled());
    QCOMPARE(f.dtpSummer->date(), QDate(2027, 3, 28));
    QCOMPARE(f.edSummerAuto->text(), QStringLiteral("26.03.2028"));
    QCOMPARE(f.edWinterAuto->text(), QString());
    QCOMPARE(f.seSoftwareCorrection->value(), -20);
    QCOMPARE(f.edNtpAddress->text(), QStringLiteral("10.0.2.3"));

    // A new summer day keeps the hour of the switch; Saturday is stored as 6, Sunday as 0.
    f.dtpSummer->setDate(QDate(2029, 3, 25));
    // Index 5 of the week-start list is stored as 6.
    f.cbWeekStartDay->setCurrentIndex(5);
    // Checking the manual winter button stores WinterTimeAuto as 1, the reverse of the value read
    // in above.
    f.rbWinterManual->setChecked(true);
    Take({pi::SummerTimeTransition, pi::WeekStartDay, pi::WinterTimeAuto});
    // The new date 25.03.2029 is combined with the hour 2 kept from the earlier stored transition.
    QVERIFY((Typed().DeviceDateTime(pi::SummerTimeTransition).Value() ==
             TDeviceDateTimeValue{25, 3, 29, 2, 0, 0}));
    QCOMPARE(Typed().Byte(pi::WeekStartDay).Value(), uint8_t(6));
    QCOMPARE(Typed().Byte(pi::WinterTimeAuto).Value(), uint8_t(1));

    // An address that does not read as one stops the taking.
    f.edNtpAddress->setText(QStringLiteral("10.0"));
    // The text "10.0" has only two parts, so Take raises an Exception whose message names the
    // field's caption.
    QCOMPARE(Error([&] { Take({pi::NtpServerAddress}); }),
             QStringLiteral("Значение параметра \"IP адрес NTP-сервера\" некорректно."));
  }

  // With nothing stored, the list shows Moscow among its 13 zones. Put selects the entry matching
  // the stored offset; an offset with no entry, here -2, raises with the frame's name in the
  // message.
  void timeZoneFromStorage() {
    auto section = Make<TConfigDateTimeFrame>();
    TDataDateTimeFrame& f = *section->DataFrame();
    QCOMPARE(f.cbTimeZone->currentText(), QStringLiteral("GMT+03 Москва"));
    QCOMPARE(f.cbTimeZone->count(), 13);
    f.gbDateTime->setChecked(true);
    Typed().Shortint(pi::TimeZone).SetValue(12);
    Put({pi::TimeZone});
    QCOMPARE(f.cbTimeZone->currentText(), QStringLiteral("GMT+12 П.-Камчатский"));
    // Index 7 is stored as offset 7.
    f.cbTimeZone->setCurrentIndex(7);
    Take({pi::TimeZone});
    QCOMPARE(Typed().Shortint(pi::TimeZone).Value(), int8_t(7));
    Typed().Shortint(pi::TimeZone).SetValue(-2);
    QCOMPARE(Error([&] { Put({pi::TimeZone}); }),
             QStringLiteral("TDataDateTimeFrame.Часовой пояс для заданного значения смещения не найден"));
  }

  void computerClockAndZone() {
    // A fake clock and a replaced ComputerUtcOffset make the computer's time and zone fixed for
    // the slot.
    TFakeClock clock(Wall());
    auto section = Make<TConfigDateTimeFrame>();
    TDataDateTimeFrame& f = *section->DataFrame();
    // The clock is set before the tick so the shown and taken times come from the fake clock.
    f.SetClock(&clock);
    std::optional<int> offset = 19800;
    f.ComputerUtcOffset = [&offset] { return offset; };

    // The computer-time box stays disabled until gbDateTime is ticked.
    QVERIFY(!f.cbUseComputerTime->isEnabled());
    f.gbDateTime->setChecked(true);
    f.cbUseComputerTime->setChecked(true);
    QVERIFY(f.tmComputerTime->isActive());
    QCOMPARE(f.cbTimeZone->currentText(), QStringLiteral("GMT+06 Новосибирск"));
    QCOMPARE(f.dtpDate->date(), QDate(2030, 6, 15));
    // The shown time is UTC plus the exact offset, 5 h 30 min, while the zone list rounds that
    // offset to +6.
    QCOMPARE(f.dtpTime->time(), QTime(15, 50, 30));

    // What a write sends is the computer's time of that moment.
    clock.Advance(std::chrono::seconds(75));
    // The timer is not run here, yet the written time is 15:51:45, which is 15:50:30 plus 75
    // seconds. Take therefore reads the clock at the moment of taking, not the edits' last shown
    // value.
    Take({pi::CurrentDateTime, pi::TimeZone});
    QVERIFY(
        (Typed().DeviceDateTime(pi::CurrentDateTime).Value() == TDeviceDateTimeValue{15, 6, 30, 15, 51, 45}));
    QCOMPARE(Typed().Shortint(pi::TimeZone).Value(), int8_t(6));

    // Ticking again takes the zone again: halves go to the even hour; unknown is Moscow.
    offset = 16200;
    f.cbUseComputerTime->setChecked(false);
    QVERIFY(!f.tmComputerTime->isActive());
    f.cbUseComputerTime->setChecked(true);
    QCOMPARE(f.cbTimeZone->currentText(), QStringLiteral("GMT+04 Самара"));
    offset.reset();
    f.cbUseComputerTime->setChecked(false);
    f.cbUseComputerTime->setChecked(true);
    QCOMPARE(f.cbTimeZone->currentText(), QStringLiteral("GMT+03 Москва"));

    // A zone the list does not offer leaves the choice alone and says so.
    for (int seconds : {-18000, 48600}) {
      offset = seconds;
      f.cbUseComputerTime->setChecked(false);
      QStringList told;
      // The answer is queued before the tick that shows the message. told collects the message
      // text, and the box is cleared first so the tick takes the zone again.
      AnswerMessage(mrOk, &told);
      f.cbUseComputerTime->setChecked(true);
      QCOMPARE(f.cbTimeZone->currentText(), QStringLiteral("GMT+03 Москва"));
      QCOMPARE(told.size(), 1);
      QVERIFY2(told[0].contains(seconds < 0 ? QStringLiteral("GMT-05") : QStringLiteral("GMT+14")),
               qPrintable(told[0]));
      QVERIFY(told[0].endsWith(QStringLiteral("Часовой пояс не изменен.")));
    }

    // The timer stops with the group's box.
    f.gbDateTime->setChecked(false);
    QVERIFY(!f.tmComputerTime->isActive());
  }

  // Each row gives the input text, what CorrectedAddress returns, and the address it leaves,
  // written back as text.
  void ipAddressField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("valid") << "192.168.0.2" << true << "192.168.0.2";
    // Blanks around the parts are ignored, and the address counts as valid.
    QTest::newRow("blanks") << " 10. 0.0 .1" << true << "10.0.0.1";
    QTest::newRow("too large") << "10.0.0.300" << false << "10.0.0.255";
    QTest::newRow("two parts") << "10.0" << false << "10.0.0.0";
    QTest::newRow("empty part") << "1..2.3" << false << "1.0.2.3";
    QTest::newRow("five parts") << "1.2.3.4.5" << false << "1.2.3.4";
    // A part too large for a byte becomes 255, as 300 does in the row above.
    QTest::newRow("long number") << "99999999999.1.1.1" << false << "255.1.1.1";
    QTest::newRow("empty") << "" << false << "0.0.0.0";
  }
  void ipAddressField() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, corrected);
    uint32_t address = 1;
    QCOMPARE(TIPAddressEdit::CorrectedAddress(text, address), valid);
    QCOMPARE(QString::fromStdString(IPv4Text(address)), corrected);
  }

  void ipAddressTypingAndLeaving() {
    TIPAddressEdit edit(QStringLiteral("IP адрес NTP-сервера"));
    edit.show();
    // Typing turns commas into dots and drops letters and semicolons, so this input becomes
    // 10.0.0.300.
    TypeText(&edit, QStringLiteral("10,0x,0;,3ю00"));
    QCOMPARE(edit.text(), QStringLiteral("10.0.0.300"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("10.0.0.30"));
    TypeText(&edit, QStringLiteral("0"));

    QStringList told;
    AnswerMessage(mrOk, &told);
    // Leaving the field with an invalid address shows one message that includes the caption given
    // to the constructor. After OK, the field is corrected to 10.0.0.255.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&edit, &out);
    QCOMPARE(told,
             QStringList{QStringLiteral("Значение параметра \"IP адрес NTP-сервера\" некорректно.\r\n"
                                        "После закрытия данного сообщения будет произведена коррекция.")});
    QCOMPARE(edit.text(), QStringLiteral("10.0.0.255"));
    // A valid address leaves quietly.
    QApplication::sendEvent(&edit, &out);
  }

  void workModeChoice() {
    auto section = Make<TConfigWorkRegimeFrame>();
    auto info = Make<TConfigDeviceInfoFrame>();
    QStringList captions;
    // Captions come in WorkModes order. Each mode's button is looked up by its code, so code 3 has
    // no button.
    for (const TWorkMode& mode : TConfigWorkRegimeFrame::WorkModes())
      captions << section->ModeButton(mode.Code)->text();
    QCOMPARE(captions, (QStringList{"Стоп", "Пуск", "Сброс (архивов)", "Калибровка", "Поверка", "Расчет ПКЭ",
                                    "Инициализация (возврат к заводским настройкам)"}));
    // All buttons stay disabled until gbWorkRegime is ticked. Even then, the buttons for codes 4
    // and 6 (calibration and the PKE calculation) stay disabled.
    QVERIFY(!section->ModeButton(0)->isEnabled());
    section->gbWorkRegime->setChecked(true);
    for (int code : {0, 1, 2, 5, 7}) QVERIFY(section->ModeButton(code)->isEnabled());
    for (int code : {4, 6}) QVERIFY(!section->ModeButton(code)->isEnabled());
    QCOMPARE(section->findChild<QLabel*>("lblCareful")->text(),
             QStringLiteral("Будьте осторожны в выборе режима!"));

    // The two destructive modes warn under the buttons; the others do not.
    const QString reset = QStringLiteral(
        "Внимание! При установке данного режима работы происходит: инициализация базы данных прибора и "
        "удаление "
        "всех результатов измерений, сохраненных в энергонезависимой памяти. Выполнение данной операции "
        "занимает "
        "некоторое время, в течение которого работа с прибором будет невозможна");
    const QString factory = QStringLiteral(
        "Внимание! При установке данного режима работы происходит: возврат к заводским настройкам прибора и "
        "удаление "
        "всех накопленных результатов измерений. Выполнение данной операции занимает некоторое время, в "
        "течение "
        "которого работа с прибором будет невозможна");
    const struct {
      int code;
      QString warning;
    } choices[] = {{2, reset}, {0, {}}, {7, factory}, {5, {}}};
    // Each click selects a mode, and Take stores its code. The warning label is visible only for
    // codes 2 and 7, and the other codes hide it again.
    for (const auto& c : choices) {
      section->ModeButton(c.code)->click();
      // isVisibleTo is used because the section is never shown, so isVisible would be false for
      // every child.
      QCOMPARE(section->lblModeWarning->isVisibleTo(section.get()), !c.warning.isEmpty());
      if (!c.warning.isEmpty()) QCOMPARE(section->lblModeWarning->text(), c.warning);
      Take({pi::WorkRegime});
      QCOMPARE(Typed().VornDeviceStatus(pi::WorkRegime).Value(), uint8_t(c.code));
    }

    // Stored modes: a known one is chosen; calibration is shown but cannot be written back; one the
    // section does not know chooses nothing, is named with its number and never raises.
    const struct {
      uint8_t stored;
      int chosen;
      QString text;
      QString takeError;
    } stored[] = {
        {1, 1, "Пуск", {}},
        {4, 4, "Калибровка", "Режим \"Калибровка\" недоступен для установки"},
        {6, 6, "Расчет ПКЭ", "Режим \"Расчет ПКЭ\" недоступен для установки"},
        {3, -1, "Неизвестный режим работы (3)", "Неверно выставлен режим работы прибора (д.б. константой)"},
        {200, -1, "Неизвестный режим работы (200)",
         "Неверно выставлен режим работы прибора (д.б. константой)"},
    };
    // For each stored value, Put never raises. An unknown code selects no button (ChosenMode is
    // -1) and its text also goes into the warning label. Take then raises the listed message, and
    // a known but disabled mode raises its own message.
    for (const auto& s : stored) {
      Typed().VornDeviceStatus(pi::WorkRegime).SetValue(s.stored);
      QCOMPARE(Error([&] { Put({pi::WorkRegime}); }), QString());
      QCOMPARE(section->ChosenMode(), s.chosen);
      QCOMPARE(info->edWorkRegime->text(), s.text);
      if (s.chosen < 0) QCOMPARE(section->lblModeWarning->text(), s.text);
      QCOMPARE(Error([&] { Take({pi::WorkRegime}); }), s.takeError);
    }
    // With its box cleared the section takes nothing, so nothing can stop a save.
    section->gbWorkRegime->setChecked(false);
    // The storage keeps 200 from the last row above, because a cleared box takes nothing.
    QCOMPARE(Error([&] { Take({pi::WorkRegime}); }), QString());
    QCOMPARE(Typed().VornDeviceStatus(pi::WorkRegime).Value(), uint8_t(200));
  }

  // Rows pair a two-byte code, a suffix, a 64-byte full description and a model name with the
  // expected text.
  void modificationTexts_data() {
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<char>("suffix");
    QTest::addColumn<QByteArray>("full");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("text");
    // The model and each code character are joined with dashes. A zero suffix is left out, an
    // empty model becomes "Неизвестный прибор", a zero second code byte gives an empty text, and a
    // non-empty full description is used as it stands.
    QTest::newRow("code and suffix") << QByteArray("A2") << 'L' << QByteArray() << "M"
                                     << "M-A-2-L";
    QTest::newRow("no suffix") << QByteArray("51") << '\0' << QByteArray() << "M"
                               << "M-5-1";
    QTest::newRow("no model") << QByteArray("51") << '1' << QByteArray() << ""
                              << "Неизвестный прибор-5-1-1";
    QTest::newRow("half a code") << QByteArray("5\0", 2) << '1' << QByteArray() << "M"
                                 << "";
    QTest::newRow("full description") << QByteArray("51") << '1' << QByteArray("Tarvik-8.80L-5A") << "M"
                                      << "Tarvik-8.80L-5A";
  }
  void modificationTexts() {
    QFETCH(QByteArray, code);
    QFETCH(char, suffix);
    QFETCH(QByteArray, full);
    QFETCH(QString, model);
    QFETCH(QString, text);
    // The full description is padded with zero bytes to 64, so an empty one leaves the whole
    // buffer zeroed.
    std::vector<uint8_t> fullBytes(64, 0);
    std::copy(full.begin(), full.end(), fullBytes.begin());
    const uint8_t codeBytes[2] = {static_cast<uint8_t>(code[0]), static_cast<uint8_t>(code[1])};
    QCOMPARE(
        TConfigDeviceInfoFrame::ModificationText(codeBytes, static_cast<uint8_t>(suffix), fullBytes, model),
        text);
  }

  void deviceInformationShowsStoredValues() {
    auto info = Make<TConfigDeviceInfoFrame>();
    // The model name is replaced so the modification text begins with "Tarvik".
    info->DeviceModelName = [] { return QStringLiteral("Tarvik"); };
    TIxStringGrid& grid = *info->grdCalibration;
    // Until coefficients arrive the grid shows none.
    for (int r = 1; r < grid.RowCount(); ++r)
      for (int c = 1; c < grid.ColCount(); ++c) QVERIFY(grid.Cells(c, r).isEmpty());
    QCOMPARE(grid.Cells(1, 0), QStringLiteral("Фаза А"));
    QCOMPARE(grid.Cells(0, TConfigDeviceInfoFrame::GainRow(1)), QStringLiteral("U ~2"));
    QCOMPARE(grid.Cells(0, TConfigDeviceInfoFrame::GainRow(9)), QStringLiteral("I ~8"));
    QCOMPARE(info->lblMinVersion->text(), QStringLiteral("04.25"));

    // The coefficient block is edited in place through its byte span. Words are stored low byte
    // first, so 0x00, 0x40 is 16384.
    std::span<uint8_t> block = Typed().CalibrationCoefficients(pi::CalibrationCoefficients).Bytes();
    // The block is zeroed so values left by earlier slots cannot show. Zeroed entries show as
    // 0,00, as checked at PhaseRow(0).
    std::fill(block.begin(), block.end(), 0);
    block[0] = 0x00, block[1] = 0x40;                              // phase A, U1: 16384
    block[36 + 4] = 0x00, block[36 + 5] = 0x20;                    // phase B, I1 gain: 8192
    block[72 + 4 + 28 + 2] = 0x00, block[72 + 4 + 28 + 3] = 0xFF;  // phase C, I8 phase: -256
    Typed().Chars2(pi::DeviceModification).SetText("A2");
    Typed().Char(pi::DeviceDesign).SetValue('L');
    Typed().Chars5(pi::SoftwareVersion).SetText("06.40");
    Typed().Float(pi::Temperature).SetValue(-5.12f);
    Typed().Byte(pi::CalibrationForbidden).SetValue(1);
    Put({pi::CalibrationCoefficients, pi::DeviceModification, pi::DeviceDesign, pi::SoftwareVersion,
         pi::Temperature, pi::CalibrationForbidden});
    // A gain of 16384 shows as 1,0000 and 8192 as 0,5000, with a comma as the decimal separator.
    QCOMPARE(grid.Cells(1, TConfigDeviceInfoFrame::GainRow(0)), QStringLiteral("1,0000"));
    QCOMPARE(grid.Cells(2, TConfigDeviceInfoFrame::GainRow(2)), QStringLiteral("0,5000"));
    QCOMPARE(grid.Cells(3, TConfigDeviceInfoFrame::PhaseRow(7)), QStringLiteral("-1,40"));
    QCOMPARE(grid.Cells(1, TConfigDeviceInfoFrame::PhaseRow(0)), QStringLiteral("0,00"));
    // The code "A2" and design 'L' follow the modificationTexts rules with the replaced model
    // name.
    QCOMPARE(info->edModification->text(), QStringLiteral("Tarvik-A-2-L"));
    QCOMPARE(info->edVersions[0]->text(), QStringLiteral("06.40"));
    // -5.12 is shown rounded to whole degrees.
    QCOMPARE(info->edTemperature->text(), QStringLiteral("-5 °C"));
    QVERIFY(info->cbCalibrationForbidden->isChecked());
  }
};

// Registers the test class with the GUI test runner.
KONFIG_GUI_TEST(DateTimeSectionTest)
#include "DateTimeSectionTest.moc"
