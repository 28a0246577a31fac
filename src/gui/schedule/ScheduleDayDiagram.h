#pragma once
// The picture of a day pattern in its dialog.
#include <QWidget>

#include "core/schedule/Schedule.h"

// The day pattern's zones along the day, a rectangle per filled half hour, blue and green taking
// turns at each change of zone.
class TScheduleDayDiagram : public QWidget {
  Q_OBJECT
 public:
  explicit TScheduleDayDiagram(QWidget* parent = nullptr);
  void SetDay(const TScheduleDay* day) {
    day_ = day;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TScheduleDay* day_ = nullptr;
};
