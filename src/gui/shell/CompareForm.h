#pragma once
// "Сравнение с прибором": every parameter whose value in the program differs from the meter's,
// with its name (index markup), the value in the program and the value in the meter, sortable by
// any column, and their count. "Записать" goes on to write; "Закрыть" does nothing.
#include <QDialog>
#include <vector>

#include "core/presentation/DifferenceText.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TCompareForm : public QDialog {
  Q_OBJECT

 public:
  // `canWrite`: whether "Записать" is offered.
  TCompareForm(const std::vector<TDifferenceText>& differences, const QString& setName, bool canWrite,
               QWidget* parent = nullptr);

  QTableWidget* Table() const { return table_; }
  QLabel* CountLabel() const { return count_; }
  QPushButton* WriteButton() const { return btnWrite_; }
  QPushButton* CloseButton() const { return btnClose_; }

 private:
  QTableWidget* table_;
  QLabel* count_;
  QPushButton* btnWrite_;
  QPushButton* btnClose_;
};

// Shows the form through the modal seam: true when the user chose to write.
bool ExecuteCompareForm(const std::vector<TDifferenceText>& differences, const QString& setName,
                        bool canWrite, QWidget* parent = nullptr);
