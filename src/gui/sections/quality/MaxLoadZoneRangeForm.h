#pragma once
// The range dialog of the maximum-load zones: a zone's start and end as half-hour slots.
#include <QDialog>

class QComboBox;
class QPushButton;

// "Время начала" 00:00 .. 23:30 and "Время окончания" 00:30 .. 24:00, each position a slot.
class TMaxLoadZoneRangeForm : public QDialog {
  Q_OBJECT
 public:
  TMaxLoadZoneRangeForm(const QString& title, int startSlot, int endSlot, QWidget* parent = nullptr);
  int StartSlot() const;
  int EndSlot() const;
  QComboBox* cbStart;
  QComboBox* cbEnd;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};
