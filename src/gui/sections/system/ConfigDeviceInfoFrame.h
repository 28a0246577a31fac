#pragma once
// The "Сведения" section of "Системные": what the meter is (software versions, modification), in
// which mode it runs, its temperature, whether calibration is forbidden and the calibration
// coefficients of its measuring channels. Read only: a write lists nothing from here.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/domain/Calibration.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TGUIDisplayerChar;
class TGUIDisplayerChars2;
class TGUIDisplayerChars64;
class TIxStringGrid;

class TConfigDeviceInfoFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  static constexpr int VersionCount = 5;
  static constexpr int PhaseCount = calibration::PhaseCount;
  static constexpr int VoltageChannels = calibration::VoltageChannels;
  static constexpr int CurrentChannels = calibration::CurrentChannels;

  // The modification shown: the full description when it has one, else the model, the code and
  // the suffix ("M-A-2-L"); empty while the code is incomplete. `modelName` empty: no model known.
  static QString ModificationText(std::span<const uint8_t> code, uint8_t suffix,
                                  std::span<const uint8_t> full, const QString& modelName);
  // The grid row of a channel's gain (voltage channels first) and of a current channel's phase.
  static int GainRow(int channel);
  static int PhaseRow(int currentChannel);

  explicit TConfigDeviceInfoFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigDeviceInfoFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  // The model of the connection the values came over (the main window connects it); empty when
  // there is none.
  std::function<QString()> DeviceModelName;

  std::array<QLineEdit*, VersionCount> edVersions{};  // #15 ... #19
  QLabel* lblMinVersion;
  QLineEdit* edModification;
  QLineEdit* edWorkRegime;
  QLineEdit* edTemperature;
  QCheckBox* cbCalibrationForbidden;
  TIxStringGrid* grdCalibration;

 private:
  void ShowModification();
  void ShowCalibration(std::span<const uint8_t> block);

  TGUIDisplayerChars2* modificationCode_ = nullptr;
  TGUIDisplayerChar* modificationSuffix_ = nullptr;
  TGUIDisplayerChars64* modificationFull_ = nullptr;
};
