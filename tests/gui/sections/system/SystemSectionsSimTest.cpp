// The "Время", "Режим работы" and "Сведения" tabs of the main window against the stand-in meter
// in-process: read, edit, write, and what the meter then holds and reports back.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <functional>

#include "core/common/Format.h"
#include "gui/binding/NotSetDate.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/sectionkit/IPAddressEdit.h"
#include "gui/sections/SectionsMap.h"
#include "gui/sections/system/ConfigDateTimeFrame.h"
#include "gui/sections/system/ConfigDeviceInfoFrame.h"
#include "gui/sections/system/ConfigWorkRegimeFrame.h"
#include "gui/sections/system/DataDateTimeFrame.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

TDevByteArray Bytes(std::initializer_list<int> values) {
  TDevByteArray bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

}  // namespace

class SystemSectionsSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;
  TMeterSim* sim_ = nullptr;
  TMainForm* window_ = nullptr;

  void Start(const TMeterSimOptions& options = {}) {
    stand_ = std::make_unique<TSimWindow>(options);
    sim_ = &stand_->Sim();
    window_ = &stand_->Window();
  }

  template <class F>
  F* Tab(TSectionId id) {
    return stand_->Tab<F>(id);
  }
  // Runs the tab's read (0) or write (1) to its end; the exchange's result text.
  QString Exchange(int direction) { return stand_->Exchange(direction); }
  TDevByteArray Kept(uint8_t code) const { return stand_->Kept(code); }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  // Writes known contents first, reads them into the tab, edits one value in every group and
  // writes. It then checks the raw blocks and reads back, so both directions of each field's
  // encoding are covered.
  void timeSectionReadEditWriteReadBack() {
    Start();
    // Known contents to start from.
    QVERIFY(sim_->Engine().SetBlock({10, 49, 0}, Bytes({0, 1, 1})));
    // Bytes 1-4 are the NTP address, 5-6 the port (123, 0 is 123 low byte first), and 7-8 the
    // offline time, low byte first: 0x0E10 = 3600, as checked two lines below.
    QVERIFY(sim_->Engine().SetBlock({10, 60, 0}, Bytes({0, 192, 168, 0, 1, 123, 0, 0x10, 0x0E})));
    auto* section = Tab<TConfigDateTimeFrame>(TSectionId::DateTime);
    QVERIFY(section);
    TDataDateTimeFrame& f = *section->DataFrame();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(f.edNtpAddress->text(), QStringLiteral("192.168.0.1"));
    QCOMPARE(f.seNtpPort->value(), 123);
    QCOMPARE(f.seNtpOfflineTime->value(), 3600);
    QCOMPARE(f.cbWeekStartDay->currentText(), QStringLiteral("Понедельник"));
    QVERIFY(!f.edSummerAuto->text().isEmpty());
    // Builds the meter's date and time from the two editors: midnight of the date plus whole
    // seconds of the time. This must be within two minutes of the computer's clock, since nothing
    // set block 50 before the read.
    const QDateTime meterNow =
        f.dtpDate->date().startOfDay().addSecs(f.dtpTime->time().msecsSinceStartOfDay() / 1000);
    QVERIFY(qAbs(meterNow.secsTo(QDateTime::currentDateTime())) < 120);
    // How far the meter's clock is from the computer's, as read.
    QVERIFY2(f.lblClockOffset->text().startsWith(QStringLiteral("Часы прибора")),
             qPrintable(f.lblClockOffset->text()));

    // One value in each group, every box ticked.
    for (QGroupBox* box : {f.gbDateTime, f.gbSeasonTime, f.gbIntervals, f.gbCorrection, f.gbNtp})
      box->setChecked(true);
    f.dtpDate->setDate(QDate(2030, 5, 6));
    f.dtpTime->setTime(QTime(12, 34, 56));
    f.cbTimeZone->setCurrentIndex(5);
    f.cbSeasonKind->setCurrentIndex(2);
    f.rbSummerManual->setChecked(true);
    f.dtpSummer->setDate(QDate(2031, 3, 30));
    f.rbWinterAuto->setChecked(true);
    f.cbWeekStartDay->setCurrentIndex(6);
    f.seMonthStartDay->setValue(15);
    f.seAutoCorrection->setValue(3);
    f.seSoftwareCorrection->setValue(-7);
    f.cbNtpEnabled->setChecked(true);
    f.edNtpAddress->setText(QStringLiteral("10.1.2.3"));
    f.seNtpOfflineTime->setValue(600);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    // Day 6, month 5, year 30 for 2030, then 12:34:56; the trailing 5 matches the time zone entry
    // chosen above.
    QCOMPARE(Kept(50), Bytes({6, 5, 30, 12, 34, 56, 5}));
    const TDevByteArray season = Kept(48);
    QCOMPARE(season.size(), size_t(15));
    // The first three bytes carry the season kind (index 2) and the manual summer and automatic
    // winter choices as 1 and 0.
    QCOMPARE(TDevByteArray(season.begin(), season.begin() + 3), Bytes({2, 1, 0}));
    // The summer switch keeps the hour the meter had for it.
    QCOMPARE(TDevByteArray(season.begin() + 3, season.begin() + 6), Bytes({30, 3, 31}));
    // The week start Sunday (index 6) goes out as 0 where Monday was 1; the last byte is the month
    // start day 15.
    QCOMPARE(Kept(49), Bytes({0, 0, 15}));
    // The software correction of -7 is sent as one two's-complement byte: 256 - 7 = 249 = 0xF9.
    QCOMPARE(Kept(23), Bytes({3, 0xF9}));
    // The NTP flag becomes 1 once ticked; 600 goes out low byte first as 0x58, 0x02, and the port
    // stays 123.
    QCOMPARE(Kept(60), Bytes({1, 10, 1, 2, 3, 123, 0, 0x58, 0x02}));

    // Read back: the controls show what the meter now holds.
    f.seMonthStartDay->setValue(2);
    f.edNtpAddress->setText(QStringLiteral("1.1.1.1"));
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(f.dtpDate->date(), QDate(2030, 5, 6));
    // The meter was set to 2030, so the label must report it ahead by days.
    QVERIFY2(f.lblClockOffset->text().startsWith(QStringLiteral("Часы прибора спешат на ")) &&
                 f.lblClockOffset->text().contains(QStringLiteral(" сут")),
             qPrintable(f.lblClockOffset->text()));
    QCOMPARE(f.cbTimeZone->currentText(), QStringLiteral("GMT+05 Екатеринбург"));
    QCOMPARE(f.cbSeasonKind->currentText(), QStringLiteral("С переходом"));
    QCOMPARE(f.dtpSummer->date(), QDate(2031, 3, 30));
    QVERIFY(f.rbWinterAuto->isChecked());
    QCOMPARE(f.cbWeekStartDay->currentText(), QStringLiteral("Воскресенье"));
    QCOMPARE(f.seMonthStartDay->value(), 15);
    QCOMPARE(f.seSoftwareCorrection->value(), -7);
    QCOMPARE(f.edNtpAddress->text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(f.seNtpOfflineTime->value(), 600);
  }

  // Dates the meter never had (all zeros: the odd contents' transition dates, the planned start and
  // stop) show as not set and go back as zeros, their "Запись ..." box ticked, until the user sets a
  // date or a time; then only that value changes.
  void datesNeverSetStayZeroUntilSet() {
    // Holds the frame of the block under test; the other pointer stays null.
    struct TDates {
      TDataDateTimeFrame* Time;
      TConfigWorkRegimeFrame* Regime;
    };
    // One case: the block checked, an optional edit, and the offsets that edit alone may change.
    struct Case {
      const char* Name;
      uint8_t Block;
      std::function<void(TDates&)> Edit;
      std::vector<std::pair<size_t, TDevByteArray>> Changed;  // offset in the block, bytes written there
    };
    // In block 48 the summer date sits at offset 3 and the winter one at 9, as day, month,
    // two-digit year. Setting only the stop time writes {1, 1, 0, 23, 0, 0} at offset 6: the unset
    // date goes as day 1, month 1, year 0, followed by 23:00:00.
    const Case cases[] = {
        {"seasons untouched", 48, {}, {}},
        {"winter date picked",
         48,
         [](TDates& d) { d.Time->dtpWinter->setDate(QDate(2031, 10, 26)); },
         {{9, Bytes({26, 10, 31})}}},
        {"summer date picked",
         48,
         [](TDates& d) { d.Time->dtpSummer->setDate(QDate(2031, 3, 30)); },
         {{3, Bytes({30, 3, 31})}}},
        {"start and stop untouched", 1, {}, {}},
        {"start date picked",
         1,
         [](TDates& d) { d.Regime->dtpStartDate->setDate(QDate(2031, 1, 2)); },
         {{0, Bytes({2, 1, 31})}}},
        {"stop time set",
         1,
         [](TDates& d) { d.Regime->dtpStopTime->setTime(QTime(23, 0, 0)); },
         {{6, Bytes({1, 1, 0, 23, 0, 0})}}},
    };
    // Each case restarts the stand, since Start replaces it, so every case begins from the
    // untouched odd contents.
    for (const Case& c : cases) {
      TMeterSimOptions options;
      options.Content = TSimContent::Odd;
      Start(options);
      const TDevByteArray held = Kept(c.Block);
      TDates dates{};
      QDateTimeEdit* marked[2] = {};
      if (c.Block == 48) {
        auto* section = Tab<TConfigDateTimeFrame>(TSectionId::DateTime);
        QVERIFY(section);
        dates.Time = section->DataFrame();
        QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
        // Ticking the group makes the write include the block even when nothing in it was edited.
        dates.Time->gbSeasonTime->setChecked(true);
        marked[0] = dates.Time->dtpSummer, marked[1] = dates.Time->dtpWinter;
      } else {
        dates.Regime = Tab<TConfigWorkRegimeFrame>(TSectionId::WorkRegime);
        QVERIFY(dates.Regime);
        QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
        dates.Regime->gbAutoTransition->setChecked(true);
        marked[0] = dates.Regime->dtpStartDate, marked[1] = dates.Regime->dtpStopDate;
        // The start time field shows no text either while its date is unset.
        QCOMPARE(TNotSetDateMark::ShownText(dates.Regime->dtpStartTime), QString());
      }
      for (QDateTimeEdit* edit : marked) {
        const TNotSetDateMark* mark = TNotSetDateMark::Of(edit);
        QVERIFY2(mark && mark->NotSet() && mark->isVisible(), c.Name);
        QCOMPARE(mark->text(), QStringLiteral("не задано"));
        QCOMPARE(TNotSetDateMark::ShownText(edit), QString());
      }
      if (c.Edit) c.Edit(dates);
      QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
      TDevByteArray expected = held;
      // Patches only the case's changed bytes into what the meter held before.
      for (const auto& [at, bytes] : c.Changed) std::copy(bytes.begin(), bytes.end(), expected.begin() + at);
      // On a mismatch, the message names the case and the first differing byte.
      QVERIFY2(Kept(c.Block) == expected,
               qPrintable(
                   QStringLiteral("%1: byte %2").arg(c.Name).arg(FirstDifference(Kept(c.Block), expected))));
    }
  }

  void aValueOutOfRangeStopsTheWrite() {
    Start();
    auto* section = Tab<TConfigDateTimeFrame>(TSectionId::DateTime);
    QVERIFY(section);
    TDataDateTimeFrame& f = *section->DataFrame();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    const TDevByteArray season = Kept(48);
    const TDevByteArray clock = Kept(50);
    const TDevByteArray ntp = Kept(60);
    // The log size before the attempt; any frame sent would grow it.
    const int frames = static_cast<int>(sim_->Log().Records().size());

    // The verifier's own message, and nothing goes to the meter.
    f.gbSeasonTime->setChecked(true);
    f.gbDateTime->setChecked(true);
    f.rbSummerManual->setChecked(true);
    f.dtpSummer->setDate(QDate(2005, 3, 27));
    // The error text shows the summer switch's hour, minute and second from bytes 6-8 of the held
    // block, zero-padded to two digits.
    const QString hour = QStringLiteral("%1").arg(season[6], 2, 10, QLatin1Char('0'));
    QStringList shown;
    // Queues an OK for the coming message box and collects its text into shown.
    AnswerMessage(mrOk, &shown);
    window_->ReadWriteScope(esTab, TSectionOperation::Write);
    // Lets any queued exchange start, so the next check would see it running.
    QCoreApplication::processEvents();
    QVERIFY(!window_->ExchangeRunning());
    QCOMPARE(shown,
             QStringList{QStringLiteral("Параметр \"Время перехода на летний период\". Значение = 27.03.2005 "
                                        "%1:%2:%3. Допустимый диапазон: от 01.01.2008 00:00:00 до 31.12.2099 "
                                        "23:59:59.")
                             .arg(hour)
                             .arg(season[7], 2, 10, QLatin1Char('0'))
                             .arg(season[8], 2, 10, QLatin1Char('0'))});
    QCOMPARE(Kept(48), season);
    QCOMPARE(Kept(50), clock);
    QCOMPARE(static_cast<int>(sim_->Log().Records().size()), frames);

    // An address that is no address stops it too, with the field's caption.
    f.dtpSummer->setDate(QDate(2030, 3, 31));
    f.gbNtp->setChecked(true);
    f.edNtpAddress->setText(QStringLiteral("10.0.0.300"));
    QString error;
    // This failure reaches the caller as an exception rather than a message box.
    try {
      window_->ReadWriteScope(esTab, TSectionOperation::Write);
    } catch (const Exception& e) {
      error = QString::fromUtf8(e.what());
    }
    QCOMPARE(error, QStringLiteral("Значение параметра \"IP адрес NTP-сервера\" некорректно."));
    QVERIFY(!window_->ExchangeRunning());
    QCOMPARE(Kept(60), ntp);
    QCOMPARE(static_cast<int>(sim_->Log().Records().size()), frames);
  }

  void workModeButtonsSetTheModeTheMeterReports() {
    Start();
    auto* section = Tab<TConfigWorkRegimeFrame>(TSectionId::WorkRegime);
    QVERIFY(section);
    // The info tab is looked up without opening it; the static_cast relies on the DeviceInfo
    // section being this frame type.
    auto* info =
        static_cast<TConfigDeviceInfoFrame*>(window_->SectionsMap()->Section(TSectionId::DeviceInfo));
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(section->ChosenMode(), 1);
    QCOMPARE(info->edWorkRegime->text(), QStringLiteral("Пуск"));

    // Nothing ticked: the write sends nothing.
    QStringList told;
    // With no group ticked, the write only shows this message and sends no frame.
    AnswerMessage(mrOk, &told);
    window_->ReadWriteScope(esTab, TSectionOperation::Write);
    QCOMPARE(told,
             QStringList{QStringLiteral("Обмен с прибором не выполнен.\r\nВыберите хотя бы один параметр для "
                                        "конфигурирования.")});

    section->gbWorkRegime->setChecked(true);
    for (int code : {0, 5, 1}) {
      section->ModeButton(code)->click();
      QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
      QCOMPARE(int(sim_->Engine().WorkMode()), code);
      section->ModeButton(code == 1 ? 0 : 1)->click();
      QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
      QCOMPARE(section->ChosenMode(), code);
      QCOMPARE(info->edWorkRegime->text(), TConfigWorkRegimeFrame::WorkModeText(code));
    }

    // The automatic start and stop.
    section->gbWorkRegime->setChecked(false);
    section->gbAutoTransition->setChecked(true);
    section->dtpStartDate->setDate(QDate(2031, 1, 2));
    section->dtpStartTime->setTime(QTime(3, 4, 5));
    section->dtpStopDate->setDate(QDate(2031, 12, 30));
    section->dtpStopTime->setTime(QTime(23, 0, 0));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    // Start 02.01.31 03:04:05, then stop 30.12.31 23:00:00, each as day, month, year, hour,
    // minute, second.
    QCOMPARE(Kept(1), Bytes({2, 1, 31, 3, 4, 5, 30, 12, 31, 23, 0, 0}));
    QCOMPARE(int(sim_->Engine().WorkMode()), 1);
  }

  void aModeTheSectionDoesNotKnowIsShownAndNeverWritten() {
    Start();
    // Mode 3 has no button in the section.
    QVERIFY(sim_->Engine().SetBlock({10, 10, 0}, Bytes({3})));
    auto* section = Tab<TConfigWorkRegimeFrame>(TSectionId::WorkRegime);
    QVERIFY(section);
    auto* info =
        static_cast<TConfigDeviceInfoFrame*>(window_->SectionsMap()->Section(TSectionId::DeviceInfo));
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    // -1: no mode button is checked.
    QCOMPARE(section->ChosenMode(), -1);
    QCOMPARE(section->lblModeWarning->text(), QStringLiteral("Неизвестный режим работы (3)"));
    QCOMPARE(info->edWorkRegime->text(), QStringLiteral("Неизвестный режим работы (3)"));

    section->gbWorkRegime->setChecked(true);
    QString error;
    try {
      window_->ReadWriteScope(esTab, TSectionOperation::Write);
    } catch (const Exception& e) {
      error = QString::fromUtf8(e.what());
    }
    // The write is refused by exception and the meter keeps mode 3.
    QCOMPARE(error, QStringLiteral("Неверно выставлен режим работы прибора (д.б. константой)"));
    QVERIFY(!window_->ExchangeRunning());
    QCOMPARE(int(sim_->Engine().WorkMode()), 3);
  }

  void deviceInformationFromTheMeter() {
    // Firmware without the full description: the text comes from the connection's model.
    TMeterSimOptions options;
    // Firmware 6.0 shows as "06.00" below.
    options.Firmware = {6, 0};
    Start(options);
    // All-zero calibration except two byte pairs. The first gives gain row 0 its "1,0000", and the
    // pair at 72 + 4 + 28 + 2 gives phase row 7 its "-1,40". Zeros elsewhere give "0,0000", as
    // checked for gain row 5.
    TDevByteArray calibration(112, 0);
    calibration[0] = 0x00, calibration[1] = 0x40;
    calibration[72 + 4 + 28 + 2] = 0x00, calibration[72 + 4 + 28 + 3] = 0xFF;
    sim_->Engine().SetBlock({10, 4, 0}, calibration);
    // Block 59 set to 1 is what the ticked "calibration forbidden" box reflects.
    QVERIFY(sim_->Engine().SetBlock({10, 59, 0}, Bytes({1})));
    auto* info = Tab<TConfigDeviceInfoFrame>(TSectionId::DeviceInfo);
    QVERIFY(info);
    // Shown only, and looking it: no entry's white.
    for (QWidget* shown :
         {static_cast<QWidget*>(info->edVersions[0]), static_cast<QWidget*>(info->cbCalibrationForbidden)})
      QCOMPARE(shown->palette().color(QPalette::Base), shown->palette().color(QPalette::Window));
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(info->edVersions[0]->text(), QStringLiteral("06.00"));
    // The compiler's "Mar 14 2024" in the program's date format.
    QCOMPARE(info->edVersions[2]->text(), QStringLiteral("14.03.2024"));
    // No version field may stay empty after the read.
    for (QLineEdit* edit : info->edVersions) QVERIFY(!edit->text().isEmpty());
    QCOMPARE(info->edModification->text(),
             QString::fromStdString(DeviceTypeShortName(dtTarvik880)) + "-5-1-1");
    QCOMPARE(info->edWorkRegime->text(), QStringLiteral("Пуск"));
    QVERIFY2(info->edTemperature->text().endsWith(QStringLiteral(" °C")),
             qPrintable(info->edTemperature->text()));
    QVERIFY(info->cbCalibrationForbidden->isChecked());
    QCOMPARE(info->grdCalibration->Cells(1, TConfigDeviceInfoFrame::GainRow(0)), QStringLiteral("1,0000"));
    QCOMPARE(info->grdCalibration->Cells(3, TConfigDeviceInfoFrame::PhaseRow(7)), QStringLiteral("-1,40"));
    QCOMPARE(info->grdCalibration->Cells(2, TConfigDeviceInfoFrame::GainRow(5)), QStringLiteral("0,0000"));
  }
};

KONFIG_GUI_TEST(SystemSectionsSimTest)
#include "SystemSectionsSimTest.moc"
