/*
 * Declares the zone list form over the ancestor form: new entries are TScheduleZone objects, and
 * HasDialog answers false, with no RunDialog override.
 */
#pragma once
// The list of the schedule's zones.
#include "gui/schedule/ScheduleViewAncestorElementForm.h"

class TScheduleViewZonesForm : public TScheduleViewAncestorElementForm {
  Q_OBJECT
 public:
  explicit TScheduleViewZonesForm(bool withExit = false, QWidget* parent = nullptr);

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Зоны"); }
  TScheduleElement* NewElement() const override { return new TScheduleZone(); }
  bool HasDialog() const override { return false; }
};
