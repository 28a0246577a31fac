/*
 * Converts between Qt date-times, the meter's six-byte date-time and day-count doubles, and
 * defines the non-template Bind* helpers on top of BindHandlers. Each helper hands BindHandlers a
 * take lambda (control to storage) and a put lambda (storage to control). Take lambdas first make
 * the control commit any half-typed text, then convert, and raise Exception on content the storage
 * cannot hold. The meter date-time bindings share one TNotSetDateMark between take and put: put
 * sets it from whether the stored value is empty, and take stores zeros while it is set.
 */
#include "gui/binding/DisplayerBindings.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTimeEdit>
#include <cmath>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/common/IPv4Text.h"
#include "gui/binding/NotSetDate.h"
#include "gui/ix/FieldMarks.h"

namespace {
// Day zero of the day-count doubles, so 1.5 is 1899-12-31 12:00.
const QDate kDateTimeEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;
}  // namespace

QDateTime DeviceDateTimeToQt(const TDeviceDateTimeValue& v) {
  if (v.IsEmpty()) return {};
  // The meter keeps the year as an offset from 2000, so Year 26 gives 2026. Impossible parts, such
  // as month 13, give an invalid result rather than an exception.
  const QDate date(2000 + v.Year, v.Month, v.Day);
  const QTime time(v.Hour, v.Minute, v.Second);
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time);
}

TDeviceDateTimeValue QtToDeviceDateTime(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  // The stored year is year minus 2000 in a uint8_t, so 2255 is the last that fits, as 255.
  if (!value.isValid() || d.year() < 2000 || d.year() > 2255)
    throw Exception(InvalidInputText("QtToDeviceDateTime"));
  return {static_cast<uint8_t>(d.day()),         static_cast<uint8_t>(d.month()),
          static_cast<uint8_t>(d.year() - 2000), static_cast<uint8_t>(t.hour()),
          static_cast<uint8_t>(t.minute()),      static_cast<uint8_t>(t.second())};
}

QDateTime DateTimeToQt(double days) {
  // NaN or infinity gives an invalid date-time, and the put handler further down then leaves the
  // edit as it was.
  if (!std::isfinite(days)) return {};
  const double whole = std::trunc(days);
  // The fraction counts forward from midnight even for negative days, matching QtToDateTime. For
  // -1.25, whole is -1 and the fraction 0.25 gives 6 hours, so the result is 1899-12-29 06:00,
  // which QtToDateTime turns back into -1.25.
  const qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
  return QDateTime(kDateTimeEpoch.addDays(static_cast<qint64>(whole)), QTime(0, 0)).addMSecs(ms);
}

double QtToDateTime(const QDateTime& value) {
  const qint64 days = kDateTimeEpoch.daysTo(value.date());
  const double fraction = static_cast<double>(value.time().msecsSinceStartOfDay()) / kMsPerDay;
  // Before the epoch the whole days are negative and the time of day still counts forward.
  return days >= 0 ? days + fraction : days - fraction;
}

int TakeSpinNumber(QSpinBox* spin) {
  // Commits text still being typed, so that the Entry mark check and value() both see it.
  spin->interpretText();
  if (HasFieldMark(spin, TFieldMark::Entry))
    throw Exception(FieldMarkText(spin, TFieldMark::Entry).toStdString());
  return spin->value();
}

void PutDone(void* control) {
  QWidget* field = MarkedField(control);
  // Both marks are cleared on the field that MarkedField resolves from the control, so a put
  // removes a refused entry and a refused read alike.
  ClearFieldMark(field, TFieldMark::Entry);
  ClearFieldMark(field, TFieldMark::ReadRefused);
}

std::string InvalidValueText(const QString& caption) {
  return Format("Значение параметра \"%s\" некорректно.", {caption.toStdString()});
}

TGUIDisplayerBoolean* BindCheckBox(TGUIDisplayerBoolean* displayer, QAbstractButton* box) {
  return BindHandlers<TGUIDisplayerBoolean>(
      displayer, box, [box](TGUIDisplayerBoolean& d) { d.Value().SetValue(box->isChecked()); },
      [box](TGUIDisplayerBoolean& d) { box->setChecked(d.Value().Value()); });
}

TGUIDisplayerFloat* BindFloatEdit(TGUIDisplayerFloat* displayer, TCustomIxEdit* edit) {
  return BindHandlers<TGUIDisplayerFloat>(
      displayer, edit, [edit](TGUIDisplayerFloat& d) { d.Value().SetValue(edit->TakenValue()); },
      [edit](TGUIDisplayerFloat& d) { edit->SetValue(d.Value().Value()); });
}

TGUIDisplayerFloat* BindFloatSpinBox(TGUIDisplayerFloat* displayer, QDoubleSpinBox* spin) {
  return BindHandlers<TGUIDisplayerFloat>(
      displayer, spin,
      [spin](TGUIDisplayerFloat& d) {
        spin->interpretText();
        d.Value().SetValue(static_cast<float>(spin->value()));
      },
      [spin](TGUIDisplayerFloat& d) { spin->setValue(d.Value().Value()); });
}

TGUIDisplayerChar* BindCharEdit(TGUIDisplayerChar* displayer, QLineEdit* edit) {
  edit->setMaxLength(1);
  return BindHandlers<TGUIDisplayerChar>(
      displayer, edit,
      [edit](TGUIDisplayerChar& d) {
        const std::string bytes = Utf8ToCp1251(edit->text().toStdString());
        // Only the first cp1251 byte is stored; empty text stores 0, and a stored 0 puts back an
        // empty text.
        d.Value().SetValue(bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]));
      },
      [edit](TGUIDisplayerChar& d) {
        const uint8_t c = d.Value().Value();
        std::string text;
        if (c != 0) AppendUtf8(text, Cp1251ToUnicode(c));
        edit->setText(QString::fromStdString(text));
      });
}

TGUIDisplayerIPAddress* BindIPAddressEdit(TGUIDisplayerIPAddress* displayer, QLineEdit* edit,
                                          const QString& caption) {
  edit->setMaxLength(15);
  return BindHandlers<TGUIDisplayerIPAddress>(
      displayer, edit,
      [edit, caption](TGUIDisplayerIPAddress& d) {
        // The edit may pad its parts with blanks.
        const std::optional<uint32_t> address = ParseIPv4(edit->text().toStdString(), TIPv4Blanks::Ignored);
        if (!address) throw Exception(InvalidValueText(caption));
        d.Value().SetValue(*address);
      },
      [edit](TGUIDisplayerIPAddress& d) {
        edit->setText(QString::fromStdString(IPv4Text(d.Value().Value())));
      });
}

namespace {
// A meter date that is none puts the edits at the start of the meter's calendar; an empty one is
// marked as not set besides.
QDateTime ShownDeviceDateTime(const TDeviceDateTimeValue& value) {
  const QDateTime shown = DeviceDateTimeToQt(value);
  // 2000-01-01 00:00 is the earliest date the meter's year byte can hold.
  return shown.isValid() ? shown : QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}
}  // namespace

TGUIDisplayerDeviceDateTime* BindDateTimeEdit(TGUIDisplayerDeviceDateTime* displayer, QDateTimeEdit* edit) {
  // The mark is created as a child of the edit's text part, so it is deleted with the field; both
  // handlers below share it.
  auto* mark = new TNotSetDateMark(edit);
  return BindHandlers<TGUIDisplayerDeviceDateTime>(
      displayer, edit,
      [edit, mark](TGUIDisplayerDeviceDateTime& d) {
        edit->interpretText();
        // While the mark is set, zeros are stored whatever the edit shows; otherwise a year
        // outside 2000..2255 raises.
        d.Value().SetValue(mark->NotSet() ? TDeviceDateTimeValue{} : QtToDeviceDateTime(edit->dateTime()));
      },
      [edit, mark](TGUIDisplayerDeviceDateTime& d) {
        edit->setDateTime(ShownDeviceDateTime(d.Value().Value()));
        // This must follow setDateTime: the change signal from setDateTime clears the mark, so
        // setting the mark first would be undone.
        mark->SetNotSet(d.Value().Value().IsEmpty());
      });
}

TGUIDisplayerDeviceDateTime* BindDateTimeEdits(TGUIDisplayerDeviceDateTime* displayer, QDateEdit* date,
                                               QTimeEdit* time) {
  auto* mark = new TNotSetDateMark(date, time);
  return BindHandlers<TGUIDisplayerDeviceDateTime>(
      displayer, date,
      [date, time, mark](TGUIDisplayerDeviceDateTime& d) {
        // An edit still being typed into commits first.
        date->interpretText();
        time->interpretText();
        d.Value().SetValue(mark->NotSet() ? TDeviceDateTimeValue{}
                                          : QtToDeviceDateTime(QDateTime(date->date(), time->time())));
      },
      [date, time, mark](TGUIDisplayerDeviceDateTime& d) {
        const QDateTime shown = ShownDeviceDateTime(d.Value().Value());
        date->setDate(shown.date());
        time->setTime(shown.time());
        // As in the single-edit binding, this comes after both setters because their change
        // signals clear the mark.
        mark->SetNotSet(d.Value().Value().IsEmpty());
      });
}

TGUIDisplayerDateTime* BindDateTimeEdit(TGUIDisplayerDateTime* displayer, QDateTimeEdit* edit) {
  return BindHandlers<TGUIDisplayerDateTime>(
      displayer, edit,
      [edit](TGUIDisplayerDateTime& d) {
        edit->interpretText();
        // QtToDateTime has no failing case, so any date the edit holds is stored.
        d.Value().SetValue(QtToDateTime(edit->dateTime()));
      },
      [edit](TGUIDisplayerDateTime& d) {
        const QDateTime shown = DateTimeToQt(d.Value().Value());
        if (shown.isValid()) edit->setDateTime(shown);
      });
}
