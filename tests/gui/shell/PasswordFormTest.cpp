/*
 * Drives the password dialog through TModalSeam: each test queues a handler that gets the dialog
 * in place of its modal run, types into its edits, clicks its buttons and returns the dialog's
 * result as the run's answer. The wrappers AskPassword, AskPasswordForExchange, AskNewPassword and
 * ExecutePasswordForm are then checked on their return code and on the password, level and
 * old-password outputs. TPasswordForm's constructor is also built directly, to check the
 * EPasswordFormError texts it throws. A handler has to be queued before the call that opens the
 * dialog it answers.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui/ix/IxLabel.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/PasswordForm.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// The handler receives a plain QDialog, so this cast holds only for handlers that answer a
// password form.
TPasswordForm& Form(QDialog& d) { return static_cast<TPasswordForm&>(d); }

// Notes the text of the next message box and answers OK.
void NoteMessage(QString& text) {
  // It is queued from inside a password-form handler, before Continue is clicked, so the message
  // box that the click raises is answered; `text` is captured by reference and must outlive that
  // box.
  TModalSeam::SetNextHandler([&text](QDialog& d) {
    text = static_cast<TMessageDialog&>(d).MessageLabel()->text();
    return int(mrOk);
  });
}

}  // namespace

class PasswordFormTest : public QObject {
  Q_OBJECT

 private slots:
  void enteringAPasswordShowsOnlyTheLevelAndOneEdit() {
    std::string password = "старое";
    int level = 2;
    TModalSeam::SetNextHandler([](QDialog& d) {
      TPasswordForm& f = Form(d);
      f.show();
      KCHECK(f.LevelBox()->isVisible());
      KCHECK(f.PasswordEdit()->isVisible());
      KCHECK(!f.OldPasswordEdit()->isVisible());
      KCHECK(!f.ConfirmationEdit()->isVisible());
      KCOMPARE(f.windowTitle(), QStringLiteral("Введите пароль"));
      KCOMPARE(f.LevelBox()->currentText(), QStringLiteral("Второй уровень"));
      KCOMPARE(f.PasswordEdit()->echoMode(), QLineEdit::Password);
      // Only Latin letters and digits can be typed, at most eight.
      TypeText(f.PasswordEdit(), QStringLiteral("ab-Жc12 _345678"));
      KCOMPARE(f.PasswordEdit()->text(), QStringLiteral("abc12345"));
      // Index 0 is the first offered level, so the call reports level 1 and not the preset 2.
      f.LevelBox()->setCurrentIndex(0);
      f.ContinueButton()->click();
      return f.result();
    });
    // The prompt becomes the window title, and the preset level 2 preselects "Второй уровень";
    // Continue makes the call return 1.
    QCOMPARE(AskPassword("Введите пароль", TPasswordPossibleLevels, &level, &password), 1);
    CHECK_HANDLERS();
    QCOMPARE(password, std::string("abc12345"));
    QCOMPARE(level, 1);
  }

  void theExchangesRequestAnswersTheLevelEntered() {
    std::string password;
    TModalSeam::SetNextHandler([](QDialog& d) {
      KCOMPARE(d.windowTitle(), QStringLiteral("Введите пароль"));
      // Asking for level 2 preselects index 1, and the call returns that level, 2, instead of 1.
      KCOMPARE(Form(d).LevelBox()->currentIndex(), 1);
      TypeText(Form(d).PasswordEdit(), QStringLiteral("L2pass"));
      Form(d).ContinueButton()->click();
      return d.result();
    });
    QCOMPARE(AskPasswordForExchange(2, &password), 2);
    CHECK_HANDLERS();
    QCOMPARE(password, std::string("L2pass"));
    // Answering 2, which a Cancel returns in cancelLeavesTheOutputsAlone, makes the call return 0
    // rather than a level.
    TModalSeam::SetNextAnswer(2);
    QCOMPARE(AskPasswordForExchange(1, &password), 0);
  }

  void anUnofferedLevelPreselectsTheFirstAndAnEmptyPasswordIsAccepted() {
    std::string password = "x";
    int level = 3;
    TModalSeam::SetNextHandler([](QDialog& d) {
      KCOMPARE(Form(d).LevelBox()->currentText(), QStringLiteral("Первый уровень"));
      Form(d).ContinueButton()->click();
      return d.result();
    });
    // Level 3 is not among {1, 2}, so the first offered level is preselected; the "x" in the
    // output is replaced by the empty string.
    QCOMPARE(AskPassword("", {1, 2}, &level, &password), 1);
    CHECK_HANDLERS();
    QCOMPARE(password, std::string());
    QCOMPARE(level, 1);
  }

  void cancelLeavesTheOutputsAlone() {
    std::string password = "keep";
    int level = 2;
    TModalSeam::SetNextHandler([](QDialog& d) {
      TypeText(Form(d).PasswordEdit(), QStringLiteral("new1"));
      Form(d).CancelButton()->click();
      return d.result();
    });
    // Cancel returns 2, and "new1" never reaches the outputs, which keep "keep" and level 2.
    QCOMPARE(AskPassword("Введите пароль", {1, 2}, &level, &password), 2);
    CHECK_HANDLERS();
    QCOMPARE(password, std::string("keep"));
    QCOMPARE(level, 2);
  }

  void aNewPasswordMustBeConfirmed() {
    std::string password;
    int level = 1;
    QString message;
    TModalSeam::SetNextHandler([&message](QDialog& d) {
      TPasswordForm& f = Form(d);
      f.show();
      KCHECK(f.ConfirmationEdit()->isVisible());
      KCHECK(!f.OldPasswordEdit()->isVisible());
      TypeText(f.PasswordEdit(), QStringLiteral("secret12"));
      TypeText(f.ConfirmationEdit(), QStringLiteral("secret13"));
      NoteMessage(message);
      f.ContinueButton()->click();
      // Still open, nothing returned yet.
      if (f.result() == 1) return 1;
      f.ConfirmationEdit()->setText(QStringLiteral("secret12"));
      f.ContinueButton()->click();
      return f.result();
    });
    QCOMPARE(AskNewPassword("Установка нового пароля", {1, 2}, &level, &password), 1);
    CHECK_HANDLERS();
    QCOMPARE(message, QStringLiteral("Неверное подтверждение нового пароля. "));
    QCOMPARE(password, std::string("secret12"));
  }

  void theOldPasswordIsCheckedAtTheChosenLevel() {
    std::string password, old;
    int level = 2;
    QString message;
    // With 1 in the first field, the old-password edit is shown, and the list holds one old
    // password per offered level, in order: "one" for level 1, "two" for level 2.
    TPasswordFormInParams params{1, {1, 2}, "Установка нового пароля", {"one", "two"}};
    TModalSeam::SetNextHandler([&message](QDialog& d) {
      TPasswordForm& f = Form(d);
      f.show();
      KCHECK(f.OldPasswordEdit()->isVisible());
      TypeText(f.OldPasswordEdit(), QStringLiteral("one"));
      TypeText(f.PasswordEdit(), QStringLiteral("n3w"));
      TypeText(f.ConfirmationEdit(), QStringLiteral("n3w"));
      NoteMessage(message);
      f.ContinueButton()->click();  // level 2 is preselected: its old password is "two"
      if (f.result() == 1) return 1;
      f.LevelBox()->setCurrentIndex(0);
      f.ContinueButton()->click();
      return f.result();
    });
    // The outputs come in the order password, level, old.
    QCOMPARE(ExecutePasswordForm(params, &password, &level, &old), 1);
    CHECK_HANDLERS();
    QCOMPARE(message, QStringLiteral("Неверный старый пароль. "));
    QCOMPARE(level, 1);
    QCOMPARE(password, std::string("n3w"));
    QCOMPARE(old, std::string("one"));
  }

  void wrongArgumentsAreRefused() {
    std::string password;
    int level = 1;
    struct TCase {
      TPasswordFormInParams params;
      std::string* password;
      int* level;
      QString message;
    };
    // When old passwords are asked for, their count must match the number of levels: more gives
    // the "Превышающее" text and fewer gives "Недостаточно". A missing password or level pointer
    // is refused even when no old passwords are asked for.
    const std::vector<TCase> cases = {
        {{0, {1, 2}, "", {}}, nullptr, &level, "Нет указателя для возвращения пароля."},
        {{0, {1, 2}, "", {}}, &password, nullptr, "Нет указателя для возвращения номера уровня пароля."},
        {{1, {}, "", {"a"}}, &password, &level, "Превышающее кол-во данных по старым паролям."},
        {{1, {1}, "", {"a", "b"}}, &password, &level, "Превышающее кол-во данных по старым паролям."},
        {{1, {1, 2}, "", {"a"}}, &password, &level, "Недостаточно данных по старым паролям."},
    };
    for (const TCase& c : cases) {
      try {
        // Construction alone must throw; reaching the next line means a case was let through.
        TPasswordForm form(c.params, c.password, c.level);
        QFAIL(qPrintable(c.message));
      } catch (const EPasswordFormError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), c.message);
      }
    }
    // Without levels the level row is hidden and no level output is needed.
    TPasswordForm form({0, {}, "Пароль", {}}, &password, nullptr);
    // isVisible is false for every child of a hidden window, so the form is shown first; only then
    // does a hidden level row differ from one that is merely not shown yet.
    form.show();
    QVERIFY(!form.LevelBox()->isVisible());
  }
};

KONFIG_GUI_TEST(PasswordFormTest)
#include "PasswordFormTest.moc"
