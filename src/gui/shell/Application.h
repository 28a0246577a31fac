#pragma once
// The configurator's application object: an exception that reaches the event loop (a handler
// that failed) is shown as an error message, and the program goes on.
#include <QApplication>

class TKonfiguratorApplication : public QApplication {
  Q_OBJECT
 public:
  TKonfiguratorApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
