#pragma once
// Adds or changes a season: a start date and a sequence of weeks.
#include "gui/schedule/ScheduleChangeAncestorElementWithTransitionForm.h"

class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;

class TScheduleChangeSeasonsForm : public TScheduleChangeAncestorElementWithTransitionForm {
  Q_OBJECT
 public:
  TScheduleChangeSeasonsForm(TScheduleSeason& season, bool adding, QWidget* parent = nullptr);

  QDateEdit* dtpStart;
  QListWidget* lbAvailable;
  QLabel* lblSeasonWeeks;
  QListWidget* lbSeason;
  QPushButton* btnPut;
  QPushButton* btnTake;
  TScheduleLinkLabel* lnkUp;
  TScheduleLinkLabel* lnkDown;

  void PutWeek();
  void TakeWeek();
  void MoveUp();
  void MoveDown();

 protected:
  std::string Check() const override;
  void ApplyDate() override;
  TScheduleViewAncestorElementForm* NewReferredListForm() const override;
  void ReloadChoices() override;

 private:
  TScheduleSeason& Season() const { return static_cast<TScheduleSeason&>(Element()); }
  void ShowSeason(int selectRow);
  void UpdateButtons();
  // The up and down links follow the selection once it has settled.
  void SelectionMoved();
  void SetMoveLinks();
};
