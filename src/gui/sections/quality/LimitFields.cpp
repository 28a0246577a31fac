/*
 * Makes and binds the edit boxes of quality limits. NewLimitEdit sets one box from a TLimitField's
 * range, sign, decimals and initial value, and NewLimitGroup lays a group's fields out as label
 * and edit pairs, several pairs to a row, recording each edit under base plus the field's
 * parameter. BindLimitEdit and BindLimitCell tie an edit box or a string grid cell to a float
 * parameter; both remember the last text put on screen, so a value is written back only when its
 * text changed.
 */
#include "gui/sections/quality/LimitFields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <memory>

#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/DecimalPointFilter.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/StringGrid.h"
#include "gui/ix/TextCanvas.h"

namespace {
constexpr int kEditWidth = 62;
}  // namespace

TIxEdit* NewLimitEdit(const TLimitField& field, QWidget* parent) {
  auto* edit = new TIxEdit(parent);
  edit->setObjectName(QStringLiteral("edLimit%1").arg(field.Parameter));
  edit->SetMinValue(field.Min);
  edit->SetMaxValue(field.Max);
  edit->SetPositiveValueSign(field.PlusSign);
  edit->SetSymbolsAfterDecimal(static_cast<uint8_t>(field.Decimals));
  edit->SetValue(field.Initial);
  edit->setFixedWidth(kEditWidth);
  edit->setAlignment(Qt::AlignRight);
  edit->setAccessibleName(QStr(field.Caption));
  TDecimalPointFilter::Install(edit);
  return edit;
}

QGroupBox* NewLimitGroup(const TLimitGroup& group, QWidget* parent, std::map<int, TIxEdit*>& edits,
                         int base) {
  auto* box = new QGroupBox(QStr(group.Caption), parent);
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);
  // A Columns value below 1 counts as 1, so the division below never divides by zero.
  const int columns = std::max(1, group.Columns);
  for (size_t i = 0; i < group.Fields.size(); ++i) {
    const TLimitField& field = group.Fields[i];
    // Each pair takes three grid columns: label, edit and gap. With 2 columns, field 3 goes to row
    // 1, label in column 3 and edit in column 4.
    const int row = static_cast<int>(i) / columns, col = 3 * (static_cast<int>(i) % columns);
    auto* label = new TIxLabel(QStr(field.Caption), box);
    TIxEdit* edit = NewLimitEdit(field, box);
    // The name given by NewLimitEdit is replaced with one that includes base, so the phase and
    // line boxes get different names.
    edit->setObjectName(QStringLiteral("edLimit%1").arg(base + field.Parameter));
    label->setBuddy(edit);
    grid->addWidget(label, row, col, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(edit, row, col + 1);
    // A gap between the pairs of a row.
    if (i % columns + 1 < static_cast<size_t>(columns)) grid->setColumnMinimumWidth(col + 2, 10);
    edits[base + field.Parameter] = edit;
  }
  // The stretch column past the last pair keeps the pairs packed to the left.
  grid->setColumnStretch(3 * columns, 1);
  return box;
}

TGUIDisplayerFloat* BindLimitEdit(TConfigAncestorFrame& frame, int parameter, TIxEdit* edit) {
  // The shared text is seen by both handlers: loading records what was shown, and saving compares
  // against it.
  auto shown = std::make_shared<QString>();
  return BindHandlers<TGUIDisplayerFloat>(
      frame.CreateDisplayer<TGUIDisplayerFloat>(parameter), edit,
      [edit, shown](TGUIDisplayerFloat& d) {
        // Untouched text means the loaded value is kept as it came, not taken back from the box.
        if (edit->text() == *shown) return;
        d.Value().SetValue(edit->TakenValue());
        *shown = edit->text();
      },
      [edit, shown](TGUIDisplayerFloat& d) {
        edit->setText(edit->FormatValue(d.Value().Value()));
        *shown = edit->text();
      });
}

TGUIDisplayerFloat* BindLimitCell(TConfigAncestorFrame& frame, int parameter, TStringGrid* grid, int col,
                                  int row) {
  auto shown = std::make_shared<QString>();
  TGUIDisplayerFloat* displayer = BindHandlers<TGUIDisplayerFloat>(
      frame.CreateDisplayer<TGUIDisplayerFloat>(parameter), grid,
      [grid, col, row, shown](TGUIDisplayerFloat& d) {
        const QString text = grid->Cells(col, row);
        if (text == *shown) return;
        // The cell's text is read as a value, stored, and written back in the grid's own form; the
        // rewritten text is what gets remembered, so it counts as unchanged next time.
        const float value = HarmonicCellValue(StdStr(text));
        d.Value().SetValue(value);
        grid->SetCells(col, row, QStr(HarmonicCellText(value)));
        *shown = grid->Cells(col, row);
      },
      [grid, col, row, shown](TGUIDisplayerFloat& d) {
        grid->SetCells(col, row, QStr(HarmonicCellText(d.Value().Value())));
        *shown = grid->Cells(col, row);
      });
  // When OnReveal is called, the grid focuses the parameter's cell and takes keyboard focus.
  displayer->OnReveal = [grid, col, row](TGUIDisplayer&) {
    grid->FocusCell(col, row);
    grid->setFocus(Qt::OtherFocusReason);
  };
  return displayer;
}
