#pragma once
// The list of the seasons, with the start date and weeks of the selected one and a link to the
// special days.
#include "gui/schedule/ScheduleViewAncestorElementWithListForm.h"

class QLabel;
class TScheduleLinkLabel;

class TScheduleViewSeasonsForm : public TScheduleViewAncestorElementWithListForm {
  Q_OBJECT
 public:
  explicit TScheduleViewSeasonsForm(bool withExit = false, QWidget* parent = nullptr);
  // The selected season's start date ("dd MMMM"), and the link to the special days.
  QLabel* lblSeasonDate;
  TScheduleLinkLabel* lnkEspecials;

 signals:
  void EspecialsLinkClicked();

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Сезоны"); }
  TScheduleElement* NewElement() const override { return new TScheduleSeason(); }
  bool RunDialog(TScheduleElement& element, bool adding) override;
  void ShowDetails() override;
};
