#pragma once
// A numeric edit box: holds a single-precision value within [MinValue, MaxValue] (no range when the
// two are equal), shown with a fixed number of decimals and the Russian decimal comma. What is
// typed is never cut or replaced: a number outside the range, or a text that is no number, stays
// as typed and the field is marked as refusing it, with why in its hint, until it holds a number it
// takes. A value put into it is shown as it is, in range or not.
#include <QLineEdit>
#include <cstdint>
#include <functional>

class TCustomIxEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TCustomIxEdit(QWidget* parent = nullptr);

  // Reads the text (unreadable text is MinValue); with ValueHotCheck a number the field takes is
  // shown again in its format.
  float Value();
  // The number typed, for a take: a text the field refuses raises Exception with why.
  float TakenValue();
  // Shows the value (out of range or not); an entry refused before is gone.
  void SetValue(float value);
  // Why the text is not taken ("Значение = 25. Допустимый диапазон: от -20 до 20."); empty when it is.
  QString Refusal() const;

  float MinValue() const { return minValue_; }
  void SetMinValue(float value) { minValue_ = value; }
  float MaxValue() const { return maxValue_; }
  void SetMaxValue(float value) { maxValue_ = value; }
  uint8_t SymbolsAfterDecimal() const { return symbolsAfterDecimal_; }
  // Re-reads the text and shows it in the new format.
  void SetSymbolsAfterDecimal(uint8_t symbols);
  bool PositiveValueSign() const { return positiveValueSign_; }
  void SetPositiveValueSign(bool on) { positiveValueSign_ = on; }
  bool ValueHotCheck() const { return valueHotCheck_; }
  void SetValueHotCheck(bool on) { valueHotCheck_ = on; }
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool on) { autoSelect_ = on; }

  // Fired when a number below MinValue, or above MaxValue, is refused.
  std::function<void(TCustomIxEdit& sender)> OnLessThenMin;
  std::function<void(TCustomIxEdit& sender)> OnBiggerThanMax;

  // The text as a number with the decimal comma, a sign allowed; false when unreadable.
  static bool ReadNumber(const QString& text, double& value);
  // The value as shown: "0" or "0.0…0" with SymbolsAfterDecimal zeros, a "+" before a positive one.
  QString FormatValue(float value) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  float ReadText() const;
  // Marks the field, or takes the mark off, for the text it holds now.
  void Check();

  float minValue_ = 0;
  float maxValue_ = 0;
  uint8_t symbolsAfterDecimal_ = 0;
  bool positiveValueSign_ = true;
  bool valueHotCheck_ = true;
  bool autoSelect_ = true;
};

class TIxEdit : public TCustomIxEdit {
  Q_OBJECT
 public:
  using TCustomIxEdit::TCustomIxEdit;
};
