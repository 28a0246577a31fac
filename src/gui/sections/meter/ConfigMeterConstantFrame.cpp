/*
 * Builds the panel for the meter constant and the averaging intervals of profiles A and B. The
 * selectors start at 30 and 60 minutes until a read replaces these values. BindDisplayers attaches
 * each widget to the displayer of its parameter index. The constant goes through text, is parsed,
 * range-checked and rounded to a 32-bit unsigned value. Each profile interval is passed as a byte.
 * GetParameters adds the section's catalogue parameters after the base class's own.
 */
#include "gui/sections/meter/ConfigMeterConstantFrame.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "core/common/Decimal.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/DataMeasuringIntervalSelectorFrame.h"

namespace {
// A single caption serves as the row label, the accessible name and the text of the invalid-value
// error, so the three always match.
const char* const kConstantCaption = "Постоянная счетчика";
}

TConfigMeterConstantFrame::TConfigMeterConstantFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigMeterConstantFrame"));
  QWidget* panel = ControlsPanel();
  edMeterConstant = new QLineEdit(panel);
  edMeterConstant->setObjectName(QStringLiteral("edMeterConstant"));
  edMeterConstant->setAccessibleName(QString::fromUtf8(kConstantCaption));
  edMeterConstant->setFixedWidth(120);
  selProfileA = new TDataMeasuringIntervalSelectorNotMillisecFrame(panel);
  selProfileA->setObjectName(QStringLiteral("selProfileA"));
  // These defaults are shown only until the first read puts the meter's bytes into the selectors.
  selProfileA->SetValue(30);
  selProfileB = new TDataMeasuringIntervalSelectorNotMillisecFrame(panel);
  selProfileB->setObjectName(QStringLiteral("selProfileB"));
  selProfileB->SetValue(60);
  for (auto* selector : {selProfileA, selProfileB}) selector->setFixedWidth(80);

  auto* form = new QFormLayout(panel);
  form->setContentsMargins(0, 0, 0, 0);
  // FieldsStayAtSizeHint keeps the fixed widths set above instead of stretching the fields across
  // the panel.
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // The unit as the presentation names it, beside the value like the profiles' minutes.
  form->addRow(QString::fromUtf8(kConstantCaption) + QStringLiteral(", ") +
                   QStr(TPresentation(nullptr).Unit(pi::MeterConstant)),
               edMeterConstant);
  form->addRow(QStringLiteral("Профиль А, мин"), selProfileA);
  form->addRow(QStringLiteral("Профиль B, мин"), selProfileB);
}

QString TConfigMeterConstantFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::MeterConstant).Name);
}

void TConfigMeterConstantFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  // Typed as a number (a decimal comma or point both do); the verifier checks its range.
  BindHandlers<TGUIDisplayerMeterConstant>(
      CreateDisplayer<TGUIDisplayerMeterConstant>(pi::MeterConstant), edMeterConstant,
      [this](TGUIDisplayerMeterConstant& d) {
        double value = 0;
        // Any text ReadDecimal rejects fails the getting handler with the invalid-value exception,
        // and nothing is stored.
        const bool ok = ReadDecimal(edMeterConstant->text().toStdString(), value);
        // The !(value >= 0) form also rejects NaN, and 4294967295 is the largest uint32_t. Text
        // "1600.6" passes and is stored as 1601 after llround, while "-1" or "5000000000" raise
        // the exception.
        if (!ok || !(value >= 0) || value > 4294967295.0)
          throw Exception(InvalidValueText(QString::fromUtf8(kConstantCaption)));
        d.Value().SetValue(static_cast<uint32_t>(std::llround(value)));
      },
      [this](TGUIDisplayerMeterConstant& d) {
        // The stored integer is shown without a fractional part.
        edMeterConstant->setText(QString::number(d.Value().Value()));
      });
  // Both profiles are bound the same way, each selector paired with its own interval parameter
  // index.
  for (auto [index, selector] : {std::pair{pi::CalcIntervalPowerProfileA, selProfileA},
                                 std::pair{pi::CalcIntervalPowerProfileB, selProfileB}}) {
    BindHandlers<TGUIDisplayerByte>(
        CreateDisplayer<TGUIDisplayerByte>(index), selector,
        [selector](TGUIDisplayerByte& d) { d.Value().SetValue(selector->Value()); },
        [selector](TGUIDisplayerByte& d) { selector->SetValue(d.Value().Value()); });
  }
}

// The base class's parameters come first, then the section's catalogue entries for the given
// operation.
void TConfigMeterConstantFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::MeterConstant, operation);
}
