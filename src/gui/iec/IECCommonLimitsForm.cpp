/*
 * A dialog that adds lower and upper limit boxes, starting at -10 and -5, under the mode list, and
 * hides the upper box in increment mode. TryAccept checks the mode and both texts against all
 * active parameters and may ask a question first. It applies them only when there is no refusal
 * and any question is answered yes, and then keeps the summary.
 */
#include "gui/iec/IECCommonLimitsForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/iec/IECEditing.h"
#include "gui/iec/IECNumberEdit.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/Messages.h"

TIECCommonLimitsForm::TIECCommonLimitsForm(std::vector<TCustomIECParam*> active, QWidget* parent)
    : TIECCommonValuesForm(std::move(active), "TIECCommonLimitsForm", IECLimitModeCount, IECLimitModeText,
                           parent) {
  edLower = NewIECNumberEdit(this, QStringLiteral("edLower"));
  edLower->setText(QStringLiteral("-10"));
  edUpper = NewIECNumberEdit(this, QStringLiteral("edUpper"));
  edUpper->setText(QStringLiteral("-5"));
  lblLower = new QLabel(
      QStringLiteral("Н. Предел \r\n(Приращение)").replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
      this);
  lblUpper = new QLabel(QStringLiteral("В. Предел"), this);
  Fields()->addRow(lblLower, edLower);
  Fields()->addRow(lblUpper, edUpper);
  AddButtons();
  // The upper limit means nothing when the record is sent on increments.
  connect(cbMode, &QComboBox::currentIndexChanged, this, [this](int mode) {
    const bool shown = mode != IECLimitModeIncrement;
    lblUpper->setVisible(shown);
    edUpper->setVisible(shown);
  });
}

bool TIECCommonLimitsForm::TryAccept() {
  // max turns "no selection" (-1) into mode 0.
  const uint8_t mode = static_cast<uint8_t>(std::max(0, cbMode->currentIndex()));
  const TIECCommonLimitsCheck check =
      IECCheckCommonLimits(active_, mode, StdStr(edLower->text()), StdStr(edUpper->text()));
  if (!check.Message.empty()) {
    ShowWarning(check.Message);
    return false;
  }
  // Any answer other than yes keeps the dialog open and leaves the parameters unchanged.
  if (!check.Question.empty() && AskYesNo(check.Question) != mrYes) return false;
  // Uses the values already parsed by the check instead of the raw texts.
  report_ = QStr(IECApplyCommonLimits(active_, mode, check.Lower, check.Upper));
  return true;
}
