/*
 * The base of the common-values dialogs: a mode list filled with modeCount names from modeText,
 * over a form that subclasses extend through Fields. Subclasses add their rows first and call
 * AddButtons last, so the OK box sits below them. OK closes the dialog only when TryAccept returns
 * true.
 */
#include "gui/iec/IECCommonValuesForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/ix/Named.h"
#include "gui/services/DialogButtons.h"

TIECCommonValuesForm::TIECCommonValuesForm(std::vector<TCustomIECParam*> active, const char* name,
                                           int modeCount, const char* (*modeText)(uint8_t), QWidget* parent)
    : QDialog(parent), active_(std::move(active)) {
  Named(this, name);
  setWindowTitle(QStringLiteral("МЭК. Общие значения"));
  layout_ = new QVBoxLayout(this);
  fields_ = new QFormLayout;
  cbMode = new QComboBox(this);
  cbMode->setObjectName(QStringLiteral("cbMode"));
  for (int m = 0; m < modeCount; ++m) cbMode->addItem(QString::fromUtf8(modeText(static_cast<uint8_t>(m))));
  cbMode->setCurrentIndex(0);
  fields_->addRow(new QLabel(QStringLiteral("Режим передачи"), this), cbMode);
  layout_->addLayout(fields_);
}

void TIECCommonValuesForm::AddButtons() {
  const TDialogButtons buttons = NewDialogButtons(this, QStringLiteral("OK"), "btnOK");
  connect(buttons.Box, &QDialogButtonBox::accepted, this, [this] {
    // A false TryAccept has already warned or asked, and the dialog stays open.
    if (TryAccept()) accept();
  });
  layout_->addWidget(buttons.Box);
}
