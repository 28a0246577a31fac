#pragma once
// The measuring-interval selector as a control: a box showing the value, stepped by the spin
// buttons or the arrow keys through the variant's allowed values, or typed (checked when the field
// is left: the nearest allowed value is taken); the seconds-or-minutes variant adds the unit
// buttons.
#include <QWidget>
#include <memory>
#include <optional>

#include "core/domain/MeasuringIntervalSelector.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QGroupBox;
class QToolButton;

class TDataMeasuringIntervalSelectorFrame : public QWidget, public IMeasuringIntervalSelectorPresenter {
  Q_OBJECT
 public:
  explicit TDataMeasuringIntervalSelectorFrame(TMeasuringIntervalKind kind, QWidget* parent = nullptr);
  ~TDataMeasuringIntervalSelectorFrame() override;

  uint8_t Value() const { return selector_->CurrentValue(); }
  void SetValue(uint8_t value) { selector_->SelectValue(value); }
  // A value the list lacks steps to its neighbour in the list.
  void Next() { Step(true); }
  void Previous() { Step(false); }
  // Steps forward (positive) or back through the allowed values, stopping at either end.
  void StepBy(int steps) {
    for (; steps > 0; --steps) Next();
    for (; steps < 0; ++steps) Previous();
  }
  // Seconds-or-minutes variant: the interval in seconds by the unit buttons, and the other way. An
  // interval the list lacks (set by other software) is shown as it is, with its text beside it
  // (lblNotListed), and stays the interval until the user steps, types or picks a unit.
  int IntervalSeconds() const;
  void SetFromSeconds(int seconds);
  bool NotListed() const { return notListed_.has_value(); }
  // Read-only: no stepping, no unit change.
  void SetReadOnly(bool readOnly);

  void ShowValue() override;
  // The typed number as the nearest allowed value.
  void TakeTypedValue();

  QLineEdit* edtValue;
  QToolButton* btnUp;
  QToolButton* btnDown;
  QGroupBox* grboxSecondsMinutesSelector = nullptr;
  QRadioButton* rbSeconds = nullptr;
  QRadioButton* rbMinutes = nullptr;
  QLabel* lblNotListed;

 signals:
  // The shown value or the unit changed.
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(bool up);
  // Leaves an interval the list lacks for `value` of the list.
  void TakeListed(uint8_t value);
  TMeasuringIntervalKind kind_;
  std::unique_ptr<TMeasuringIntervalSelector> selector_;
  bool readOnly_ = false;
  std::optional<int> notListed_;  // seconds
};

// The minutes variant (power profiles A and B).
class TDataMeasuringIntervalSelectorNotMillisecFrame : public TDataMeasuringIntervalSelectorFrame {
  Q_OBJECT
 public:
  explicit TDataMeasuringIntervalSelectorNotMillisecFrame(QWidget* parent = nullptr)
      : TDataMeasuringIntervalSelectorFrame(TMeasuringIntervalKind::Minutes, parent) {}
};
