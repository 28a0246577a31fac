/*
 * Exercises the Ix widgets through their public setters and Qt test events. TIxEdit is checked for
 * formatting, range refusals and key filtering, and KeepTypedText is applied to an editable
 * QComboBox. TIxStringGrid is checked for union (merged) cells, moving rows, scrolling paint,
 * navigation and editing, and TStringGrid for column sharing. TIxPageControl is checked for how it
 * forwards activation to TIxFrame. Small helpers build pages, turn an EInvalidIxOperation into its
 * message, and make union-head cell descriptions. Windows are shown only where focus or painting
 * matter.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include "core/common/Exceptions.h"
#include "gui/ix/FieldMarks.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/IxPageControl.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/TypedList.h"
#include "tests/gui/support/GuiTest.h"

namespace {

class TCountingFrame : public TIxFrame {
 public:
  using TIxFrame::TIxFrame;
  // Counts FrameActivation calls, so the page-control test can see which frames were reached.
  void FrameActivation() override { ++activations; }
  int activations = 0;
};

// A page holding the given widgets in order.
QWidget* Page(std::initializer_list<QWidget*> widgets) {
  auto* page = new QWidget;
  // The layout belongs to the page and reparents each widget into it in the given order.
  auto* layout = new QVBoxLayout(page);
  for (QWidget* w : widgets) layout->addWidget(w);
  return page;
}

// Returns the message of an EInvalidIxOperation thrown by change, or an empty string if nothing
// was thrown. Other exception types are not caught here.
QString Refusal(const std::function<void()>& change) {
  try {
    change();
  } catch (const EInvalidIxOperation& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

// A union head spanning cols extra columns and rows extra rows. A covered cell reports the head's
// column and row instead: under a head at (1,2), cell (3,3) reads AftersInCols 1 and AftersInRows
// 2.
TAboutCell Head(int cols, int rows, QColor brush = Qt::yellow) {
  TAboutCell cell;
  cell.AftersInCols = cols;
  cell.AftersInRows = rows;
  cell.FontColor = Qt::black;
  cell.BrushColor = brush;
  return cell;
}

}  // namespace

class IxControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void editShowsRefusesAndReadsValues() {
    TIxEdit edit;
    // A new edit shows "0".
    QCOMPARE(edit.text(), QStringLiteral("0"));
    // Without a range any value goes.
    edit.SetValue(123456.0f);
    QCOMPARE(edit.Value(), 123456.0f);
    edit.SetSymbolsAfterDecimal(3);
    edit.SetValue(57.735f);
    // With three decimals and the sign on, 57.735 is shown as "+57,735", with a comma as the
    // decimal mark.
    QCOMPARE(edit.text(), QStringLiteral("+57,735"));
    edit.SetPositiveValueSign(false);
    edit.SetValue(-1.5f);
    QCOMPARE(edit.text(), QStringLiteral("-1,500"));
    edit.SetSymbolsAfterDecimal(1);
    // Changing the decimals reformats the value already held: -1.5 goes from "-1,500" to "-1,5".
    QCOMPARE(edit.text(), QStringLiteral("-1,5"));

    int low = 0, high = 0;
    edit.OnLessThenMin = [&](TCustomIxEdit&) { ++low; };
    edit.OnBiggerThanMax = [&](TCustomIxEdit&) { ++high; };
    edit.SetMinValue(10);
    edit.SetMaxValue(20);
    // A value put from outside (a meter's) is shown as it is, in range or not.
    edit.SetValue(5);
    QCOMPARE(edit.text(), QStringLiteral("5,0"));
    edit.SetValue(25);
    QCOMPARE(edit.text(), QStringLiteral("25,0"));
    QCOMPARE(low + high, 0);
    // A text outside the range is refused, never cut: it stays, a take raises with the range.
    const struct {
      const char* Text;
      const char* Refusal;  // empty: taken
      float Value;
    } rows[] = {{"+30", "Значение = +30. Допустимый диапазон: от 10 до 20.", 30},
                {"9,9", "Значение = 9,9. Допустимый диапазон: от 10 до 20.", 9.9f},
                {"abc", "\"abc\" — не число.", 10},
                {"", "Значение не введено.", 10},
                {"15", "", 15},
                {"20", "", 20}};
    for (const auto& row : rows) {
      const QString text = QString::fromUtf8(row.Text), refusal = QString::fromUtf8(row.Refusal);
      edit.setText(text);
      QCOMPARE(edit.Refusal(), refusal);
      QString raised;
      float taken = 0;
      try {
        // TakenValue throws with the same text that Refusal() gives. When it accepts, the text is
        // reformatted to one decimal, so "15" becomes "15,0".
        taken = edit.TakenValue();
      } catch (const Exception& e) {
        raised = QString::fromUtf8(e.what());
      }
      QCOMPARE(raised, refusal);
      // The Entry field mark is present exactly when the text is refused.
      QCOMPARE(HasFieldMark(&edit, TFieldMark::Entry), !refusal.isEmpty());
      if (refusal.isEmpty()) {
        QCOMPARE(taken, row.Value);
        QCOMPARE(edit.text(), text + QStringLiteral(",0"));
      } else {
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.Value(), row.Value);
        QCOMPARE(edit.text(), text);
      }
    }
    // Across the table, "+30" fired the high handler once and "9,9" fired the low one once. Texts
    // that are no number fired neither.
    QCOMPARE(high, 1);
    QCOMPARE(low, 1);
    // Without the hot check the text is read as it is.
    edit.SetValueHotCheck(false);
    edit.setText(QStringLiteral("17"));
    QCOMPARE(edit.Value(), 17.0f);
    QCOMPARE(edit.text(), QStringLiteral("17"));
    double v = 0;
    // ReadNumber accepts a leading "+" and a comma decimal, and rejects a point.
    QVERIFY(TCustomIxEdit::ReadNumber(QStringLiteral("+1,25"), v));
    QCOMPARE(v, 1.25);
    QVERIFY(!TCustomIxEdit::ReadNumber(QStringLiteral("1.25"), v));
  }

  void editAcceptsOnlyNumberKeysAndReformatsWhenLeft() {
    QWidget window;
    auto* edit = new TIxEdit(&window);
    auto* other = new TIxEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->SetSymbolsAfterDecimal(2);
    edit->setFocus();
    edit->clear();
    // Key filtering keeps digits, the comma and "-", and drops Latin and Cyrillic letters and the
    // point: "a1Б2,.5x-" becomes "12,5-".
    TypeText(edit, QStringLiteral("a1Б2,.5x-"));
    QCOMPARE(edit->text(), QStringLiteral("12,5-"));
    // A text that is no number stays when the field is left (marked once typed).
    edit->setText(QStringLiteral("не число"));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("не число"));
    edit->setFocus();
    edit->setText(QStringLiteral("7,5"));
    other->setFocus();
    // Leaving the field reformats a valid number with the sign and two decimals: "7,5" becomes
    // "+7,50". The wait lets the focus change be processed.
    QTRY_COMPARE(edit->text(), QStringLiteral("+7,50"));
  }

  // An editable list of numbers keeps what is typed: nothing completes 5 into 5000 or 50 into 500,
  // and a number the list lacks stays as typed, out of the items.
  void typedListKeepsTheTypedNumber() {
    QWidget window;
    auto* box = new QComboBox(&window);
    KeepTypedText(box);
    box->addItems({QStringLiteral("1"), QStringLiteral("5000"), QStringLiteral("500"), QStringLiteral("7,5"),
                   QStringLiteral("75")});
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Each typed text is a prefix of one or more items ("5" of "5000" and "500", "7" of "7,5" and
    // "75"), an exact item, or absent ("33"). After Tab the current text must equal what was
    // typed.
    for (const char* typed : {"50", "5", "7", "7,5", "33", "500"}) {
      const QString text = QString::fromUtf8(typed);
      box->lineEdit()->setFocus();
      QTRY_VERIFY(box->lineEdit()->hasFocus());
      box->lineEdit()->selectAll();
      QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
      TypeText(box->lineEdit(), text);
      // No completed remainder is left selected after typing.
      QCOMPARE(box->lineEdit()->selectedText(), QString());
      QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
      QTRY_VERIFY(!box->lineEdit()->hasFocus());
      QCOMPARE(box->currentText(), text);
      // Items are never added: the count stays at the five set above.
      QCOMPARE(box->count(), 5);
    }
  }

  void gridRefusesInconsistentUnions() {
    TIxStringGrid grid;
    grid.SetColCount(6);
    grid.SetRowCount(6);
    // One fixed column and two fixed rows. The head at (1,2) spanning 2×1 covers columns 1 to 3
    // and rows 2 to 3, all in the non-fixed area.
    grid.SetFixedCols(1);
    grid.SetFixedRows(2);
    TAboutCell depend = Head(0, 0);
    depend.CellType = ctDepend;

    grid.SetAboutCells(1, 2, Head(2, 1));
    struct TCase {
      std::function<void()> change;
      QString message;
    };
    // The cases, in order: indexes 6 and 7 are past the 0..5 range; (2,2) is a covered cell;
    // ctDepend cannot be given; re-setting the head with other spans is refused; a head at (0,2)
    // would cover (1,2); a second head at (4,3) would cover (4,4), whose union is set first and
    // stays; (5,1) would span fixed row 1 and row 2. The last four are refused because the grid or
    // fixed counts would cut or split the union.
    const std::vector<TCase> cases = {
        {[&] { grid.SetAboutCells(6, 0, Head(0, 0)); }, "Grid column index out of bounds (6)"},
        {[&] { grid.SetAboutCells(0, 7, Head(0, 0)); }, "Grid row index out of bounds (7)"},
        {[&] { grid.SetAboutCells(2, 2, Head(0, 0)); },
         "It is impossible to change manually cell options if CellType is ctDepend"},
        {[&] { grid.SetAboutCells(5, 5, depend); }, "It is impossible to set ctDepend CellType manually"},
        {[&] { grid.SetAboutCells(1, 2, Head(1, 1)); },
         "UnionHead set denied (Afters property must be identical)"},
        {[&] { grid.SetAboutCells(0, 2, Head(1, 0)); },
         "UnionHead set denied (Afters property affect already described union cell(s))"},
        {[&] { grid.SetAboutCells(4, 4, Head(0, 1)), grid.SetAboutCells(4, 3, Head(0, 1)); },
         "UnionHead set denied (Afters property affect already described union cell(s))"},
        {[&] { grid.SetAboutCells(5, 1, Head(0, 1)); },
         "UnionHead set denied (all parts of union cell must be only in Fixed or NonFixed area)"},
        {[&] { grid.SetColCount(2); },
         "This changes inaccessible because it affect already described union cell(s) (check "
         "AboutCells[1,2])"},
        {[&] { grid.SetRowCount(3); },
         "This changes inaccessible because it affect already described union cell(s) (check "
         "AboutCells[1,2])"},
        {[&] { grid.SetFixedRows(3); },
         "This changes inaccessible because it affect already described union cell(s) (check "
         "AboutCells[1,2])"},
        {[&] { grid.SetFixedCols(2); },
         "This changes inaccessible because it affect already described union cell(s) (check "
         "AboutCells[1,2])"},
    };
    // Every change must raise exactly its message.
    for (const TCase& c : cases) QCOMPARE(Refusal(c.change), c.message);
    // Refusals leave the cells as they were.
    QCOMPARE(grid.ColCount(), 6);
    QCOMPARE(grid.FixedRows(), 2);
    const TAboutCell covered = grid.AboutCells(3, 3);
    QCOMPARE(covered.CellType, uint8_t(ctDepend));
    QCOMPARE(covered.AftersInCols, 1);
    QCOMPARE(covered.AftersInRows, 2);
    QCOMPARE(covered.BrushColor, QColor(Qt::yellow));
    // The refused head at (4,3) left that cell ordinary.
    QCOMPARE(grid.AboutCells(4, 3).CellType, uint8_t(ctNormal));
    // The same spans again recolour the union.
    grid.SetAboutCells(1, 2, Head(2, 1, Qt::cyan));
    QCOMPARE(grid.AboutCells(3, 3).BrushColor, QColor(Qt::cyan));
  }

  void gridUnionsAreCutDissolvedAndStoredSparsely() {
    TIxStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    // An undescribed cell reads as ctNormal with the palette's Base brush.
    const TAboutCell plain = grid.AboutCells(2, 2);
    QCOMPARE(plain.CellType, uint8_t(ctNormal));
    QCOMPARE(plain.BrushColor, grid.palette().color(QPalette::Base));
    // A union reaching past the last column ends there.
    grid.SetAboutCells(2, 1, Head(5, 0));
    // Five extra columns from column 2 of a 4-column grid are cut to 1, so only column 3 is
    // covered.
    QCOMPARE(grid.AboutCells(2, 1).AftersInCols, 1);
    QCOMPARE(grid.AboutCells(3, 1).CellType, uint8_t(ctDepend));
    // Dissolving: the covered cells become ordinary cells in the new colours.
    grid.SetAboutCells(2, 1, Head(0, 0, Qt::green));
    QCOMPARE(grid.AboutCells(3, 1).CellType, uint8_t(ctNormal));
    QCOMPARE(grid.AboutCells(3, 1).BrushColor, QColor(Qt::green));
    // Setting every cell back to the defaults leaves nothing stored.
    grid.SetAboutCells(2, 1, plain);
    grid.SetAboutCells(3, 1, plain);
    // Once the head and its former covered cell hold the default description again, no row is kept
    // in storage.
    QCOMPARE(grid.DescribedRowCount(), 0);
    // The defaults are those of the grid at its creation.
    QPalette other = grid.palette();
    other.setColor(QPalette::Base, Qt::red);
    grid.setPalette(other);
    // The default brush is the one captured at creation, so a later palette change does not alter
    // it.
    QCOMPARE(grid.AboutCells(1, 1).BrushColor, plain.BrushColor);

    // The comma runs both setters in one call. With IndexedDrawing on, SetDefaultDrawing(true)
    // throws and DefaultDrawing stays off.
    QCOMPARE(Refusal([&] { grid.SetIndexedDrawing(true), grid.SetDefaultDrawing(true); }),
             QStringLiteral("It is enable to set DefaultDrawing into True when IndexedDrawing is in True"));
    QVERIFY(!grid.DefaultDrawing());
  }

  void rowsInsertedAndDeletedCarryTheirCells() {
    TIxStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    for (int r = 0; r < 4; ++r) grid.SetCells(1, r, QString::number(r));
    grid.SetAboutCells(2, 3, Head(0, 0, Qt::green));
    // Tracing the rows: "0","1","2","3" with green at row 3. Inserting two rows at 2 gives
    // "0","1","","","2","3" and moves the green cell to row 5.
    grid.InsertRows(2, 2);
    QCOMPARE(grid.RowCount(), 6);
    QStringList column;
    for (int r = 0; r < grid.RowCount(); ++r) column << grid.Cells(1, r);
    QCOMPARE(column, (QStringList{"0", "1", "", "", "2", "3"}));
    QCOMPARE(grid.AboutCells(2, 5).BrushColor, QColor(Qt::green));
    // Deleting three rows from row 1 drops rows 1 to 3, leaving "0","2","3" with the green cell at
    // row 2.
    grid.DeleteRows(1, 3);
    column.clear();
    for (int r = 0; r < grid.RowCount(); ++r) column << grid.Cells(1, r);
    QCOMPARE(column, (QStringList{"0", "2", "3"}));
    QCOMPARE(grid.AboutCells(2, 2).BrushColor, QColor(Qt::green));
    // A union would lose its head: rows at or above it stay.
    grid.SetAboutCells(1, 1, Head(1, 0));
    QVERIFY(!Refusal([&] { grid.InsertRows(0, 1); }).isEmpty());
    QVERIFY(!Refusal([&] { grid.DeleteRows(1, 1); }).isEmpty());
    QCOMPARE(grid.RowCount(), 3);
  }

  void mergedHeadingsStayWholeWhenScrolled() {
    TIxStringGrid grid;
    grid.SetColCount(30);
    grid.SetRowCount(3);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetIndexedDrawing(true);
    // The head at (1,0) spans ten columns, 1 to 10, in the non-fixed area.
    grid.SetAboutCells(1, 0, Head(9, 0, QColor(10, 200, 10)));
    grid.SetCells(1, 0, QStringLiteral("K~U~(~n~)"));
    grid.resize(300, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QRect whole = grid.UnionRect(1, 0);
    // The union's width is ten column widths plus 9, one for each line between the ten columns.
    QCOMPARE(whole.width(), 10 * grid.DefaultColWidth() + 9);
    // Scroll so the head is out of view: the covered cells still paint the heading's colour.
    grid.SetLeftCol(4);
    QVERIFY(grid.CellRect(1, 0).isEmpty());
    const QRect visiblePart = grid.CellRect(5, 0);
    QVERIFY(!visiblePart.isEmpty());
    const QImage image = grid.viewport()->grab().toImage();
    // A pixel 2 below the top of the visible covered cell must show the head's brush.
    QCOMPARE(QColor(image.pixel(visiblePart.center().x(), visiblePart.top() + 2)), QColor(10, 200, 10));
    // The fixed column is never painted over.
    QVERIFY(QColor(image.pixel(5, visiblePart.top() + 2)) != QColor(10, 200, 10));
  }

  // A grid wider than its columns shows them wider, each in proportion to the width set (a hidden
  // one stays hidden), and keeps the widths set for whoever stores them; a drag on a header border
  // gives the column the width dragged to, the others sharing the rest; a narrow grid scrolls.
  void gridColumnsShareTheRoomOfAWideGrid() {
    TStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(3);
    grid.SetOptions(goColSizing);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set widths in the ratio 1 : 0 : 2 : 3. The zero column must stay hidden when the others are
    // widened.
    const int widths[] = {50, 0, 100, 150};
    for (int c = 0; c < 4; ++c) grid.SetColWidths(c, widths[c]);
    grid.resize(700, 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The room to share is the viewport width minus one grid line per column.
    const int room = grid.viewport()->width() - 4 * TStringGrid::GridLineWidth;
    QCOMPARE(grid.ShownColWidth(0) + grid.ShownColWidth(1) + grid.ShownColWidth(2) + grid.ShownColWidth(3),
             room);
    QCOMPARE(grid.ShownColWidth(1), 0);
    // The tolerances allow for integer rounding when the room is divided.
    QVERIFY(qAbs(grid.ShownColWidth(3) - 3 * grid.ShownColWidth(0)) <= 3);
    QVERIFY(qAbs(grid.ShownColWidth(2) - 2 * grid.ShownColWidth(0)) <= 2);
    // ColWidths keeps the width that was set, not the one shown.
    QCOMPARE(grid.ColWidths(3), 150);
    // The last column, plus its grid line, reaches the viewport's last pixel.
    QCOMPARE(grid.VirtualCellRect(3, 0).right() + TStringGrid::GridLineWidth, grid.viewport()->width() - 1);

    // Drag the right border of column 2 to 100 pixels from its left.
    const QRect cell = grid.CellRect(2, 0);
    // The press lands just right of column 2's last pixel, on its border.
    const QPoint from(cell.right() + 1, cell.center().y());
    const QPoint to(cell.left() + 100, from.y());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
    // A move event with the left button held reaches the grid as a drag.
    QMouseEvent move(QEvent::MouseMove, to, grid.viewport()->mapToGlobal(to), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to);
    QVERIFY2(qAbs(grid.ShownColWidth(2) - 100) <= 3, qPrintable(QString::number(grid.ShownColWidth(2))));
    // After the drag, the other visible columns take the rest of the room and keep their 1 : 3
    // ratio.
    QCOMPARE(grid.ShownColWidth(0) + grid.ShownColWidth(2) + grid.ShownColWidth(3), room);
    QVERIFY(qAbs(grid.ShownColWidth(3) - 3 * grid.ShownColWidth(0)) <= 3);

    grid.resize(200, 120);
    QApplication::processEvents();
    // In a grid narrower than its columns, each column is shown at its set width and the grid
    // scrolls.
    for (int c = 0; c < 4; ++c) QCOMPARE(grid.ShownColWidth(c), grid.ColWidths(c));
  }

  void gridNavigatesAndEditsCells() {
    TIxStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetOptions(goEditing);
    // Only digits and the comma may be typed into the cell editor.
    grid.OnEditKeyFilter = [](QChar c) { return c.isDigit() || c == QLatin1Char(','); };
    grid.resize(300, 150);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    // The current cell starts at (1,1); Right and Down move it to (2,2).
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(grid.Row(), 1);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.Col(), 2);
    QCOMPARE(grid.Row(), 2);
    // Typing opens the editor; refused characters are dropped; Enter stores.
    TypeText(&grid, QStringLiteral("4"));
    QVERIFY(grid.EditorVisible());
    TypeText(grid.Editor(), QStringLiteral("5x,2"));
    QTest::keyClick(grid.Editor(), Qt::Key_Return);
    QVERIFY(!grid.EditorVisible());
    QCOMPARE(grid.Cells(2, 2), QStringLiteral("45,2"));
    // A refusing handler keeps the current cell.
    grid.OnSelectCell = [](int col, int) { return col != 3; };
    QTest::keyClick(&grid, Qt::Key_Right);
    QCOMPARE(grid.Col(), 2);
    int clickedCol = -1, clickedRow = -1;
    connect(&grid, &TStringGrid::CellClicked, this, [&](int c, int r, Qt::MouseButton) {
      clickedCol = c;
      clickedRow = r;
    });
    // Column 1 is allowed, so the click both moves the current cell and emits CellClicked with
    // (1,3).
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 3).center());
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(grid.Row(), 3);
    QCOMPARE(clickedCol, 1);
    QCOMPARE(clickedRow, 3);
  }

  void pageActivationReachesTheFrameOnTheActivePage() {
    TIxPageControl outer;
    auto* inner = new TIxPageControl;
    auto* innerFrame0 = new TCountingFrame;
    auto* innerFrame1 = new TCountingFrame;
    inner->addTab(Page({new QLabel("метка"), innerFrame0}), "a");
    inner->addTab(Page({innerFrame1}), "b");
    auto* plainFrame = new TCountingFrame;
    auto* afterFrame = new TCountingFrame;
    outer.addTab(Page({new QLabel("x")}), "nothing");
    outer.addTab(Page({inner}), "nested");
    outer.addTab(Page({plainFrame, afterFrame}), "frames");
    // Counts start from zero here, so the checks below see only activations from the index changes
    // that follow.
    innerFrame0->activations = innerFrame1->activations = plainFrame->activations = 0;

    // Tracing: the nested control's active page 0 holds a label before innerFrame0, and only
    // innerFrame0 is reached.
    outer.setCurrentIndex(1);  // the nested page control passes it to its active page
    QCOMPARE(innerFrame0->activations, 1);
    QCOMPARE(innerFrame1->activations, 0);
    inner->setCurrentIndex(1);
    QCOMPARE(innerFrame1->activations, 1);
    // PageActivation re-sends to the current page, which is now inner page 1, so innerFrame1
    // reaches 2.
    outer.PageActivation();
    QCOMPARE(innerFrame1->activations, 2);
    outer.setCurrentIndex(2);  // the first frame on the page only
    QCOMPARE(plainFrame->activations, 1);
    QCOMPARE(afterFrame->activations, 0);
    outer.setCurrentIndex(0);  // nothing to activate
    // The totals are 1 + 1 + 2 = 4, unchanged by switching to page 0.
    QCOMPARE(plainFrame->activations + innerFrame0->activations + innerFrame1->activations, 4);
  }
};

KONFIG_GUI_TEST(IxControlsTest)
#include "IxControlsTest.moc"
