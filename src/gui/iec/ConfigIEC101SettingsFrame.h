/*
 * Declares the IEC-101 link settings section frame, with its controls kept as public pointer
 * fields that the constructor fills.
 */
#pragma once
// "МЭК-101": the link settings of an IEC-101 channel.
#include "gui/sectionkit/ConfigAncestorFrame.h"

// Only pointers to these are held, so forward declarations suffice.
class QComboBox;
class QSpinBox;

class TConfigIEC101SettingsFrame : public TConfigAncestorSectionFrame {
  Q_OBJECT
 public:
  explicit TConfigIEC101SettingsFrame(TParameters* parameters, QWidget* parent = nullptr);
  // Matches the object name set in the constructor.
  QString ClassName() const override { return QStringLiteral("TConfigIEC101SettingsFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  QComboBox* cbChannelAddress;
  QComboBox* cbASDUAddress;
  QComboBox* cbObjectAddress;
  QComboBox* cbCause;
  QSpinBox* seStationNumber;
  QSpinBox* seASDUBase;
};
