// The window in daily use: where it opens and what it keeps across a restart, the letters of its
// actions and dialog buttons, one question before a file replaces unsaved changes, the names a save
// and a report propose, the last status panel, the password field, finding a parameter (its field,
// grid cell, tree item or record entry), and pages built only when first needed.
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <map>

#include "core/domain/QualityLimits.h"
#include "core/domain/SectionCatalogue.h"
#include "core/iec/IECFolders.h"
#include "core/iec/IECParams.h"
#include "core/params/ParameterIndexes.h"
#include "core/settings/ProgramIniFile.h"
#include "gui/iec/ConfigIECParamsAncestorSectionFrame.h"
#include "gui/iec/DataIECFrames.h"
#include "gui/iec/IECParamTreeModel.h"
#include "gui/iec/IECParamTreeView.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/schedule/ConfigScheduleFrames.h"
#include "gui/schedule/ScheduleViewAncestorElementForm.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sections/SectionsMap.h"
#include "gui/sections/quality/ConfigAnharmonicityFrame.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/FindParameterForm.h"
#include "gui/shell/MainForm.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

TSimWindowSetup NoProfile() {
  TSimWindowSetup setup;
  setup.MeterProfile = false;
  return setup;
}

QAction* Act(const TMainForm& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

// The mnemonic letters of every named action of the window's menus and of its read and write
// buttons' lists.
std::map<QString, QChar> Letters(const TMainForm& window) {
  std::map<QString, QChar> letters;
  QList<QMenu*> menus = {window.ReadButton()->menu(), window.WriteButton()->menu()};
  for (QAction* menu : window.menuBar()->actions()) menus << menu->menu();
  for (QMenu* menu : menus)
    for (QAction* item : menu->actions())
      if (!item->objectName().isEmpty() && !item->isSeparator()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
        letters[item->objectName()] =
            mnemonic.isEmpty() ? QChar() : QChar(mnemonic[0].key() & 0xffff).toLower();
      }
  return letters;
}

// The section frame around a control, or null.
TConfigAncestorFrame* SectionAround(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (auto* frame = qobject_cast<TConfigAncestorFrame*>(w)) return frame;
  return nullptr;
}

}  // namespace

class DailyUseTest : public TSimWindowTestCase {
  Q_OBJECT

 private slots:
  // Most of the screen's available area, never less than every page needs, the kept size and place
  // moved onto the screen when it no longer fits.
  void theWindowOpensWithinTheScreen() {
    const QSize whole(1100, 720);
    auto kept = [](int left, int top, int width, int height) {
      TWindowPlacement placement;
      placement.Known = true;
      placement.Left = left;
      placement.Top = top;
      placement.Width = width;
      placement.Height = height;
      return placement;
    };
    struct TCase {
      const char* what;
      TWindowPlacement stored;
      QRect available;
      QRect expected;
    };
    const TCase cases[] = {
        {"1600×1000, nothing kept", {}, {0, 0, 1600, 1000}, {80, 50, 1440, 900}},
        {"1280×800, nothing kept", {}, {0, 0, 1280, 800}, {64, 40, 1152, 720}},
        {"a screen smaller than the pages", {}, {0, 0, 1024, 600}, {0, 0, 1024, 600}},
        {"kept and fitting", kept(100, 50, 1200, 800), {0, 0, 1600, 1000}, {100, 50, 1200, 800}},
        {"kept on a screen no longer there",
         kept(3000, 2000, 1200, 800),
         {0, 0, 1600, 1000},
         {400, 200, 1200, 800}},
        {"kept smaller than the pages", kept(10, 10, 300, 200), {0, 0, 1600, 1000}, {10, 10, 1100, 720}},
        {"kept larger than the screen", kept(-20, -20, 2000, 1500), {0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {"below a panel at the top", kept(0, 0, 1200, 760), {0, 30, 1280, 770}, {0, 30, 1200, 760}},
    };
    for (const TCase& c : cases)
      QVERIFY2(TMainForm::OpeningGeometry(c.stored, c.available, whole) == c.expected, c.what);
  }

  // The window is maximised again after a restart, and a splitter the user moved keeps its sizes;
  // the settings file holds them in a section of their own.
  void theWindowKeepsItsStateAcrossARestart() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->SelectChapter(2);
    QSplitter* splitter =
        window->SectionsMap()->widget(2)->findChild<QSplitter*>(QStringLiteral("splParams"));
    QVERIFY(splitter);
    TSectionsMap::ShowPagesOf(splitter);
    QTRY_VERIFY(splitter->isVisible() && splitter->width() > 300);
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({total / 3, total - total / 3});
    emit splitter->splitterMoved(total / 3, 1);
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    stand.EndProgram();

    const TWindowPlacement stored = TProgramIniFile().ReadWindowPlacement();
    QVERIFY(stored.Known);
    QVERIFY(stored.Maximized);
    // The sizes it had when the window closed, under the splitter's path: the third the user gave
    // the tree.
    QList<int> sizes;
    for (const auto& [path, kept] : stored.Sizes)
      if (QString::fromStdString(path).endsWith(QStringLiteral("/splParams")))
        sizes = QList<int>(kept.begin(), kept.end());
    QCOMPARE(sizes.size(), 2);
    QVERIFY2(qAbs(3 * sizes[0] - (sizes[0] + sizes[1])) <= 6, qPrintable(QString::number(sizes[0])));

    stand.RestartProgram();
    window = &stand.Window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isMaximized());
    window->SelectChapter(2);
    splitter = window->SectionsMap()->widget(2)->findChild<QSplitter*>(QStringLiteral("splParams"));
    QVERIFY(splitter);
    TSectionsMap::ShowPagesOf(splitter);
    // In proportion to its room now (the window may be laid out on another screen).
    const auto share = [](const QList<int>& parts) {
      return double(parts.value(0)) / (parts.value(0) + parts.value(1));
    };
    QTRY_VERIFY2(qAbs(share(splitter->sizes()) - share(sizes)) < 0.01,
                 qPrintable(QString::number(splitter->sizes().value(0))));
  }

  // Each action keeps its letter whichever tab, section or chapter is open; the buttons of the
  // program's messages have the usual ones.
  void lettersStayAndButtonsHaveThem() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    QVERIFY(stand.ShowTab(TSectionId::WorkRegime));
    const std::map<QString, QChar> first = Letters(*window);
    QVERIFY(first.count(QStringLiteral("actWriteChapter")));
    const auto same = [&first](const std::map<QString, QChar>& now, const char* where) {
      for (const auto& [name, letter] : now)
        if (first.count(name) && first.at(name) != letter)
          return QStringLiteral("%1: %2 on the first tab, %3 %4").arg(name, first.at(name), letter, where);
      return QString();
    };
    QVERIFY(stand.ShowTab(TSectionId::Interfaces));
    QCOMPARE(same(Letters(*window), "on Интерфейсы"), QString());
    window->SectionsMap()->ChapterPages(1)->setCurrentIndex(3);
    QCOMPARE(same(Letters(*window), "on Мониторинг"), QString());
    window->SelectChapter(2);
    QCOMPARE(same(Letters(*window), "in the IEC chapter"), QString());

    struct TCase {
      TMsgDlgButtons buttons;
      QStringList captions;
    };
    const TCase cases[] = {
        {mbOK, {"&OK"}},
        {mbYes | mbNo, {"&Да", "&Нет"}},
        {mbYes | mbNo | mbCancel, {"&Да", "&Нет", "&Отмена"}},
    };
    for (const TCase& c : cases) {
      QStringList seen;
      TModalSeam::SetNextHandler([&seen](QDialog& dialog) {
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) seen << button->text();
        return int(mrOk);
      });
      ShowMessageDialog(QStringLiteral("Сохранить изменения?"), QString(), TMsgDlgType::mtConfirmation,
                        c.buttons);
      QCOMPARE(seen, c.captions);
    }
  }

  // After a read the save proposes the meter's number and the day, the last status panel tells the
  // latest thing done (the whole text its hint, the meter's number never cut).
  void aReadNamesTheMeterInTheProposedFileAndTheLastPanel() {
    TSimWindow stand;
    TMainForm* window = &stand.Window();
    QVERIFY(stand.ShowTab(TSectionId::WorkRegime));
    QCOMPARE(stand.Exchange(0), QStringLiteral("Успешно"));
    const QRegularExpression summary(QStringLiteral(
        "^Чтение из прибора №880001: Успешно, \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    QVERIFY2(summary.match(window->StatusPanel(2)->toolTip()).hasMatch(),
             qPrintable(window->StatusPanel(2)->toolTip()));
    QVERIFY2(window->StatusPanel(2)->text().contains(QStringLiteral("№880001")),
             qPrintable(window->StatusPanel(2)->text()));
    // Only a tab was read: the save asks first, and saves what was read.
    QStringList asked;
    AnswerMessage(mrNo, &asked);
    QString proposed;
    TModalSeam::SetNextHandler([&proposed](QDialog& d) {
      proposed = QFileInfo(static_cast<QFileDialog&>(d).selectedFiles().value(0)).fileName();
      return int(QDialog::Rejected);
    });
    window->SaveDataSet(TDataSetKind::All);
    const QRegularExpression name(QStringLiteral("^Прибор 880001 \\d{4}-\\d\\d-\\d\\d_все\\.tarvik880c$"));
    QVERIFY2(name.match(proposed).hasMatch(), qPrintable(proposed));
    // Saving then shows the file; a later job shows the job again.
    const TTempDir dir;
    AnswerMessage(mrNo, &asked);
    TModalSeam::SetNextHandler([path = FilePath(dir, QStringLiteral("m.tarvik880c"))](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(path);
      return int(QDialog::Accepted);
    });
    window->SaveDataSet(TDataSetKind::All);
    QCOMPARE(asked.size(), 2);
    QVERIFY(window->StatusPanel(2)->text().startsWith(QStringLiteral("Был сохранен файл: ")));
    window->CheckLink();
    QVERIFY(stand.WaitForExchangeEnd());
    QVERIFY2(
        window->StatusPanel(2)->toolTip().startsWith(QStringLiteral("Проверка связи с прибором №880001: ")),
        qPrintable(window->StatusPanel(2)->toolTip()));
  }

  // The PPP password shows dots until its button reveals it.
  void thePasswordIsHiddenUntilRevealed() {
    TSimWindow stand(NoProfile());
    TConfigAncestorFrame* interfaces = stand.ShowTab(TSectionId::Interfaces);
    QVERIFY(interfaces);
    auto* password = interfaces->findChild<QLineEdit*>(QStringLiteral("edPassword"));
    QVERIFY(password);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    auto* reveal = password->findChild<QAction*>(QStringLiteral("edPasswordReveal"));
    QVERIFY(reveal);
    reveal->trigger();
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    reveal->trigger();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
  }

  // "Найти параметр" by number and by a name typed plainly: the matches with their place and value,
  // and Enter opens the page that shows the chosen one and focuses its field.
  void findingAParameterLandsOnItsField() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The NTP server's field waits for its "Запись параметров NTP" box: its tab is shown, the focus
    // stays where it was.
    struct TCase {
      QString query;
      int index;
      TSectionId section;
      bool focused;
    };
    const TCase cases[] = {
        {QStringLiteral("27240"), pi::NtpServerAddress, TSectionId::DateTime, false},
        {QStringLiteral("ip адрес ntp"), pi::NtpServerAddress, TSectionId::DateTime, false},
        {QStringLiteral("#") + QString::number(pi::PppPassword), pi::PppPassword, TSectionId::Interfaces,
         true},
        {QStringLiteral("ppp пароль"), pi::PppPassword, TSectionId::Interfaces, true},
    };
    for (const TCase& c : cases) {
      window->SelectChapter(0);
      QStringList row;
      TModalSeam::SetNextHandler([&](QDialog& d) {
        auto& form = static_cast<TFindParameterForm&>(d);
        form.show();
        form.Query()->setText(c.query);
        const QTableWidget* found = form.Found();
        const int at = found->currentRow();
        for (int column = 0; at >= 0 && column < found->columnCount(); ++column)
          row << found->item(at, column)->text();
        QTest::keyClick(form.Query(), Qt::Key_Return);
        return form.result();
      });
      window->FindParameterAndShow();
      QVERIFY2(row.value(0) == QString::number(c.index), qPrintable(c.query + ": " + row.join(" | ")));
      QCOMPARE(row.value(2), QStringLiteral("Конфигурация"));
      QCOMPARE(row.value(3), QStringLiteral("Системные"));
      QCOMPARE(row.value(4), window->SectionsMap()->Section(c.section)->GetSectionName());
      QCOMPARE(window->CurrentChapter(), 1);
      QCOMPARE(window->CurrentTabFrame(), window->SectionsMap()->Section(c.section));
      if (!c.focused) continue;
      QWidget* focused = QApplication::focusWidget();
      QVERIFY2(focused && SectionAround(focused) == window->SectionsMap()->Section(c.section),
               qPrintable(c.query + ": " + (focused ? focused->objectName() : QStringLiteral("nothing"))));
    }
    // The password's value is never listed.
    QStringList value;
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& form = static_cast<TFindParameterForm&>(d);
      form.Query()->setText(QString::number(pi::PppPassword));
      value << form.Found()->item(0, form.Found()->columnCount() - 1)->text();
      return int(QDialog::Rejected);
    });
    window->FindParameterAndShow();
    QCOMPARE(value, QStringList{QString::fromUtf8(kSecretValueText)});
  }

  // A parameter in a control that shows several lands on its own place there: the grid's cell
  // (scrolled into view), the tree's item (its folders opened), the record's list of entries.
  void findingAParameterLandsOnItsCellItemOrEntry() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    TSectionsMap& map = *window->SectionsMap();

    // The grid's cell: the last interharmonic's upper limit, out of view until shown.
    auto* quality = static_cast<TConfigAnharmonicityFrame*>(map.Section(TSectionId::Anharmonicity));
    QVERIFY(quality);
    const THarmonicGridDesc& inter = InterharmonicsGrid();
    const int lastNumber = inter.FirstNumber + inter.Columns - 1;
    window->SelectChapter(0);
    QVERIFY(window->ShowParameter(inter.MaximumParameter(lastNumber)));
    TIxStringGrid* grid = quality->grdInterharmonics;
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(grid->Cells(grid->Col(), 0), QString::number(lastNumber));
    QCOMPARE(grid->Row(), 2);
    QVERIFY(!grid->CellRect(grid->Col(), grid->Row()).isEmpty());

    // The tree's item: the last parameter of the IEC list, deep in its folders.
    auto* iec = static_cast<TConfigIECParamsAncestorSectionFrame*>(map.Section(TSectionId::IECParamsSec, 2));
    QVERIFY(iec);
    const TCustomIECParam* param = iec->ParamList()->Items(iec->ParamList()->Count() - 1);
    window->SelectChapter(0);
    QVERIFY(window->ShowParameter(param->ParameterIndex));
    TIECParamTreeView* tree = iec->DataFrame()->Tree();
    QCOMPARE(QApplication::focusWidget(), tree);
    const auto* leaf = dynamic_cast<const TParamLeaf*>(TIECParamTreeModel::Node(tree->currentIndex()));
    QVERIFY(leaf && leaf->Param() == param);
    QVERIFY(tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())));

    // The record's entries: the day patterns' list, its current entry chosen.
    auto* days = static_cast<TConfigScheduleAncestorFrame*>(map.Section(TSectionId::ScheduleDays));
    QVERIFY(days);
    window->SelectChapter(0);
    QVERIFY(window->ShowParameter(pi::ScheduleDays));
    QCOMPARE(window->CurrentTabFrame(), days);
    QCOMPARE(QApplication::focusWidget(), days->ListForm()->lvElements);
    QVERIFY(days->ListForm()->lvElements->currentItem() != nullptr);
  }

  // "Справка" opens the program's own manual (F1) and "О программе" in the program itself.
  void helpIsBuiltIn() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    QCOMPARE(Act(*window, "actManual")->shortcut(), QKeySequence(QKeySequence::HelpContents));
    struct TCase {
      const char* action;
      const char* form;
      QStringList says;
    };
    const TCase cases[] = {
        {"actManual", "ManualForm", {"Поиск параметра", "Ctrl+F", "Проверка связи", "dialout"}},
        {"actAbout",
         "AboutForm",
         {KONFIG_VERSION, QString::fromLatin1(qVersion()), "Дата сборки: ", "Все права защищены"}},
    };
    for (const TCase& c : cases) {
      QString name, text;
      TModalSeam::SetNextHandler([&](QDialog& d) {
        name = d.objectName();
        const auto* view = d.findChild<QTextBrowser*>(QStringLiteral("txtHelp"));
        text = view ? view->toPlainText() : QString();
        return int(QDialog::Accepted);
      });
      Act(*window, c.action)->trigger();
      QCOMPARE(name, QString::fromLatin1(c.form));
      for (const QString& said : c.says) QVERIFY2(text.contains(said), qPrintable(c.form + (": " + said)));
    }
  }

  // Pages are built when first needed: a read and a write of every chapter before any of them was
  // shown bring the values into the controls and send back exactly what was read.
  void pagesNeverShownAreReadAndWrittenWhole() {
    TSimWindowSetup setup;
    setup.Meter.Content = TSimContent::Odd;
    TSimWindow stand(setup);
    TMainForm* window = &stand.Window();
    QVERIFY(!window->SectionsMap()->AllBuilt());
    // The lists of every chapter, as a read or write of each chapter takes them.
    auto list = [window](TSectionOperation operation) {
      TParametersList all, chapter;
      for (int c = 1; c <= 5; ++c) {
        window->SectionsMap()->GetChapterParameters(c, operation, chapter);
        all.AddParams(chapter);
      }
      return all;
    };
    const TParametersList read = list(TSectionOperation::Read);
    QVERIFY(window->StartExchange(TSectionOperation::Read, &read));
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Успешно"));
    QVERIFY(window->SectionsMap()->AllBuilt());
    const TParametersList written = list(TSectionOperation::Write);
    QVERIFY(window->StartExchange(TSectionOperation::Write, &written));
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Успешно"));
    // Every block written that was read goes back as the meter gave it (the window also sends what
    // it never reads, such as the contrast in force).
    std::map<int, TDevByteArray> brought;
    QStringList changed;
    int compared = 0;
    for (const TSimWindow::TRequest& r : stand.Requests()) {
      if (!r.Write) {
        brought[r.Code] = r.Payload;
      } else if (brought.count(r.Code)) {
        ++compared;
        if (const int at = FirstDifference(r.Payload, ProtocolWritten(r.Code, brought.at(r.Code))); at >= 0)
          changed << QStringLiteral("%1 at byte %2").arg(r.Code).arg(at);
      }
    }
    QCOMPARE(changed.join(", "), QString());
    QVERIFY(compared > 30);
  }
};

KONFIG_GUI_TEST(DailyUseTest)
#include "DailyUseTest.moc"
