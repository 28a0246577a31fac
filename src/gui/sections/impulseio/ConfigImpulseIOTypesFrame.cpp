/*
 * Shows each impulse output's mode in a combo box and keeps, in read_, the raw byte last read for
 * each output. Reading stores the byte, shows only its bits within ImpulseOutModeMask, and shows a
 * label when any bit outside the mask is set. Writing rebuilds each byte with ImpulseOutModeByte
 * from the stored byte and the chosen mode.
 */
#include "gui/sections/impulseio/ConfigImpulseIOTypesFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/CodeBox.h"

TConfigImpulseIOTypesFrame::TConfigImpulseIOTypesFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigImpulseIOTypesFrame"));
  auto* group = new QGroupBox(QStringLiteral("Назначение выходов"), ControlsPanel());
  group->setObjectName(QStringLiteral("gbModes"));
  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  for (int i = 0; i < ImpulseOutCount; ++i) {
    const QString caption = QStringLiteral("Выход №%1").arg(i + 1);
    cbMode[i] = new QComboBox(group);
    cbMode[i]->setObjectName(QStringLiteral("cbMode%1").arg(i + 1));
    cbMode[i]->setAccessibleName(caption);
    cbMode[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FillCodeBox(cbMode[i], ImpulseOutModes(), iomMeter);
    lblHighBit[i] = new QLabel(
        QStringLiteral("бит 7 установлен (неизвестен программе, записывается как прочитан)"), group);
    lblHighBit[i]->setObjectName(QStringLiteral("lblHighBit%1").arg(i + 1));
    // Hidden until a read finds bits outside the mask.
    lblHighBit[i]->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(cbMode[i]);
    row->addWidget(lblHighBit[i]);
    row->addStretch(1);
    form->addRow(caption, row);
  }
  auto* layout = new QVBoxLayout(ControlsPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(group, 0, Qt::AlignTop);
  layout->addStretch(1);
}

QString TConfigImpulseIOTypesFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::ImpulseIOTypes).Name);
}

void TConfigImpulseIOTypesFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  BindRecord(
      CreateDisplayer<TGUIDisplayerImpulseIOTypes>(pi::ImpulseIOTypes), cbMode[0],
      [this](std::span<uint8_t> bytes) {
        for (int i = 0; i < ImpulseOutCount; ++i)
          bytes[i] = ImpulseOutModeByte(read_[i], ChosenCode(cbMode[i]));
      },
      [this](std::span<const uint8_t> bytes) {
        for (int i = 0; i < ImpulseOutCount; ++i) {
          read_[i] = bytes[i];
          FillCodeBox(cbMode[i], ImpulseOutModes(), bytes[i] & ImpulseOutModeMask);
          // A byte whose set bits all lie within the mask hides the label; any other set bit shows
          // it.
          lblHighBit[i]->setVisible((bytes[i] & ~ImpulseOutModeMask) != 0);
        }
      });
}

void TConfigImpulseIOTypesFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::ImpulseIOTypes, operation);
}
