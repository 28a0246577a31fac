/*
 * Shows the telemeasuring interval and quantities as the device defines them, with nothing to
 * edit. The interval selector is read-only and fixed to the command's millisecond interval. The
 * quantity tree is filled once from the measured-parameter catalogue and has no edit triggers. No
 * displayers are bound, and GetParameters only adds the section's catalogue parameters to the base
 * class's.
 */
#include "gui/sections/monitoring/ConfigTelemeasuringFrame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/lum/LumCommandsMeasuring.h"
#include "core/names/MeasuredParams.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/DataMeasuringIntervalSelectorFrame.h"
#include "gui/selection/IxItemDelegate.h"

namespace {

// The catalogue's telemeasuring list as a tree: a space, then per-phase quantities under their
// phases and the totals.
void FillTelemeasuring(QStandardItemModel& model) {
  // The tree is built in three levels. Each space is a top-level item. If any of its entries is
  // indexed, it gets phase nodes A, B and C, each listing every indexed entry under that phase's
  // name. The non-indexed entries follow directly under the space. For example, 2 indexed and 1
  // non-indexed entries give 3 phase nodes of 2 items each, then 1 item, so the space has 4
  // children.
  const TMeasuredParamCatalogue& catalogue = TMeasuredParamCatalogue::Instance();
  const struct {
    TTelemeasuringSpace Space;
    const char* Caption;
  } spaces[] = {{TTelemeasuringSpace::Voltage, "Напряжение"},
                {TTelemeasuringSpace::Current, "Ток"},
                {TTelemeasuringSpace::Power, "Мощность"}};
  for (const auto& s : spaces) {
    auto* space = new QStandardItem(QString::fromUtf8(s.Caption));
    const auto entries = catalogue.Telemeasuring(s.Space);
    bool anyIndexed = false;
    // This scan alone decides whether the space gets phase nodes, so a space with no indexed
    // entries has none.
    for (const TMeasuredParamDesc& d : entries) anyIndexed = anyIndexed || d.Indexed;
    if (anyIndexed)
      for (uint8_t phase : {phA, phB, phC}) {
        auto* node = new QStandardItem(QStr(PhaseNodeName(phase)));
        for (const TMeasuredParamDesc& d : entries)
          if (d.Indexed) node->appendRow(new QStandardItem(QStr(EnabledParamDisplayName(d, phase))));
        space->appendRow(node);
      }
    for (const TMeasuredParamDesc& d : entries)
      if (!d.Indexed) space->appendRow(new QStandardItem(QStr(EnabledParamDisplayName(d, phNone))));
    // The model takes ownership of the items appended to it.
    model.appendRow(space);
  }
}

}  // namespace

TConfigTelemeasuringFrame::TConfigTelemeasuringFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigTelemeasuringFrame"));
  QWidget* panel = ControlsPanel();
  lblReadOnly =
      new QLabel(QStringLiteral("Интервал и измеряемые параметры телеизмерений задает прибор; программа "
                                "показывает их и не записывает в прибор."),
                 panel);
  lblReadOnly->setObjectName(QStringLiteral("lblReadOnly"));
  lblReadOnly->setWordWrap(true);

  auto* interval = new QGroupBox(QStringLiteral("Длительность, мс"), panel);
  interval->setObjectName(QStringLiteral("gbInterval"));
  frInterval = new TDataMeasuringIntervalSelectorFrame(TMeasuringIntervalKind::Millisec, interval);
  // The selector only displays the fixed interval and accepts no input.
  frInterval->SetReadOnly(true);
  frInterval->SetValue(TLumCommandCalculatingIntervals::kMillisecondInterval);
  (new QVBoxLayout(interval))->addWidget(frInterval);

  auto* params = new QGroupBox(QStringLiteral(" Измеряемые параметры  (интервал 10Т)"), panel);
  params->setObjectName(QStringLiteral("gbParams"));
  model_ = new QStandardItemModel(this);
  FillTelemeasuring(*model_);
  tvParams = new QTreeView(params);
  tvParams->setObjectName(QStringLiteral("tvParams"));
  tvParams->setModel(model_);
  tvParams->setItemDelegate(new TIxItemDelegate(tvParams));
  // Without edit triggers, the item captions cannot be edited in place.
  tvParams->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvParams->header()->hide();
  // Depth 0 expands only the spaces, so the phase nodes start collapsed.
  tvParams->expandToDepth(0);
  (new QVBoxLayout(params))->addWidget(tvParams);

  auto* left = new QVBoxLayout;
  left->addWidget(interval);
  left->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addLayout(left);
  row->addWidget(params, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblReadOnly);
  layout->addLayout(row, 1);
}

QString TConfigTelemeasuringFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::Telemeasuring).Name);
}

// The base class's parameters come first, then the telemeasuring section's catalogue entries.
void TConfigTelemeasuringFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::Telemeasuring, operation);
}
