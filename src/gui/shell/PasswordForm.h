#pragma once
// The password dialog: the password the meter asks for during an exchange (mode 0), or a new
// password to write into the meter (mode 1), each with the access level it belongs to. Passwords
// are at most 8 Latin letters and digits; nothing else can be typed.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/Exceptions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

using TPasswordEnableLevels = std::vector<uint8_t>;
using TOldPasswords = std::vector<std::string>;
// The levels the main window offers.
extern const TPasswordEnableLevels TPasswordPossibleLevels;

struct TPasswordFormInParams {
  int Mode = 0;  // 0 enter a password, 1 set a new password
  TPasswordEnableLevels Levels;
  std::string Caption;
  TOldPasswords OldPasswords;  // by position in Levels, to check the old password (mode 1)
};

// Wrong arguments of the dialog.
class EPasswordFormError : public Exception {
 public:
  using Exception::Exception;
};

// "Первый уровень", "Второй уровень", "Третий уровень".
QString PasswordLevelName(int level);

class TPasswordForm : public QDialog {
  Q_OBJECT

 public:
  // Checks the arguments (EPasswordFormError) and lays the dialog out for the mode. `password` is
  // required; `level` (in: the level to preselect) whenever levels are offered; `oldPassword` only
  // to receive the old-password entry.
  TPasswordForm(const TPasswordFormInParams& params, std::string* password, int* level,
                std::string* oldPassword = nullptr, QWidget* parent = nullptr);

  QComboBox* LevelBox() const { return cbxLevel_; }
  QLineEdit* PasswordEdit() const { return edtPassword_; }
  QLineEdit* OldPasswordEdit() const { return edtOldPassword_; }
  QLineEdit* ConfirmationEdit() const { return edtConfirmation_; }
  QPushButton* ContinueButton() const { return btnContinue_; }
  QPushButton* CancelButton() const { return btnCancel_; }

 public:
  // "Отмена" and the close box: result 2, outputs untouched.
  void reject() override { done(2); }

 private:
  void Continue();

  TPasswordFormInParams params_;
  std::string* password_;
  int* level_;
  std::string* oldPassword_;
  QComboBox* cbxLevel_;
  QLineEdit* edtOldPassword_;
  QLineEdit* edtPassword_;
  QLineEdit* edtConfirmation_;
  QPushButton* btnContinue_;
  QPushButton* btnCancel_;
};

// Runs the dialog through the modal seam. Result 1 (OK) or 2 (cancelled).
int ExecutePasswordForm(const TPasswordFormInParams& params, std::string* password, int* level,
                        std::string* oldPassword = nullptr, QWidget* parent = nullptr);
// Mode 0 with the given caption and levels; on OK, `password` and `level` hold the answer.
int AskPassword(const std::string& caption, const TPasswordEnableLevels& levels, int* level,
                std::string* password, QWidget* parent = nullptr);
// The exchange thread's request for a password of `level`: mode 0 titled "Введите пароль" with the
// levels 1 and 2 and `level` preselected. The level entered (its password in `password`), or 0.
int AskPasswordForExchange(int level, std::string* password, QWidget* parent = nullptr);
// Mode 1, the same arguments.
int AskNewPassword(const std::string& caption, const TPasswordEnableLevels& levels, int* level,
                   std::string* password, QWidget* parent = nullptr);
