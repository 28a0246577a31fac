/*
 * Declares the Modbus section frame. Its mode box and address spin box are public fields, so the
 * bindings in the source file reach them.
 */
#pragma once
// "Настройки Modbus": the meter's Modbus framing mode and its address.
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QComboBox;
class QSpinBox;

class TConfigModbusFrame : public TConfigAncestorSectionFrame {
  Q_OBJECT

 public:
  explicit TConfigModbusFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigModbusFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  QComboBox* cbMode;
  QSpinBox* seAddress;
};
