/*
 * Edits the indicator section: the display groups in a TDataDisplayGroupsFrame over the local
 * groups_ model, plus spin boxes for show time, backlight and contrast, and a "Проверка" box. Each
 * display group is a record displayer that encodes into groups_ and decodes from it. Contrast is
 * shown on its own scale and converted for storage, and the same field also feeds
 * IndicatorContrastUntilOff. With "Проверка" ticked, that parameter is written on each contrast
 * change. The putting_ flag tells a value being put apart from a user's change, so a read does not
 * trigger that write.
 */
#include "gui/sections/system/ConfigIndicatorFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/domain/CalcIndicatorSettings.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/FieldMarks.h"
#include "gui/ix/Named.h"
#include "gui/ix/RangeSpinBox.h"
#include "gui/ix/TextCanvas.h"
#include "gui/selection/DataDisplayGroupsFrame.h"

TConfigIndicatorFrame::TConfigIndicatorFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigIndicatorFrame"));
  QWidget* panel = ControlsPanel();
  // Loads the defaults and then marks them unchanged, so that they are not counted as the user's
  // edits.
  groups_.LoadDefaults();
  groups_.Groups().MarkUnchanged();

  gbDisplayGroups = new QGroupBox(QStringLiteral("Группы отображения"), panel);
  gbDisplayGroups->setObjectName(QStringLiteral("gbDisplayGroups"));
  // The frame works on groups_ itself, and its edits are what the record displayers encode.
  frDisplayGroups = new TDataDisplayGroupsFrame(groups_, gbDisplayGroups);
  (new QVBoxLayout(gbDisplayGroups))->addWidget(frDisplayGroups);

  auto spin = [panel](const char* name, int min, int max) {
    auto* s = Named(new TRangeSpinBox(panel), name);
    s->SetAllowedRange(min, max);
    s->setKeyboardTracking(false);  // a change is a step or Enter, not every digit typed
    return s;
  };
  // Show time runs from 1 to 60 s and backlight from 0 to 60 s; contrast uses the shown scale, not
  // the stored one.
  seShowTime = spin("seShowTime", 1, 60);
  seBacklight = spin("seBacklight", 0, 60);
  seContrast = spin("seContrast", kContrastShownMin, kContrastShownMax);
  cbTest = new QCheckBox(QStringLiteral("Проверка"), panel);
  cbTest->setObjectName(QStringLiteral("cbTest"));

  auto* settings = new QGroupBox(QStringLiteral("Настройки индикатора"), panel);
  settings->setObjectName(QStringLiteral("gbIndicator"));
  auto* grid = new QGridLayout(settings);
  int column = 0;
  // Each caption and its box go side by side on one row, and the check box is placed after them.
  for (auto [caption, box] :
       {std::pair{"Время отображения параметра, с", seShowTime}, std::pair{"Подсветка, с", seBacklight},
        std::pair{"Контрастность, %", seContrast}}) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), settings), 0, column++);
    grid->addWidget(box, 0, column++);
  }
  grid->addWidget(cbTest, 0, column++);
  grid->setColumnStretch(column, 1);

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gbDisplayGroups, 1);
  layout->addWidget(settings);

  // valueChanged also fires when a value is put, which is why ContrastChanged checks putting_.
  connect(seContrast, &QSpinBox::valueChanged, this, [this] { ContrastChanged(); });
}

QString TConfigIndicatorFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::Indicator).Name);
}

void TConfigIndicatorFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  for (int g = 0; g < TDisplayGroups::kGroups; ++g) {
    // The group parameters are consecutive from DisplayGroupFirst, and Position tells each
    // displayer its group.
    auto* d = CreateDisplayer<TGUIDisplayerDisplayOneGroup>(pi::DisplayGroupFirst + g);
    d->Position = g;
    // Take encodes group g into the record's bytes. Put decodes into groups_ and then reloads the
    // frame, which would otherwise show stale groups.
    BindRecord(
        d, frDisplayGroups, [this, g](std::span<uint8_t> bytes) { groups_.Encode(g, bytes); },
        [this, g](std::span<const uint8_t> bytes) {
          groups_.Decode(g, bytes);
          frDisplayGroups->Reload();
        });
  }
  // The flag is set around setValue. Only the contrast box is connected to it today, but the same
  // rule holds for every put.
  auto guarded = [this](QSpinBox* box, auto* displayer) {
    BindHandlers<std::remove_pointer_t<decltype(displayer)>>(
        displayer, box, [box](auto& d) { d.Value().SetValue(StoredNumber<uint8_t>(TakeSpinNumber(box))); },
        [this, box](auto& d) {
          putting_ = true;
          box->setValue(d.Value().Value());
          putting_ = false;
        });
  };
  guarded(seShowTime, CreateDisplayer<TGUIDisplayerByte>(pi::IndicatorShowTime));
  guarded(seBacklight, CreateDisplayer<TGUIDisplayerByte>(pi::IndicatorBacklight));
  BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::IndicatorContrast), seContrast,
      [this](TGUIDisplayerByte& d) { d.Value().SetValue(ContrastStored(TakeSpinNumber(seContrast))); },
      [this](TGUIDisplayerByte& d) {
        putting_ = true;
        seContrast->setValue(ContrastShown(d.Value().Value()));
        putting_ = false;
      });
  // Taken from the contrast field, never put back into it.
  BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::IndicatorContrastUntilOff), seContrast,
      [this](TGUIDisplayerByte& d) { d.Value().SetValue(ContrastStored(TakeSpinNumber(seContrast))); }, {});
}

void TConfigIndicatorFrame::ContrastChanged() {
  // A contrast outside the range is not tried on the meter: the field says why.
  if (putting_ || !cbTest->isChecked() || HasFieldMark(seContrast, TFieldMark::Entry)) return;
  TParametersList list;
  // The list holds only IndicatorContrastUntilOff, so trying a contrast sends just that value and
  // leaves IndicatorContrast to a normal write.
  AddParameters(list, {pi::IndicatorContrastUntilOff});
  RequestExchange(TSectionOperation::Write, list);
}

void TConfigIndicatorFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  // Adds the parameters the catalogue lists for the indicator section to the base list for the
  // given operation.
  AddCatalogueParameters(list, TSectionId::Indicator, operation);
}
