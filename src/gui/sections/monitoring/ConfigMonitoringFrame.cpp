/*
 * Configures the monitoring archive. selection_ is built from the shared monitoring tree shape and
 * holds the record's rules, while model_ holds the ticks the view shows. The record-size and depth
 * labels are recomputed whenever the ticks or the interval change. The whole tick record is saved
 * and loaded as bytes through selection_. The interval byte is bound on its own: intervalRead_
 * keeps the byte as read until the user changes the selector, and putting_ marks the selector
 * changes the frame makes itself.
 */
#include "gui/sections/monitoring/ConfigMonitoringFrame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/common/Exceptions.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/DataMeasuringIntervalSelectorFrame.h"
#include "gui/sections/monitoring/MonitoringTreeModel.h"
#include "gui/selection/IxItemDelegate.h"
#include "gui/services/Messages.h"

TConfigMonitoringFrame::TConfigMonitoringFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent),
      selection_(TParamTreeShape::Shared(MonitoringTreeSpec())) {
  setObjectName(QStringLiteral("TConfigMonitoringFrame"));
  QWidget* panel = ControlsPanel();

  lblWarning =
      new QLabel(QStringLiteral("Изменение любого флага архивирования или значения интервала измерения в "
                                "приборе приведет к стиранию архива мониторинга"),
                 panel);
  lblWarning->setObjectName(QStringLiteral("lblWarning"));
  lblWarning->setWordWrap(true);
  lblWarning->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));

  auto* params = new QGroupBox(QStringLiteral("Архивируемые параметры"), panel);
  params->setObjectName(QStringLiteral("gbParams"));
  model_ = new TMonitoringTreeModel(selection_, this);
  tvParams = new QTreeView(params);
  tvParams->setObjectName(QStringLiteral("tvParams"));
  tvParams->setModel(model_);
  tvParams->setItemDelegate(new TIxItemDelegate(tvParams));
  tvParams->header()->hide();
  auto* paramsLayout = new QVBoxLayout(params);
  paramsLayout->addWidget(tvParams, 1);

  auto* interval = new QGroupBox(QStringLiteral("Интервал измерения"), panel);
  interval->setObjectName(QStringLiteral("gbInterval"));
  frInterval = new TDataMeasuringIntervalSelectorFrame(TMeasuringIntervalKind::SecondsMinutes, interval);
  lblRecordSize = new QLabel(interval);
  lblRecordSize->setObjectName(QStringLiteral("lblRecordSize"));
  lblDepth = new QLabel(interval);
  lblDepth->setObjectName(QStringLiteral("lblDepth"));
  auto* intervalLayout = new QVBoxLayout(interval);
  intervalLayout->addWidget(frInterval);
  intervalLayout->addWidget(lblRecordSize);
  intervalLayout->addWidget(lblDepth);
  intervalLayout->addStretch(1);

  auto* row = new QHBoxLayout;
  row->addWidget(params, 3);
  row->addWidget(interval, 2);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblWarning);
  layout->addLayout(row, 1);

  // Ticking more than the record holds asks first.
  model_->AnswerPlan = [this](const TAddPlan& plan) {
    if (plan.Kind == TAddPlan::NoPlaces) {
      ShowWarning(plan.Text);
      return 0;
    }
    if (plan.Kind == TAddPlan::Ask) return AskYesNo(plan.Text) == mrYes ? plan.Count : 0;
    return -1;
  };
  connect(model_, &TParamTreeModel::TicksChanged, this, [this] { UpdateDepth(); });
  connect(frInterval, &TDataMeasuringIntervalSelectorFrame::Changed, this, [this] {
    // A change made by the user drops the read byte, so the next write encodes what the selector
    // shows. A change made while putting keeps the read byte.
    if (!putting_) intervalRead_.reset();
    UpdateDepth();
  });
  ExpandTree();
  UpdateDepth();
}

QString TConfigMonitoringFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::Monitoring).Name);
}

void TConfigMonitoringFrame::UpdateDepth() {
  // RecordSize or DepthText may throw. The message then appears in the depth label, and if
  // RecordSize threw, the size label keeps its earlier text.
  try {
    lblRecordSize->setText(
        QStringLiteral("Размер записи: %1 байт").arg(selection_.RecordSize(model_->State())));
    lblDepth->setText(QStringLiteral("Глубина хранения: ") +
                      QStr(selection_.DepthText(model_->State(), frInterval->IntervalSeconds())));
  } catch (const Exception& e) {
    lblDepth->setText(QStr(e.what()));
  }
}

void TConfigMonitoringFrame::ExpandTree() {
  tvParams->expand(model_->IndexOf(TParamTreeShape::Root));
  // The node that holds record entries the tree does not offer is expanded as well, so those items
  // stay visible after each load.
  tvParams->expand(model_->UnknownIndex());
}

void TConfigMonitoringFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  BindRecord(
      CreateDisplayer<TGUIDisplayerArchivingSeconds>(pi::ArchivingSeconds), tvParams,
      [this](std::span<uint8_t> bytes) { selection_.Save(model_->State(), bytes); },
      [this](std::span<const uint8_t> bytes) {
        // The state is filled inside the model's Load callback.
        model_->Load([this, bytes](TParamTreeState& state) { selection_.Load(bytes, state); });
        // A reload can collapse nodes, so the tree is expanded again and the labels are recomputed
        // for the loaded ticks.
        ExpandTree();
        UpdateDepth();
      });
  BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::CalcIntervalSecondsMinutes), frInterval,
      [this](TGUIDisplayerByte& d) {
        // Untouched, the storage keeps its value: what was shown, or what a later read brought that
        // its checks kept out of the section.
        if (!intervalRead_) d.Value().SetValue(SecondsToSecondsMinutesByte(frInterval->IntervalSeconds()));
      },
      [this](TGUIDisplayerByte& d) {
        // putting_ makes the Changed handler keep intervalRead_ while the selector takes the read
        // value.
        putting_ = true;
        frInterval->SetFromSeconds(SecondsMinutesByteToSeconds(d.Value().Value()));
        putting_ = false;
        // The raw byte is stored after the selector update, so the value written back is exactly
        // the byte that was read, even if the selector shows it differently.
        intervalRead_ = d.Value().Value();
      });
}

// The base class's parameters come first, then the monitoring section's catalogue entries.
void TConfigMonitoringFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::Monitoring, operation);
}
