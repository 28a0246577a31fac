#pragma once
// The "Индикатор" section of "Системные": the eight display groups of the meter's own display and
// the display settings; with "Проверка" ticked every change of the contrast goes to the meter at
// once as the contrast it keeps until switched off.
#include "core/selection/DisplayGroups.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QCheckBox;
class QGroupBox;
class QSpinBox;
class TDataDisplayGroupsFrame;

class TConfigIndicatorFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  explicit TConfigIndicatorFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigIndicatorFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  TDisplayGroups& DisplayGroups() { return groups_; }

  QGroupBox* gbDisplayGroups;
  TDataDisplayGroupsFrame* frDisplayGroups;
  QSpinBox* seShowTime;
  QSpinBox* seBacklight;
  QSpinBox* seContrast;
  QCheckBox* cbTest;

 private:
  void ContrastChanged();
  TDisplayGroups groups_;
  bool putting_ = false;  // values arriving from storage are no user's change
};
