#pragma once
// The marks a field carries while it holds something the program does not take as it stands: a
// value refused by the checks before a write or a save, a value a read brought that its checks
// refused, an entry the field itself refuses (a number outside its range, no number where one is
// asked, a text longer than the field holds). Several may be on at once. While any is, the field is
// light red and its hint says why; the last one taken off gives the field its own look and hint
// back. Nothing of what the field holds is cut or replaced by a mark.
#include <QString>

class QWidget;

enum class TFieldMark { Refused, ReadRefused, Entry };

void SetFieldMark(QWidget* field, TFieldMark mark, const QString& why);
void ClearFieldMark(QWidget* field, TFieldMark mark);
bool HasFieldMark(const QWidget* field, TFieldMark mark);
// Why the mark is on; empty when it is not.
QString FieldMarkText(const QWidget* field, TFieldMark mark);
// The field `control` stands for while it carries any mark; null otherwise (whatever `control`
// points to: a bound control need not be a widget).
QWidget* MarkedField(const void* control);
