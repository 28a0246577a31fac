/*
 * Builds and runs the program's message boxes. TMessageDialog lays out an icon, a fixed-size
 * TIxLabel with the text and one push button per requested flag, in kButtons order, each closing
 * the dialog with its modal result. ShowMessageDialog sets the title and runs the dialog through
 * TModalSeam::Exec, so a queued test answer can stand in for the user. The Show* and AskYesNo
 * wrappers fix the kind and buttons, and the std::string overloads convert with QStr first.
 */
#include "gui/services/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/common/Exceptions.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/DialogButtons.h"
#include "gui/services/ModalSeam.h"

const char* const kApplicationTitle = "Конфигуратор Tarvik-8.80L(Vorn)";

namespace {

// Joins a button flag to the result done() returns for it and the name the button gets.
struct TButtonDesc {
  TMsgDlgBtn button;
  int result;
  const char* name;
};

// In the order the buttons stand in the dialog.
constexpr TButtonDesc kButtons[] = {
    {mbYes, mrYes, "Yes"},
    {mbNo, mrNo, "No"},
    {mbOK, mrOk, "OK"},
    {mbCancel, mrCancel, "Cancel"},
    {mbAbort, mrAbort, "Abort"},
    {mbRetry, mrRetry, "Retry"},
    {mbIgnore, mrIgnore, "Ignore"},
    {mbAll, mrAll, "All"},
    {mbNoToAll, mrNoToAll, "NoToAll"},
    {mbYesToAll, mrYesToAll, "YesToAll"},
    {mbHelp, mrNone, "Help"},
};

// The closing return covers any value outside the four enumerators.
QStyle::StandardPixmap IconOf(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::mtWarning:
      return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError:
      return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation:
      return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::mtConfirmation:
      return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

constexpr int kMaxTextWidth = 420;

}  // namespace

// mrNone maps to the Help caption, because Help is the one button whose result is mrNone; any
// other unknown value gets an empty caption.
QString ModalResultCaption(int modalResult) {
  switch (modalResult) {
    case mrNone:
      return QStringLiteral("Помощь");
    case mrOk:
      return QStringLiteral("OK");
    case mrCancel:
      return QStringLiteral("Отмена");
    case mrAbort:
      return QStringLiteral("Завершить");
    case mrRetry:
      return QStringLiteral("Повтор");
    case mrIgnore:
      return QStringLiteral("Игнорировать");
    case mrYes:
      return QStringLiteral("Да");
    case mrNo:
      return QStringLiteral("Нет");
    case mrAll:
      return QStringLiteral("Все");
    case mrNoToAll:
      return QStringLiteral("Нет Всем");
    case mrYesToAll:
      return QStringLiteral("Да Всем");
    default:
      return {};
  }
}

TMessageDialog::TMessageDialog(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons, QWidget* parent)
    : QDialog(parent), kind_(kind) {
  setObjectName(QStringLiteral("MessageDialog"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image"));
  image->setPixmap(style()->standardIcon(IconOf(kind)).pixmap(32, 32));
  image->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  label_ = new TIxLabel(text, this);
  label_->setObjectName(QStringLiteral("MainMessage"));
  label_->setWordWrap(true);
  // As wide as the text (measured as the line breaking measures it, markers included), at most
  // kMaxTextWidth, and widened to the widest line the breaking leaves.
  const TFontTextMetrics metrics(label_->font());
  // Example: a text measuring 100 pixels asks for 102; a long one is capped at 420, and the width
  // then grows to the widest wrapped line plus 2, and is never below 60.
  const int wanted = std::min(kMaxTextWidth, metrics.TextWidth(StdStr(text), TIndexFont::Plain) + 2);
  const QSize block = label_->TextBlockSize(wanted);
  label_->setFixedWidth(std::max({wanted, block.width() + 2, 60}));
  // The height is fixed from the fixed width, so the label does not resize as the layout changes.
  label_->setFixedHeight(label_->heightForWidth(label_->width()));

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  top->addWidget(image, 0, Qt::AlignTop);
  top->addWidget(label_, 0, Qt::AlignTop | Qt::AlignLeft);
  top->addStretch(1);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QList<QAbstractButton*> rowButtons;
  // OK wins over Yes; -1 matches no button, so without either flag no button is the default.
  int defaultResult = (buttons & mbOK) ? mrOk : (buttons & mbYes) ? mrYes : -1;
  // With mbYesNo, Escape gives mrNo; with no Cancel, No or OK button it gives mrCancel.
  escapeResult_ = (buttons & mbCancel) ? mrCancel
                  : (buttons & mbNo)   ? mrNo
                  : (buttons & mbOK)   ? mrOk
                                       : mrCancel;
  for (const TButtonDesc& b : kButtons) {
    if (!(buttons & b.button)) continue;
    auto* button = Named(new QPushButton(ModalResultCaption(b.result), this), b.name);
    button->setMinimumWidth(75);
    const int result = b.result;
    if (result == defaultResult) {
      button->setDefault(true);
      button->setFocus();
    }
    // A button without a modal result (Help) does not close the dialog.
    if (result != mrNone) connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    row->addWidget(button);
    rowButtons << button;
  }
  row->addStretch(1);
  // Called here, while the dialog is being built, so the letters are set before the dialog is ever
  // shown; the dialog's other children count as taking their letters.
  GiveButtonMnemonics(rowButtons, this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(top);
  layout->addLayout(row);
  // With a fixed size constraint, the dialog is always the size its layout asks for, so the strut
  // added in changeEvent widens the window.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
}

void TMessageDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // A short message still leaves room for the whole title beside the window's buttons.
  if (event->type() == QEvent::WindowTitleChange) {
    QFont titleFont = font();
    titleFont.setBold(true);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
      box->addStrut(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 120);
  }
}

void TMessageDialog::keyPressEvent(QKeyEvent* event) {
  // Escape is caught before QDialog's own handling, which would go through reject() and always
  // give mrCancel.
  if (event->key() == Qt::Key_Escape) {
    done(escapeResult_);
    return;
  }
  QDialog::keyPressEvent(event);
}

int ShowMessageDialog(const QString& text, const QString& caption, TMsgDlgType kind, TMsgDlgButtons buttons) {
  // The text gets one trailing space; the parent is whichever window is active, or none.
  TMessageDialog dialog(text + QLatin1Char(' '), kind, buttons, QApplication::activeWindow());
  dialog.setWindowTitle(caption.isEmpty() ? QString::fromUtf8(kApplicationTitle) : caption);
  return TModalSeam::Exec(dialog);
}

int ShowMessageOfKind(const QString& text, TMsgDlgType kind) {
  return ShowMessageDialog(text, {}, kind, mbOK);
}
int ShowInformation(const QString& text) { return ShowMessageOfKind(text, TMsgDlgType::mtInformation); }
int ShowWarning(const QString& text) { return ShowMessageOfKind(text, TMsgDlgType::mtWarning); }
int ShowError(const QString& text) { return ShowMessageOfKind(text, TMsgDlgType::mtError); }

int AskYesNo(const QString& text) {
  const int result = ShowMessageDialog(text, {}, TMsgDlgType::mtConfirmation, mbYesNo);
  // The close box gives mrCancel, and so does strict mode's result 2; both count as No. With Yes
  // and No as the only buttons, no other result is expected.
  switch (result) {
    case mrYes:
    case mrNo:
      return result;
    case mrCancel:
      return mrNo;
    default:
      throw Exception("Выход кода результата за диапазон допустимых значений.");
  }
}

int ShowMessageOfKind(const std::string& text, TMsgDlgType kind) {
  return ShowMessageOfKind(QStr(text), kind);
}
int ShowInformation(const std::string& text) { return ShowInformation(QStr(text)); }
int ShowWarning(const std::string& text) { return ShowWarning(QStr(text)); }
int ShowError(const std::string& text) { return ShowError(QStr(text)); }
int AskYesNo(const std::string& text) { return AskYesNo(QStr(text)); }
