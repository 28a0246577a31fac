/*
 * Declares the special-days list form, which adds a date column and a day-pattern column after the
 * base status and name columns. It edits its elements through a dialog.
 */
#pragma once
// The list of the special days with their dates and day patterns.
#include "gui/schedule/ScheduleViewAncestorElementForm.h"

class TScheduleViewEspecialsForm : public TScheduleViewAncestorElementWithAddchangeForm {
  Q_OBJECT
 public:
  // These follow colStatus (0) and colName (1), in the order ExtraColumns returns their headers.
  enum { colDate = 2, colDay = 3 };
  explicit TScheduleViewEspecialsForm(bool withExit = false, QWidget* parent = nullptr);

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Особые дни"); }
  QStringList ExtraColumns() const override;
  void FillExtraColumns(QTreeWidgetItem& item, const TScheduleElement& element) const override;
  TScheduleElement* NewElement() const override { return new TScheduleEspecial(); }
  bool RunDialog(TScheduleElement& element, bool adding) override;
};
