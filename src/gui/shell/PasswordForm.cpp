/*
 * Builds and runs the password dialog. The constructor checks the output pointers and the
 * old-password list, lays out the level, old password, password and confirmation rows, and hides
 * those the mode does not use. Continue checks the entries and only then writes the outputs and
 * closes with 1; reject closes with 2. All three edits share one masking style and one key filter
 * and carry a length limit and a validator. The Ask functions fill the parameters and run the
 * dialog through the modal seam.
 */
#include "gui/shell/PasswordForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/lum/PasswordRule.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/DialogButtons.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

const TPasswordEnableLevels TPasswordPossibleLevels = {1, 2};

namespace {

// The edits show "*" for each character.
class TAsteriskStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // Only the masking character changes; every other hint goes to the base style.
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Typed characters other than Latin letters and digits are ignored (editing keys still work).
class TPasswordKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      // Backspace always passes, whatever text it carries.
      if (key->key() == Qt::Key_Backspace) return false;
      // Returning true swallows the key. Keys with no text or a single control character (code
      // below 32) pass, so arrows, Tab, Enter and Escape keep working. Other text passes only if
      // it is one character that IsPasswordCharacter accepts.
      if (!text.isEmpty() &&
          !(text.size() == 1 && (IsPasswordCharacter(text.at(0).unicode()) || text.at(0).unicode() < 32)))
        return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

QLineEdit* NewPasswordEdit(QWidget* parent, const char* name, QObject* filter, QStyle* style) {
  auto* edit = Named(new QLineEdit(parent), name);
  // The style and the filter are children of the dialog, so they live as long as the edits that
  // use them.
  edit->setStyle(style);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(kMaxPasswordLength);
  // Pasted text is held to the same characters.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,8}")), edit));
  edit->installEventFilter(filter);
  return edit;
}

}  // namespace

QString PasswordLevelName(int level) {
  switch (level) {
    case 1:
      return QStringLiteral("Первый уровень");
    case 2:
      return QStringLiteral("Второй уровень");
    case 3:
      return QStringLiteral("Третий уровень");
    default:
      return {};
  }
}

TPasswordForm::TPasswordForm(const TPasswordFormInParams& params, std::string* password, int* level,
                             std::string* oldPassword, QWidget* parent)
    : QDialog(parent), params_(params), password_(password), level_(level), oldPassword_(oldPassword) {
  // The checks run before any widget is built, so a wrong call throws without showing anything.
  if (password == nullptr) throw EPasswordFormError("Нет указателя для возвращения пароля.");
  if (!params.Levels.empty() && level == nullptr)
    throw EPasswordFormError("Нет указателя для возвращения номера уровня пароля.");
  // In mode 1, a non-empty old-password list must have exactly one entry per level, since Continue
  // indexes it by the chosen row. Example: levels {1, 2} with one old password is too few, and no
  // levels with one old password is too many.
  if (params.Mode == 1 && !params.OldPasswords.empty()) {
    if (params.Levels.empty() || params.OldPasswords.size() > params.Levels.size())
      throw EPasswordFormError("Превышающее кол-во данных по старым паролям.");
    if (params.OldPasswords.size() < params.Levels.size())
      throw EPasswordFormError("Недостаточно данных по старым паролям.");
  }

  setObjectName(QStringLiteral("PasswordForm"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  QString caption = QStr(params.Caption);
  if (caption.isEmpty()) {
    // An empty caption falls back to the parent's top-level window title, then the active window's
    // title, then the application title.
    QWidget* main = parent ? parent->window() : QApplication::activeWindow();
    caption = main ? main->windowTitle() : QString::fromUtf8(kApplicationTitle);
  }
  setWindowTitle(caption);

  auto* style = new TAsteriskStyle;
  style->setParent(this);
  auto* filter = new TPasswordKeyFilter(this);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  auto* lblLevel = new QLabel(QStringLiteral("Уровень доступа:"), this);
  lblLevel->setObjectName(QStringLiteral("lblLevel"));
  cbxLevel_ = new QComboBox(this);
  cbxLevel_->setObjectName(QStringLiteral("cbxLevel"));
  auto* lblOld = new QLabel(QStringLiteral("Старый пароль:"), this);
  lblOld->setObjectName(QStringLiteral("lblOldPassword"));
  edtOldPassword_ = NewPasswordEdit(this, "edtOldPassword", filter, style);
  auto* lblPassword =
      new QLabel(params.Mode == 1 ? QStringLiteral("Новый пароль:") : QStringLiteral("Пароль:"), this);
  lblPassword->setObjectName(QStringLiteral("lblPassword"));
  edtPassword_ = NewPasswordEdit(this, "edtPassword", filter, style);
  auto* lblConfirmation = new QLabel(QStringLiteral("Подтверждение:"), this);
  lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
  edtConfirmation_ = NewPasswordEdit(this, "edtConfirmation", filter, style);
  grid->addWidget(lblLevel, 0, 0);
  grid->addWidget(cbxLevel_, 0, 1);
  grid->addWidget(lblOld, 1, 0);
  grid->addWidget(edtOldPassword_, 1, 1);
  grid->addWidget(lblPassword, 2, 0);
  grid->addWidget(edtPassword_, 2, 1);
  grid->addWidget(lblConfirmation, 3, 0);
  grid->addWidget(edtConfirmation_, 3, 1);
  grid->setColumnMinimumWidth(1, 150);

  const TDialogButtons buttons = NewDialogButtons(this, QStringLiteral("Продолжить"), "btnContinue");
  btnContinue_ = buttons.Accept;
  btnCancel_ = buttons.Cancel;
  connect(buttons.Box, &QDialogButtonBox::accepted, this, &TPasswordForm::Continue);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(6);
  layout->addWidget(buttons.Box);
  // The fixed size constraint lets the dialog shrink to the rows left visible below.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The rows the mode does not use are hidden and the dialog shrinks.
  if (params.Levels.empty()) {
    lblLevel->hide();
    cbxLevel_->hide();
  } else {
    // The row whose level equals *level is preselected; with no match the first row stays current.
    int selected = 0;
    for (size_t i = 0; i < params.Levels.size(); ++i) {
      cbxLevel_->addItem(PasswordLevelName(params.Levels[i]));
      if (level && params.Levels[i] == *level && selected == 0) selected = static_cast<int>(i);
    }
    cbxLevel_->setCurrentIndex(selected);
  }
  // In mode 1 the old-password row shows only if there is a list to check it against or a pointer
  // to receive it.
  const bool oldRow = params.Mode == 1 && (!params.OldPasswords.empty() || oldPassword != nullptr);
  lblOld->setVisible(oldRow);
  edtOldPassword_->setVisible(oldRow);
  lblConfirmation->setVisible(params.Mode == 1);
  edtConfirmation_->setVisible(params.Mode == 1);
  (oldRow ? edtOldPassword_ : edtPassword_)->setFocus();
}

void TPasswordForm::Continue() {
  const int chosen = cbxLevel_->currentIndex();
  if (params_.Mode == 1) {
    // A mismatch shows an error and returns, leaving the dialog open and the outputs unchanged.
    if (edtPassword_->text() != edtConfirmation_->text()) {
      ShowError("Неверное подтверждение нового пароля.");
      return;
    }
    // The old password is compared with the entry at the chosen level's position. chosen is -1
    // only when the combo box is empty.
    if (!params_.OldPasswords.empty() && chosen >= 0 &&
        StdStr(edtOldPassword_->text()) != params_.OldPasswords[chosen]) {
      ShowError("Неверный старый пароль.");
      return;
    }
  }
  // The outputs change only when the dialog closes with OK.
  if (!params_.Levels.empty() && level_ && chosen >= 0) *level_ = params_.Levels[chosen];
  *password_ = StdStr(edtPassword_->text());
  if (oldPassword_) *oldPassword_ = StdStr(edtOldPassword_->text());
  // Result 1 is what the Ask functions treat as OK.
  done(1);
}

int ExecutePasswordForm(const TPasswordFormInParams& params, std::string* password, int* level,
                        std::string* oldPassword, QWidget* parent) {
  // Without a parent the active window is used, so the dialog still sits over the application.
  TPasswordForm form(params, password, level, oldPassword, parent ? parent : QApplication::activeWindow());
  return TModalSeam::Exec(form);
}

int AskPassword(const std::string& caption, const TPasswordEnableLevels& levels, int* level,
                std::string* password, QWidget* parent) {
  // The braces fill Mode, Levels, Caption and an empty OldPasswords in that order, and no
  // old-password output is requested.
  return ExecutePasswordForm({0, levels, caption, {}}, password, level, nullptr, parent);
}

int AskNewPassword(const std::string& caption, const TPasswordEnableLevels& levels, int* level,
                   std::string* password, QWidget* parent) {
  return ExecutePasswordForm({1, levels, caption, {}}, password, level, nullptr, parent);
}

int AskPasswordForExchange(int level, std::string* password, QWidget* parent) {
  int chosen = level;
  // chosen starts at level so that level is preselected, and it is returned only on result 1.
  // Example: level 2 preselects the second row of {1, 2}; OK returns 2, and cancel returns 0.
  return AskPassword("Введите пароль", TPasswordPossibleLevels, &chosen, password, parent) == 1 ? chosen : 0;
}
