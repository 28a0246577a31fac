#pragma once
// "Сравнение с прибором": every parameter whose value in the program differs from the meter's,
// under the title of the page that shows it, the pages in the window's order: its number, its name
// in full, the value in the program and the value in the meter as the window shows them (of a
// record the entries that differ, one line each), and their count. What the meter measures by
// itself (its clock, temperature, maximum-power records) differs from one read to the next: it is
// listed only while "chkMeasured" is ticked. "Записать" goes on to write; "Закрыть" does nothing.
#include <QDialog>
#include <vector>

#include "core/presentation/ComparisonRows.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TCompareForm : public QDialog {
  Q_OBJECT

 public:
  // `canWrite`: whether "Записать" is offered.
  TCompareForm(std::vector<TComparisonGroup> groups, const QString& setName, bool canWrite,
               QWidget* parent = nullptr);

  // A group's row holds its title in column 0, spanning the row, and no index (GroupRole true).
  static constexpr int GroupRole = Qt::UserRole + 2;
  QTableWidget* Table() const { return table_; }
  QLabel* CountLabel() const { return count_; }
  QCheckBox* MeasuredBox() const { return chkMeasured_; }
  QPushButton* WriteButton() const { return btnWrite_; }
  QPushButton* CloseButton() const { return btnClose_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void FitColumns();

  std::vector<TComparisonGroup> groups_;
  QTableWidget* table_;
  QLabel* count_;
  QCheckBox* chkMeasured_;
  QPushButton* btnWrite_;
  QPushButton* btnClose_;
  bool rowsPending_ = false;
};

// Shows the form through the modal seam: true when the user chose to write.
bool ExecuteCompareForm(std::vector<TComparisonGroup> groups, const QString& setName, bool canWrite,
                        QWidget* parent = nullptr);
