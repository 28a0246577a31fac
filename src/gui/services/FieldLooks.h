#pragma once
// How a field says what it is: one the user cannot change has the window's colour behind its text
// (as a disabled field has) while its text stays readable and selectable; a password shows dots,
// with a button at its end that shows the text while it is pressed in.
class QAction;
class QLineEdit;
class QWidget;

// A field the user cannot change looks it: the window's colour instead of the white of an entry; a
// line edit is made read-only too (its text stays selectable).
void LookReadOnly(QWidget* widget);

// The field shows its text as a password; the button ("Показать пароль", checkable) is returned.
QAction* HideAsPassword(QLineEdit* edit);
