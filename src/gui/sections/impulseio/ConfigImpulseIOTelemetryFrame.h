#pragma once
// "Телеметрия" of "Импульсные входы/выходы": the energy quantity each output pulses for. A code
// the list lacks is shown with its number and kept; the bytes of an output's setting that the
// section hides are named and written back as read until another quantity is chosen.
#include <array>

#include "core/domain/ImpulseIO.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QComboBox;
class QLabel;

class TConfigImpulseIOTelemetryFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  explicit TConfigImpulseIOTelemetryFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigImpulseIOTelemetryFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  const TAllOutsEnergy& Energy() const { return energy_; }

  // "Параметр для генерации" of each output, and what it holds besides.
  std::array<QComboBox*, ImpulseOutCount> cbQuantity{};
  std::array<QLabel*, ImpulseOutCount> lblHidden{};

 private:
  void ShowHidden();
  TAllOutsEnergy energy_;
};
