// The IEC channel pages against the stand-in meter in-process: read a list, switch folders on,
// edit cells, set common values, write, and what the meter then holds; the link settings; an
// untouched round trip.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <cstring>

#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/iec/ConfigIEC101SettingsFrame.h"
#include "gui/iec/ConfigIEC104SettingsFrame.h"
#include "gui/iec/ConfigIECParamsAncestorSectionFrame.h"
#include "gui/iec/DataIECFrames.h"
#include "gui/iec/IECActiveParamIncrementGrid.h"
#include "gui/iec/IECActiveParamLimitGrid.h"
#include "gui/iec/IECCommonIncrementForm.h"
#include "gui/iec/IECCommonLimitsForm.h"
#include "gui/iec/IECParamTreeModel.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/SectionsMap.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// The meter's kept blocks of the IEC settings and lists.
using TBlocks = std::map<int, TDevByteArray>;
// Block codes that Blocks() fetches and compares before and after each write. A block whose code
// is not listed here is never compared, so a change in it would pass every equality check below.
constexpr int kIECCodes[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 39, 40, 52, 54, 56, 57, 58};

// Looks only at the direct children of parent and returns the first whose Name matches exactly, or
// nullptr if none does. Callers either QVERIFY the result or dereference it straight away, so a
// renamed folder shows up as a failed check or a crash at that call.
const TFolderComposite* Folder(const TFolderComposite& parent, const std::string& name) {
  for (const auto& c : parent.Children())
    if (c->Name == name) return static_cast<const TFolderComposite*>(c.get());
  return nullptr;
}

}  // namespace

// Each slot that talks to a meter calls Start() first and gets a fresh simulated meter and main
// window. The slots that work without a meter build a section frame straight from their own
// TParameters instead.
class IECPagesSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;
  // sim_ and window_ point into stand_ and do not own anything. They dangle after stand_.reset()
  // or RestartProgram(), which is why window_ is fetched again after a restart.
  TMeterSim* sim_ = nullptr;
  TMainForm* window_ = nullptr;

  // Must run before Tab, Exchange or Blocks, since all three go through stand_, sim_ or window_.
  void Start() {
    stand_ = std::make_unique<TSimWindow>();
    sim_ = &stand_->Sim();
    window_ = &stand_->Window();
  }

  // Channel 1 selects chapter 2 and any other channel selects chapter 3, so Tab(IECParamsEnergy,
  // 2) opens the section under chapter 3. The result is nullptr when the section shown is not the
  // current frame, which lets QVERIFY catch a page that never came up. The cast is not checked, so
  // F must match the frame type of id.
  template <class F>
  F* Tab(TSectionId id, int channel = 1) {
    const int chapter = channel == 1 ? 2 : 3;
    window_->SelectChapter(chapter);
    auto* section = static_cast<F*>(window_->SectionsMap()->ShowSection(id, channel));
    return window_->CurrentSectionFrame() == section ? section : nullptr;
  }

  // Runs one section exchange and returns its status text, which the tests compare with "Успешно".
  // In this document, direction 0 reads from the meter and 1 writes to it.
  QString Exchange(int direction) { return stand_->Exchange(direction, esSection); }

  // Takes a snapshot of every listed block as the meter engine now holds it. A block the engine
  // lacks becomes an empty array, so the map always has one entry per code and the .at() calls
  // below never throw.
  TBlocks Blocks() const {
    TBlocks blocks;
    for (int code : kIECCodes)
      blocks[code] = sim_->Engine().Block({10, static_cast<uint8_t>(code), 0}).value_or(TDevByteArray{});
    return blocks;
  }

  // Reads column 1 of rows 1 through Count. List index i therefore belongs to grid row i + 1.
  static QStringList GridNames(const TIECActiveParamGrid& grid) {
    QStringList names;
    for (int r = 1; r <= grid.Order().Count(); ++r) names << grid.Cells(1, r);
    return names;
  }

 private slots:
  // Clears queued answers so a leftover answer from an earlier slot cannot reply to a dialog in
  // this one.
  void init() { TModalSeam::ClearAnswers(); }

  // The stand is destroyed before the dialog check, so the check also sees anything raised while
  // the window closes.
  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  void secondsListReadActivateEditCommonValuesWrite() {
    Start();
    auto* section = Tab<TConfigIECParamsAncestorSectionFrame>(TSectionId::IECParamsSec);
    QVERIFY(section);
    TIECParamTreeView* tree = section->DataFrame()->Tree();
    // The tester checks the tree model's consistency through every toggle below and reports
    // through QtTest.
    QAbstractItemModelTester tester(tree->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto* grid = static_cast<TIECActiveParamLimitGrid*>(section->DataFrame()->Grid());
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    // Baseline for the untouched write and for the per-block comparison after the real edit.
    const TBlocks read = Blocks();

    // An untouched write sends what was read.
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QVERIFY(Blocks() == read);

    // Harmonics 4 and 6 on, then 5 by a press on its icon: its rows land between them.
    const TFolderComposite* harmonics = Folder(*section->Root(), "Гармонические составляющие");
    QVERIFY(harmonics);
    const int activeBefore = grid->Order().Count();
    // Harmonic 6 is switched on before 4. Rows of 5 landing between 4 and 6 therefore show that
    // the grid follows folder order, not the order records were switched on. const_cast is needed
    // because Folder returns a const pointer.
    tree->ToggleNode(const_cast<TFolderComposite*>(Folder(*harmonics, "Гармоника 6")));
    tree->ToggleNode(const_cast<TFolderComposite*>(Folder(*harmonics, "Гармоника 4")));
    const auto* h5 = Folder(*harmonics, "Гармоника 5");
    const QModelIndex h5Index = tree->Model()->IndexOf(h5);
    // Scrolling first puts the node on screen, so the centre of its icon rectangle is a point
    // inside the viewport.
    tree->scrollTo(h5Index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->IconRect(h5Index).center());
    QCOMPARE(h5->ActiveLeaves(), 24);
    QCOMPARE(tree->Model()->data(h5Index).toString(), QStringLiteral("Гармоника 5 (24/24)"));
    // Each harmonic folder adds 24 rows (checked just above), so three folders add 3 × 24 = 72.
    QCOMPARE(grid->Order().Count(), activeBefore + 72);
    const QStringList names = GridNames(*grid);
    const int first5 = static_cast<int>(names.indexOf(QStringLiteral("K~U~a(5)")));
    QVERIFY(first5 > names.indexOf(QStringLiteral("S(4)")));
    // Harmonic 5 fills indexes first5 through first5 + 23, ending with S(5), so harmonic 6 starts
    // at first5 + 24.
    QCOMPARE(names.indexOf(QStringLiteral("K~U~a(6)")), first5 + 24);
    QCOMPARE(names.at(first5 + 23), QStringLiteral("S(5)"));
    // Space on the selected node switches it off again, and on.
    tree->setCurrentIndex(h5Index);
    QTest::keyClick(tree, Qt::Key_Space);
    // One folder of 24 off leaves 72 − 24 = 48.
    QCOMPARE(grid->Order().Count(), activeBefore + 48);
    QTest::keyClick(tree, Qt::Key_Space);
    QCOMPARE(grid->Order().Count(), activeBefore + 72);

    // A limit in a cell: the SWORD range, then lower < upper, then a good value.
    const int row = first5 + 1;
    auto* p5 = static_cast<TIECParamLimit*>(grid->ParamAt(row));
    QCOMPARE(QString::fromStdString(p5->Name), QStringLiteral("K~U~a(5)"));
    // Column 3 holds the lower limit. The editor opens with the cell's whole text selected.
    QVERIFY(grid->OpenEditor(3, row));
    QLineEdit* edit = grid->NumberEditor();
    QVERIFY(edit->isVisible());
    QCOMPARE(edit->selectedText(), grid->Cells(3, row));
    edit->setText(QStringLiteral("400"));
    QStringList texts;
    AnswerMessage(mrOk, &texts);
    QTest::keyClick(edit, Qt::Key_Return);
    // A refused value leaves the editor open, so the next value is typed into the same editor.
    QVERIFY(edit->isVisible());
    edit->setText(QString::number(p5->UpperLimit + 1));
    AnswerMessage(mrOk, &texts);
    QTest::keyClick(edit, Qt::Key_Return);
    // Both refusals are collected in order: first the range check for 400, then lower < upper for
    // UpperLimit + 1.
    QCOMPARE(
        texts,
        (QStringList{
            QStringLiteral("Некорректный ввод данных. Это должно быть число в диапазоне -327,68 .. 327,67"),
            QStringLiteral("Некорректный ввод данных. Н.Предел должен быть меньше В.Предела")}));
    edit->clear();
    // TypeText sends the text key by key, so the editor's input filter drops the letter. The comma
    // is the decimal separator: "-1,2" is stored as -1.2f and shown with two decimals as "-1,20".
    TypeText(edit, QStringLiteral("x-1,2"));  // the letter is not let in
    QCOMPARE(edit->text(), QStringLiteral("-1,2"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(p5->LowerLimit, -1.2f);
    QCOMPARE(grid->Cells(3, row), QStringLiteral("-1,20"));
    // Escape leaves the value.
    QVERIFY(grid->OpenEditor(3, row));
    edit->setText(QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(p5->LowerLimit, -1.2f);

    // Common values: "По приращению" with lower 0 is refused; with 5 every active float record gets
    // 5 and 3.4e38.
    QStringList report;
    // Runs when SetCommonValues opens its dialog and returns the dialog result that the call then
    // sees. Mode index 2 is the increment mode, which hides the upper-limit field. A lower value
    // of 0 is refused while the dialog stays open.
    TModalSeam::SetNextHandler([&report](QDialog& dialog) {
      auto& form = static_cast<TIECCommonLimitsForm&>(dialog);
      KCOMPARE(form.windowTitle(), QStringLiteral("МЭК. Общие значения"));
      KCOMPARE(form.edLower->text(), QStringLiteral("-10"));
      form.cbMode->setCurrentIndex(2);
      KCHECK(form.edUpper->isHidden());
      form.edLower->setText(QStringLiteral("0"));
      QStringList refusal;
      AnswerMessage(mrOk, &refusal);
      KCHECK(!form.TryAccept());
      KCOMPARE(refusal.value(0),
               QStringLiteral("Некорректный ввод данных. Для режима передачи \"По приращению\" значение "
                              "приращения должно быть > 0"));
      form.edLower->setText(QStringLiteral("5"));
      // The report comes once the dialog has closed.
      AnswerMessage(mrOk, &report);
      return form.TryAccept() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    grid->SetCommonValues();
    // Counted after the change. The report's "N из N" means every active record was changed.
    const int active = grid->Order().Count();
    QCOMPARE(
        report,
        QStringList{QStringLiteral("Изменены режимы и пределы активных параметров: %1 из %1").arg(active)});
    // Counts records whose Sword is false. Only these are checked for the 3.4e38 upper limit.
    int floats = 0;
    for (TCustomIECParam* p : grid->Order().Active()) {
      auto* limit = static_cast<TIECParamLimit*>(p);
      QCOMPARE(limit->SendMode, IECLimitModeIncrement);
      QCOMPARE(limit->LowerLimit, 5.0f);
      if (!limit->Sword) {
        ++floats;
        QCOMPARE(limit->UpperLimit, 3.4e38f);
      }
    }
    QVERIFY(floats > 0);
    QCOMPARE(grid->Cells(2, row), QStringLiteral("По приращению"));
    // In increment mode column 4 shows "н/д" instead of a number.
    QCOMPARE(grid->Cells(4, row), QStringLiteral("н/д"));
    // The upper limit has no editor in this mode.
    QVERIFY(!grid->OpenEditor(4, row));

    // Written, the meter holds it: a fresh program reads the same back.
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    const TBlocks written = Blocks();
    QVERIFY(written != read);
    // The float records' upper limit 3.4e38 travels as itself.
    auto occurrences = [](const TBlocks& blocks, float value) {
      uint8_t bytes[4];
      std::memcpy(bytes, &value, 4);
      int n = 0;
      for (const auto& [code, block] : blocks)
        for (size_t i = 0; i + 4 <= block.size(); ++i)
          if (std::equal(bytes, bytes + 4, block.begin() + static_cast<std::ptrdiff_t>(i))) ++n;
      return n;
    };
    QCOMPARE(occurrences(read, 3.4e38f), 0);
    QCOMPARE(occurrences(written, 3.4e38f), floats);
    // Only blocks 27, 28, 52 and 56 may differ after this write. Every other listed block must be
    // byte-identical, and a failure message names the block code.
    for (int code : kIECCodes)
      if (code != 27 && code != 28 && code != 52 && code != 56)
        QVERIFY2(written.at(code) == read.at(code), qPrintable(QString::number(code)));
    // Restarting replaces the main window, so window_, section and grid are all fetched again. The
    // old pointers belong to the destroyed window.
    stand_->RestartProgram();
    window_ = &stand_->Window();
    section = Tab<TConfigIECParamsAncestorSectionFrame>(TSectionId::IECParamsSec);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    grid = static_cast<TIECActiveParamLimitGrid*>(section->DataFrame()->Grid());
    // The same count and the same name at the same row show the active set and its order came back
    // from the meter, not from memory.
    QCOMPARE(grid->Order().Count(), active);
    auto* again = static_cast<TIECParamLimit*>(grid->ParamAt(row));
    QCOMPARE(QString::fromStdString(again->Name), QStringLiteral("K~U~a(5)"));
    QCOMPARE(again->LowerLimit, 5.0f);
    QCOMPARE(again->SendMode, IECLimitModeIncrement);
    QCOMPARE(Folder(*Folder(*section->Root(), "Гармонические составляющие"), "Гармоника 5")->ActiveLeaves(),
             24);
    // And an untouched write of that sends the same bytes again.
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QVERIFY(Blocks() == written);
  }

  void energyListCommonIncrementAndModes() {
    Start();
    // Channel 2, so Tab selects chapter 3.
    auto* section = Tab<TConfigIECParamsAncestorSectionFrame>(TSectionId::IECParamsEnergy, 2);
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    auto* grid = static_cast<TIECActiveParamIncrementGrid*>(section->DataFrame()->Grid());
    TIECParamTreeView* tree = section->DataFrame()->Tree();
    tree->ToggleNode(const_cast<TFolderComposite*>(Folder(*section->Root(), "Величина коррекции")));
    // 61 is the whole active set after the read plus the switched-on folder. The report below
    // expects "61 из 61".
    QCOMPARE(grid->Order().Count(), 61);
    QStringList report;
    TModalSeam::SetNextHandler([&report](QDialog& dialog) {
      auto& form = static_cast<TIECCommonIncrementForm&>(dialog);
      // The dialog opens with increment 10. Mode index 1 is the increment mode. 0 is refused, and
      // "2.5" with a dot is accepted and shown as "2,500" with three decimals.
      KCOMPARE(form.edIncrement->text(), QStringLiteral("10"));
      form.cbMode->setCurrentIndex(1);
      form.edIncrement->setText(QStringLiteral("0"));
      QStringList refusal;
      AnswerMessage(mrOk, &refusal);
      KCHECK(!form.TryAccept());
      KCOMPARE(refusal.value(0), QStringLiteral("Некорректный ввод данных. Приращение должно быть > 0"));
      form.edIncrement->setText(QStringLiteral("2.5"));
      AnswerMessage(mrOk, &report);
      return form.TryAccept() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    grid->SetCommonValues();
    QCOMPARE(report,
             QStringList{QStringLiteral("Изменены режимы и приращения активных параметров: 61 из 61")});
    QCOMPARE(grid->Cells(2, 1), QStringLiteral("По приращению"));
    QCOMPARE(grid->Cells(3, 1), QStringLiteral("2,500"));
    // The mode list in a cell, and the increment's own check.
    QVERIFY(grid->OpenEditor(2, 1));
    QCOMPARE(grid->ModeEditor()->count(), 2);
    // Index 0 in the cell's two-entry list is "По времени", so row 1 now differs from row 2.
    QVERIFY(grid->CommitMode(0));
    QCOMPARE(grid->Cells(2, 1), QStringLiteral("По времени"));
    QVERIFY(grid->OpenEditor(3, 1));
    grid->NumberEditor()->setText(QStringLiteral("-1"));
    QStringList texts;
    AnswerMessage(mrOk, &texts);
    // The cell's own check refuses -1 with the same message as the common form. CloseEditor then
    // drops the edit, leaving 2,500.
    QVERIFY(!grid->CommitNumber());
    QCOMPARE(texts, QStringList{QStringLiteral("Некорректный ввод данных. Приращение должно быть > 0")});
    grid->CloseEditor();

    const TBlocks before = Blocks();
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    const TBlocks after = Blocks();
    // Only these two blocks are checked, and a change in at least one of them is enough.
    QVERIFY(after.at(29) != before.at(29) || after.at(57) != before.at(57));
    // The page shows the same after a new read.
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(grid->Order().Count(), 61);
    QCOMPARE(grid->Cells(2, 2), QStringLiteral("По приращению"));
    QCOMPARE(grid->Cells(2, 1), QStringLiteral("По времени"));
  }

  // Without a meter: the data frame's lists, the pop-up menu, a double-click on an icon.
  void dataFrameTreeAndMenuWithoutAMeter() {
    TParameters parameters;
    RegisterStandardDrivers(parameters.Drivers());
    const TCustomIECParamList list;
    const std::vector<TFolderParam*> folders;
    // Calls make and returns the text of any std::exception it throws, or an empty string if it
    // throws nothing.
    auto failure = [](auto make) {
      try {
        make();
      } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
      }
      return QString();
    };
    // A null list and a null folder structure are each refused at construction, each with its own
    // text.
    QCOMPARE(failure([&] { TDataIECSimpleFrame frame(nullptr, &folders); }),
             QStringLiteral("Не задан список пар-ров"));
    QCOMPARE(failure([&] { TDataIECSimpleFrame frame(&list, nullptr); }),
             QStringLiteral("Не задана структура папок и пар-ров"));

    // Built without a window or meter, for channel 2, and owned by the unique_ptr so it is freed
    // when the slot ends.
    std::unique_ptr<TConfigAncestorFrame> frame(
        CreateSectionFrame(TSectionId::IECParamsFlickers, &parameters, 2));
    auto* section = static_cast<TConfigIECParamsAncestorSectionFrame*>(frame.get());
    frame->resize(800, 500);
    frame->show();
    TIECParamTreeView* tree = section->DataFrame()->Tree();
    TIECActiveParamGrid* grid = section->DataFrame()->Grid();
    // Folder labels carry active/total counts. Nothing is active yet, so 0 of 12.
    QCOMPARE(tree->Model()->data(tree->Model()->index(0, 0)).toString(),
             QStringLiteral("Доза фликера (0/12)"));
    // One empty row, no menu.
    QCOMPARE(grid->RowCount(), 2);
    QCOMPARE(grid->Cells(1, 1), QString());
    const QModelIndex pst = tree->Model()->index(0, 0, tree->Model()->index(0, 0));
    QCOMPARE(tree->Model()->data(pst).toString(), QStringLiteral("P~S~t (0/6)"));
    // The leaf folder gives no tooltip, while the top folder's tooltip repeats its label.
    QVERIFY(!tree->Model()->data(pst, Qt::ToolTipRole).isValid());
    QCOMPARE(tree->Model()->data(tree->Model()->index(0, 0), Qt::ToolTipRole).toString(),
             QStringLiteral("Доза фликера (0/12)"));
    tree->collapse(pst);
    // A double-click on a collapsed node's icon neither switches it on nor expands it. The single
    // click after it switches on all 6 records.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->IconRect(pst).center());
    QCOMPARE(grid->Order().Count(), 0);
    QVERIFY(!tree->isExpanded(pst));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->IconRect(pst).center());
    QCOMPARE(grid->Order().Count(), 6);
    QCOMPARE(grid->Cells(0, 1), QStringLiteral("4207"));  // type 1, phase A, code 111
    // The menu offers the common values; the common mode stays hidden.
    const QList<QAction*> actions = grid->PopupMenu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("Задать общие значения"));
    QVERIFY(!actions[1]->isVisible());
  }

  // The limit grid's editors without a meter: Enter opens, leaving or scrolling drops the edit, the
  // mode list checks "По приращению".
  void limitEditorsOpenCloseAndModeCheck() {
    TParameters parameters;
    RegisterStandardDrivers(parameters.Drivers());
    std::unique_ptr<TConfigAncestorFrame> frame(
        CreateSectionFrame(TSectionId::IECParamsMSec, &parameters, 1));
    auto* section = static_cast<TConfigIECParamsAncestorSectionFrame*>(frame.get());
    frame->resize(900, 300);
    frame->show();
    // Waiting for exposure lets the key presses and focus changes below reach the widgets.
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    TIECParamTreeView* tree = section->DataFrame()->Tree();
    auto* grid = static_cast<TIECActiveParamLimitGrid*>(section->DataFrame()->Grid());
    // Switching on the root turns on every record of the section, 55 in all.
    tree->ToggleNode(section->Root());
    QCOMPARE(grid->Order().Count(), 55);
    // Folder order: the 10T tree's own, "P" first.
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("P"));
    QCOMPARE(grid->Cells(3, 1), QStringLiteral("0,000"));
    QCOMPARE(grid->Cells(4, 1), QStringLiteral("10,000"));

    grid->setFocus();
    // Return on a focused lower-limit cell opens the number editor. Moving focus to the tree drops
    // the edit, and QTRY_VERIFY polls because the close can come through the event loop. The cell
    // keeps 0,000.
    grid->FocusCell(3, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(grid->NumberEditor()->isVisible());
    grid->NumberEditor()->setText(QStringLiteral("2"));
    tree->setFocus();
    QTRY_VERIFY(!grid->EditorOpen());
    QCOMPARE(grid->Cells(3, 1), QStringLiteral("0,000"));

    QVERIFY(grid->OpenEditor(4, 1));
    // Scrolling the grid closes an open editor.
    grid->SetTopRow(10);
    QVERIFY(!grid->EditorOpen());

    // "По приращению" wants a positive lower limit first.
    QVERIFY(grid->OpenEditor(2, 1));
    QVERIFY(grid->ModeEditor()->isVisible());
    QStringList texts;
    AnswerMessage(mrOk, &texts);
    // While the lower limit is 0, the increment mode is refused and the mode list stays open.
    // After 1.5 is committed the same choice is taken, and the upper limit becomes 3.4e38, shown
    // as "н/д".
    QVERIFY(!grid->CommitMode(2));
    QCOMPARE(texts, QStringList{QStringLiteral(
                        "Некорректный ввод данных. Для режима передачи \"По приращению\" значение "
                        "приращения должно быть > 0")});
    QVERIFY(grid->ModeEditor()->isVisible());
    grid->CloseEditor();
    QVERIFY(grid->OpenEditor(3, 1));
    grid->NumberEditor()->setText(QStringLiteral("1.5"));
    QVERIFY(grid->CommitNumber());
    QVERIFY(grid->OpenEditor(2, 1));
    QVERIFY(grid->CommitMode(2));
    QCOMPARE(grid->Cells(2, 1), QStringLiteral("По приращению"));
    QCOMPARE(grid->Cells(3, 1), QStringLiteral("1,500"));
    QCOMPARE(grid->Cells(4, 1), QStringLiteral("н/д"));
    QCOMPARE(static_cast<TIECParamLimit*>(grid->ParamAt(1))->UpperLimit, 3.4e38f);
    // Switching a record off takes its row out; the rows below move up.
    const QString second = grid->Cells(1, 2);
    // Switching a record off removes its row at once: 55 becomes 54, and row 1 now shows the
    // former row 2.
    grid->ParamAt(1)->SetActive(false);
    QCOMPARE(grid->Cells(1, 1), second);
    QCOMPARE(grid->Order().Count(), 54);
  }

  void linkSettingsShowAndWrite() {
    Start();
    auto* iec101 = Tab<TConfigIEC101SettingsFrame>(TSectionId::IEC101Settings);
    QVERIFY(iec101);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    // After a read, the object address is shown as 3 and cannot be edited.
    QVERIFY(!iec101->cbObjectAddress->isEnabled());
    QCOMPARE(iec101->cbObjectAddress->currentText(), QStringLiteral("3"));
    const TBlocks read = Blocks();
    iec101->cbChannelAddress->setCurrentIndex(0);
    iec101->seStationNumber->setValue(77);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QVERIFY(Blocks().at(24) != read.at(24));
    // A stored field size 0 reads as "<нет>", after a new read too.
    iec101->cbChannelAddress->setCurrentIndex(2);
    iec101->seStationNumber->setValue(1);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(iec101->cbChannelAddress->currentText(), QStringLiteral("<нет>"));
    QCOMPARE(iec101->seStationNumber->value(), 77);

    auto* iec104 = Tab<TConfigIEC104SettingsFrame>(TSectionId::IEC104Settings, 2);
    QVERIFY(iec104);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(iec104->seT1->singleStep(), 1000);
    iec104->seT2->setValue(30000);
    iec104->seW->setValue(5);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    // Changed only on screen. The read that follows proves that 30000 and 5 came from the meter.
    iec104->seT2->setValue(1000);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(iec104->seT2->value(), 30000);
    QCOMPARE(iec104->seW->value(), 5);
  }
};

KONFIG_GUI_TEST(IECPagesSimTest)
#include "IECPagesSimTest.moc"
