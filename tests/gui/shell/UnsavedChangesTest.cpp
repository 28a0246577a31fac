/*
 * Tests TUnsavedChanges against controls bound to configuration parameters. It checks that a
 * user's finished edit marks a change and undoing it clears it, that a text still being typed is
 * not taken, and that values put in by displayers, edits outside the watched area, edits made
 * while busy and edits under an open modal dialog are not looked at. TArea builds the bound
 * controls and lets its widget be watched. Changes wraps an area in a TUnsavedChanges whose
 * collect callback lists the area's parameters, and whose busy test reads busy_ at each call.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <memory>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/BindingEdits.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/shell/UnsavedChanges.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// A few controls bound to parameters of the configuration and watched as a section's are; the
// check box counts the takes.
struct TArea {
  // Each Create call records its parameter index, so Collect and Put cover exactly the parameters
  // bound here.
  explicit TArea(TParameters& parameters) : Parameters(parameters) {
    widget.resize(300, 200);
    hour = new QSpinBox(&widget);
    hour->setRange(0, 23);
    BindSpinBox(Create<TGUIDisplayerByte>(pi::DayStartHour), hour);
    kind = new QComboBox(&widget);
    kind->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    BindComboBox(Create<TGUIDisplayerByte>(pi::SeasonTimeKind), kind);
    login = new QLineEdit(&widget);
    BindTextEdit(Create<TGUIDisplayerChars9>(pi::PppLogin), login);
    ntp = new QCheckBox(&widget);
    // The take handler counts each take before copying the check state into the displayer's value;
    // the tests compare takes to tell whether a take ran.
    BindHandlers<TGUIDisplayerBoolean>(
        Create<TGUIDisplayerBoolean>(pi::NtpEnabled), ntp,
        [this](TGUIDisplayerBoolean& d) {
          ++takes;
          d.Value().SetValue(ntp->isChecked());
        },
        [this](TGUIDisplayerBoolean& d) { ntp->setChecked(d.Value().Value()); });
    // A record shown as rows: putting it rebuilds them.
    phone = new QListWidget(&widget);
    // No take handler is given; the put handler replaces the rows with one row showing the
    // record's first byte, so after Put the list holds exactly one row.
    BindRecord(Create<TGUIDisplayerChars16>(pi::PppPhoneNumber), phone, {},
               [this](std::span<const uint8_t> bytes) {
                 phone->clear();
                 phone->addItem(QString::number(bytes[0]));
               });
    TBindingEdits::Watch(&widget);
    widget.show();
  }

  // Builds a displayer of type D from the GUI driver's and the working storage driver's elements
  // for the parameter at index.
  template <class D>
  D* Create(int index) {
    indexes.push_back(index);
    TIndexedParameter* p = Parameters.Param(index);
    return factory.Create<D>(Parameters.Drivers().GUI()->ReturnDriverElement(p),
                             Parameters.Drivers().WorkingStorage()->ReturnDriverElement(p));
  }
  // Serves as the collect callback of TUnsavedChanges: it adds every parameter bound by this area,
  // in binding order.
  void Collect(TParametersList& list) const {
    for (int index : indexes) list.Add(Parameters.Param(index));
  }
  // Has the GUI driver write the area's parameter values into their controls, so the controls
  // start from the configuration's values.
  void Put() {
    TParametersList list;
    Collect(list);
    Parameters.Drivers().GUI()->SetValuesIntoControls(&list);
  }

  TParameters& Parameters;
  QWidget widget;
  TGUIDisplayersFactory factory;  // declared after the controls' parent: the displayers go first
  std::vector<int> indexes;
  QSpinBox* hour;
  QComboBox* kind;
  QLineEdit* login;
  QCheckBox* ntp;
  QListWidget* phone;
  int takes = 0;
};

// Ctrl+A selects the whole text first, so the typed text replaces it rather than being added to
// it.
void Retype(QWidget* field, const QString& text) {
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, text);
}

}  // namespace

class UnsavedChangesTest : public QObject {
  Q_OBJECT

  TParameters parameters_;
  bool busy_ = false;

  // MarkClean makes the current contents the baseline, so Modified starts false. Because the
  // lambda reads busy_ on each call, setting busy_ later changes the answer without rebuilding the
  // tracker.
  std::unique_ptr<TUnsavedChanges> Changes(QWidget* area, std::function<void(TParametersList&)> collect) {
    auto changes =
        std::make_unique<TUnsavedChanges>(parameters_, area, std::move(collect), [this] { return busy_; });
    changes->MarkClean();
    return changes;
  }

 private slots:
  // The standard drivers must be registered before any TArea or section frame asks the parameters
  // for their GUI and working storage drivers.
  void initTestCase() { RegisterStandardDrivers(parameters_.Drivers()); }
  // Resets busy_ so a test that ended while busy does not leave the next one blocked.
  void init() { busy_ = false; }

  // Each kind of control: its user's finished edit marks the change, and the edit undone clears it.
  void aFinishedEditMarksAChangeAndItsUndoingClearsIt() {
    // Each row holds a name that is used in the failure message, an edit made through the
    // keyboard, and the edit that reverses it.
    const struct {
      const char* control;
      std::function<void(TArea&)> change;
      std::function<void(TArea&)> undo;
    } rows[] = {
        {"spin box, stepped and Enter",
         [](TArea& a) {
           // The arrow only steps the value; Return is what finishes the edit.
           QTest::keyClick(a.hour, Qt::Key_Up);
           QTest::keyClick(a.hour, Qt::Key_Return);
         },
         [](TArea& a) {
           QTest::keyClick(a.hour, Qt::Key_Down);
           QTest::keyClick(a.hour, Qt::Key_Return);
         }},
        {"list, by the arrow keys", [](TArea& a) { QTest::keyClick(a.kind, Qt::Key_Down); },
         [](TArea& a) { QTest::keyClick(a.kind, Qt::Key_Up); }},
        {"line edit, typed and left",
         [](TArea& a) {
           // Moving the focus to another control ends the typing and finishes the edit.
           a.login->setFocus();
           Retype(a.login, QStringLiteral("user"));
           a.hour->setFocus();
         },
         [](TArea& a) {
           a.login->setFocus();
           QTest::keyClick(a.login, Qt::Key_A, Qt::ControlModifier);
           QTest::keyClick(a.login, Qt::Key_Delete);
           QTest::keyClick(a.login, Qt::Key_Return);
         }},
        {"check box, by the space bar", [](TArea& a) { QTest::keyClick(a.ntp, Qt::Key_Space); },
         [](TArea& a) { QTest::keyClick(a.ntp, Qt::Key_Space); }},
    };
    // Each row gets a new area and a new tracker, so one row's marks and values cannot carry into
    // the next.
    for (const auto& row : rows) {
      TArea area(parameters_);
      area.Put();
      // Key clicks reach the focused control only while its window is active; the test fails if
      // the window does not become active in time.
      area.widget.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&area.widget));
      auto changes = Changes(&area.widget, [&area](TParametersList& list) { area.Collect(list); });
      QSignalSpy marks(changes.get(), &TUnsavedChanges::ModifiedChanged);
      row.change(area);
      // The mark can arrive after queued events, so QTRY polls until it appears or the time runs
      // out.
      QTRY_VERIFY2(changes->Modified(), row.control);
      row.undo(area);
      QTRY_VERIFY2(!changes->Modified(), row.control);
      // Exactly two emissions are expected: one to modified and one back to clean. A repeated
      // emission would fail the row.
      QCOMPARE(marks.size(), 2);
    }
  }

  // Typing is not an edit until the field is left or Enter is pressed: the measuring inputs' take
  // handlers, which apply a voltage typed out of range as the default, never touch a text still
  // being typed.
  void aTextBeingTypedIsLeftAlone() {
    // The section frame is created as a base pointer and cast to its own type so that its fields
    // can be reached; the unique_ptr owns it.
    std::unique_ptr<TConfigMeasuringEntriesFrame> frame(static_cast<TConfigMeasuringEntriesFrame*>(
        CreateSectionFrame(TSectionId::MeasuringEntries, &parameters_)));
    frame->show();
    auto changes = Changes(frame.get(), [&frame](TParametersList& list) {
      frame->GetParameters(list, TSectionOperation::Write);
    });
    // The spy counts Edited signals from every watched widget, not only from this frame.
    QSignalSpy edits(&TBindingEdits::Instance(), &TBindingEdits::Edited);
    QLineEdit* line = frame->edLineVoltage;
    QCOMPARE(line->text(), QStringLiteral("100"));
    // "11" on the way to "110" is out of range: a look now would make it the default, 100.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("11"));
    QCoreApplication::processEvents();
    QCOMPARE(line->text(), QStringLiteral("11"));
    QTest::keyClicks(line, QStringLiteral("0"));
    QCoreApplication::processEvents();
    QCOMPARE(line->text(), QStringLiteral("110"));
    QCOMPARE(edits.size(), 0);
    QVERIFY(!changes->Modified());
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_VERIFY(changes->Modified());
    // One finished edit may be reported more than once, so only a lower bound is checked.
    QVERIFY(edits.size() >= 1);
    QCOMPARE(line->text(), QStringLiteral("110"));
    // The phase voltage is derived from the line voltage: 110 / √3 = 63.5085…, shown with three
    // decimals and a comma.
    QCOMPARE(frame->edPhaseVoltage->text(), QStringLiteral("63,509"));
  }

  // What the displayers put into the controls is no edit; an edit outside the area, or one made
  // while busy, is not looked at; an edit's look waits for an open dialog to close.
  void onlyTheAreasEditsAreLookedAtWhenNothingElseHasTheControls() {
    // Changes is built before Put here, which shows that putting values into the controls does not
    // count as an edit.
    TArea area(parameters_);
    auto changes = Changes(&area.widget, [&area](TParametersList& list) { area.Collect(list); });
    QSignalSpy edits(&TBindingEdits::Instance(), &TBindingEdits::Edited);
    area.Put();
    QCOMPARE(area.phone->count(), 1);
    QCOMPARE(edits.size(), 0);
    // Adding a row directly, as a user's action would, does report an edit.
    area.phone->addItem(QStringLiteral("added"));
    QVERIFY(edits.size() >= 1);

    // This widget is watched but lies outside the tracker's area, so its edit must not run the
    // area's take handler.
    QWidget outside;
    auto* other = new QSpinBox(&outside);
    TBindingEdits::Watch(&outside);
    QCoreApplication::processEvents();
    int takes = area.takes;
    QTest::keyClick(other, Qt::Key_Up);
    QTest::keyClick(other, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(area.takes, takes);

    // While busy, a click runs no take and Look refuses. Once busy_ is cleared, Look succeeds and
    // the take count moves, so it is read again.
    busy_ = true;
    area.ntp->click();
    QCoreApplication::processEvents();
    QCOMPARE(area.takes, takes);
    QVERIFY(!changes->Look());
    busy_ = false;
    QVERIFY(changes->Look());
    takes = area.takes;

    // While an application-modal dialog is open, the click's take is held back; it runs only after
    // the dialog is hidden.
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    area.ntp->click();
    QCoreApplication::processEvents();
    QCOMPARE(area.takes, takes);
    dialog.hide();
    QTRY_VERIFY(area.takes > takes);
    // At this point the check box has been clicked twice since Look, so it is back at the state it
    // had then.
    QVERIFY(!changes->Modified());
  }
};

KONFIG_GUI_TEST(UnsavedChangesTest)
#include "UnsavedChangesTest.moc"
