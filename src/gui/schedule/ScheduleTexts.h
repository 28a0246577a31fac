#pragma once
// What the schedule's lists and dialogs show of an element and a date.
#include <QDate>
#include <QString>
#include <vector>

#include "core/schedule/Schedule.h"

// What a dialog shows for a slot or a choice without an element.
inline constexpr char kScheduleNotSet[] = "<не задано>";
// The error of a list form or dialog built without the schedule's lists.
inline constexpr char kScheduleNoLists[] = "Не заданы для отображения списки элементов расписания работы";

// An element's name in a list (nothing for none) and in a dialog (kScheduleNotSet for none).
QString ScheduleListName(const TScheduleElement* element);
QString ScheduleChoiceName(const TScheduleElement* element);
// The elements of a list by number.
std::vector<TScheduleElement*> ScheduleElementsByNumber(const TElementsList& list);
// The date a dialog starts from: the stored one, or today for none.
QDate ScheduleDialogDate(double date);
double ScheduleDateValue(const QDate& date);
// Russian dates of the schedule lists: "dd MMMM yyyy" and "dd MMMM" (month names in the genitive).
QString ScheduleDateText(double date, bool withYear);
