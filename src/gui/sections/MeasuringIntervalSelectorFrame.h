#pragma once
// The measuring-interval selector as a control: a read-only number stepped by its spin buttons or
// the arrow keys through the variant's allowed values, without wrapping at either end.
#include <QAbstractSpinBox>
#include <memory>

#include "domain/MeasuringIntervalSelector.h"

class TDataMeasuringIntervalSelectorFrame : public QAbstractSpinBox, public IMeasuringIntervalSelectorPresenter {
  Q_OBJECT

 public:
  TDataMeasuringIntervalSelectorFrame(TMeasuringIntervalKind kind, QWidget* parent = nullptr);
  ~TDataMeasuringIntervalSelectorFrame() override;

  // The selector's current value (the stored form, not the number shown).
  uint8_t Value() const { return selector_->CurrentValue(); }
  // Selects the value (the first allowed value when it is not allowed).
  void SetValue(uint8_t value) { selector_->SelectValue(value); }
  TMeasuringIntervalSelector& Selector() const { return *selector_; }

  void ShowValue() override;
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  TMeasuringIntervalKind kind_;
  std::unique_ptr<TMeasuringIntervalSelector> selector_;
};

// The minutes variant (power profiles A and B).
class TDataMeasuringIntervalSelectorNotMillisecFrame : public TDataMeasuringIntervalSelectorFrame {
  Q_OBJECT
 public:
  explicit TDataMeasuringIntervalSelectorNotMillisecFrame(QWidget* parent = nullptr)
      : TDataMeasuringIntervalSelectorFrame(TMeasuringIntervalKind::Minutes, parent) {
    setToolTip(QStringLiteral("Интервал измерения"));
  }
};
