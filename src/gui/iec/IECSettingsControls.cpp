/*
 * Helpers for the IEC link settings panels. They provide choice lists filled from the shared
 * choice names, the stored codes of those choices, range-limited number boxes, and a grid of
 * caption and control rows.
 */
#include "gui/iec/IECSettingsControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "core/domain/ChoiceNames.h"
#include "gui/ix/Named.h"
#include "gui/ix/RangeSpinBox.h"
#include "gui/sectionkit/CodeBox.h"

QComboBox* NewIECSettingChoice(QWidget* parent, const char* name, int index, int initial) {
  auto* box = Named(new QComboBox(parent), name);
  FillChoices(box, index);
  box->setCurrentIndex(initial);
  return box;
}

std::vector<int64_t> IECSettingCodes(int index) {
  std::vector<int64_t> codes;
  // The codes keep ChoiceNamesOf order, so a list's index can be mapped to a stored code.
  for (const TChoiceName& choice : ChoiceNamesOf(index)) codes.push_back(choice.Value);
  return codes;
}

QSpinBox* NewIECSettingNumber(QWidget* parent, const char* name, int minimum, int maximum, int initial,
                              int step) {
  auto* spin = Named(new TRangeSpinBox(parent), name);
  spin->SetAllowedRange(minimum, maximum);
  spin->setSingleStep(step);
  spin->setValue(initial);
  // The minimum width keeps the number boxes from shrinking below 100 pixels.
  spin->setMinimumWidth(100);
  return spin;
}

void LayOutIECSettings(QWidget* panel, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  int r = 0;
  for (const auto& [caption, control] : rows) {
    auto* label = new QLabel(QString::fromUtf8(caption), panel);
    // The buddy lets the label's shortcut move focus to the control.
    label->setBuddy(control);
    grid->addWidget(label, r, 0);
    grid->addWidget(control, r, 1);
    ++r;
  }
  // The empty third column and the row after the last take the spare space, which keeps the rows
  // at the top left.
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(r, 1);
}
