#pragma once
// "Телеизмерения": the averaging interval of the telemeasurements and the quantities the meter
// measures on it. The meter sets both itself (the command that carries the interval sends a fixed
// value), so the section shows them read-only and says so, rather than offer edits that would not
// be saved. The interval shown is the one a read of the meter gives, whatever the working storage
// holds: before any read, after one, and after a file that carried another value (the meter never
// takes that one).
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QLabel;
class QTreeView;
class QStandardItemModel;
class TDataMeasuringIntervalSelectorFrame;

class TConfigTelemeasuringFrame : public TConfigAncestorSectionFrame {
  Q_OBJECT
 public:
  explicit TConfigTelemeasuringFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigTelemeasuringFrame"); }
  QString GetSectionName() const override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  TDataMeasuringIntervalSelectorFrame* frInterval;
  QTreeView* tvParams;
  QLabel* lblReadOnly;

 private:
  QStandardItemModel* model_;
};
