#pragma once
// "Мониторинг": the quantities the monitoring archive keeps, ticked in the selection tree with
// the capacity question, the averaging interval in seconds or minutes, the record size and the
// depth the archive then reaches. Entries of the record the tree does not offer are shown as items
// of their own node, kept and written back as read unless the user unticks them.
#include <optional>

#include "core/selection/MonitoringSelection.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QLabel;
class QTreeView;
class TDataMeasuringIntervalSelectorFrame;
class TMonitoringTreeModel;

class TConfigMonitoringFrame : public TConfigAncestorSectionFrame {
  Q_OBJECT
 public:
  explicit TConfigMonitoringFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigMonitoringFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  TMonitoringTreeModel* Model() const { return model_; }
  const TMonitoringSelection& Selection() const { return selection_; }

  QLabel* lblWarning;
  QTreeView* tvParams;
  TDataMeasuringIntervalSelectorFrame* frInterval;
  QLabel* lblRecordSize;
  QLabel* lblDepth;

 private:
  void UpdateDepth();
  void ExpandTree();
  TMonitoringSelection selection_;
  TMonitoringTreeModel* model_;
  // The interval byte as read; written back as such while the user leaves the selector alone (a
  // byte the selector cannot show would otherwise change).
  std::optional<uint8_t> intervalRead_;
  bool putting_ = false;
};
