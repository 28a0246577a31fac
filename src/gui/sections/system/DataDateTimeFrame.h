#pragma once
// The controls of the "Время" section: the meter's date and time with its time zone (optionally
// following the computer's clock), the seasonal time rules, the starts of the day, week and month,
// the clock corrections and the NTP settings, each group behind its own "Запись ..." box.
#include <QFrame>
#include <array>
#include <functional>
#include <optional>

#include "core/domain/SectionCatalogue.h"
#include "gui/sectionkit/WriteGroup.h"

class IClock;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTime;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QTimer;
class TIPAddressEdit;

class TDataDateTimeFrame : public QFrame {
  Q_OBJECT

 public:
  static constexpr int TimeZoneCount = 13;
  // Hours east of GMT that the time zone list starts with "GMT+03 Москва".
  static constexpr int DefaultTimeZone = 3;
  // Used when the computer cannot tell its offset.
  static constexpr int DefaultComputerOffsetSeconds = 10800;
  // How often the pickers follow the computer's clock.
  static constexpr int ComputerTimeIntervalMs = 1000;

  explicit TDataDateTimeFrame(QWidget* parent = nullptr);

  // The list position of a zone `hours` east of GMT, or -1.
  static int TimeZonePosition(int hours);

  // The chosen zone in hours east of GMT (what the storage keeps).
  int TimeZoneHours() const;
  // Selects the zone `hours` east of GMT; an offset the list does not hold raises Exception.
  void ShowTimeZone(int hours);

  // The computer's clock: the calendar time comes from the clock (the system's unless set), the
  // offset from ComputerUtcOffset (seconds east of GMT; none when the system cannot tell).
  void SetClock(IClock* clock) { clock_ = clock; }
  std::function<std::optional<int>()> ComputerUtcOffset;
  QDateTime ComputerLocalNow() const;
  // Copies the computer's date and time into the two pickers (each tick of the timer).
  void CopyComputerTime();
  // Sets the zone to the computer's offset. An offset the list does not offer leaves the zone as
  // it is and tells the user; false then.
  bool TakeComputerTimeZone();
  bool FollowsComputerTime() const;

  // After a read: how far the meter's clock (the two pickers) is from the computer's local clock,
  // in the label under the zone. Cleared when the pickers get values from elsewhere.
  void ShowClockOffset();
  void ClearClockOffset();

  // The ticked "Запись ..." boxes, bit i for the i-th group.
  TSectionSwitches WriteSwitches() const;

  QLabel* lblStopModeNote;
  TWriteGroup* gbDateTime;
  QDateEdit* dtpDate;
  QTimeEdit* dtpTime;
  QCheckBox* cbUseComputerTime;
  QComboBox* cbTimeZone;
  QLabel* lblClockOffset;
  QTimer* tmComputerTime;

  TWriteGroup* gbSeasonTime;
  QComboBox* cbSeasonKind;
  QRadioButton* rbSummerManual;
  QRadioButton* rbSummerAuto;
  QDateEdit* dtpSummer;
  QLineEdit* edSummerAuto;
  QRadioButton* rbWinterManual;
  QRadioButton* rbWinterAuto;
  QDateEdit* dtpWinter;
  QLineEdit* edWinterAuto;

  TWriteGroup* gbIntervals;
  QSpinBox* seDayStartHour;
  QComboBox* cbWeekStartDay;
  QSpinBox* seMonthStartDay;

  TWriteGroup* gbCorrection;
  QSpinBox* seAutoCorrection;
  QSpinBox* seSoftwareCorrection;

  TWriteGroup* gbNtp;
  QCheckBox* cbNtpEnabled;
  TIPAddressEdit* edNtpAddress;
  QSpinBox* seNtpPort;
  QSpinBox* seNtpOfflineTime;

 private:
  void UpdateComputerTimer();

  IClock* clock_;
};
