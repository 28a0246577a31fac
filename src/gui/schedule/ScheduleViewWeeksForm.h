#pragma once
// The list of the weeks, with the day patterns of the selected one.
#include "gui/schedule/ScheduleViewAncestorElementWithListForm.h"

class TScheduleViewWeeksForm : public TScheduleViewAncestorElementWithListForm {
  Q_OBJECT
 public:
  explicit TScheduleViewWeeksForm(bool withExit = false, QWidget* parent = nullptr);

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Шаблоны недели"); }
  TScheduleElement* NewElement() const override { return new TScheduleWeek(); }
  bool RunDialog(TScheduleElement& element, bool adding) override;
};
