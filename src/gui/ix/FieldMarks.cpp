/*
 * Keeps each field's marks as a map from mark number to reason, stored in a dynamic property on
 * the widget, and repaints the field from that map whenever it changes. SetFieldMark and
 * ClearFieldMark edit a copy of the map and hand it to Show. Before the first mark, Show saves the
 * field's palette and tooltip; it then paints the light red over the saved palette and joins the
 * reasons into the tooltip. When the map empties, Show puts both back. A process-wide set records
 * which widgets carry marks, so MarkedField can answer from an untyped pointer.
 */
#include "gui/ix/FieldMarks.h"

#include <QPalette>
#include <QVariantMap>
#include <QWidget>
#include <set>

namespace {

// These are dynamic property names; a valid saved palette is what Show takes to mean the field is
// already marked.
const char* const kMarks = "konfigFieldMarks";
const char* const kPaletteBefore = "konfigFieldPalette";
const char* const kHintBefore = "konfigFieldHint";
// The same light red whatever the style.
const QColor kMarkedColour(255, 205, 205);

// The enum's integer as text, because a QVariantMap is keyed by strings; Refused, the first value,
// gives "0".
QString Key(TFieldMark mark) { return QString::number(static_cast<int>(mark)); }

// The fields carrying a mark now.
std::set<const void*>& Marked() {
  // A function-local static, so the set is built on first use and shared by every field.
  static std::set<const void*> marked;
  return marked;
}

void Show(QWidget* field, const QVariantMap& marks) {
  const bool wasMarked = field->property(kPaletteBefore).isValid();
  if (marks.isEmpty()) {
    if (wasMarked) {
      field->setPalette(field->property(kPaletteBefore).value<QPalette>());
      field->setToolTip(field->property(kHintBefore).toString());
      field->setProperty(kPaletteBefore, QVariant());
      field->setProperty(kHintBefore, QVariant());
    }
    field->setProperty(kMarks, QVariant());
    Marked().erase(field);
    return;
  }
  if (!wasMarked) {
    field->setProperty(kPaletteBefore, field->palette());
    field->setProperty(kHintBefore, field->toolTip());
  }
  // The destroyed handler is connected only when the field is newly inserted, so marking again
  // does not stack handlers; a destroyed widget leaves the set and MarkedField no longer returns
  // it.
  if (Marked().insert(field).second)
    QObject::connect(field, &QObject::destroyed, field, [field] { Marked().erase(field); });
  field->setProperty(kMarks, marks);
  // This starts from the saved palette, not the current one, so repeated calls never build on an
  // already reddened palette.
  QPalette palette = field->property(kPaletteBefore).value<QPalette>();
  palette.setColor(QPalette::Base, kMarkedColour);
  palette.setColor(QPalette::Button, kMarkedColour);
  field->setPalette(palette);
  QStringList hints;
  // Empty and repeated reasons are skipped, so two marks with the same reason show it once in the
  // hint.
  for (const QVariant& why : marks)
    if (!why.toString().isEmpty() && !hints.contains(why.toString())) hints << why.toString();
  field->setToolTip(hints.join(QLatin1Char('\n')));
}

}  // namespace

void SetFieldMark(QWidget* field, TFieldMark mark, const QString& why) {
  if (field == nullptr) return;
  QVariantMap marks = field->property(kMarks).toMap();
  marks.insert(Key(mark), why);
  Show(field, marks);
}

void ClearFieldMark(QWidget* field, TFieldMark mark) {
  if (field == nullptr) return;
  QVariantMap marks = field->property(kMarks).toMap();
  if (!marks.contains(Key(mark))) return;
  marks.remove(Key(mark));
  Show(field, marks);
}

bool HasFieldMark(const QWidget* field, TFieldMark mark) {
  return field != nullptr && field->property(kMarks).toMap().contains(Key(mark));
}

QWidget* MarkedField(const void* control) {
  return Marked().count(control) ? static_cast<QWidget*>(const_cast<void*>(control)) : nullptr;
}

QString FieldMarkText(const QWidget* field, TFieldMark mark) {
  return field == nullptr ? QString() : field->property(kMarks).toMap().value(Key(mark)).toString();
}
