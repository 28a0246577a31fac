#pragma once
// "Отклонение напряжения": the deviation, steady-state deviation, positive and negative deviation
// limits (levels I and II) and the dip, swell and interruption levels, once for the phase voltages
// and once for the line voltages, with the copy commands of the "Действия" menu.
#include <array>
#include <map>

#include "core/domain/QualityLimits.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class TIxEdit;

class TConfigVoltageDeviationsFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  enum TVoltageSet { vsPhase = 0, vsLine = 1 };

  explicit TConfigVoltageDeviationsFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigVoltageDeviationsFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  // The box of a set's value at an offset of the set (0 .. 26).
  TIxEdit* Edit(int set, int offset) const { return edits_[set][offset]; }
  // The values on screen, and putting values on screen.
  TVoltageDeviationSet Values(int set) const;
  void ShowValues(int set, const TVoltageDeviationSet& values);

  // The copy commands.
  void CopyToSteady(int set);
  void CopyToPlusMinus(int set);
  void CopyPhaseToLine();

  QTabWidget* tcSets;
  QPushButton* btnActions;
  QMenu* mnuActions;
  // Per set: dU -> dUу, dU -> dU+ dU-, both; then phase -> line.
  std::array<std::array<QAction*, 3>, 2> actCopy{};
  QAction* actPhaseToLine;

 private:
  std::array<std::array<TIxEdit*, VoltageDeviationSetSize>, 2> edits_{};
};
