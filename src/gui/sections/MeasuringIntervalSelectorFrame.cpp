/*
 * Shows the interval selector as a spin box whose read-only edit displays the current value's
 * shown form. Steps go to the selector, and each step direction is enabled only while a move is
 * possible, so the value never wraps.
 */
#include "sections/MeasuringIntervalSelectorFrame.h"

#include <QLineEdit>

TDataMeasuringIntervalSelectorFrame::TDataMeasuringIntervalSelectorFrame(TMeasuringIntervalKind kind, QWidget* parent)
    : QAbstractSpinBox(parent), kind_(kind) {
  const std::span<const uint8_t> values = MeasuringIntervalValues(kind);
  selector_ = std::make_unique<TMeasuringIntervalSelector>(this, static_cast<int>(values.size()) - 1, values);
  lineEdit()->setReadOnly(true);
  setToolTip(QStringLiteral("Секундный интервал усреднения"));
  ShowValue();
}

TDataMeasuringIntervalSelectorFrame::~TDataMeasuringIntervalSelectorFrame() = default;

void TDataMeasuringIntervalSelectorFrame::ShowValue() {
  lineEdit()->setText(QString::number(MeasuringIntervalShowingValue(kind_, selector_->CurrentValue())));
}

void TDataMeasuringIntervalSelectorFrame::stepBy(int steps) {
  // Each step moves one allowed value; stepBy(-2) calls Previous twice.
  for (; steps > 0; --steps) selector_->Next();
  for (; steps < 0; ++steps) selector_->Previous();
}

QAbstractSpinBox::StepEnabled TDataMeasuringIntervalSelectorFrame::stepEnabled() const {
  StepEnabled enabled = StepNone;
  // At the last index Up is disabled, and at the first index Down is disabled.
  if (selector_->Position() < selector_->LastIndex()) enabled |= StepUpEnabled;
  if (selector_->Position() > selector_->FirstIndex()) enabled |= StepDownEnabled;
  return enabled;
}
