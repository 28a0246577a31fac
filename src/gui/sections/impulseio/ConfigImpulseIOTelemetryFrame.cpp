/*
 * Shows, for each impulse output, the energy quantity it generates pulses for in a combo box, with
 * a label beside it naming the bytes of that output's setting held besides. The combos and energy_
 * meet only in the displayer binding. Writing takes each combo's code into energy_ and then
 * serializes it; reading deserializes into energy_ and refills the combos. After either,
 * ShowHidden brings the labels in line with energy_.
 */
#include "gui/sections/impulseio/ConfigImpulseIOTelemetryFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/CodeBox.h"

TConfigImpulseIOTelemetryFrame::TConfigImpulseIOTelemetryFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigImpulseIOTelemetryFrame"));
  auto* group = new QGroupBox(QStringLiteral("Генерация импульсов по энергии"), ControlsPanel());
  group->setObjectName(QStringLiteral("gbEnergy"));
  auto* grid = new QGridLayout(group);
  // Row 0 holds the heading over the combos. Output i sits on row i + 1, with its caption, combo
  // and label in columns 0 to 2.
  grid->addWidget(new QLabel(QStringLiteral("Параметр для генерации"), group), 0, 1);
  for (int i = 0; i < ImpulseOutCount; ++i) {
    const QString caption = QStringLiteral("Выход №%1").arg(i + 1);
    cbQuantity[i] = new QComboBox(group);
    cbQuantity[i]->setObjectName(QStringLiteral("cbQuantity%1").arg(i + 1));
    cbQuantity[i]->setAccessibleName(caption);
    cbQuantity[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbQuantity[i]->setMinimumContentsLength(6);
    FillCodeBox(cbQuantity[i], EnergyQuantities(), 0);
    lblHidden[i] = new QLabel(group);
    lblHidden[i]->setObjectName(QStringLiteral("lblHidden%1").arg(i + 1));
    grid->addWidget(new QLabel(caption, group), i + 1, 0);
    grid->addWidget(cbQuantity[i], i + 1, 1);
    grid->addWidget(lblHidden[i], i + 1, 2);
  }
  // The empty fourth column takes the spare width, so the other columns stay packed to the left.
  grid->setColumnStretch(3, 1);
  auto* layout = new QVBoxLayout(ControlsPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(group, 0, Qt::AlignTop);
  layout->addStretch(1);
  ShowHidden();
}

QString TConfigImpulseIOTelemetryFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::ImpulseIOTelemetry).Name);
}

void TConfigImpulseIOTelemetryFrame::ShowHidden() {
  for (int i = 0; i < ImpulseOutCount; ++i) {
    const TOneOutEneregy& out = energy_.Items(i);
    lblHidden[i]->setText(QStr(out.HiddenBytesText()));
    // The label is shown only while its output has such bytes.
    lblHidden[i]->setVisible(out.HasHiddenBytes());
  }
}

void TConfigImpulseIOTelemetryFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  BindRecord(
      CreateDisplayer<TGUIDisplayerImpulseIOTelemetry>(pi::ImpulseIOTelemetry), cbQuantity[0],
      [this](std::span<uint8_t> bytes) {
        for (int i = 0; i < ImpulseOutCount; ++i)
          energy_.Items(i).Choose(static_cast<uint8_t>(ChosenCode(cbQuantity[i])));
        energy_.WriteRecord(bytes.data());
        // ShowHidden runs after writing, so the labels follow energy_ as Choose left it.
        ShowHidden();
      },
      [this](std::span<const uint8_t> bytes) {
        energy_.ReadRecord(bytes.data());
        for (int i = 0; i < ImpulseOutCount; ++i)
          FillCodeBox(cbQuantity[i], EnergyQuantities(), energy_.Items(i).Code);
        ShowHidden();
      });
}

void TConfigImpulseIOTelemetryFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::ImpulseIOTelemetry, operation);
}
