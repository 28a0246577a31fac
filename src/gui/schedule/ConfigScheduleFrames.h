#pragma once
// The five schedule pages of "Счётчик": each embeds the list form of one kind of schedule element.
// The pages of day patterns, weeks, seasons and special days bind the four schedule blocks; the
// blocks are always decoded together, day patterns first, whichever of them is shown first, and
// stored back from the one model.
#include "core/schedule/ScheduleEditing.h"
#include "gui/schedule/ScheduleViewDaysForm.h"
#include "gui/schedule/ScheduleViewEspecialsForm.h"
#include "gui/schedule/ScheduleViewSeasonsForm.h"
#include "gui/schedule/ScheduleViewWeeksForm.h"
#include "gui/schedule/ScheduleViewZonesForm.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

// Clears the schedule model and forgets the blocks shown (a new "Счётчик" group starts afresh).
void ResetScheduleModel();

class TConfigScheduleAncestorFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  // The page shows and carries the whole schedule; the concrete pages name themselves.
  explicit TConfigScheduleAncestorFrame(TParameters* parameters, QWidget* parent = nullptr)
      : TConfigScheduleAncestorFrame(parameters, TSectionId::ScheduleZones, parent) {}
  TConfigScheduleAncestorFrame(TParameters* parameters, TSectionId id, QWidget* parent);
  QString ClassName() const override { return QStringLiteral("TConfigScheduleAncestorFrame"); }
  QString GetSectionName() const override { return QStringLiteral("Зоны"); }
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  TSectionId PageId() const { return id_; }
  TScheduleViewAncestorElementForm* ListForm() const { return form_; }
  // Shows the schedule page `target` of the union this page is on and selects the element there.
  void ShowPage(TSectionId target, TScheduleElement* element);

 protected:
  // Docks the list form into the page.
  void SetListForm(TScheduleViewAncestorElementForm* form);
  // Binds the parameter of one schedule block.
  void BindBlock(int index, TScheduleBlock block);

 private:
  TSectionId id_;
  TScheduleViewAncestorElementForm* form_ = nullptr;
};

// A page whose details lead to the page of the elements in the slots.
class TConfigScheduleAncestorWithDetailsEventFrame : public TConfigScheduleAncestorFrame {
  Q_OBJECT
 public:
  TConfigScheduleAncestorWithDetailsEventFrame(TParameters* parameters, TSectionId id,
                                               TSectionId detailsTarget, QWidget* parent = nullptr);
  QString ClassName() const override {
    return QStringLiteral("TConfigScheduleAncestorWithDetailsEventFrame");
  }

 protected:
  void ConnectDetails();

 private:
  TSectionId detailsTarget_;
};

#define KONFIG_SCHEDULE_FRAME(CLASS, BASE, FORM)                          \
  class CLASS : public BASE {                                             \
    Q_OBJECT                                                              \
   public:                                                                \
    explicit CLASS(TParameters* parameters, QWidget* parent = nullptr);   \
    QString ClassName() const override { return QStringLiteral(#CLASS); } \
    void BindDisplayers() override;                                       \
    FORM* Form() const { return static_cast<FORM*>(ListForm()); }         \
  };

KONFIG_SCHEDULE_FRAME(TConfigScheduleZonesFrame, TConfigScheduleAncestorFrame, TScheduleViewZonesForm)
KONFIG_SCHEDULE_FRAME(TConfigScheduleDaysFrame, TConfigScheduleAncestorWithDetailsEventFrame,
                      TScheduleViewDaysForm)
KONFIG_SCHEDULE_FRAME(TConfigScheduleWeeksFrame, TConfigScheduleAncestorWithDetailsEventFrame,
                      TScheduleViewWeeksForm)
KONFIG_SCHEDULE_FRAME(TConfigScheduleSeasonsFrame, TConfigScheduleAncestorWithDetailsEventFrame,
                      TScheduleViewSeasonsForm)
KONFIG_SCHEDULE_FRAME(TConfigScheduleEspecialsFrame, TConfigScheduleAncestorFrame, TScheduleViewEspecialsForm)
#undef KONFIG_SCHEDULE_FRAME
