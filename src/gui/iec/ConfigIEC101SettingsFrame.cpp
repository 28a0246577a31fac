/*
 * Builds the IEC-101 link settings section and ties its controls to the meter's parameters. The
 * constructor creates four choice lists and two number fields on the controls panel with starting
 * values and lays them out as captioned rows. BindDisplayers later picks the parameter block of
 * the frame's channel and binds each control to a byte or word displayer at a fixed offset from
 * that block. GetParameters adds the section's catalogue entries after those of the base class.
 */
#include "gui/iec/ConfigIEC101SettingsFrame.h"

#include <QComboBox>
#include <QSpinBox>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/iec/IECSettingsControls.h"
#include "gui/ix/TextCanvas.h"

TConfigIEC101SettingsFrame::TConfigIEC101SettingsFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigIEC101SettingsFrame"));
  QWidget* panel = ControlsPanel();
  // Choices are read from the channel 1 indexes whatever the channel; the last argument is the
  // list position selected at first.
  cbChannelAddress = NewIECSettingChoice(panel, "cbChannelAddress", pi::IEC101Channel1First + 0, 1);
  cbASDUAddress = NewIECSettingChoice(panel, "cbASDUAddress", pi::IEC101Channel1First + 2, 1);
  cbObjectAddress = NewIECSettingChoice(panel, "cbObjectAddress", pi::IEC101Channel1First + 3, 2);
  // The meter addresses its information objects with three bytes.
  cbObjectAddress->setEnabled(false);
  cbCause = NewIECSettingChoice(panel, "cbCause", pi::IEC101Channel1First + 4, 0);
  seStationNumber = NewIECSettingNumber(panel, "seStationNumber", 1, 255, 1);
  seASDUBase = NewIECSettingNumber(panel, "seASDUBase", 1, 65535, 1);
  LayOutIECSettings(panel, {{"Адресное поле в канале, байт", cbChannelAddress},
                            {"Адресное поле ASDU, байт", cbASDUAddress},
                            {"Адресное поле АОИ, байт", cbObjectAddress},
                            {"Поле причины передачи, байт", cbCause},
                            {"Номер КП", seStationNumber},
                            {"Базовый адрес ASDU", seASDUBase}});
}

QString TConfigIEC101SettingsFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::IEC101Settings).Name);
}

void TConfigIEC101SettingsFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  // Any channel other than 2 uses the channel 1 block.
  const int base = IECChannel() == 2 ? pi::IEC101Channel2First : pi::IEC101Channel1First;
  // Stored in the meter's order: channel address, station, ASDU address, object address, cause,
  // ASDU base.
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 0), cbChannelAddress, IECSettingCodes(base + 0));
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 1), seStationNumber);
  // Each list gets the codes of its own channel's index, so a list position stands for a stored
  // byte code.
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 2), cbASDUAddress, IECSettingCodes(base + 2));
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 3), cbObjectAddress, IECSettingCodes(base + 3));
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 4), cbCause, IECSettingCodes(base + 4));
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 5), seASDUBase);
}

void TConfigIEC101SettingsFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  // Base entries come first, then this section's catalogue entries for the same operation.
  AddCatalogueParameters(list, TSectionId::IEC101Settings, operation);
}
