/*
 * Tests the work-log frame against a fake clock. It covers the grid's layout and captions, how a
 * repeated attempt line merges into one row with a count, and whether the selection follows the
 * newest row. It also covers saving through the save dialog in either encoding, and saving to a
 * path that cannot be created. Dialogs are answered by TModalSeam handlers. Their checks use
 * KCHECK and KCOMPARE and are reported by CHECK_HANDLERS. KONFIG_GUI_TEST registers the class so
 * that the shared GUI test main runs it.
 */
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/common/Clock.h"
#include "core/common/Cp1251.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/StringGrid.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/worklog/ProtokolFrame.h"
#include "tests/gui/support/GuiTest.h"

// One fake clock for all tests keeps the times in saved text predictable: the expected file text
// is built from the same clock's WallNow().
class ProtokolFrameTest : public QObject {
  Q_OBJECT

  TFakeClock clock_;

  // Gathers the four cells of a grid row, so a whole row is compared in one QCOMPARE.
  QStringList Row(TProtokolFrame& frame, int row) {
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << frame.Grid()->Cells(c, row);
    return cells;
  }

 private slots:
  void layoutOfTheGrid() {
    // The frame is sized and shown so the grid lays out its columns before any width is read.
    TProtokolFrame frame(nullptr, &clock_);
    frame.resize(700, 300);
    frame.show();
    TStringGrid* grid = frame.Grid();
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->FixedRows(), 1);
    QCOMPARE(Row(frame, 0), (QStringList{"Дата/время", "!", "Действие/результат", "Попытки"}));
    // The designed widths, widened when this system's font needs room for a whole time.
    const int timeWidth = QFontMetrics(grid->font()).horizontalAdvance("00.00.0000 00:00:00") + 12;
    // Column 0 is 125 wide unless the measured width of a full time plus 12 is larger.
    QCOMPARE(grid->ColWidths(0), std::max(125, timeWidth));
    QCOMPARE(grid->ColWidths(1), 20);
    QVERIFY(grid->ColWidths(3) >= 75);
    QCOMPARE(grid->RowHeights(1), 21);
    // The text column takes the rest of the width.
    QCOMPARE(grid->ColWidths(2), grid->width() - grid->ColWidths(0) - 20 - grid->ColWidths(3) - 30);
    QVERIFY(frame.WatchBox()->isChecked());
    QCOMPARE(frame.findChild<QPushButton*>("btnSave")->text(), QStringLiteral("Сохранить"));
    QCOMPARE(frame.findChild<QPushButton*>("btnClear")->text(), QStringLiteral("Очистить"));
    QCOMPARE(frame.SaveAction()->toolTip(), QStringLiteral("Сохранить протокол"));
    QCOMPARE(frame.SaveAction()->statusTip(), QStringLiteral("Сохранить протокол работы программы в файл"));
    QCOMPARE(frame.ClearAction()->statusTip(), QStringLiteral("Очистить протокол работы программы"));
  }

  void attemptsMergeAndTheGridKeepsOneRow() {
    // Without RegisterStatusPanel the status label would not receive the attempt text checked
    // below.
    TProtokolFrame frame(nullptr, &clock_);
    QLabel status;
    frame.RegisterStatusPanel(&status);
    // An empty log leaves saving and clearing disabled.
    QVERIFY(!frame.SaveAction()->isEnabled());
    QVERIFY(!frame.findChild<QPushButton*>("btnClear")->isEnabled());

    frame.AddLine(TLogLineKind::Attempt, QStringLiteral("Чтение системных данных"));
    QCOMPARE(frame.Grid()->RowCount(), 2);  // the empty first row is reused
    // An attempt with the same text right after the previous one merges into its row, so the count
    // in column 3 becomes 2 instead of a row being added.
    frame.AddLine(TLogLineKind::Attempt, QStringLiteral("Чтение системных данных"));
    QCOMPARE(frame.Grid()->RowCount(), 2);
    QCOMPARE(frame.Grid()->Cells(3, 1), QStringLiteral("2"));
    // An error row is marked with "!" in column 1; the same attempt text after it starts a new row
    // (row 3, count 1), because the merge only joins directly repeated attempts.
    frame.AddLine(TLogLineKind::Error, QStringLiteral("Нет ответа"));
    frame.AddLine(TLogLineKind::Attempt, QStringLiteral("Чтение системных данных"));
    QCOMPARE(frame.Grid()->RowCount(), 4);
    QCOMPARE(frame.Grid()->Cells(3, 3), QStringLiteral("1"));
    QCOMPARE(frame.Grid()->Cells(1, 2), QStringLiteral("!"));
    QCOMPARE(status.text(), QStringLiteral("Чтение системных данных"));
    // A heading with no text still adds row 4, whose text cell holds four spaces.
    frame.AddLine(TLogLineKind::Heading, QString());
    QCOMPARE(frame.Grid()->Cells(2, 4), QStringLiteral("    "));
    QVERIFY(frame.SaveAction()->isEnabled());
    QVERIFY(frame.findChild<QPushButton*>("btnClear")->isEnabled());
    // The newest row is followed.
    QCOMPARE(frame.Grid()->Row(), 4);

    // Clearing goes back to one empty data row with saving disabled; the next line reuses that
    // row, so the count stays 2.
    frame.findChild<QPushButton*>("btnClear")->click();
    QCOMPARE(frame.Grid()->RowCount(), 2);
    QCOMPARE(Row(frame, 1), (QStringList{"", "", "", ""}));
    QVERIFY(!frame.SaveAction()->isEnabled());
    frame.AddLine(TLogLineKind::Event, QStringLiteral("Снова"));
    QCOMPARE(frame.Grid()->RowCount(), 2);
    QVERIFY(frame.ClearAction()->isEnabled());
  }

  void withoutWatchingTheSelectionStays() {
    TProtokolFrame frame(nullptr, &clock_);
    frame.AddLine(TLogLineKind::Event, QStringLiteral("a"));
    frame.AddLine(TLogLineKind::Event, QStringLiteral("b"));
    // Watching is on by default, so after two lines the selection has followed to row 2.
    QCOMPARE(frame.Grid()->Row(), 2);
    frame.WatchBox()->setChecked(false);
    // With watching off, rows are still appended (5 rows) but the selection stays where it was.
    frame.AddLine(TLogLineKind::Event, QStringLiteral("c"));
    frame.AddLine(TLogLineKind::Event, QStringLiteral("d"));
    QCOMPARE(frame.Grid()->RowCount(), 5);
    QCOMPARE(frame.Grid()->Row(), 2);
  }

  void savesCp1251WithCrlfThroughTheSaveDialog() {
    const TTempDir dir;
    TProtokolFrame frame(nullptr, &clock_);
    // The documents folder is where the save dialog opens, as the handler checks below.
    frame.SetDocumentsFolder(FolderPath(dir) + "/Lum/docs");
    frame.AddLine(TLogLineKind::Heading, QStringLiteral("Чтение"));
    frame.AddLine(TLogLineKind::Attempt, QStringLiteral("Попытка связи"));
    frame.AddLine(TLogLineKind::Attempt, QStringLiteral("Попытка связи"));
    // The target folder must exist before the dialog is pointed at it.
    QVERIFY(QDir().mkpath(FolderPath(dir) + "/out"));
    const QString target = FolderPath(dir) + "/out/протокол.txt";
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& dialog = static_cast<QFileDialog&>(d);
      KCOMPARE(dialog.windowTitle(), QStringLiteral("Сохранение протокола работы программы"));
      KCOMPARE(dialog.directory().absolutePath(), QDir(FolderPath(dir) + "/Lum/docs").absolutePath());
      KCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
      KCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("Текстовый файл (*.txt)"),
                                                  QStringLiteral("Текстовый файл UTF-8 (*.txt)")}));
      KCHECK(dialog.selectedFiles().value(0).endsWith(QStringLiteral("/протокол.txt")));
      dialog.setDirectory(FolderPath(dir) + "/out");
      dialog.selectFile(QStringLiteral("протокол.txt"));
      return int(QDialog::Accepted);
    });
    frame.SaveAction()->trigger();
    CHECK_HANDLERS();
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const std::string now = ProtocolTimeText(clock_.WallNow());
    // The two merged attempts come out as one line with the count appended, the heading line has
    // only the indent and no time, lines end in CRLF, and the text is converted to CP1251.
    const std::string expected = Utf8ToCp1251("      Чтение\r\n" + now + "  Попытка связи [Попыток: 2]\r\n");
    QCOMPARE(bytes, QByteArray::fromStdString(expected));

    // The second filter writes UTF-8 for Linux tools.
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& dialog = static_cast<QFileDialog&>(d);
      dialog.setDirectory(FolderPath(dir) + "/out");
      dialog.selectNameFilter(QStringLiteral("Текстовый файл UTF-8 (*.txt)"));
      dialog.selectFile(QStringLiteral("протокол.txt"));
      return int(QDialog::Accepted);
    });
    frame.SaveAction()->trigger();
    CHECK_HANDLERS();
    // The file is still open from the first read, so it is closed and reopened to read the
    // overwritten contents from the start.
    QVERIFY(file.isOpen());
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // With the UTF-8 filter the same text is written without conversion to CP1251.
    QCOMPARE(file.readAll(),
             QByteArray::fromStdString("      Чтение\r\n" + now + "  Попытка связи [Попыток: 2]\r\n"));

    // Cancelling writes nothing.
    TModalSeam::SetNextAnswer(QDialog::Rejected);
    // The file is removed after the rejection is queued, so a save that ignored the rejection
    // would show up as the file existing again.
    QFile::remove(target);
    frame.SaveWithDialog();
    QVERIFY(!QFile::exists(target));
  }

  void anUnwritableFileIsReportedNotThrown() {
    const TTempDir dir;
    // A plain file is created where the save will need a folder.
    QFile blocker(FolderPath(dir) + "/file");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TProtokolFrame frame(nullptr, &clock_);
    frame.AddLine(TLogLineKind::Event, QStringLiteral("строка"));
    QString shown;
    // The handler records the message box text and dismisses it, so the failure is shown without
    // the test blocking.
    TModalSeam::SetNextHandler([&](QDialog& d) {
      shown = static_cast<TMessageDialog&>(d).MessageLabel()->text();
      return int(mrOk);
    });
    // A folder where a file stands cannot be created.
    QVERIFY(!frame.SaveTo(FolderPath(dir) + "/file/протокол.txt"));
    QCOMPARE(shown, QStringLiteral("Не удалось создать файл \"%1/file/протокол.txt\". Часть пути не является "
                                   "папкой ")
                        .arg(FolderPath(dir)));
    // A failed save leaves the log's one line in place.
    QCOMPARE(frame.Manager().Protocol().Count(), 1);
  }
};

KONFIG_GUI_TEST(ProtokolFrameTest)
#include "ProtokolFrameTest.moc"
