/*
 * Binds the clock and calendar parameters of the "Время" section to the widgets of a
 * TDataDateTimeFrame, which the constructor places in the controls panel. BindDisplayers creates
 * one displayer per parameter and gives it a put handler (value to widget) and, for most
 * parameters, a take handler (widget to value). Each taken value is tied to the group box of its
 * block through TakeOnlyWhileTicked, and the data frame reports the write switches. The current
 * time and the time zone get extra steps around their handlers, and the transition dates keep a
 * separate "not set" state.
 */
#include "gui/sections/system/ConfigDateTimeFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/domain/ChoiceNames.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/binding/NotSetDate.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/IPAddressEdit.h"
#include "gui/sectionkit/WriteGroup.h"
#include "gui/sections/system/DataDateTimeFrame.h"

namespace {

// The stored days in the order the list offers them.
std::vector<int64_t> WeekDayCodes() {
  // BindComboBox maps a list position to the code at the same position, so the codes must keep the
  // order in which ChoiceNamesOf lists the day names.
  std::vector<int64_t> codes;
  for (const TChoiceName& day : ChoiceNamesOf(pi::WeekStartDay)) codes.push_back(day.Value);
  return codes;
}

// A transition date chosen with a date picker: the picker gives the day, the stored value keeps its
// time of day (the hour of the switch). A date never set stays all zeros until the user picks one.
void BindTransitionDate(TGUIDisplayerDeviceDateTime* displayer, QDateEdit* date) {
  // Both handlers share this mark, which records whether the date counts as never set, independent
  // of what the picker shows.
  auto* mark = new TNotSetDateMark(date);
  BindHandlers<TGUIDisplayerDeviceDateTime>(
      displayer, date,
      [date, mark](TGUIDisplayerDeviceDateTime& d) {
        // Commits any half-typed text, so that date() returns what the user sees before it is
        // read.
        date->interpretText();
        // A date still marked not set is stored as an empty value, not as the placeholder date the
        // picker shows.
        if (mark->NotSet()) {
          d.Value().SetValue({});
          return;
        }
        // Only the day comes from the picker. For a stored day D at 02:00:00, picking day E stores
        // E at 02:00:00.
        const TDeviceDateTimeValue kept = d.Value().Value();
        // An empty stored value, or a time that QTime rejects, falls back to midnight.
        const QTime time = kept.IsEmpty() ? QTime(0, 0) : QTime(kept.Hour, kept.Minute, kept.Second);
        d.Value().SetValue(QtToDeviceDateTime(QDateTime(date->date(), time.isValid() ? time : QTime(0, 0))));
      },
      [date, mark](TGUIDisplayerDeviceDateTime& d) {
        const QDateTime shown = DeviceDateTimeToQt(d.Value().Value());
        // A value that is no valid date leaves the picker on a fixed placeholder day, while the
        // mark below records that nothing is set.
        date->setDate(shown.isValid() ? shown.date() : QDate(2000, 1, 1));
        // An empty value sets the mark, so an untouched empty date is taken back as empty rather
        // than as the placeholder.
        mark->SetNotSet(d.Value().Value().IsEmpty());
      });
}

// "Ручной ввод" is the stored 1, "Автоматически" anything else.
void BindTransitionKind(TGUIDisplayerByte* displayer, QRadioButton* manual, QRadioButton* automatic) {
  // The take handler writes only 1 or 0. A stored 2 is shown as "Автоматически" and, if left that
  // way, is taken back as 0.
  BindHandlers<TGUIDisplayerByte>(
      displayer, manual, [manual](TGUIDisplayerByte& d) { d.Value().SetValue(manual->isChecked() ? 1 : 0); },
      [manual, automatic](TGUIDisplayerByte& d) {
        (d.Value().Value() == 1 ? manual : automatic)->setChecked(true);
      });
}

// The date the meter calculated itself, in the short date form; nothing for a value that is no date.
void BindCalculatedDate(TGUIDisplayerDeviceDateTime* displayer, QLineEdit* edit) {
  // The empty take handler makes these dates display only, so they are never written back.
  BindHandlers<TGUIDisplayerDeviceDateTime>(displayer, edit, {}, [edit](TGUIDisplayerDeviceDateTime& d) {
    const QDateTime shown = DeviceDateTimeToQt(d.Value().Value());
    // An invalid value clears the edit rather than leaving the previous date in it.
    edit->setText(shown.isValid() ? shown.date().toString(QStringLiteral("dd.MM.yyyy")) : QString());
  });
}

}  // namespace

TConfigDateTimeFrame::TConfigDateTimeFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigDateTimeFrame"));
  // The whole form lives in the data frame, which fills the controls panel with no margins.
  data_ = new TDataDateTimeFrame(ControlsPanel());
  auto* layout = new QVBoxLayout(ControlsPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(data_);
}

QString TConfigDateTimeFrame::GetSectionName() const { return QStr(SectionDesc(TSectionId::DateTime).Name); }

void TConfigDateTimeFrame::BindDisplayers() {
  // The base bindings come first, and this section's displayers are added after them.
  TConfigAncestorSeparateFrame::BindDisplayers();
  TDataDateTimeFrame& f = *data_;

  // The date and time with the zone.
  auto* now = BindDateTimeEdits(CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::CurrentDateTime), f.dtpDate,
                                f.dtpTime);
  // While the pickers follow the computer, what is written is the computer's time of the moment.
  TGUIDisplayerHandler takeNow = now->OnTakeValue;
  // Keeps the original take handler and calls it after copying the computer time into the pickers.
  // If that order were reversed, the value written would be the time shown earlier rather than the
  // time at the moment of writing.
  now->OnTakeValue = [takeNow, data = data_](TGUIDisplayer& d) {
    if (data->FollowsComputerTime()) data->CopyComputerTime();
    takeNow(d);
  };
  TakeOnlyWhileTicked(now, f.gbDateTime);
  // A value from a file or a new configuration says nothing about the meter's clock now.
  TGUIDisplayerHandler putNow = now->OnPutValue;
  // The original put runs first, so the offset is cleared after the pickers show the new value.
  now->OnPutValue = [putNow, data = data_](TGUIDisplayer& d) {
    putNow(d);
    data->ClearClockOffset();
  };
  auto* zone = BindHandlers<TGUIDisplayerShortint>(
      CreateDisplayer<TGUIDisplayerShortint>(pi::TimeZone), f.cbTimeZone,
      [data = data_](TGUIDisplayerShortint& d) {
        // The zone is stored as signed whole hours in one byte, and the put handler hands the same
        // signed value back to ShowTimeZone.
        d.Value().SetValue(static_cast<int8_t>(data->TimeZoneHours()));
      },
      [data = data_](TGUIDisplayerShortint& d) { data->ShowTimeZone(d.Value().Value()); });
  TakeOnlyWhileTicked(zone, f.gbDateTime);

  // Seasonal time.
  TakeOnlyWhileTicked(BindComboBox(CreateDisplayer<TGUIDisplayerByte>(pi::SeasonTimeKind), f.cbSeasonKind),
                      f.gbSeasonTime);
  // Each transition date and each manual/automatic choice is tied to the seasonal-time box, so
  // they are written only together with the season kind.
  auto* summer = CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::SummerTimeTransition);
  BindTransitionDate(summer, f.dtpSummer);
  TakeOnlyWhileTicked(summer, f.gbSeasonTime);
  auto* winter = CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::WinterTimeTransition);
  BindTransitionDate(winter, f.dtpWinter);
  TakeOnlyWhileTicked(winter, f.gbSeasonTime);
  auto* summerKind = CreateDisplayer<TGUIDisplayerByte>(pi::SummerTimeAuto);
  BindTransitionKind(summerKind, f.rbSummerManual, f.rbSummerAuto);
  TakeOnlyWhileTicked(summerKind, f.gbSeasonTime);
  auto* winterKind = CreateDisplayer<TGUIDisplayerByte>(pi::WinterTimeAuto);
  BindTransitionKind(winterKind, f.rbWinterManual, f.rbWinterAuto);
  TakeOnlyWhileTicked(winterKind, f.gbSeasonTime);
  // The calculated transition dates have no take handler, so they are not tied to any group.
  BindCalculatedDate(CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::SummerTimeTransitionAuto),
                     f.edSummerAuto);
  BindCalculatedDate(CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::WinterTimeTransitionAuto),
                     f.edWinterAuto);

  // The starts of the day, week (Monday 1 ... Saturday 6, Sunday 0) and month.
  TakeOnlyWhileTicked(BindSpinBox(CreateDisplayer<TGUIDisplayerByte>(pi::DayStartHour), f.seDayStartHour),
                      f.gbIntervals);
  // Passing the codes makes the combo store the day code rather than its list position, which
  // matters because Sunday is 0 while it may not be first in the list.
  TakeOnlyWhileTicked(
      BindComboBox(CreateDisplayer<TGUIDisplayerByte>(pi::WeekStartDay), f.cbWeekStartDay, WeekDayCodes()),
      f.gbIntervals);
  TakeOnlyWhileTicked(BindSpinBox(CreateDisplayer<TGUIDisplayerByte>(pi::MonthStartDay), f.seMonthStartDay),
                      f.gbIntervals);

  // Corrections.
  TakeOnlyWhileTicked(
      BindSpinBox(CreateDisplayer<TGUIDisplayerShortint>(pi::AutoTimeCorrection), f.seAutoCorrection),
      f.gbCorrection);
  TakeOnlyWhileTicked(
      BindSpinBox(CreateDisplayer<TGUIDisplayerShortint>(pi::SoftwareTimeCorrection), f.seSoftwareCorrection),
      f.gbCorrection);

  // NTP.
  TakeOnlyWhileTicked(BindCheckBox(CreateDisplayer<TGUIDisplayerBoolean>(pi::NtpEnabled), f.cbNtpEnabled),
                      f.gbNtp);
  TakeOnlyWhileTicked(BindIPAddressEdit(CreateDisplayer<TGUIDisplayerIPAddress>(pi::NtpServerAddress),
                                        f.edNtpAddress, f.edNtpAddress->Caption()),
                      f.gbNtp);
  TakeOnlyWhileTicked(BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(pi::NtpPort), f.seNtpPort), f.gbNtp);
  TakeOnlyWhileTicked(
      BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(pi::NtpAllowedOfflineTime), f.seNtpOfflineTime),
      f.gbNtp);
}

void TConfigDateTimeFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  // Adds the parameters the catalogue lists for the "Время" section to the base list for the given
  // operation.
  AddCatalogueParameters(list, TSectionId::DateTime, operation);
}

// The data frame decides the switches, because the "Запись ..." boxes live there.
TSectionSwitches TConfigDateTimeFrame::WriteSwitches() const { return data_->WriteSwitches(); }
