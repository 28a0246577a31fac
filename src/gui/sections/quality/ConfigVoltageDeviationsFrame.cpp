/*
 * Builds a tab page for the phase set and one for the line set from the same five limit groups of
 * VoltageDeviationGroups, each set's parameters counted from its own first index in kSetFirst.
 * NewLimitGroup returns the edits keyed by full parameter index, and the constructor files them in
 * edits_ by offset from the set's first index, which BindDisplayers, Values, ShowValues and the
 * copy commands then index. A copy command reads the set from the boxes, transforms the values
 * with CopyDeviationToSteady or CopyDeviationToPlusMinus, and writes back only the values that
 * moved.
 */
#include "gui/sections/quality/ConfigVoltageDeviationsFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/quality/LimitFields.h"

namespace {

// The first parameter index of each set, in vsPhase, vsLine order.
constexpr std::array<int, 2> kSetFirst = {pi::PhaseVoltageDeviationsFirst, pi::LineVoltageDeviationsFirst};
constexpr std::array<const char*, 2> kSetCaptions = {"Фазное напряжение", "Междуфазное напряжение"};

}  // namespace

TConfigVoltageDeviationsFrame::TConfigVoltageDeviationsFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigVoltageDeviationsFrame"));
  QWidget* panel = ControlsPanel();

  tcSets = new QTabWidget(panel);
  tcSets->setObjectName(QStringLiteral("tcSets"));
  const std::vector<TLimitGroup>& groups = VoltageDeviationGroups();
  for (int set = 0; set < 2; ++set) {
    auto* page = new QWidget;
    page->setObjectName(set == vsPhase ? QStringLiteral("tsPhase") : QStringLiteral("tsLine"));
    auto* grid = new QGridLayout(page);
    std::map<int, TIxEdit*> edits;
    // The deviation and steady-state groups across, the positive and negative deviations side by
    // side, the thresholds across.
    QGroupBox* boxes[5];
    // VoltageDeviationGroups must supply at least five groups; the same groups build both pages
    // with only the base index changed.
    for (int g = 0; g < 5; ++g) boxes[g] = NewLimitGroup(groups[g], page, edits, kSetFirst[set]);
    grid->addWidget(boxes[0], 0, 0, 1, 3);
    grid->addWidget(boxes[1], 1, 0, 1, 3);
    grid->addWidget(boxes[2], 2, 0);
    grid->addWidget(boxes[3], 2, 1);
    grid->addWidget(boxes[4], 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    // A parameter at kSetFirst[set] + 7 lands in edits_[set][7]. Offsets no field covers stay
    // null, while BindDisplayers and Values use every offset up to VoltageDeviationSetSize, so the
    // five groups together must cover all of them.
    for (auto [parameter, edit] : edits) edits_[set][parameter - kSetFirst[set]] = edit;
    tcSets->addTab(page, QString::fromUtf8(kSetCaptions[set]));
  }

  btnActions = new QPushButton(QStringLiteral("Действия"), panel);
  btnActions->setObjectName(QStringLiteral("btnActions"));
  mnuActions = new QMenu(btnActions);
  mnuActions->setObjectName(QStringLiteral("mnuActions"));
  for (int set = 0; set < 2; ++set) {
    QMenu* sub = mnuActions->addMenu(QString::fromUtf8(kSetCaptions[set]));
    actCopy[set][0] = sub->addAction(QStringLiteral("Копировать уставки dU -> dUу"), this,
                                     [this, set] { CopyToSteady(set); });
    actCopy[set][1] = sub->addAction(QStringLiteral("Копировать уставки dU -> dU+, dU-"), this,
                                     [this, set] { CopyToPlusMinus(set); });
    actCopy[set][2] =
        sub->addAction(QStringLiteral("Копировать уставки dU -> dUу, dU+, dU-"), this, [this, set] {
          CopyToSteady(set);
          CopyToPlusMinus(set);
        });
  }
  mnuActions->addSeparator();
  actPhaseToLine =
      mnuActions->addAction(QStringLiteral("Копировать уставки фазного напряжения в междуфазное"), this,
                            [this] { CopyPhaseToLine(); });
  // With the menu set, pressing the button opens it.
  btnActions->setMenu(mnuActions);

  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(btnActions, 0, 0, Qt::AlignLeft);
  layout->addWidget(tcSets, 1, 0);
  layout->setRowStretch(1, 1);
}

QString TConfigVoltageDeviationsFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::VoltageDeviations).Name);
}

void TConfigVoltageDeviationsFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  for (int set = 0; set < 2; ++set)
    for (int offset = 0; offset < VoltageDeviationSetSize; ++offset)
      BindLimitEdit(*this, kSetFirst[set] + offset, edits_[set][offset]);
}

void TConfigVoltageDeviationsFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::VoltageDeviations, operation);
}

TVoltageDeviationSet TConfigVoltageDeviationsFrame::Values(int set) const {
  TVoltageDeviationSet values{};
  for (int offset = 0; offset < VoltageDeviationSetSize; ++offset) {
    double v = 0;
    // Text that does not read as a number counts as 0, e.g. an empty box gives 0.
    values[offset] = TCustomIxEdit::ReadNumber(edits_[set][offset]->text(), v) ? v : 0;
  }
  return values;
}

void TConfigVoltageDeviationsFrame::ShowValues(int set, const TVoltageDeviationSet& values) {
  // The values now on screen, for comparison with the ones to show.
  const TVoltageDeviationSet before = Values(set);
  for (int offset = 0; offset < VoltageDeviationSetSize; ++offset)
    // A box keeps its text unless its value moves, so that a value nobody changed stays exact.
    if (values[offset] != before[offset]) edits_[set][offset]->SetValue(static_cast<float>(values[offset]));
}

void TConfigVoltageDeviationsFrame::CopyToSteady(int set) {
  TVoltageDeviationSet values = Values(set);
  CopyDeviationToSteady(values);
  ShowValues(set, values);
}

void TConfigVoltageDeviationsFrame::CopyToPlusMinus(int set) {
  TVoltageDeviationSet values = Values(set);
  CopyDeviationToPlusMinus(values);
  ShowValues(set, values);
}

void TConfigVoltageDeviationsFrame::CopyPhaseToLine() {
  // The text goes across as it stands, digit for digit, without passing through Values and
  // SetValue.
  for (int offset = 0; offset < VoltageDeviationSetSize; ++offset)
    edits_[vsLine][offset]->setText(edits_[vsPhase][offset]->text());
}
