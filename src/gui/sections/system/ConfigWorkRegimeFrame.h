#pragma once
// The "Режим работы" section of "Системные": puts the meter into another work mode and sets the
// dates of its automatic start and stop, each behind its own "Запись ..." box.
#include <array>

#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sectionkit/WriteGroup.h"

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTimeEdit;

// A work mode of the meter: its code, its name and whether this section may set it.
struct TWorkMode {
  uint8_t Code;
  const char* Caption;
  bool Settable;
};

class TConfigWorkRegimeFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  static constexpr int WorkModeCount = 7;
  static const std::array<TWorkMode, WorkModeCount>& WorkModes();
  // The mode's name; a code that is no mode gives "Неизвестный режим работы (N)".
  static QString WorkModeText(int code);

  explicit TConfigWorkRegimeFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigWorkRegimeFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;
  TSectionSwitches WriteSwitches() const override;

  // The code of the chosen button, or -1.
  int ChosenMode() const;
  // Chooses the button of `code`; a code without one clears the choice and says so under the
  // buttons.
  void ShowMode(int code);
  // The button of `code`, or null.
  QRadioButton* ModeButton(int code) const;

  QLabel* lblCareful;
  TWriteGroup* gbWorkRegime;
  QButtonGroup* bgModes;
  QLabel* lblModeWarning;
  TWriteGroup* gbAutoTransition;
  QDateEdit* dtpStartDate;
  QTimeEdit* dtpStartTime;
  QDateEdit* dtpStopDate;
  QTimeEdit* dtpStopTime;

 private:
  void ModeChosen();
};
