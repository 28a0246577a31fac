#pragma once
// "Назначение" of "Импульсные входы/выходы": the mode of each of the eight outputs. The bit of a
// mode byte that the section does not show is written back as read.
#include <array>
#include <cstdint>

#include "core/domain/ImpulseIO.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QComboBox;
class QLabel;

class TConfigImpulseIOTypesFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  explicit TConfigImpulseIOTypesFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigImpulseIOTypesFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  // "Выход №1" ... "Выход №8".
  std::array<QComboBox*, ImpulseOutCount> cbMode{};
  // Shown beside an output whose byte has the bit the section does not know.
  std::array<QLabel*, ImpulseOutCount> lblHighBit{};

 private:
  std::array<uint8_t, ImpulseOutCount> read_{};
};
