/*
 * Turns elements and stored dates into the texts and values that the schedule's lists and dialogs
 * use; a stored date of 0 means none.
 */
#include "gui/schedule/ScheduleTexts.h"

#include <QLocale>
#include <algorithm>

#include "gui/binding/DisplayerBindings.h"

QString ScheduleListName(const TScheduleElement* element) {
  return element ? QString::fromStdString(element->DisplayName()) : QString();
}

QString ScheduleChoiceName(const TScheduleElement* element) {
  return element ? QString::fromStdString(element->DisplayName()) : QString::fromUtf8(kScheduleNotSet);
}

std::vector<TScheduleElement*> ScheduleElementsByNumber(const TElementsList& list) {
  std::vector<TScheduleElement*> elements;
  // Skips empty entries and sorts ascending by Number. std::sort isn't stable, so elements with
  // equal numbers may come in any order.
  for (TScheduleElement* e : list)
    if (e != nullptr) elements.push_back(e);
  std::sort(elements.begin(), elements.end(),
            [](const TScheduleElement* a, const TScheduleElement* b) { return a->Number() < b->Number(); });
  return elements;
}

// Converts through DateTimeToQt and keeps only the date part.
QDate ScheduleDialogDate(double date) { return date != 0 ? DateTimeToQt(date).date() : QDate::currentDate(); }

// Stores midnight at the start of the date, dropping any time of day.
double ScheduleDateValue(const QDate& date) { return QtToDateTime(date.startOfDay()); }

QString ScheduleDateText(double date, bool withYear) {
  // No date gives an empty text rather than a formatted one.
  if (date == 0) return QString();
  return QLocale(QLocale::Russian)
      .toString(DateTimeToQt(date).date(),
                withYear ? QStringLiteral("dd MMMM yyyy") : QStringLiteral("dd MMMM"));
}
