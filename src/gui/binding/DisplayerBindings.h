#pragma once
// Binding Qt controls to GUI displayers: each Bind* gives a displayer its control and the two
// handlers that move the value between the control and the displayer's storage element (take:
// control -> storage; put: storage -> control). One helper per kind of control and value:
//
//   Boolean, Byte (0/1)                         QAbstractButton (check box, radio button)
//   Byte, Shortint, Word, Longword, Char,
//   VornDeviceStatus, MeterConstant             QSpinBox (value), QComboBox (position or code table)
//   Float                                       TCustomIxEdit, QDoubleSpinBox
//   Char, Chars2 ... Chars64, Password          QLineEdit (text, at most the field's characters)
//   IPAddress                                   QLineEdit ("a.b.c.d")
//   DeviceDateTime                              QDateTimeEdit, or a QDateEdit and a QTimeEdit; an
//                                               empty one marked "не задано" (TNotSetDateMark)
//   DateTime                                    QDateTimeEdit
//   records (archiving, schedules, ports, ...)  BindRecord: the section's own handlers on the bytes
//
// A take handler raises Exception for content that cannot be converted; the error leaves the
// operation that took the values (the write or the save stops with it). What a put handler makes
// the controls signal is no edit of the user's (TBindingEdits).
#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/params/DriverGUI.h"
#include "gui/binding/BindingEdits.h"
#include "gui/ix/IxEdit.h"

class QDateEdit;
class QDateTimeEdit;
class QTimeEdit;

// Conversions the bindings use ----------------------------------------------------------------------

// The meter's six-byte date-time; an empty or impossible one gives an invalid QDateTime.
QDateTime DeviceDateTimeToQt(const TDeviceDateTimeValue& value);
// Years outside 2000..2255 cannot be held and raise Exception.
TDeviceDateTimeValue QtToDeviceDateTime(const QDateTime& value);
// Days since 1899-12-30, the fraction being the time of day (to the millisecond).
QDateTime DateTimeToQt(double days);
double QtToDateTime(const QDateTime& value);

// The texts of a take handler that cannot convert the control's content.
std::string InvalidValueText(const QString& caption);

// What a spin box holds once its text is taken (a text still being typed counts). An entry the
// field refuses (a number outside its range) raises with the field's reason.
int TakeSpinNumber(QSpinBox* spin);
// `value` as the stored kind V; a number V cannot hold raises rather than wraps.
template <class V>
V StoredNumber(long long value) {
  if (value < static_cast<long long>(std::numeric_limits<V>::min()) ||
      value > static_cast<long long>(std::numeric_limits<V>::max()))
    throw Exception(Format("Значение = %d. Допустимый диапазон: от %d до %d.",
                           {value, static_cast<long long>(std::numeric_limits<V>::min()),
                            static_cast<long long>(std::numeric_limits<V>::max())}));
  return static_cast<V>(value);
}
// A put leaves the control as the storage holds it: an entry it refused is gone.
void PutDone(void* control);

// The generic binding ------------------------------------------------------------------------------

// Sets the control and typed handlers (either may be empty).
template <class D>
D* BindHandlers(D* displayer, void* control, std::function<void(D&)> take, std::function<void(D&)> put) {
  displayer->Control = control;
  displayer->OnTakeValue = take ? TGUIDisplayerHandler([take](TGUIDisplayer& d) { take(static_cast<D&>(d)); })
                                : TGUIDisplayerHandler();
  displayer->OnPutValue = put ? TGUIDisplayerHandler([put](TGUIDisplayer& d) {
    const TBindingEdits::TPutting putting;
    put(static_cast<D&>(d));
    PutDone(d.Control);
  })
                              : TGUIDisplayerHandler();
  return displayer;
}

// A record kept whole: the section's own code reads and writes its bytes.
template <class D>
D* BindRecord(D* displayer, void* control, std::function<void(std::span<uint8_t> bytes)> take,
              std::function<void(std::span<const uint8_t> bytes)> put) {
  return BindHandlers<D>(
      displayer, control,
      take ? std::function<void(D&)>([take](D& d) { take(d.Value().Bytes()); }) : std::function<void(D&)>(),
      put ? std::function<void(D&)>([put](D& d) {
        const auto& element = d.Value();
        put(element.Bytes());
      })
          : std::function<void(D&)>());
}

// Value kinds ---------------------------------------------------------------------------------------

template <class D>
concept IntegerDisplayer = requires(D& d) {
  { d.Value().Value() } -> std::integral;
};

// Ticked is true (Boolean) or 1 (an integer kind: any non-zero value ticks).
TGUIDisplayerBoolean* BindCheckBox(TGUIDisplayerBoolean* displayer, QAbstractButton* box);
template <IntegerDisplayer D>
D* BindCheckBox(D* displayer, QAbstractButton* box) {
  using V = decltype(displayer->Value().Value());
  return BindHandlers<D>(
      displayer, box, [box](D& d) { d.Value().SetValue(static_cast<V>(box->isChecked() ? 1 : 0)); },
      [box](D& d) { box->setChecked(d.Value().Value() != 0); });
}

// The spin box's value is the stored number; a number outside the field's range is refused, not
// cut.
template <IntegerDisplayer D>
D* BindSpinBox(D* displayer, QSpinBox* spin) {
  using V = decltype(displayer->Value().Value());
  return BindHandlers<D>(
      displayer, spin, [spin](D& d) { d.Value().SetValue(StoredNumber<V>(TakeSpinNumber(spin))); },
      [spin](D& d) { spin->setValue(static_cast<int>(d.Value().Value())); });
}

// The stored number is the list position, or codes[position] when a code table is given. A stored
// code the list does not offer leaves nothing selected; taking with nothing selected raises.
template <IntegerDisplayer D>
D* BindComboBox(D* displayer, QComboBox* box, std::vector<int64_t> codes = {}) {
  using V = decltype(displayer->Value().Value());
  return BindHandlers<D>(
      displayer, box,
      [box, codes](D& d) {
        const int position = box->currentIndex();
        if (position < 0 || (!codes.empty() && position >= static_cast<int>(codes.size())))
          throw Exception(
              InvalidValueText(box->accessibleName().isEmpty() ? box->objectName() : box->accessibleName()));
        d.Value().SetValue(static_cast<V>(codes.empty() ? position : codes[position]));
      },
      [box, codes](D& d) {
        const int64_t code = static_cast<int64_t>(d.Value().Value());
        int position = -1;
        if (codes.empty()) {
          position = code < box->count() ? static_cast<int>(code) : -1;
        } else {
          for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) position = static_cast<int>(i);
        }
        box->setCurrentIndex(position);
      });
}

// A number typed into a line edit (an integer kind), within the kind's range.
template <IntegerDisplayer D>
D* BindNumberEdit(D* displayer, QLineEdit* edit, const QString& caption) {
  using V = decltype(displayer->Value().Value());
  return BindHandlers<D>(
      displayer, edit,
      [edit, caption](D& d) {
        bool ok = false;
        const qlonglong v = edit->text().trimmed().toLongLong(&ok);
        if (!ok || v < static_cast<qlonglong>(std::numeric_limits<V>::min()) ||
            v > static_cast<qlonglong>(std::numeric_limits<V>::max()))
          throw Exception(InvalidValueText(caption));
        d.Value().SetValue(static_cast<V>(v));
      },
      [edit](D& d) { edit->setText(QString::number(static_cast<qlonglong>(d.Value().Value()))); });
}

TGUIDisplayerFloat* BindFloatEdit(TGUIDisplayerFloat* displayer, TCustomIxEdit* edit);
TGUIDisplayerFloat* BindFloatSpinBox(TGUIDisplayerFloat* displayer, QDoubleSpinBox* spin);

// One cp1251 character.
TGUIDisplayerChar* BindCharEdit(TGUIDisplayerChar* displayer, QLineEdit* edit);

// Text of a character array (or the password), at most as many characters as the field holds; an
// edited text fills the rest with zero bytes, an untouched one keeps the bytes it came with.
template <class D>
requires requires(D& d) { d.Value().Text(); }
D* BindTextEdit(D* displayer, QLineEdit* edit, int maxLength = -1) {
  edit->setMaxLength(maxLength > 0 ? maxLength : D::Storage::Size);
  return BindHandlers<D>(
      displayer, edit,
      [edit](D& d) {
        if constexpr (requires { d.Value().SetEditedText(std::string()); })
          d.Value().SetEditedText(edit->text().toStdString());
        else
          d.Value().SetText(edit->text().toStdString());
      },
      [edit](D& d) { edit->setText(QString::fromStdString(d.Value().Text())); });
}

// "a.b.c.d"; taking an address that does not read as one raises
// "Значение параметра "<caption>" некорректно.".
TGUIDisplayerIPAddress* BindIPAddressEdit(TGUIDisplayerIPAddress* displayer, QLineEdit* edit,
                                          const QString& caption);

// The meter's date-time in one edit, or its date from one edit and its time from another. An
// empty one (all zeros) shows as not set and goes back as zeros until the user sets a date.
TGUIDisplayerDeviceDateTime* BindDateTimeEdit(TGUIDisplayerDeviceDateTime* displayer, QDateTimeEdit* edit);
TGUIDisplayerDeviceDateTime* BindDateTimeEdits(TGUIDisplayerDeviceDateTime* displayer, QDateEdit* date,
                                               QTimeEdit* time);
// A calendar date-time (maximum-power dates).
TGUIDisplayerDateTime* BindDateTimeEdit(TGUIDisplayerDateTime* displayer, QDateTimeEdit* edit);
