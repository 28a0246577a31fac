/*
 * Builds the two dialogs that give every active parameter of a list one send mode and shared
 * values, and the filtered number box they use. Each constructor lays a form of the mode list and
 * number boxes above an OK row. OK runs the dialog's TryAccept, which hands the typed texts to the
 * core check and shows its refusal or question. Only after that does it apply the values to
 * active_ and keep the returned text in report_. A false TryAccept leaves the dialog open with the
 * typed values intact.
 */
#include "gui/iec/IECCommonValuesForms.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/iec/IECEditing.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/shell/DialogButtons.h"
#include "gui/shell/Messages.h"

// Swallows a key press when any character of its text fails IECNumberCharAccepted. Keys with empty
// text, such as arrows, skip the loop and reach the default handling. Only typed keys are
// filtered, so a value already in the box is never rejected.
bool TIECNumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    for (const QChar ch : text)
      if (!IECNumberCharAccepted(ch.unicode())) return true;
  }
  return QObject::eventFilter(watched, event);
}

// The filter's parent is the edit, so it is deleted with the edit. The maximum length limits both
// typing and setText.
QLineEdit* NewIECNumberEdit(QWidget* parent, const QString& name) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setMaxLength(IECNumberBoxMaxLength);
  edit->installEventFilter(new TIECNumberKeyFilter(edit));
  return edit;
}

namespace {

const QString kTitle = QStringLiteral("МЭК. Общие значения");

// Items 0..count-1 are added in order, so a combo index is the mode code itself. TryAccept relies
// on this when it casts currentIndex to uint8_t.
QComboBox* ModeBox(QWidget* parent, int count, const char* (*text)(uint8_t)) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QStringLiteral("cbMode"));
  for (int m = 0; m < count; ++m) box->addItem(QString::fromUtf8(text(static_cast<uint8_t>(m))));
  box->setCurrentIndex(0);
  return box;
}

// OK (pressed by Enter) and Cancel under the fields.
void AddButtons(QDialog& dialog, QVBoxLayout* layout, std::function<bool()> tryAccept) {
  // The connection's context is the dialog, so it is dropped when the dialog is destroyed.
  // accept() is reached only when tryAccept returns true.
  const TDialogButtons buttons = NewDialogButtons(&dialog, QStringLiteral("OK"), "btnOK");
  QObject::connect(buttons.Box, &QDialogButtonBox::accepted, &dialog, [&dialog, tryAccept] {
    if (tryAccept()) dialog.accept();
  });
  layout->addWidget(buttons.Box);
}

}  // namespace

TIECCommonLimitsForm::TIECCommonLimitsForm(std::vector<TCustomIECParam*> active, QWidget* parent)
    : QDialog(parent), active_(std::move(active)) {
  setObjectName(QStringLiteral("TIECCommonLimitsForm"));
  setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cbMode = ModeBox(this, IECLimitModeCount, IECLimitModeText);
  edLower = NewIECNumberEdit(this, QStringLiteral("edLower"));
  // These start values are only shown in the boxes. Nothing reaches the parameters until TryAccept
  // passes the check.
  edLower->setText(QStringLiteral("-10"));
  edUpper = NewIECNumberEdit(this, QStringLiteral("edUpper"));
  edUpper->setText(QStringLiteral("-5"));
  // The caption is written with "\r\n", which is turned into "\n" so the label breaks across two
  // lines.
  lblLower = new QLabel(
      QStringLiteral("Н. Предел \r\n(Приращение)").replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
      this);
  lblUpper = new QLabel(QStringLiteral("В. Предел"), this);
  form->addRow(new QLabel(QStringLiteral("Режим передачи"), this), cbMode);
  form->addRow(lblLower, edLower);
  form->addRow(lblUpper, edUpper);
  layout->addLayout(form);
  // The buttons are created after the edits, so the button row sits below the form and Tab reaches
  // it last.
  AddButtons(*this, layout, [this] { return TryAccept(); });
  // The upper limit means nothing when the record is sent on increments.
  connect(cbMode, &QComboBox::currentIndexChanged, this, [this](int mode) {
    // Hiding the upper box does not clear it. TryAccept still passes its text to the check in
    // every mode.
    const bool shown = mode != IECLimitModeIncrement;
    lblUpper->setVisible(shown);
    edUpper->setVisible(shown);
  });
}

bool TIECCommonLimitsForm::TryAccept() {
  // currentIndex is -1 on an empty list; max clamps that to mode 0 before the cast.
  const uint8_t mode = static_cast<uint8_t>(std::max(0, cbMode->currentIndex()));
  // The core check parses both texts against the active parameters. A non-empty Message refuses
  // the input, and a non-empty Question needs a Yes. Lower and Upper carry the parsed numbers on
  // to the apply step.
  const TIECCommonLimitsCheck check =
      IECCheckCommonLimits(active_, mode, StdStr(edLower->text()), StdStr(edUpper->text()));
  if (!check.Message.empty()) {
    ShowWarning(check.Message);
    return false;
  }
  // Any answer but Yes keeps the dialog open with nothing applied.
  if (!check.Question.empty() && AskYesNo(check.Question) != mrYes) return false;
  report_ = QStr(IECApplyCommonLimits(active_, mode, check.Lower, check.Upper));
  return true;
}

TIECCommonIncrementForm::TIECCommonIncrementForm(std::vector<TCustomIECParam*> active, QWidget* parent)
    : QDialog(parent), active_(std::move(active)) {
  setObjectName(QStringLiteral("TIECCommonIncrementForm"));
  setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cbMode = ModeBox(this, IECIncrementModeCount, IECIncrementModeText);
  edIncrement = NewIECNumberEdit(this, QStringLiteral("edIncrement"));
  edIncrement->setText(QStringLiteral("10"));
  form->addRow(new QLabel(QStringLiteral("Режим передачи"), this), cbMode);
  form->addRow(new QLabel(QStringLiteral("Приращение"), this), edIncrement);
  layout->addLayout(form);
  AddButtons(*this, layout, [this] { return TryAccept(); });
}

bool TIECCommonIncrementForm::TryAccept() {
  float increment = 0;
  // This check gets only the text, not the mode or the parameters, and has no question step. It
  // writes the parsed value into increment and returns a refusal text that is empty on success.
  const std::string refusal = IECCheckCommonIncrement(StdStr(edIncrement->text()), increment);
  if (!refusal.empty()) {
    ShowWarning(refusal);
    return false;
  }
  report_ = QStr(
      IECApplyCommonIncrement(active_, static_cast<uint8_t>(std::max(0, cbMode->currentIndex())), increment));
  return true;
}
