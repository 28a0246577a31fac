/*
 * A dialog that adds an increment box, starting at 10, under the mode list. TryAccept checks the
 * text; on success it applies the chosen mode and increment to all active parameters and keeps the
 * summary for the grid to show.
 */
#include "gui/iec/IECCommonIncrementForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/iec/IECEditing.h"
#include "gui/iec/IECNumberEdit.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/Messages.h"

TIECCommonIncrementForm::TIECCommonIncrementForm(std::vector<TCustomIECParam*> active, QWidget* parent)
    : TIECCommonValuesForm(std::move(active), "TIECCommonIncrementForm", IECIncrementModeCount,
                           IECIncrementModeText, parent) {
  edIncrement = NewIECNumberEdit(this, QStringLiteral("edIncrement"));
  edIncrement->setText(QStringLiteral("10"));
  Fields()->addRow(new QLabel(QStringLiteral("Приращение"), this), edIncrement);
  AddButtons();
}

bool TIECCommonIncrementForm::TryAccept() {
  float increment = 0;
  // increment is filled by the check and used only when the refusal is empty.
  const std::string refusal = IECCheckCommonIncrement(StdStr(edIncrement->text()), increment);
  if (!refusal.empty()) {
    ShowWarning(refusal);
    return false;
  }
  report_ = QStr(
      IECApplyCommonIncrement(active_, static_cast<uint8_t>(std::max(0, cbMode->currentIndex())), increment));
  return true;
}
