/*
 * Builds the limit-group sections. The base frame lays out one row per group from the given table,
 * files the group's edits by parameter, binds each edit and lists the section's catalogue
 * parameters. The three sections differ only in section id and group table.
 */
#include "gui/sections/quality/ConfigLimitFieldsFrame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/ix/TextCanvas.h"
#include "gui/sections/quality/LimitFields.h"

TConfigLimitFieldsFrame::TConfigLimitFieldsFrame(TParameters* parameters, QWidget* parent, TSectionId id,
                                                 const std::vector<TLimitGroup>& groups)
    : TConfigAncestorSeparateFrame(parameters, parent), id_(id) {
  auto* layout = new QVBoxLayout(ControlsPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  // Each group gets its own left-aligned row, in table order.
  for (const TLimitGroup& group : groups) {
    auto* row = new QHBoxLayout;
    row->addWidget(NewLimitGroup(group, ControlsPanel(), edits_));
    row->addStretch(1);
    layout->addLayout(row);
  }
  layout->addStretch(1);
}

QString TConfigLimitFieldsFrame::GetSectionName() const { return QStr(SectionDesc(id_).Name); }

void TConfigLimitFieldsFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  // Each edit is bound to the parameter it was filed under when its group was built.
  for (auto [parameter, edit] : edits_) BindLimitEdit(*this, parameter, edit);
}

void TConfigLimitFieldsFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, id_, operation);
}

// A parameter that none of this section's groups holds gives null.
TIxEdit* TConfigLimitFieldsFrame::Edit(int parameter) const {
  const auto it = edits_.find(parameter);
  return it == edits_.end() ? nullptr : it->second;
}

// Frequency deviation: section id and groups from FrequencyGroups.
TConfigFrequencyFrame::TConfigFrequencyFrame(TParameters* parameters, QWidget* parent)
    : TConfigLimitFieldsFrame(parameters, parent, TSectionId::Frequency, FrequencyGroups()) {
  setObjectName(QStringLiteral("TConfigFrequencyFrame"));
}

// Asymmetry: section id and groups from AsymmetryGroups.
TConfigAsymmetryFrame::TConfigAsymmetryFrame(TParameters* parameters, QWidget* parent)
    : TConfigLimitFieldsFrame(parameters, parent, TSectionId::Asymmetry, AsymmetryGroups()) {
  setObjectName(QStringLiteral("TConfigAsymmetryFrame"));
}

// Flicker doses: section id and groups from FlickerGroups.
TConfigFlickerFrame::TConfigFlickerFrame(TParameters* parameters, QWidget* parent)
    : TConfigLimitFieldsFrame(parameters, parent, TSectionId::Flicker, FlickerGroups()) {
  setObjectName(QStringLiteral("TConfigFlickerFrame"));
}
