/*
 * Declares the IEC-104 link settings section frame: one choice list, the ASDU base, three timers,
 * and k and w, all as public pointer fields.
 */
#pragma once
// "МЭК-104": the link settings of an IEC-104 channel.
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QComboBox;
class QSpinBox;

class TConfigIEC104SettingsFrame : public TConfigAncestorSectionFrame {
  Q_OBJECT
 public:
  explicit TConfigIEC104SettingsFrame(TParameters* parameters, QWidget* parent = nullptr);
  // The same string as the object name the constructor sets.
  QString ClassName() const override { return QStringLiteral("TConfigIEC104SettingsFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  QComboBox* cbCause;
  QSpinBox* seASDUBase;
  QSpinBox* seT1;
  QSpinBox* seT2;
  QSpinBox* seT3;
  QSpinBox* seK;
  QSpinBox* seW;
};
