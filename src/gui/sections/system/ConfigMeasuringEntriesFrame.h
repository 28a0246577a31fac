#pragma once
// "Измерительные входы" of "Системные": how the voltage and current inputs are wired (direct or
// through transformers, the ratios, the nominal phase and line voltages kept tied together, the
// scheme, the reference voltage for dips and swells, the current phases present), and the two
// "Установить" buttons that ask the harmonics section for a standard's limits.
#include "core/domain/MeasuringInputs.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TGUIDisplayerByte;
class TGUIDisplayerFloat;

class TConfigMeasuringEntriesFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  explicit TConfigMeasuringEntriesFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigMeasuringEntriesFrame"); }
  QString GetSectionName() const override;
  void AfterCreate() override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  // Other sections listen here: the archive to a confirmed scheme change, the harmonics to a
  // standard's limits (told the current state at once).
  TMeasuringInputsObservers& Observers() { return observers_; }
  int RegisterStandardObserver(TMeasuringInputsObservers::TStandardObserver observer);
  // What a standard's observers are told now.
  TStandardCalculation Calculation(int standard) const;

  const TMeasuringVoltages& Voltages() const { return voltages_; }
  // Takes what is typed into the editable voltage field (Enter or leaving it does the same).
  void EnterVoltage();

  QComboBox* cbVoltageInput;
  QComboBox* cbVoltageRatio;
  QLineEdit* edPhaseVoltage;
  QLineEdit* edLineVoltage;
  QComboBox* cbScheme;
  QComboBox* cbReferenceVoltage;
  QLineEdit* edCurrentInput;
  QComboBox* cbCurrentRatio;
  QComboBox* cbCurrentPhases;
  QCheckBox* cbUseRatios;
  // Beside the editable voltage field: what was put there in place of the user's value, and why.
  QLabel* lblVoltageNote;
  QPushButton* btnGost1310997;
  QPushButton* btnGost321442013;

 private:
  void ShowVoltages();
  void KindChosen(int index);
  void SchemeChosen(int index);
  QLineEdit* EditableVoltage() const;
  // A ratio box left: the voltage ratio's change reaches the voltages. A text that is no ratio
  // stays as typed, the box marked with why.
  void RatioLeft(QComboBox* box);
  // Whether the box's text is a ratio; marks the box, or takes the mark off.
  bool RatioTaken(QComboBox* box);
  // The voltages anew from the storage (every put of one of their parameters).
  void LoadVoltages();
  // The pending edits before the values are taken.
  void Gather();
  // The box's ratio into the displayer's element, unless the text still stands for what it holds.
  void TakeRatio(TRatioEntry& entry, QComboBox* box, TGUIDisplayerFloat& d);

  QGridLayout* voltageGrid_ = nullptr;
  TMeasuringVoltages voltages_;
  TRatioEntry currentRatio_{"Ошибка вычисления коэффициента трасформации тока. Обратитесь к разработчикам."};
  TMeasuringInputsObservers observers_;
  uint8_t currentNominal_ = 5;
  int scheme_ = 1;
  bool showing_ = false;  // controls being filled: their signals are not the user's

  TGUIDisplayerByte* kind_ = nullptr;
  TGUIDisplayerFloat* ratio_ = nullptr;
  TGUIDisplayerFloat* phase_ = nullptr;
  TGUIDisplayerFloat* line_ = nullptr;
  TGUIDisplayerByte* use_ = nullptr;
};
