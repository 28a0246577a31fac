#pragma once
// Every test class of a widget-test program registers itself here; the shared main runs them all
// under one QApplication (with the offscreen platform) and fails when any of them fails.
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

using TGuiTestFactory = std::function<std::unique_ptr<QObject>()>;

int RegisterGuiTest(const char* name, TGuiTestFactory factory);

#define KONFIG_GUI_TEST(CLASS) \
  static const int CLASS##_registered = RegisterGuiTest(#CLASS, [] { return std::make_unique<CLASS>(); });

// Types text into a widget one character at a time, as key events with the character's text:
// QTest::keyClicks cannot type Cyrillic in Qt 6.4.
void TypeText(QWidget* widget, const QString& text);
