/*
 * Limit-list grid with five columns: address, name, send mode, lower limit (or increment) and
 * upper limit. Every parameter is cast to TIECParamLimit. Typed limits go through
 * IECCheckLimitCell, and a mode change goes through IECCheckLimitMode before IECSetLimitMode
 * applies it. Common values use a dialog, after which every active row is redrawn.
 */
#include "gui/iec/IECActiveParamLimitGrid.h"

#include <QDialog>

#include "gui/iec/IECCommonLimitsForm.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

TIECActiveParamLimitGrid::TIECActiveParamLimitGrid(QWidget* parent) : TIECActiveParamGrid(parent) {
  setObjectName(QStringLiteral("TIECActiveParamLimitGrid"));
  InitColumns({60, 130, 110, 95, 95});
}

QStringList TIECActiveParamLimitGrid::Headings() const {
  return {QStringLiteral("АОИ"), QStringLiteral("Параметр"), QStringLiteral("Режим передачи"),
          QStringLiteral("Н. Предел\r\n(Приращение)"), QStringLiteral("В. Предел")};
}

QStringList TIECActiveParamLimitGrid::ModeNames() const {
  QStringList modes;
  for (int m = 0; m < IECLimitModeCount; ++m)
    modes << QString::fromUtf8(IECLimitModeText(static_cast<uint8_t>(m)));
  return modes;
}

TIECActiveParamGrid::TEditorKind TIECActiveParamLimitGrid::EditorKind(const TCustomIECParam& param,
                                                                      int col) const {
  const auto& limit = static_cast<const TIECParamLimit&>(param);
  if (col == 2) return ekMode;
  if (col == 3) return ekNumber;
  // In increment mode column 3 holds the increment and the upper limit cannot be edited.
  if (col == 4 && limit.SendMode != IECLimitModeIncrement) return ekNumber;
  return ekNone;
}

QString TIECActiveParamLimitGrid::CellText(const TCustomIECParam& param, int col) const {
  const auto& limit = static_cast<const TIECParamLimit&>(param);
  switch (col) {
    case 2:
      return QStr(ModeCellText(limit.ParameterIndex, limit.ModeByte()));
    case 3:
      return QStr(IECFormatLimit(limit, limit.LowerLimit));
    case 4:
      return QStr(IECUpperLimitText(limit));
    default:
      return {};
  }
}

int TIECActiveParamLimitGrid::CurrentMode(const TCustomIECParam& param) const {
  return static_cast<const TIECParamLimit&>(param).SendMode;
}

std::string TIECActiveParamLimitGrid::StoreNumber(TCustomIECParam& param, int col, const QString& text) {
  auto& limit = static_cast<TIECParamLimit&>(param);
  // col == 4 tells the check which limit the text is for, together with the parameter's current
  // values.
  const TIECCheck check = IECCheckLimitCell(limit, col == 4, StdStr(text));
  if (!check.Ok) return check.Message;
  (col == 4 ? limit.UpperLimit : limit.LowerLimit) = check.Value;
  return {};
}

std::string TIECActiveParamLimitGrid::StoreMode(TCustomIECParam& param, int mode) {
  auto& limit = static_cast<TIECParamLimit&>(param);
  // A refused mode leaves the parameter unchanged and returns the refusal message to the grid.
  std::string refusal = IECCheckLimitMode(limit, static_cast<uint8_t>(mode));
  if (refusal.empty()) IECSetLimitMode(limit, static_cast<uint8_t>(mode));
  return refusal;
}

void TIECActiveParamLimitGrid::SetCommonValues() {
  if (Order().Count() == 0) return;
  TIECCommonLimitsForm form(Order().Active(), this);
  if (TModalSeam::Exec(form) != QDialog::Accepted) return;
  for (TCustomIECParam* p : Order().Active()) RefreshParam(p);
  ShowInformation(form.Report());
}

void TIECActiveParamLimitGrid::SetCommonMode(int mode) {
  for (TCustomIECParam* p : Order().Active()) {
    auto& limit = static_cast<TIECParamLimit&>(*p);
    // A parameter whose check refuses the mode keeps its mode without a message; its row is still
    // redrawn.
    if (IECCheckLimitMode(limit, static_cast<uint8_t>(mode)).empty())
      IECSetLimitMode(limit, static_cast<uint8_t>(mode));
    RefreshParam(p);
  }
}
