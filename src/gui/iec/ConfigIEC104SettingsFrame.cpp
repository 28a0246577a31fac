/*
 * Builds the IEC-104 link settings section: one choice list and six number fields are created with
 * starting values and captioned rows, then bound per channel to byte, word or longword displayers
 * at offsets 0 to 6 from the channel's block. GetParameters adds the section's catalogue entries
 * after those of the base class.
 */
#include "gui/iec/ConfigIEC104SettingsFrame.h"

#include <QComboBox>
#include <QSpinBox>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/iec/IECSettingsControls.h"
#include "gui/ix/TextCanvas.h"

TConfigIEC104SettingsFrame::TConfigIEC104SettingsFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigIEC104SettingsFrame"));
  QWidget* panel = ControlsPanel();
  // Position 1 of the cause list is selected at start.
  cbCause = NewIECSettingChoice(panel, "cbCause", pi::IEC104Channel1First + 0, 1);
  seASDUBase = NewIECSettingNumber(panel, "seASDUBase", 1, 65535, 1);
  // The three timers run from 1000 to 255000 ms in steps of 1000, starting at 15000, 10000 and
  // 20000.
  seT1 = NewIECSettingNumber(panel, "seT1", 1000, 255000, 15000, 1000);
  seT2 = NewIECSettingNumber(panel, "seT2", 1000, 255000, 10000, 1000);
  seT3 = NewIECSettingNumber(panel, "seT3", 1000, 255000, 20000, 1000);
  seK = NewIECSettingNumber(panel, "seK", 1, 32767, 12);
  seW = NewIECSettingNumber(panel, "seW", 1, 32767, 8);
  LayOutIECSettings(panel, {{"Поле причины передачи, байт", cbCause},
                            {"Базовый адрес ASDU", seASDUBase},
                            {"t1, мс", seT1},
                            {"t2, мс", seT2},
                            {"t3, мс", seT3},
                            {"k", seK},
                            {"w", seW}});
}

QString TConfigIEC104SettingsFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::IEC104Settings).Name);
}

void TConfigIEC104SettingsFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  // Channel 2 gets its own block; any other channel uses the channel 1 block.
  const int base = IECChannel() == 2 ? pi::IEC104Channel2First : pi::IEC104Channel1First;
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 0), cbCause, IECSettingCodes(base + 0));
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 1), seASDUBase);
  // The timers need a longword, because their maximum of 255000 is past a word's 65535.
  BindSpinBox(CreateDisplayer<TGUIDisplayerLongword>(base + 2), seT1);
  BindSpinBox(CreateDisplayer<TGUIDisplayerLongword>(base + 3), seT2);
  BindSpinBox(CreateDisplayer<TGUIDisplayerLongword>(base + 4), seT3);
  // k and w fit a word, since each is 32767 at most.
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 5), seK);
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 6), seW);
}

void TConfigIEC104SettingsFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::IEC104Settings, operation);
}
