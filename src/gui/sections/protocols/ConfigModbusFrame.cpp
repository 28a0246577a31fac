/*
 * Builds the Modbus section: a mode box filled from the catalogue's mode codes and an address spin
 * box. Each is bound to a byte parameter. Reads and writes take the section's catalogue parameters
 * after the base frame's own.
 */
#include "gui/sections/protocols/ConfigModbusFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/RangeSpinBox.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/CodeBox.h"

TConfigModbusFrame::TConfigModbusFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigModbusFrame"));
  QWidget* panel = ControlsPanel();
  cbMode = new QComboBox(panel);
  cbMode->setObjectName(QStringLiteral("cbMode"));
  cbMode->setAccessibleName(QStringLiteral("Режим"));
  // Code 0 is selected until a bound value refills the box.
  FillCodeBox(cbMode, ModbusModes(), 0);
  auto* address = new TRangeSpinBox(panel);
  address->setObjectName(QStringLiteral("seAddress"));
  // Addresses outside 1 .. 255 are not accepted.
  address->SetAllowedRange(1, 255);
  seAddress = address;
  auto* form = new QFormLayout;
  // Two short values: the fields keep their own width.
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  cbMode->setMinimumWidth(120);
  seAddress->setMinimumWidth(120);
  form->addRow(QStringLiteral("Режим"), cbMode);
  form->addRow(QStringLiteral("Адрес устройства"), seAddress);
  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(form);
  layout->addStretch(1);
}

QString TConfigModbusFrame::GetSectionName() const { return QStr(SectionDesc(TSectionId::Modbus).Name); }

void TConfigModbusFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  // Storing writes the chosen code as a byte. Showing refills the box with the stored code chosen.
  BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::ModbusMode), cbMode,
      [this](TGUIDisplayerByte& d) { d.Value().SetValue(static_cast<uint8_t>(ChosenCode(cbMode))); },
      [this](TGUIDisplayerByte& d) { FillCodeBox(cbMode, ModbusModes(), d.Value().Value()); });
  // The address byte goes straight to the spin box through the standard spin box binding.
  BindSpinBox(CreateDisplayer<TGUIDisplayerByte>(pi::ModbusAddress), seAddress);
}

void TConfigModbusFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  // The base frame's parameters come first, then those the catalogue lists for the Modbus section.
  AddCatalogueParameters(list, TSectionId::Modbus, operation);
}
