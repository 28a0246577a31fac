/*
 * Edits the deviations record through two parts. A two-tree editor works directly on record_'s
 * groups to choose quantities. Below it, two number edits show and change the limits of the
 * quantity selected in the chosen tree. ShowLimits fills the edits from record_ under showing_, so
 * the edits' own signals do not write back while it does so. StoreLimits writes a limit only when
 * its text differs from the stored value's formatting. The whole record is encoded and decoded as
 * bytes through BindRecord, and StoreLimits runs before encoding so that edits still in progress
 * are included.
 */
#include "gui/sections/monitoring/ConfigDeviationsDetectorFrame.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>
#include <limits>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/selection/TwoTreeEditor.h"

TConfigDeviationsDetectorFrame::TConfigDeviationsDetectorFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigDeviationsDetectorFrame"));
  QWidget* panel = ControlsPanel();
  auto* params = new QGroupBox(QStringLiteral("Интервал 1с-2ч"), panel);
  params->setObjectName(QStringLiteral("gbParams"));
  frEditor = new TTwoTreeEditor(TParamTreeShape::Shared(MeasurersTreeSpec()), record_.Groups(), params);
  (new QVBoxLayout(params))->addWidget(frEditor);

  gbLimits = new QGroupBox(QStringLiteral("Конфигурация отклонения"), panel);
  gbLimits->setObjectName(QStringLiteral("gbLimits"));
  auto edit = [this](const char* name) {
    auto* e = Named(new TCustomIxEdit(gbLimits), name);
    // The limits may take any float value, negative included, with four decimals and no forced
    // plus sign.
    e->SetMinValue(std::numeric_limits<float>::lowest());
    e->SetMaxValue(std::numeric_limits<float>::max());
    e->SetSymbolsAfterDecimal(4);
    e->SetPositiveValueSign(false);
    e->setMaximumWidth(140);
    // Storing on every keystroke and again on editingFinished keeps record_ in step with the text,
    // even if the section is written before focus leaves the field.
    connect(e, &QLineEdit::textEdited, this, [this] { StoreLimits(); });
    connect(e, &QLineEdit::editingFinished, this, [this] { StoreLimits(); });
    return e;
  };
  edtUpper = edit("edtUpper");
  edtLower = edit("edtLower");
  auto* form = new QFormLayout(gbLimits);
  form->addRow(QStringLiteral("- верхний предел"), edtUpper);
  form->addRow(QStringLiteral("- нижний предел"), edtLower);

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(params, 1);
  layout->addWidget(gbLimits);

  // Selecting a different quantity, or any change made in the editor, refreshes the limit fields.
  connect(frEditor->tvChosen->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowLimits(); });
  connect(frEditor, &TTwoTreeEditor::Changed, this, [this] { ShowLimits(); });
  frEditor->Select(0);
  ShowLimits();
}

QString TConfigDeviationsDetectorFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::DeviationsDetector).Name);
}

void TConfigDeviationsDetectorFrame::ShowLimits() {
  const int item = frEditor->SelectedItem();
  // Only an index in 0 .. ItemCount(0) - 1 enables the limits. Anything else, including -1 for no
  // selection, disables the box.
  const bool on = item >= 0 && item < record_.Groups().ItemCount(0);
  showing_ = true;
  gbLimits->setEnabled(on);
  edtUpper->SetValue(on ? record_.Upper(item) : 0.0f);
  edtLower->SetValue(on ? record_.Lower(item) : 0.0f);
  // The fields are cleared after SetValue, so a disabled box shows empty fields rather than zeros.
  if (!on) edtUpper->clear(), edtLower->clear();
  showing_ = false;
}

void TConfigDeviationsDetectorFrame::StoreLimits() {
  const int item = frEditor->SelectedItem();
  // Nothing is stored while ShowLimits fills the fields, or when no valid quantity is selected.
  if (showing_ || item < 0 || item >= record_.Groups().ItemCount(0)) return;
  double upper = 0, lower = 0;
  // A limit left as shown keeps its stored value (the text may round it).
  const bool upperRead = TCustomIxEdit::ReadNumber(edtUpper->text(), upper);
  const bool lowerRead = TCustomIxEdit::ReadNumber(edtLower->text(), lower);
  // Suppose the stored upper limit is 1.23456, which is shown as "1.2346". While the text still
  // reads "1.2346", u keeps 1.23456 rather than the rounded 1.2346. Unreadable text also keeps the
  // stored value.
  const float u = upperRead && edtUpper->text() != edtUpper->FormatValue(record_.Upper(item))
                      ? static_cast<float>(upper)
                      : record_.Upper(item);
  const float l = lowerRead && edtLower->text() != edtLower->FormatValue(record_.Lower(item))
                      ? static_cast<float>(lower)
                      : record_.Lower(item);
  // Both limits are written together, and each is either the typed value or the unchanged stored
  // one.
  record_.SetLimits(item, u, l);
}

void TConfigDeviationsDetectorFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  BindRecord(
      CreateDisplayer<TGUIDisplayerDeviations>(pi::Deviations), frEditor,
      [this](std::span<uint8_t> bytes) {
        StoreLimits();
        record_.Encode(bytes);
      },
      [this](std::span<const uint8_t> bytes) {
        record_.Decode(bytes);
        // After decoding, the trees are rebuilt from the new groups, the first chosen quantity is
        // selected (or none if the list is empty), and its limits are shown.
        frEditor->Reload();
        frEditor->Select(0, record_.Groups().ItemCount(0) > 0 ? 0 : -1);
        ShowLimits();
      });
}

void TConfigDeviationsDetectorFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::DeviationsDetector, operation);
}
