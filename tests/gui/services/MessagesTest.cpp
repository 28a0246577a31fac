/*
 * Checks what the program's message boxes and wait windows show, and that Qt's own texts, sizes
 * and dates come out in Russian. Most tests set a handler with TModalSeam before the call that
 * opens a dialog, so the handler meets the real dialog, reads it and picks the result the call
 * returns. Answer wraps that: it copies the title, kind, main text and buttons into a TSeen and
 * answers with a given code. The handler must be set before the show call, and the TSeen must
 * outlive it. The TMessageForm tests build the wait window directly and call ShowWaiting and
 * CloseWaiting themselves.
 */
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <cstdlib>

#include "core/common/Exceptions.h"
#include "gui/ix/IxLabel.h"
#include "gui/services/DrawTextInRect.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MessageForm.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// What one message box showed, filled in by Answer's handler; defaultButton stays empty when no
// button is the default.
struct TSeen {
  QString title;
  QString text;
  TMsgDlgType kind = TMsgDlgType::mtInformation;
  QStringList buttons;
  QString defaultButton;
};

// Answers the next message box with `result` after noting what it showed.
void Answer(TSeen& seen, int result) {
  // The lambda holds `seen` by reference, so each caller declares its TSeen in the same scope as
  // the show call that follows.
  TModalSeam::SetNextHandler([&seen, result](QDialog& d) {
    // The static_cast assumes a TMessageDialog, so Answer may only come before calls that open a
    // message box.
    auto& dialog = static_cast<TMessageDialog&>(d);
    seen.title = dialog.windowTitle();
    seen.kind = dialog.Kind();
    auto* label = dialog.findChild<TIxLabel*>(QStringLiteral("MainMessage"));
    // Without a label named MainMessage the text stays empty, so a text check fails instead of
    // crashing.
    seen.text = label ? label->text() : QString();
    seen.buttons.clear();
    // The button order recorded here is the order findChildren returns, and kindsAndButtons
    // compares lists in that order.
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
      seen.buttons << b->text();
      if (b->isDefault()) seen.defaultButton = b->text();
    }
    return result;
  });
}

}  // namespace

class MessagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt's own texts: the edit fields' menu, the file dialog's kinds of file, month names.
  void qtsOwnTextsAreRussian() {
    QLineEdit edit;
    // createStandardContextMenu hands the menu to the caller, so unique_ptr frees it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList english;
    for (QAction* action : menu->actions()) {
      const QString text = action->text();
      // An action counts as untranslated when its text holds no Cyrillic letter; separators have
      // no text and are skipped.
      if (!action->isSeparator() && !text.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))))
        english << text;
    }
    QVERIFY2(english.isEmpty(), qPrintable(english.join(", ")));
    QFileIconProvider kinds;
    QCOMPARE(kinds.type(QFileInfo(QDir::tempPath())), QStringLiteral("Папка"));
    // This depends on the default locale being Russian, since QLocale() is built with no
    // arguments.
    QCOMPARE(QLocale().standaloneMonthName(1), QStringLiteral("январь"));
  }

  // The file dialog's sizes and dates are the program's language, not the machine's.
  void fileDialogSizesAndDatesAreRussian() {
    const TTempDir dir;
    QFile file(FilePath(dir, QStringLiteral("a.tarvik880c")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 3000 bytes is 3000 / 1024 ≈ 2.93 KB, which Russian formatting shows as "2,9 КБ", with a
    // comma for the decimal point.
    file.write(QByteArray(3000, 'x'));
    file.close();
    QFileDialog dialog(nullptr, QStringLiteral("Открыть"), FolderPath(dir));
    QString size, date;
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& files = static_cast<QFileDialog&>(d);
      QAbstractItemModel* model = files.proxyModel();
      KCHECK(model != nullptr);
      // The early returns keep a missing model from being dereferenced; Rejected closes the dialog
      // with no file chosen.
      if (model == nullptr) return int(QDialog::Rejected);
      auto* source = qobject_cast<QFileSystemModel*>(files.proxyModel()->sourceModel());
      KCHECK(source != nullptr);
      if (source == nullptr) return int(QDialog::Rejected);
      // The model reads the folder in the background.
      KCHECK(QTest::qWaitFor([&] { return source->rowCount(source->index(FolderPath(dir))) > 0; }, 5000));
      // The file's source index is mapped through the proxy; in QFileSystemModel, column 1 is the
      // size and column 3 is the modification date.
      const QModelIndex row = files.proxyModel()->mapFromSource(source->index(file.fileName()));
      size = model->index(row.row(), 1, row.parent()).data().toString();
      date = model->index(row.row(), 3, row.parent()).data().toString();
      return int(QDialog::Rejected);
    });
    TModalSeam::Exec(dialog);
    CHECK_HANDLERS();
    QCOMPARE(size, QStringLiteral("2,9 КБ"));
    // The expected date is built from the file's own modification time in Russian short format, so
    // the check does not depend on the clock.
    QCOMPARE(
        date,
        QLocale(QLocale::Russian).toString(QFileInfo(file.fileName()).lastModified(), QLocale::ShortFormat));
  }

  void errorShowsTextWithOneBlankUnderTheTitle() {
    TSeen seen;
    Answer(seen, mrOk);
    QCOMPARE(ShowError("Неверный старый пароль."), int(mrOk));
    QCOMPARE(seen.title, QStringLiteral("Конфигуратор Tarvik-8.80L(Vorn)"));
    // The text comes back with one trailing blank after the message.
    QCOMPARE(seen.text, QStringLiteral("Неверный старый пароль. "));
    QVERIFY(seen.kind == TMsgDlgType::mtError);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("&OK")});
  }

  void kindsAndButtons() {
    struct TCase {
      std::function<int()> show;
      TMsgDlgType kind;
      QStringList buttons;
      QString defaultButton;
    };
    const std::vector<TCase> cases = {
        {[] { return ShowInformation("i"); }, TMsgDlgType::mtInformation, {"&OK"}, "&OK"},
        {[] { return ShowWarning("w"); }, TMsgDlgType::mtWarning, {"&OK"}, "&OK"},
        {[] { return ShowMessageOfKind(std::string("e"), TMsgDlgType::mtError); },
         TMsgDlgType::mtError,
         {"&OK"},
         "&OK"},
        {[] { return AskYesNo("q"); }, TMsgDlgType::mtConfirmation, {"&Да", "&Нет"}, "&Да"},
        {[] {
           // The letter rule worked through: Повтор takes П before Помощь comes, and О already
           // belongs to Отмена, so Помощь gets м, its third letter.
           return ShowMessageDialog(
               "x", "Свой заголовок", TMsgDlgType::mtWarning,
               mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll | mbNoToAll | mbYesToAll | mbHelp);
         },
         TMsgDlgType::mtWarning,
         // Each button its own letter: the first free one of its caption.
         {"&OK", "&Отмена", "&Завершить", "&Повтор", "&Игнорировать", "&Все", "&Нет Всем", "&Да Всем",
          "По&мощь"},
         "&OK"},
    };
    for (const TCase& c : cases) {
      TSeen seen;
      // Every case is answered with mrYes; only what the box showed is checked, not what the call
      // returns.
      Answer(seen, mrYes);
      c.show();
      QVERIFY(seen.kind == c.kind);
      QCOMPARE(seen.buttons, c.buttons);
      QCOMPARE(seen.defaultButton, c.defaultButton);
    }
    TSeen seen;
    Answer(seen, mrOk);
    ShowMessageDialog("x", "Свой заголовок", TMsgDlgType::mtWarning, mbOK);
    // A caption passed to ShowMessageDialog replaces the program title that ShowError uses.
    QCOMPARE(seen.title, QStringLiteral("Свой заголовок"));
  }

  void askYesNoMapsEveryWayOfClosing() {
    TModalSeam::SetNextAnswer(mrYes);
    QCOMPARE(AskYesNo("q"), int(mrYes));
    TModalSeam::SetNextAnswer(mrNo);
    QCOMPARE(AskYesNo("q"), int(mrNo));
    // Escape, and the close box, on the real dialog.
    TModalSeam::SetNextHandler([](QDialog& d) {
      // Escape rejects the dialog, and the handler returns whatever result the dialog then holds,
      // which AskYesNo reads as No.
      QTest::keyClick(&d, Qt::Key_Escape);
      return d.result();
    });
    QCOMPARE(AskYesNo("q"), int(mrNo));
    TModalSeam::SetNextHandler([](QDialog& d) {
      d.show();
      d.close();
      return d.result();
    });
    QCOMPARE(AskYesNo("q"), int(mrNo));
    // Clicking the buttons.
    TModalSeam::SetNextHandler([](QDialog& d) {
      // The Yes button is found by its object name, not by its caption.
      d.findChild<QPushButton*>(QStringLiteral("Yes"))->click();
      return d.result();
    });
    QCOMPARE(AskYesNo("q"), int(mrYes));
    // mrOk is not a Yes/No answer, so AskYesNo throws an Exception with the range message.
    TModalSeam::SetNextAnswer(mrOk);
    try {
      AskYesNo("q");
      QFAIL("a result other than Yes, No or none must be refused");
    } catch (const Exception& e) {
      QCOMPARE(QString::fromUtf8(e.what()),
               QStringLiteral("Выход кода результата за диапазон допустимых значений."));
    }
  }

  void escapeOnAnOkBoxAnswersOk() {
    TModalSeam::SetNextHandler([](QDialog& d) {
      QTest::keyClick(&d, Qt::Key_Escape);
      return d.result();
    });
    // On a box with only OK, Escape gives mrOk, whereas in AskYesNo it gives mrNo.
    QCOMPARE(ShowInformation("i"), int(mrOk));
  }

  void markupInMessagesKeepsItsIndexes() {
    TSeen seen;
    Answer(seen, mrOk);
    // The ~ index markup passes through to the label's text unchanged, followed by the same
    // trailing blank.
    ShowWarning("Значение W~a+ вне диапазона");
    // The label holds the markup; the index-markup label draws it (its rendering is tested with
    // the controls).
    QCOMPARE(seen.text, QStringLiteral("Значение W~a+ вне диапазона "));
  }

  void drawTextInRectCentresAndClips() {
    QImage image(300, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect rect(100, 10, 40, 20);
    const QString wide = QStringLiteral("Очень длинный текст для узкого места");
    // The string cannot fit in the 40-pixel rect, so when centred and not clipped the returned
    // rect spills past its left edge.
    const QRect free = DrawTextInRect(painter, rect, wide, false, true, false, Qt::AlignHCenter);
    QVERIFY(free.left() < rect.left());
    // With the third flag set, the returned rect stays inside `rect`.
    const QRect clipped = DrawTextInRect(painter, rect, wide, false, true, true, Qt::AlignHCenter);
    QVERIFY(rect.contains(clipped));
    const QRect left = DrawTextInRect(painter, rect, QStringLiteral("a"), false, false, false);
    // Left-aligned text starts 2 pixels right of and 1 pixel below the rect's corner.
    QCOMPARE(left.topLeft(), rect.topLeft() + QPoint(2, 1));
  }

  void waitWindowLayoutByRequest() {
    RememberMainWindowCaption(QStringLiteral("Конфигуратор Tarvik-8.80"));
    // The wait message takes the caption last given to RememberMainWindowCaption, uses kind 3 and
    // has no buttons.
    const TForMyMessage wait = MakeWaitMessage(20, QString::fromUtf8(kStopExchangeWaitText));
    QCOMPARE(wait.Caption, QStringLiteral("Конфигуратор Tarvik-8.80"));
    QCOMPARE(wait.Kind, uint8_t(3));
    QVERIFY(wait.ButtonCaptions.isEmpty());

    struct TCase {
      uint8_t kind;
      QStringList captions;
      QString page;
      bool left, right;
      int leftX;
    };
    // With one button the left button sits at x 100. With two buttons it moves to 60, and the
    // right button is at 148.
    const std::vector<TCase> cases = {
        {3, {}, "imgWait", false, false, 60},
        {0, {"Да"}, "imgError", true, false, 100},
        {1, {"Да", "Нет"}, "imgInformation", true, true, 60},
        {2, {"Да", "Нет"}, "imgQuestion", true, true, 60},
    };
    for (const TCase& c : cases) {
      TForMyMessage request{14, "Заголовок", "Текст", c.kind, c.captions};
      // Each form is created without a parent and is released by CloseWaiting, as the next test
      // checks.
      auto* form = new TMessageForm(nullptr, request);
      form->ShowWaiting();
      auto* notebook = form->findChild<QStackedWidget*>(QStringLiteral("Notebook"));
      QCOMPARE(notebook->currentWidget()->objectName(), c.page);
      // The notebook's top is the first field of the request, 14 here.
      QCOMPARE(notebook->y(), 14);
      auto* left = form->findChild<QPushButton*>(QStringLiteral("btnLeft"));
      auto* right = form->findChild<QPushButton*>(QStringLiteral("btnRight"));
      QCOMPARE(left->isVisible(), c.left);
      QCOMPARE(right->isVisible(), c.right);
      if (c.left) QCOMPARE(left->x(), c.leftX);
      if (c.right) QCOMPARE(right->x(), 148);
      QCOMPARE(form->findChild<QLabel*>(QStringLiteral("lblFormCaption"))->text(),
               QStringLiteral("Заголовок"));
      form->CloseWaiting();
    }
  }

  void waitWindowRefusesToCloseUntilTheProgramClosesIt() {
    // The QPointer turns null once the form is deleted, which is how the release is observed.
    QPointer<TMessageForm> form = new TMessageForm(nullptr, MakeWaitMessage(20, QStringLiteral("Подождите")));
    form->ShowWaiting();
    QCOMPARE(form->size(), QSize(272, 126));
    form->SetContentTop(30);
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("lblMessage"))->y(), 30);
    // Neither close() nor Escape hides the wait window; only CloseWaiting does.
    QVERIFY(!form->close());
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    QVERIFY(form && form->isVisible());
    form->CloseWaiting();
    QVERIFY(!form->isVisible());
    // Released with its close.
    QTRY_VERIFY(form.isNull());
  }

  // The caption is never cut: the window widens to it (a short one keeps the designed size), and
  // what it holds stays centred under it.
  void waitWindowIsAsWideAsItsCaption() {
    for (const QString& caption :
         {QStringLiteral("Конфигуратор Tarvik-8.80L(Vorn)"),
          QStringLiteral("Конфигуратор Tarvik-8.80L(Vorn) — очень длинный заголовок окна")}) {
      TForMyMessage request{20, caption, QStringLiteral("Подождите..."), 3, {}};
      auto* form = new TMessageForm(nullptr, request);
      form->ShowWaiting();
      auto* label = form->findChild<QLabel*>(QStringLiteral("lblFormCaption"));
      QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(caption) < label->width(), qPrintable(caption));
      QVERIFY(form->width() >= 272);
      auto* message = form->findChild<QLabel*>(QStringLiteral("lblMessage"));
      auto* notebook = form->findChild<QStackedWidget*>(QStringLiteral("Notebook"));
      // The extra width is shared on both sides.
      QVERIFY(std::abs(2 * (notebook->x() - 16) - (form->width() - 272)) <= 1);
      QCOMPARE(message->x() - notebook->x(), 40);
      form->CloseWaiting();
    }
  }

  void waitWindowButtonsCloseWithTheirResult() {
    TForMyMessage request{14, "Вопрос", "Продолжить?", 2, {"Да", "Нет"}};
    auto* form = new TMessageForm(nullptr, request);
    // Delete-on-close is turned off so the form is still there after the click for ModalResult to
    // be read; it is then deleted by hand.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->ShowWaiting();
    form->findChild<QPushButton*>(QStringLiteral("btnRight"))->click();
    QVERIFY(!form->isVisible());
    QCOMPARE(form->ModalResult(), 7);
    delete form;
  }
};

KONFIG_GUI_TEST(MessagesTest)
#include "MessagesTest.moc"
