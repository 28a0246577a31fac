/*
 * Increment-list grid with four columns: address, name, send mode in column 2 and increment in
 * column 3. Every parameter is cast to TIECParamIncrement. Mode choices are stored without a
 * check, while typed increments go through IECCheckIncrementCell. The pop-up menu's common values
 * open a dialog that changes all active parameters, after which each active row is refreshed.
 */
#include "gui/iec/IECActiveParamIncrementGrid.h"

#include <QDialog>

#include "gui/iec/IECCommonIncrementForm.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

TIECActiveParamIncrementGrid::TIECActiveParamIncrementGrid(QWidget* parent) : TIECActiveParamGrid(parent) {
  setObjectName(QStringLiteral("TIECActiveParamIncrementGrid"));
  InitColumns({60, 150, 110, 95});
}

QStringList TIECActiveParamIncrementGrid::Headings() const {
  return {QStringLiteral("АОИ"), QStringLiteral("Параметр"), QStringLiteral("Режим передачи"),
          QStringLiteral("Приращение")};
}

QStringList TIECActiveParamIncrementGrid::ModeNames() const {
  QStringList modes;
  for (int m = 0; m < IECIncrementModeCount; ++m)
    modes << QString::fromUtf8(IECIncrementModeText(static_cast<uint8_t>(m)));
  return modes;
}

TIECActiveParamGrid::TEditorKind TIECActiveParamIncrementGrid::EditorKind(const TCustomIECParam&,
                                                                          int col) const {
  // Column 2 opens the mode list and column 3 the number box; no other column is editable.
  return col == 2 ? ekMode : col == 3 ? ekNumber : ekNone;
}

QString TIECActiveParamIncrementGrid::CellText(const TCustomIECParam& param, int col) const {
  const auto& p = static_cast<const TIECParamIncrement&>(param);
  if (col == 2) return QStr(ModeCellText(p.ParameterIndex, p.ModeByte()));
  if (col == 3) return QStr(IECFormatValue(p.Increment, 0, 0));
  return {};
}

int TIECActiveParamIncrementGrid::CurrentMode(const TCustomIECParam& param) const {
  return static_cast<const TIECParamIncrement&>(param).SendMode;
}

std::string TIECActiveParamIncrementGrid::StoreNumber(TCustomIECParam& param, int, const QString& text) {
  const TIECCheck check = IECCheckIncrementCell(StdStr(text));
  if (!check.Ok) return check.Message;
  // Only text that passed the check reaches the increment.
  static_cast<TIECParamIncrement&>(param).Increment = check.Value;
  return {};
}

std::string TIECActiveParamIncrementGrid::StoreMode(TCustomIECParam& param, int mode) {
  // Any index from the list is stored as the mode byte.
  static_cast<TIECParamIncrement&>(param).SendMode = static_cast<uint8_t>(mode);
  return {};
}

void TIECActiveParamIncrementGrid::SetCommonValues() {
  if (Order().Count() == 0) return;
  TIECCommonIncrementForm form(Order().Active(), this);
  // On acceptance the dialog has already changed the parameters; the grid only redraws their rows
  // and then shows the dialog's report.
  if (TModalSeam::Exec(form) != QDialog::Accepted) return;
  for (TCustomIECParam* p : Order().Active()) RefreshParam(p);
  ShowInformation(form.Report());
}

void TIECActiveParamIncrementGrid::SetCommonMode(int mode) {
  for (TCustomIECParam* p : Order().Active()) {
    // Each active parameter gets the mode, with no check, and its row is redrawn.
    static_cast<TIECParamIncrement&>(*p).SendMode = static_cast<uint8_t>(mode);
    RefreshParam(p);
  }
}
