#pragma once
// "Найти параметр": a number or any part of a name typed in, the matches listed as the user types
// with their number, name, chapter, page, tab and current value; Enter (or a double click) opens
// the chosen one's page and lands on its control (its cell, item or entry where one control shows
// several).
#include <QDialog>
#include <functional>
#include <string>

#include "core/presentation/ParameterSearch.h"

class QLabel;
class QLineEdit;
class QTableWidget;

class TFindParameterForm : public QDialog {
  Q_OBJECT

 public:
  // `valueOf` gives a parameter's current value as the window shows it.
  TFindParameterForm(const TParameterSearch& search, std::function<QString(int index)> valueOf,
                     QWidget* parent = nullptr);

  QLineEdit* Query() const { return edQuery_; }
  QTableWidget* Found() const { return tblFound_; }
  QLabel* Summary() const { return lblSummary_; }
  // The parameter chosen; -1 when the form was closed without one.
  int Chosen() const { return chosen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search();
  void Choose();

  const TParameterSearch& search_;
  std::function<QString(int)> valueOf_;
  QLineEdit* edQuery_;
  QTableWidget* tblFound_;
  QLabel* lblSummary_;
  int chosen_ = -1;
};
