#pragma once
// The list of the day patterns, with the zones of the selected one.
#include "gui/schedule/ScheduleViewAncestorElementWithListForm.h"

class TScheduleViewDaysForm : public TScheduleViewAncestorElementWithListForm {
  Q_OBJECT
 public:
  explicit TScheduleViewDaysForm(bool withExit = false, QWidget* parent = nullptr);

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Шаблоны дня"); }
  TScheduleElement* NewElement() const override { return new TScheduleDay(); }
  bool RunDialog(TScheduleElement& element, bool adding) override;
};
