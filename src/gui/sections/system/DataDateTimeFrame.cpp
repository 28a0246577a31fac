/*
 * Lays out the date-and-time section's controls in five TWriteGroup boxes and keeps the clock
 * pickers in step with the computer. The computer's local time comes from clock_ plus the
 * ComputerUtcOffset function, both replaceable, so ComputerLocalNow, CopyComputerTime,
 * TakeComputerTimeZone and ShowClockOffset all read the same source. A one-second timer copies
 * that time into the pickers while both the clock box and "Использовать дату и время компьютера"
 * are ticked, and UpdateComputerTimer is re-run whenever either of them changes. Time zones are
 * list positions equal to hours east of GMT, 0 to 12.
 */
#include "gui/sections/system/DataDateTimeFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "core/common/Clock.h"
#include "core/common/Exceptions.h"
#include "core/domain/MeterClock.h"
#include "core/params/ParameterIndexes.h"
#include "gui/ix/Named.h"
#include "gui/ix/RangeSpinBox.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/CodeBox.h"
#include "gui/sectionkit/IPAddressEdit.h"
#include "gui/sectionkit/WriteGroup.h"
#include "gui/services/FieldLooks.h"
#include "gui/services/Messages.h"

namespace {

// The range every date picker here accepts, shared by the clock and both seasonal transitions.
const QDate kFirstDate(2000, 1, 1);
const QDate kLastDate(2255, 12, 31);

QDateEdit* NewDateEdit(QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  edit->setCalendarPopup(true);
  edit->setDateRange(kFirstDate, kLastDate);
  return edit;
}

// Builds a TRangeSpinBox limited by SetAllowedRange and hands it back as a plain QSpinBox for the
// public fields.
QSpinBox* NewSpin(int minimum, int maximum, QWidget* parent) {
  auto* spin = new TRangeSpinBox(parent);
  spin->SetAllowedRange(minimum, maximum);
  return spin;
}

// A transition: "Ручной ввод" with its date picker, "Автоматически" with the meter's own date.
QGroupBox* TransitionBox(const QString& caption, QRadioButton*& manual, QDateEdit*& date,
                         QRadioButton*& automatic, QLineEdit*& calculated, QWidget* parent) {
  auto* box = new QGroupBox(caption, parent);
  auto* grid = new QGridLayout(box);
  manual = new QRadioButton(QStringLiteral("Ручной ввод"), box);
  date = NewDateEdit(box);
  automatic = new QRadioButton(QStringLiteral("Автоматически"), box);
  calculated = new QLineEdit(box);
  LookReadOnly(calculated);
  grid->addWidget(manual, 0, 0);
  grid->addWidget(date, 0, 1);
  grid->addWidget(automatic, 1, 0);
  grid->addWidget(calculated, 1, 1);
  grid->setColumnStretch(1, 1);
  // Starts on "Автоматически" with the picker disabled. The connection enables the picker exactly
  // while "Ручной ввод" is on, and the two radio buttons share a parent, so turning either one on
  // turns the other off.
  automatic->setChecked(true);
  date->setEnabled(false);
  QObject::connect(manual, &QRadioButton::toggled, date, &QWidget::setEnabled);
  return box;
}

}  // namespace

TDataDateTimeFrame::TDataDateTimeFrame(QWidget* parent) : QFrame(parent), clock_(&DefaultClock()) {
  setObjectName(QStringLiteral("TDataDateTimeFrame"));
  // The default offset source asks the system zone at the current instant, so a seasonal shift is
  // included. An invalid zone gives no offset, which ComputerLocalNow and TakeComputerTimeZone
  // each handle with their own fallback. Callers may replace the function.
  ComputerUtcOffset = []() -> std::optional<int> {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid()) return std::nullopt;
    return zone.offsetFromUtc(QDateTime::currentDateTimeUtc());
  };

  lblStopModeNote = new QLabel(
      QStringLiteral(
          "Запись даты начала месяца, недели, часа начала суток, времени и даты прибора возможна только "
          "в режиме СТОП"),
      this);
  lblStopModeNote->setWordWrap(true);
  QFont bold = lblStopModeNote->font();
  bold.setBold(true);
  lblStopModeNote->setFont(bold);

  // The date and time with the zone.
  gbDateTime = new TWriteGroup(TSectionId::DateTime, write_switch::kClock, this);
  dtpDate = NewDateEdit(gbDateTime);
  dtpTime = new QTimeEdit(gbDateTime);
  dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  cbUseComputerTime = new QCheckBox(QStringLiteral("Использовать дату и время компьютера"), gbDateTime);
  cbTimeZone = new QComboBox(gbDateTime);
  FillChoices(cbTimeZone, pi::TimeZone);
  // Position 3 is the zone three hours east of GMT.
  cbTimeZone->setCurrentIndex(DefaultTimeZone);
  // Outside the group: readable whether or not the clock is to be written.
  lblClockOffset = new QLabel(this);
  {
    auto* grid = new QGridLayout(gbDateTime);
    grid->addWidget(new QLabel(QStringLiteral("Дата"), gbDateTime), 0, 0);
    grid->addWidget(dtpDate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Время"), gbDateTime), 0, 2);
    grid->addWidget(dtpTime, 0, 3);
    grid->addWidget(cbUseComputerTime, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Часовой пояс"), gbDateTime), 2, 0);
    grid->addWidget(cbTimeZone, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
  }
  // Ticks every ComputerTimeIntervalMs (1000 ms), but runs only while UpdateComputerTimer finds
  // FollowsComputerTime true; unticking the clock box stops it through the toggled connection
  // below.
  tmComputerTime = new QTimer(this);
  tmComputerTime->setInterval(ComputerTimeIntervalMs);
  connect(tmComputerTime, &QTimer::timeout, this, &TDataDateTimeFrame::CopyComputerTime);
  connect(gbDateTime, &QGroupBox::toggled, this, &TDataDateTimeFrame::UpdateComputerTimer);
  // Ticking the box copies the time at once instead of waiting up to a second for the timer, and
  // moves the zone to the computer's; an unlisted zone keeps the current choice and only warns.
  connect(cbUseComputerTime, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      CopyComputerTime();
      TakeComputerTimeZone();
    }
    UpdateComputerTimer();
  });

  // Seasonal time.
  gbSeasonTime = new TWriteGroup(TSectionId::DateTime, write_switch::kSeasonTime, this);
  cbSeasonKind = new QComboBox(gbSeasonTime);
  FillChoices(cbSeasonKind, pi::SeasonTimeKind);
  cbSeasonKind->setCurrentIndex(1);
  {
    auto* layout = new QVBoxLayout(gbSeasonTime);
    auto* kind = new QHBoxLayout;
    kind->addWidget(new QLabel(QStringLiteral("Вид сезонного времени"), gbSeasonTime));
    kind->addWidget(cbSeasonKind, 1);
    layout->addLayout(kind);
    layout->addWidget(TransitionBox(QStringLiteral("Летнее время"), rbSummerManual, dtpSummer, rbSummerAuto,
                                    edSummerAuto, gbSeasonTime));
    layout->addWidget(TransitionBox(QStringLiteral("Зимнее время"), rbWinterManual, dtpWinter, rbWinterAuto,
                                    edWinterAuto, gbSeasonTime));
  }

  // The starts of the day, week and month.
  gbIntervals = new TWriteGroup(TSectionId::DateTime, write_switch::kDayWeekMonthStarts, this);
  seDayStartHour = NewSpin(0, 23, gbIntervals);
  cbWeekStartDay = new QComboBox(gbIntervals);
  FillChoices(cbWeekStartDay, pi::WeekStartDay);
  cbWeekStartDay->setCurrentIndex(0);
  seMonthStartDay = NewSpin(1, 31, gbIntervals);
  {
    auto* form = new QFormLayout(gbIntervals);
    form->addRow(QStringLiteral("Час начала суток"), seDayStartHour);
    form->addRow(QStringLiteral("День начала недели"), cbWeekStartDay);
    form->addRow(QStringLiteral("День начала месяца"), seMonthStartDay);
  }

  // Clock corrections.
  gbCorrection = new TWriteGroup(TSectionId::DateTime, write_switch::kCorrection, this);
  // Ranges are in seconds: automatic correction from -8 to 8, software correction from -20 to 20.
  seAutoCorrection = NewSpin(-8, 8, gbCorrection);
  seSoftwareCorrection = NewSpin(-20, 20, gbCorrection);
  {
    auto* form = new QFormLayout(gbCorrection);
    form->addRow(QStringLiteral("Автоматическая коррекция, с"), seAutoCorrection);
    form->addRow(QStringLiteral("Программная коррекция, с"), seSoftwareCorrection);
  }

  // NTP synchronisation.
  gbNtp = new TWriteGroup(TSectionId::DateTime, write_switch::kNtp, this);
  cbNtpEnabled = new QCheckBox(QStringLiteral("Разрешить NTP-синхронизацию времени"), gbNtp);
  edNtpAddress = new TIPAddressEdit(QStringLiteral("IP адрес NTP-сервера"), gbNtp);
  edNtpAddress->setText(QStringLiteral("192.168.0.2"));
  seNtpPort = NewSpin(0, 65535, gbNtp);
  // The offline time starts at 30 s; the port covers the whole 0 to 65535 range.
  seNtpOfflineTime = NewSpin(30, 65535, gbNtp);
  {
    auto* form = new QFormLayout(gbNtp);
    form->addRow(cbNtpEnabled);
    form->addRow(QStringLiteral("IP адрес NTP-сервера"), edNtpAddress);
    form->addRow(QStringLiteral("IP порт"), seNtpPort);
    auto* offline =
        new QLabel(QStringLiteral("Допустимое время работы\nпосле потери связи с сервером, с"), gbNtp);
    form->addRow(offline, seNtpOfflineTime);
  }

// Passes each widget together with its own field name spelled out as a string, for example
// Named(dtpDate, "dtpDate"); the macro is undefined right after the list.
#define KONFIG_NAME(w) Named(w, #w)
  KONFIG_NAME(lblStopModeNote);
  KONFIG_NAME(gbDateTime);
  KONFIG_NAME(dtpDate);
  KONFIG_NAME(dtpTime);
  KONFIG_NAME(lblClockOffset);
  KONFIG_NAME(cbUseComputerTime);
  KONFIG_NAME(cbTimeZone);
  KONFIG_NAME(tmComputerTime);
  KONFIG_NAME(gbSeasonTime);
  KONFIG_NAME(cbSeasonKind);
  KONFIG_NAME(rbSummerManual);
  KONFIG_NAME(rbSummerAuto);
  KONFIG_NAME(dtpSummer);
  KONFIG_NAME(edSummerAuto);
  KONFIG_NAME(rbWinterManual);
  KONFIG_NAME(rbWinterAuto);
  KONFIG_NAME(dtpWinter);
  KONFIG_NAME(edWinterAuto);
  KONFIG_NAME(gbIntervals);
  KONFIG_NAME(seDayStartHour);
  KONFIG_NAME(cbWeekStartDay);
  KONFIG_NAME(seMonthStartDay);
  KONFIG_NAME(gbCorrection);
  KONFIG_NAME(seAutoCorrection);
  KONFIG_NAME(seSoftwareCorrection);
  KONFIG_NAME(gbNtp);
  KONFIG_NAME(cbNtpEnabled);
  KONFIG_NAME(edNtpAddress);
  KONFIG_NAME(seNtpPort);
  KONFIG_NAME(seNtpOfflineTime);
#undef KONFIG_NAME

  // Two columns under the note: the clock, the starts and the corrections; the seasons and NTP.
  auto* left = new QVBoxLayout;
  left->addWidget(gbDateTime);
  left->addWidget(lblClockOffset);
  left->addWidget(gbIntervals);
  left->addWidget(gbCorrection);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(gbSeasonTime);
  right->addWidget(gbNtp);
  right->addStretch(1);
  // The note spans both columns; the two column stretches of 1 split the width equally.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblStopModeNote, 0, 0, 1, 2);
  layout->addLayout(left, 1, 0);
  layout->addLayout(right, 1, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
}

int TDataDateTimeFrame::TimeZonePosition(int hours) {
  // Position i is the zone i × 3600 s east of GMT.
  return hours >= 0 && hours < TimeZoneCount ? hours : -1;
}

int TDataDateTimeFrame::TimeZoneHours() const {
  // An empty or unselected list (index -1) counts as position 0. The position times 3600 is the
  // offset in seconds passed on; for example, position 3 gives 10800.
  const int position = std::max(0, cbTimeZone->currentIndex());
  return TimeZoneHoursOfOffset(position * 3600);
}

void TDataDateTimeFrame::ShowTimeZone(int hours) {
  const int position = TimeZonePosition(hours);
  // Unlike TakeComputerTimeZone, which warns and keeps the choice, an unlisted value here throws;
  // for example, hours 13 or -1 give position -1.
  if (position < 0)
    throw Exception("TDataDateTimeFrame.Часовой пояс для заданного значения смещения не найден");
  cbTimeZone->setCurrentIndex(position);
}

QDateTime TDataDateTimeFrame::ComputerLocalNow() const {
  using namespace std::chrono;
  // Milliseconds since the epoch come from clock_, so a substituted IClock drives every
  // computer-time reading.
  const qint64 ms = duration_cast<milliseconds>(clock_->WallNow().time_since_epoch()).count();
  const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
  const std::optional<int> offset = ComputerUtcOffset ? ComputerUtcOffset() : std::nullopt;
  // With no known offset, Qt's own local-time conversion is used.
  if (!offset) return utc.toLocalTime();
  // With an offset, the UTC time is shifted and rebuilt from its bare date and time; for example,
  // 12:00:00 UTC with 10800 s gives 15:00:00.
  const QDateTime shifted = utc.addSecs(*offset);
  return QDateTime(shifted.date(), shifted.time());
}

void TDataDateTimeFrame::ShowClockOffset() {
  const QDateTime meter(dtpDate->date(), dtpTime->time());
  const QDateTime now = ComputerLocalNow();
  // Milliseconds are dropped, so the difference counts whole seconds as the pickers show them.
  const QDateTime computer(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
  if (!meter.isValid()) return ClearClockOffset();
  // secsTo is positive when the meter is ahead: computer 15:00:00 and pickers 15:00:07 give 7.
  lblClockOffset->setText(QStr(ClockOffsetSentence(computer.secsTo(meter))));
}

void TDataDateTimeFrame::ClearClockOffset() { lblClockOffset->clear(); }

void TDataDateTimeFrame::CopyComputerTime() {
  const QDateTime now = ComputerLocalNow();
  dtpDate->setDate(now.date());
  // Seconds are kept and milliseconds dropped, matching the HH:mm:ss display.
  dtpTime->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

bool TDataDateTimeFrame::TakeComputerTimeZone() {
  const std::optional<int> offset = ComputerUtcOffset ? ComputerUtcOffset() : std::nullopt;
  // When the system gives no offset, DefaultComputerOffsetSeconds (10800) is used instead.
  const int hours = TimeZoneHoursOfOffset(offset.value_or(DefaultComputerOffsetSeconds));
  const int position = TimeZonePosition(hours);
  if (position < 0) {
    // The warning shows the sign and two digits; for example, hours -5 appear as GMT-05.
    ShowWarning(
        QStringLiteral("Часовой пояс компьютера (GMT%1%2) отсутствует в списке часовых поясов прибора. "
                       "Часовой пояс не изменен.")
            .arg(hours < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            .arg(std::abs(hours), 2, 10, QLatin1Char('0')));
    return false;
  }
  cbTimeZone->setCurrentIndex(position);
  return true;
}

bool TDataDateTimeFrame::FollowsComputerTime() const {
  return gbDateTime->isChecked() && cbUseComputerTime->isChecked();
}

void TDataDateTimeFrame::UpdateComputerTimer() {
  // The timer runs only while both the clock box and the computer-time box are ticked.
  if (FollowsComputerTime())
    tmComputerTime->start();
  else
    tmComputerTime->stop();
}

TSectionSwitches TDataDateTimeFrame::WriteSwitches() const {
  // The bits follow this list's order: clock, seasonal time, day/week/month starts, corrections,
  // NTP.
  return TickedSwitches({gbDateTime, gbSeasonTime, gbIntervals, gbCorrection, gbNtp});
}
