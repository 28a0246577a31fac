#pragma once
// "Телеизмерения": the averaging interval of the telemeasurements and the quantities the meter
// measures on it. The meter sets both itself (the command that carries the interval sends a fixed
// value), so the section shows them read-only and says so, rather than offer edits that would not
// be saved.
#include "sections/ConfigAncestorFrame.h"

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
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, int operation) override;
  // The interval as the working storage holds it now (another section's read may have set it).
  void NotifyActivated() override;
  void ShowStoredInterval();

  TDataMeasuringIntervalSelectorFrame* frInterval;
  QTreeView* tvParams;
  QLabel* lblReadOnly;

 private:
  QStandardItemModel* model_;
};
