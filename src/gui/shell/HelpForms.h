#pragma once
// "Справка": the program's own manual, in Russian and built into the program so that it opens
// without a network or a browser, and "О программе" (name, version, build date, the Qt it runs on,
// licence). Both go through the modal seam.
#include <QString>

class QWidget;

// The manual as HTML.
QString ManualHtml();
// What "О программе" says, as HTML.
QString AboutHtml();

void ShowManual(QWidget* parent);
void ShowAbout(QWidget* parent);
