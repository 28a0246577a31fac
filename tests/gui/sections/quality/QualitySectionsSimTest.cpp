// The measuring inputs and the power-quality limit tabs of the main window against the stand-in
// meter in-process: read, edit, write and what the meter then holds; the voltage tie-up; the
// standards' limits; the grid cells; a refused value; untouched round trips.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "core/common/Format.h"
#include "core/domain/QualityLimits.h"
#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/names/IndexMarkup.h"
#include "core/params/ParameterIndexes.h"
#include "gui/ix/FieldMarks.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/SectionsMap.h"
#include "gui/sections/quality/ConfigAnharmonicityFrame.h"
#include "gui/sections/quality/ConfigLimitFieldsFrame.h"
#include "gui/sections/quality/ConfigVoltageDeviationsFrame.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "gui/shell/RefusedValuesForm.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// The measurement settings block.
const TSimBlockKey kSettings{10, 15, 0};

float FloatAt(const TDevByteArray& block, size_t at) {
  float v = 0;
  std::memcpy(&v, block.data() + at, 4);
  return v;
}
void PutFloat(TDevByteArray& block, size_t at, float v) { std::memcpy(block.data() + at, &v, 4); }
void PutWord(TDevByteArray& block, size_t at, int v) {
  block[at] = static_cast<uint8_t>(v & 0xFF);
  block[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void Type(QWidget* widget, const QString& text) {
  for (QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Types into a grid: the first character opens the cell's editor, the rest go to the editor.
void TypeCell(TStringGrid* grid, const QString& text) {
  Type(grid, text.left(1));
  Type(grid->Editor(), text.mid(1));
}

// Replaces an edit's text as typing would, and commits it with Enter.
void Enter(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  Type(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

class QualitySectionsSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;

  void Start(const TMeterSimOptions& options = {}) { stand_ = std::make_unique<TSimWindow>(options); }

  // Shows the tab of the section (in "Системные" or "ПКЭ").
  template <class F>
  F* Tab(TSectionId id) {
    return stand_->Tab<F>(id);
  }

  // Runs a read (0) or write (1) of the scope to its end; the exchange's result text.
  QString Exchange(int direction, TExchangeScope scope = esTab) { return stand_->Exchange(direction, scope); }

  // Every configuration block the meter keeps.
  std::map<int, TDevByteArray> AllKept() const {
    std::map<int, TDevByteArray> blocks;
    for (int code = 0; code < 256; ++code)
      if (auto block = stand_->Sim().Engine().Block({10, static_cast<uint8_t>(code), 0}))
        blocks[code] = *block;
    return blocks;
  }
  TDevByteArray Kept() const { return stand_->Sim().Engine().Block(kSettings).value_or(TDevByteArray{}); }
  // Requests received since the log was at `from` records.
  int Received(size_t from) const {
    const std::vector<TSimFrameRecord> records = stand_->Sim().Log().Records();
    int n = 0;
    for (size_t i = from; i < records.size(); ++i) n += records[i].Kind == TSimLogKind::Received;
    return n;
  }

  // Starts a write of the tab that its checks refuse before anything is sent; the messages shown.
  QStringList RefusedWrite() {
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    stand_->Window().ReadWriteScope(esTab, TSectionOperation::Write);
    QCoreApplication::processEvents();
    if (stand_->Window().ExchangeRunning()) QTest::qFail("the write started", __FILE__, __LINE__);
    return shown;
  }

  TConfigMeasuringEntriesFrame* Inputs() {
    return static_cast<TConfigMeasuringEntriesFrame*>(
        stand_->Window().SectionsMap()->Section(TSectionId::MeasuringEntries));
  }
  TConfigAnharmonicityFrame* Harmonics() {
    return static_cast<TConfigAnharmonicityFrame*>(
        stand_->Window().SectionsMap()->Section(TSectionId::Anharmonicity));
  }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  void measuringInputsReadChangeWrite() {
    Start();
    auto* f = Tab<TConfigMeasuringEntriesFrame>(TSectionId::MeasuringEntries);
    QVERIFY(f);
    const TDevByteArray before = Kept();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    // The stand-in meter: a direct input, 57,735 / 100 V, ratio 100 not used, 3-wire, 200/5 A.
    QCOMPARE(f->cbVoltageInput->currentText(), QStringLiteral("Прямой"));
    QCOMPARE(f->cbVoltageRatio->currentText(), QStringLiteral("100"));
    QCOMPARE(f->edPhaseVoltage->text(), QStringLiteral("57,735"));
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("100"));
    QVERIFY(!f->cbUseRatios->isChecked());
    QCOMPARE(f->cbScheme->currentText(), QStringLiteral("3-х проводная"));
    QCOMPARE(f->cbReferenceVoltage->currentText(), QStringLiteral("Скользящее"));
    QCOMPARE(f->edCurrentInput->text(), QStringLiteral("5 A"));
    QCOMPARE(f->cbCurrentRatio->currentText(), QStringLiteral("40"));
    QCOMPARE(f->cbCurrentPhases->currentText(), QStringLiteral("A B C"));
    // A direct input: the line field and the ratio are not for editing.
    QVERIFY(f->edPhaseVoltage->isEnabled());
    QVERIFY(!f->edLineVoltage->isEnabled());

    // Behind a transformer with the ratios used, ratio 150 typed with a point's decimal comma,
    // a line voltage typed, a current ratio picked, phases A and C, 4-wire (archiving switched on).
    f->cbVoltageInput->setCurrentIndex(1);
    QVERIFY(f->edLineVoltage->isEnabled() && !f->edPhaseVoltage->isEnabled());
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("100"));  // the transformer default, ratio not used
    f->cbUseRatios->setChecked(true);
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("10000"));
    f->cbVoltageRatio->lineEdit()->setFocus();
    f->cbVoltageRatio->lineEdit()->selectAll();
    Type(f->cbVoltageRatio->lineEdit(), QStringLiteral("1x5ж0.5"));
    QCOMPARE(f->cbVoltageRatio->currentText(), QStringLiteral("150,5"));
    QTest::keyClick(f->cbVoltageRatio->lineEdit(), Qt::Key_Return);
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("15050"));
    Enter(f->edLineVoltage, QStringLiteral("16000"));
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("16000"));
    QCOMPARE(f->edPhaseVoltage->text(), QStringLiteral("9237,6"));
    f->cbCurrentRatio->setCurrentIndex(f->cbCurrentRatio->findText(QStringLiteral("200")));
    f->cbCurrentPhases->setCurrentIndex(1);
    QStringList asked;
    AnswerMessage(mrNo, &asked);
    f->cbScheme->setCurrentIndex(1);
    QCOMPARE(asked, QStringList{QStringLiteral("Включить архивирование параметров ПКЭ по фазам А,В,С?")});
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    // The block the meter holds: what was changed, and nothing else.
    TDevByteArray expected = before;
    expected[124] = 1;
    expected[125] = 1;
    PutFloat(expected, 126, 150.5f);
    PutFloat(expected, 0, FloatAt(Kept(), 0));  // compared below, within rounding
    PutFloat(expected, 58, 16000.0f);
    expected[131] = 0;
    PutFloat(expected, 546, 200.0f);
    expected[550] = 3;
    const TDevByteArray after = Kept();
    QCOMPARE(after.size(), expected.size());
    for (size_t i = 0; i < after.size(); ++i)
      QVERIFY2(after[i] == expected[i], qPrintable(QString::number(i)));
    QCOMPARE(FloatAt(after, 58), 16000.0f);
    QVERIFY(std::fabs(FloatAt(after, 0) - 16000 / std::sqrt(3.0)) < 1e-3);

    // Read back: the controls show the meter's values.
    f->cbVoltageInput->setCurrentIndex(0);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(f->cbVoltageInput->currentText(), QStringLiteral("Трансформаторный"));
    QCOMPARE(f->cbVoltageRatio->currentText(), QStringLiteral("150,500"));
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("16000"));
    QCOMPARE(f->cbCurrentPhases->currentText(), QStringLiteral("A _ C"));
    QCOMPARE(f->cbScheme->currentText(), QStringLiteral("4-х проводная"));
    QVERIFY(f->cbUseRatios->isChecked());
  }

  // The meter's direct input holds a transformer's 57,735 / 100 V. Focus moving into the phase
  // field and out again, or Enter on its text, is no change: the write sends the block as held
  // and no note comes up. The default comes only from a change of the user's, with the note beside
  // the field saying what was put there and why.
  void voltageFieldLeftUnchangedKeepsTheMetersValue() {
    Start();
    auto* f = Tab<TConfigMeasuringEntriesFrame>(TSectionId::MeasuringEntries);
    QVERIFY(f);
    const TDevByteArray held = Kept();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(f->cbVoltageInput->currentText(), QStringLiteral("Прямой"));
    QCOMPARE(f->edPhaseVoltage->text(), QStringLiteral("57,735"));
    QWidget* window = f->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy left(f->edPhaseVoltage, &QLineEdit::editingFinished);
    f->edPhaseVoltage->setFocus();
    QTRY_VERIFY(f->edPhaseVoltage->hasFocus());
    f->cbScheme->setFocus();
    QTRY_VERIFY(!f->edPhaseVoltage->hasFocus());
    QTest::keyClick(f->edPhaseVoltage, Qt::Key_Return);
    QVERIFY(left.size() >= 2);  // the field was really left and entered
    QCOMPARE(f->edPhaseVoltage->text(), QStringLiteral("57,735"));
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("100"));
    QVERIFY(f->lblVoltageNote->isHidden());
    const size_t frames = stand_->Sim().Log().Records().size();
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QVERIFY(Received(frames) > 0);
    QCOMPARE(Kept(), held);

    // The user's changes: a value the field does not allow, then another kind.
    const struct {
      const char* Name;
      std::function<void()> Change;
      const char* Phase;
      const char* Note;
    } changes[] = {
        {"a value out of range", [&] { Enter(f->edPhaseVoltage, QStringLiteral("57,7")); }, "220",
         "57,7 — вне диапазона от 176 до 264: подставлено значение по умолчанию 220 В."},
        {"the kind changed", [&] { f->cbVoltageInput->setCurrentIndex(vikTransformer); }, "57,735",
         "Вход напряжения \"Трансформаторный\": подставлено значение по умолчанию 100 В."},
    };
    for (const auto& c : changes) {
      QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
      QVERIFY2(f->lblVoltageNote->isHidden(), c.Name);
      c.Change();
      QCOMPARE(f->edPhaseVoltage->text(), QString::fromUtf8(c.Phase));
      QVERIFY2(f->lblVoltageNote->isVisibleTo(f), c.Name);
      QCOMPARE(f->lblVoltageNote->text(), QString::fromUtf8(c.Note));
      // Beside the editable field.
      QLineEdit* field = f->edPhaseVoltage->isEnabled() ? f->edPhaseVoltage : f->edLineVoltage;
      const QRect at = f->lblVoltageNote->geometry();
      QVERIFY2(at.left() >= field->geometry().right() && at.top() <= field->geometry().bottom() &&
                   at.bottom() >= field->geometry().top(),
               c.Name);
    }
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    TDevByteArray expected = held;
    expected[125] = vikTransformer;
    PutFloat(expected, 0, FloatAt(Kept(), 0));
    PutFloat(expected, 58, 100.0f);
    const TDevByteArray after = Kept();
    QCOMPARE(after.size(), expected.size());
    for (size_t i = 0; i < after.size(); ++i)
      QVERIFY2(after[i] == expected[i], qPrintable(QString::number(i)));
    QVERIFY(std::fabs(FloatAt(after, 0) - 100 / std::sqrt(3.0)) < 1e-4);
  }

  // What is typed into a ratio list is what the meter gets: nothing completes 5 into 5000 or 50
  // into 500, a ratio the list lacks goes as typed, and a number that is no ratio stays in the box,
  // marked with the rule's reason, and is not written.
  void typedRatiosGoToTheMeterAsTyped() {
    Start();
    auto* f = Tab<TConfigMeasuringEntriesFrame>(TSectionId::MeasuringEntries);
    QVERIFY(f);
    QWidget* window = f->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Behind a transformer, so that the voltage ratio can be typed too.
    f->cbVoltageInput->setCurrentIndex(vikTransformer);
    const struct {
      const char* Typed;
      const char* Shown;
      float Stored;  // 0: refused
    } rows[] = {{"50", "50", 50}, {"5", "5", 5}, {"7.5", "7,5", 7.5f}, {"33", "33", 33}, {"0", "0", 0}};
    for (QComboBox* box : {f->cbCurrentRatio, f->cbVoltageRatio}) {
      const size_t at = box == f->cbCurrentRatio ? 546 : 126;
      for (const auto& row : rows) {
        const QString name = box->objectName() + QStringLiteral(" ") + QString::fromUtf8(row.Typed);
        QLineEdit* edit = box->lineEdit();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        Type(edit, QString::fromUtf8(row.Typed));
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY2(!edit->hasFocus(), qPrintable(name));
        QCOMPARE(box->currentText(), QString::fromUtf8(row.Shown));
        const float before = FloatAt(Kept(), at);
        if (row.Stored == 0) {
          QVERIFY2(HasFieldMark(box, TFieldMark::Entry), qPrintable(name));
          QCOMPARE(FieldMarkText(box, TFieldMark::Entry),
                   QStringLiteral("Значение \"0\" некорректно: ожидается число больше 0."));
          // The write stops on it with the field's reason; the meter gets nothing.
          const size_t frames = stand_->Sim().Log().Records().size();
          QStringList shown;
          AnswerMessage(mrOk, &shown);
          stand_->Window().ReadWriteScope(esTab, TSectionOperation::Write);
          QCOMPARE(shown.size(), 1);
          QVERIFY2(shown[0].endsWith(QStringLiteral("Значение \"0\" некорректно: ожидается число больше 0.")),
                   qPrintable(shown[0]));
          QVERIFY(!stand_->Window().ExchangeRunning());
          QCOMPARE(Received(frames), 0);
          QCOMPARE(FloatAt(Kept(), at), before);
          // A ratio typed again takes the mark off.
          edit->setFocus();
          edit->selectAll();
          QTest::keyClick(edit, Qt::Key_Delete);
          Type(edit, QStringLiteral("10"));
          QVERIFY2(!HasFieldMark(box, TFieldMark::Entry), qPrintable(name));
          continue;
        }
        QVERIFY2(!HasFieldMark(box, TFieldMark::Entry), qPrintable(name));
        QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
        QCOMPARE(FloatAt(Kept(), at), row.Stored);
      }
    }
  }

  void voltageTieUpBehindATransformer() {
    Start();
    auto* f = Tab<TConfigMeasuringEntriesFrame>(TSectionId::MeasuringEntries);
    QVERIFY(f);
    f->cbVoltageInput->setCurrentIndex(1);
    f->cbUseRatios->setChecked(true);
    f->cbVoltageRatio->setCurrentIndex(f->cbVoltageRatio->findText(QStringLiteral("100")));
    emit f->cbVoltageRatio->activated(f->cbVoltageRatio->currentIndex());
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("10000"));
    QCOMPARE(f->edLineVoltage->toolTip(), QStringLiteral("Допустимый диапазон: от 8000 до 12000"));
    const struct {
      const char* typed;
      const char* line;
      const char* phase;
    } rows[] = {{"9000", "9000", "5196,2"},   {"8000", "8000", "4618,8"},    {"12000", "12000", "6928,2"},
                {"15000", "10000", "5773,5"}, {"7999,9", "10000", "5773,5"}, {"11000.4", "11000", "6351,1"},
                {"abc", "10000", "5773,5"}};
    for (const auto& row : rows) {
      Enter(f->edLineVoltage, QStringLiteral("9500"));  // a previous value that must not come back
      f->edLineVoltage->setText(QString::fromUtf8(row.typed));
      f->EnterVoltage();
      QCOMPARE(f->edLineVoltage->text(), QString::fromUtf8(row.line));
      QCOMPARE(f->edPhaseVoltage->text(), QString::fromUtf8(row.phase));
    }
    // Clearing the box shows the same secondary values and stores the flag inverted.
    Enter(f->edLineVoltage, QStringLiteral("10000"));
    f->cbUseRatios->setChecked(false);
    QCOMPARE(f->edLineVoltage->text(), QStringLiteral("100"));
    QCOMPARE(f->edPhaseVoltage->text(), QStringLiteral("57,735"));
    TParametersList list;
    f->GetParameters(list, TSectionOperation::Write);
    stand_->Commons().Parameters().Drivers().GUI()->GetValuesFromControls(&list);
    auto* storage = stand_->Commons().Parameters().Drivers().WorkingStorage();
    QCOMPARE(
        storage->ReturnDriverElement(stand_->Commons().Parameters().Param(pi::TransformationUse))->Bytes()[0],
        uint8_t(1));
    // A ratio that is no number stays when the box is left, the box marked.
    f->cbVoltageRatio->setEditText(QStringLiteral("abc"));
    emit f->cbVoltageRatio->lineEdit()->editingFinished();
    QCOMPARE(f->cbVoltageRatio->currentText(), QStringLiteral("abc"));
    QVERIFY(HasFieldMark(f->cbVoltageRatio, TFieldMark::Entry));
    // The write list never carries the current input nominal; the read list does.
    QVERIFY(!list.Contains(stand_->Commons().Parameters().Param(pi::CurrentInput)));
    f->GetParameters(list, TSectionOperation::Read);
    QVERIFY(list.Contains(stand_->Commons().Parameters().Param(pi::CurrentInput)));
  }

  void schemeQuestionRatioKeysAndStoredValuesOutOfContract() {
    Start();
    TConfigMeasuringEntriesFrame* f = Inputs();
    std::vector<bool> told;
    const int id = f->Observers().RegisterPhaseChange([&](bool fourWire) { told.push_back(fourWire); });
    // The scheme changes either way; only a yes reaches the observers.
    QStringList asked;
    AnswerMessage(mrNo, &asked);
    f->cbScheme->setCurrentIndex(0);
    AnswerMessage(mrYes, &asked);
    f->cbScheme->setCurrentIndex(1);
    QCOMPARE(asked, (QStringList{QStringLiteral("Отключить архивирование параметров ПКЭ по фазам А,В,С?"),
                                 QStringLiteral("Включить архивирование параметров ПКЭ по фазам А,В,С?")}));
    QCOMPARE(told, std::vector<bool>{true});
    QCOMPARE(f->cbScheme->currentIndex(), 1);
    f->Observers().Unregister(id);

    // Ratio boxes take digits and the decimal separator only; a point is the separator.
    QLineEdit* ratio = f->cbCurrentRatio->lineEdit();
    ratio->setFocus();
    ratio->selectAll();
    Type(ratio, QStringLiteral("-2a0Ж0.2+5 "));
    QCOMPARE(ratio->text(), QStringLiteral("200,25"));

    // Stored values the section cannot show break its preconditions, with its class in the text.
    TParameters& parameters = stand_->Commons().Parameters();
    auto* storage = parameters.Drivers().WorkingStorage();
    const struct {
      int parameter;
      uint8_t value;
      const char* message;
    } rows[] = {
        {pi::CurrentInput, 3,
         "TConfigMeasuringEntriesFrame.SetConfigCurrentEntry. Предусловия не выполнены."},
        {pi::VoltageInput, 2,
         "TConfigMeasuringEntriesFrame.SetConfigVoltageEntry. Предусловия не выполнены."},
        {pi::CurrentInputSignals, 4, "Неизвестный вариант входных сигналов тока в хранилище (4)"},
    };
    for (const auto& row : rows) {
      storage->ReturnDriverElement(parameters.Param(row.parameter))->Bytes()[0] = row.value;
      TParametersList list;
      list.Add(parameters.Param(row.parameter));
      QString error;
      try {
        parameters.Drivers().GUI()->SetValuesIntoControls(&list);
      } catch (const Exception& e) {
        error = QString::fromUtf8(e.what());
      }
      QCOMPARE(error, QString::fromUtf8(row.message));
      storage->ReturnDriverElement(parameters.Param(row.parameter))->Bytes()[0] =
          row.parameter == pi::CurrentInput ? 5 : 0;
    }
  }

  void standardButtonsFillTheHarmonics() {
    Start();
    auto* inputs = Tab<TConfigMeasuringEntriesFrame>(TSectionId::MeasuringEntries);
    QVERIFY(inputs);
    TConfigAnharmonicityFrame* h = Harmonics();
    const THarmonicGridDesc& grid = HarmonicsGrid();
    // The window starts with the factory configuration's limits.
    QCOMPARE(h->grdHarmonics->Cells(TConfigAnharmonicityFrame::Column(grid, 3), 1), QStringLiteral("3,00"));
    QCOMPARE(h->grdHarmonics->Cells(TConfigAnharmonicityFrame::Column(grid, 41), 1), QStringLiteral("0,20"));
    inputs->cbVoltageInput->setCurrentIndex(1);
    inputs->cbVoltageRatio->setEditText(QStringLiteral("157,5"));
    AnswerMessage(mrNo);
    inputs->cbScheme->setCurrentIndex(0);  // three-wire
    h->grdHarmonics->SetCells(TConfigAnharmonicityFrame::Column(grid, 45), 1, QStringLiteral("7,77"));
    struct TCase {
      QPushButton* button;
      int standard;
    };
    for (const TCase& c : {TCase{inputs->btnGost1310997, 0}, TCase{inputs->btnGost321442013, 1}}) {
      c.button->click();
      TAnharmonicityTable table;
      QVERIFY(CalculateHarmonicLimits(c.standard, true, false, 157.5f, table));
      QCOMPARE(h->edKUNormal->text(), QStringLiteral("5,00"));
      QCOMPARE(h->edKUMaximum->text(), QStringLiteral("8,00"));
      for (int n = 2; n <= 40; ++n) {
        const int col = TConfigAnharmonicityFrame::Column(grid, n);
        QCOMPARE(h->grdHarmonics->Cells(col, 1), QStr(HarmonicCellText(table[n - 1].Normal)));
        QCOMPARE(h->grdHarmonics->Cells(col, 2), QStr(HarmonicCellText(table[n - 1].Maximum)));
      }
      // The 3-wire values of GOST 13109-97; harmonics above 40 are left alone.
      QCOMPARE(h->grdHarmonics->Cells(TConfigAnharmonicityFrame::Column(grid, 3), 1),
               c.standard == 0 ? QStringLiteral("1,50") : QStringLiteral("3,00"));
      QCOMPARE(h->grdHarmonics->Cells(TConfigAnharmonicityFrame::Column(grid, 45), 1),
               QStringLiteral("7,77"));
    }
    // A ratio no voltage class holds: the standard's message, nothing changed.
    h->grdHarmonics->SetCells(TConfigAnharmonicityFrame::Column(grid, 5), 1, QStringLiteral("9,99"));
    inputs->cbVoltageRatio->setEditText(QStringLiteral("101"));
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    inputs->btnGost1310997->click();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("Неизвестный коэффициент трансформации: 101,")),
             qPrintable(shown[0]));
    QCOMPARE(h->grdHarmonics->Cells(TConfigAnharmonicityFrame::Column(grid, 5), 1), QStringLiteral("9,99"));
    // An unknown standard changes nothing.
    h->CalculateStandard({true, true, 2, 100});
    QCOMPARE(h->grdHarmonics->Cells(TConfigAnharmonicityFrame::Column(grid, 5), 1), QStringLiteral("9,99"));
  }

  void gridCellsAndARefusedValue() {
    Start();
    TConfigAnharmonicityFrame* h = Tab<TConfigAnharmonicityFrame>(TSectionId::Anharmonicity);
    QVERIFY(h);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    TIxStringGrid* grid = h->grdHarmonics;
    const int col = TConfigAnharmonicityFrame::Column(HarmonicsGrid(), 2);
    QCOMPARE(grid->Cells(col, 1), QStringLiteral("2,00"));
    QCOMPARE(grid->Cells(col, 2), QStringLiteral("3,00"));
    grid->setFocus();
    QVERIFY(grid->FocusCell(col, 2));
    // Letters never reach the cell; a point is a decimal separator.
    TypeCell(grid, QStringLiteral("4x5"));
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    QCOMPARE(grid->Cells(col, 2), QStringLiteral("30,00"));
    QVERIFY(grid->FocusCell(col, 1));
    TypeCell(grid, QStringLiteral("1.5"));
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    QCOMPARE(grid->Cells(col, 1), QStringLiteral("1,50"));
    grid->ShowEditor(QStringLiteral("abc"), false);
    grid->CommitEditor();
    QCOMPARE(grid->Cells(col, 1), QStringLiteral("0,00"));

    // 30 fits the cell but not the meter: the verifier's message stops the write.
    const TDevByteArray before = Kept();
    const size_t frames = stand_->Sim().Log().Records().size();
    QCOMPARE(RefusedWrite(),
             QStringList{QStringLiteral(
                 "Параметр \"K~(~2~) ~п~р~е~д\". Значение = 30,00. Допустимый диапазон: от 0,00 до 20,00.")});
    QCOMPARE(Received(frames), 0);
    QCOMPARE(Kept(), before);
  }

  // The user moves δUᴵнд н below δUᴵпред н: the write is refused before anything is sent, the
  // message names both limits as their fields do, with the unit, the field led to and marked is the
  // one changed, and the result no longer shows the read's success.
  void aRefusedWriteLeadsToTheFieldChanged() {
    Start();
    auto* f = Tab<TConfigVoltageDeviationsFrame>(TSectionId::VoltageDeviations);
    QVERIFY(f);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    TIxEdit* maximum = f->Edit(0, 12);
    TIxEdit* normal = f->Edit(0, 13);
    QCOMPARE(maximum->text(), QStringLiteral("-10,00"));
    QCOMPARE(normal->text(), QStringLiteral("-5,00"));
    Enter(normal, QStringLiteral("-12"));
    QCoreApplication::processEvents();
    // Focus elsewhere first: the write must lead back to the field.
    maximum->setFocus();

    const TDevByteArray before = Kept();
    const size_t frames = stand_->Sim().Log().Records().size();
    const QStringList shown = RefusedWrite();
    const QString text = QStringLiteral(
        "Фазное: @dU^I~п~р~е~д ~н = -10,00 %. Фазное: @dU^I~н~д ~н = -12,00 %. Значение параметра Фазное: "
        "@dU^I~п~р~е~д ~н не должно превышать значения параметра Фазное: @dU^I~н~д ~н.");
    QCOMPARE(shown, QStringList{text});
    QCOMPARE(Received(frames), 0);
    QCOMPARE(Kept(), before);
    QVERIFY(MarkedRefused(normal));
    QVERIFY(!MarkedRefused(maximum));
    QCOMPARE(stand_->Window().focusWidget(), static_cast<QWidget*>(normal));
    QCOMPARE(stand_->Window().ResultLabel()->text(), QStringLiteral("Ошибки"));
    QCOMPARE(stand_->Window().ResultLabel()->toolTip(),
             QString::fromStdString(IndexMarkupToUnicode(text.toStdString())));

    // The same when the partner was the one moved.
    Enter(normal, QStringLiteral("-5"));
    Enter(maximum, QStringLiteral("-3"));
    QCoreApplication::processEvents();
    QCOMPARE(RefusedWrite().size(), 1);
    QVERIFY(MarkedRefused(maximum));
    QCOMPARE(stand_->Window().focusWidget(), static_cast<QWidget*>(maximum));
    QCOMPARE(Received(frames), 0);

    // Put right, the write goes and its result is the write's.
    Enter(maximum, QStringLiteral("-10"));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QVERIFY(Received(frames) > 0);

    // A value outside its field's range is refused before the checks: the result says so too.
    TIxEdit* dip = f->Edit(0, 24);
    Enter(dip, QStringLiteral("5"));
    QVERIFY(HasFieldMark(dip, TFieldMark::Entry));
    const size_t after = stand_->Sim().Log().Records().size();
    const QStringList range = RefusedWrite();
    QCOMPARE(Received(after), 0);
    QCOMPARE(range.size(), 1);
    QCOMPARE(stand_->Window().ResultLabel()->text(), QStringLiteral("Ошибки"));
    QCOMPARE(stand_->Window().ResultLabel()->toolTip(),
             QString::fromStdString(IndexMarkupToUnicode(range.front().toStdString())));
  }

  void voltageDeviationCopyCommands() {
    Start();
    auto* f = Tab<TConfigVoltageDeviationsFrame>(TSectionId::VoltageDeviations);
    QVERIFY(f);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    // Dip -10, swell 10, interruption -95: signed with two decimals.
    QCOMPARE(f->Edit(0, 24)->text(), QStringLiteral("-10,00"));
    QCOMPARE(f->Edit(0, 25)->text(), QStringLiteral("+10,00"));
    // Normal δU of level II: upper 4, lower -3.
    f->Edit(0, 3)->SetValue(4);
    f->Edit(0, 1)->SetValue(-3);
    f->actCopy[0][2]->trigger();
    QCOMPARE(f->Edit(0, 9)->text(), QStringLiteral("+4,00"));   // δU+ normal
    QCOMPARE(f->Edit(0, 11)->text(), QStringLiteral("+3,00"));  // δU− normal
    QCOMPARE(f->Edit(0, 7)->text(), QStringLiteral("+4,00"));   // δUу normal upper
    QCOMPARE(f->Edit(0, 5)->text(), QStringLiteral("-3,00"));   // δUу normal lower
    QCOMPARE(f->Edit(1, 9)->text(), QStringLiteral("+5,00"));   // the line set untouched
    f->actPhaseToLine->trigger();
    for (int offset = 0; offset < VoltageDeviationSetSize; ++offset)
      QCOMPARE(f->Edit(1, offset)->text(), f->Edit(0, offset)->text());
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    const TDevByteArray block = Kept();
    // Word 1 of each set is the normal upper δU; words 62 on are the line set.
    QCOMPARE(int16_t(block[4 + 2] | block[4 + 3] << 8), int16_t(400));
    QCOMPARE(int16_t(block[62 + 2] | block[62 + 3] << 8), int16_t(400));
  }

  void untouchedRoundTripsAreByteIdentical() {
    Start();
    // Values the sections would show differently than the meter holds them: a flicker dose above
    // its box's range, ratios with more decimals than shown, voltages not tied to each other, a
    // harmonic limit with a third decimal.
    TDevByteArray odd = Kept();
    PutWord(odd, 116, 500);  // 5.00
    PutFloat(odd, 126, 157.1234f);
    PutFloat(odd, 0, 60.01f);
    PutFloat(odd, 58, 99.5f);
    odd[125] = 1;  // behind a transformer, the ratio used
    odd[131] = 0;
    PutFloat(odd, 546, 40.25f);
    QVERIFY(stand_->Sim().Engine().SetBlock(kSettings, odd));
    // The measuring inputs alone, then the whole "ПКЭ" section; no message comes up on the way.
    QVERIFY(Tab<TConfigMeasuringEntriesFrame>(TSectionId::MeasuringEntries));
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(Inputs()->cbVoltageRatio->currentText(), QStringLiteral("157,123"));
    size_t frames = stand_->Sim().Log().Records().size();
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QVERIFY(Received(frames) > 0);
    QCOMPARE(Kept(), odd);
    QVERIFY(Tab<TConfigAncestorFrame>(TSectionId::Flicker));
    QCOMPARE(Exchange(0, esSection), QStringLiteral("Успешно"));
    auto* flicker =
        static_cast<TConfigLimitFieldsFrame*>(stand_->Window().SectionsMap()->Section(TSectionId::Flicker));
    QCOMPARE(flicker->Edit(pi::FlickerFirst)->text(), QStringLiteral("5,00"));
    frames = stand_->Sim().Log().Records().size();
    QCOMPARE(Exchange(1, esSection), QStringLiteral("Успешно"));
    QVERIFY(Received(frames) > 0);
    QCOMPARE(Kept(), odd);
    // Never cut to the box's range: the meter's value stays, and the box refuses it, with the range,
    // once it is typed.
    TIxEdit* dose = flicker->Edit(pi::FlickerFirst);
    dose->SetValue(dose->Value());
    QCOMPARE(dose->text(), QStringLiteral("5,00"));
    QVERIFY2(dose->Refusal().startsWith(QStringLiteral("Значение = 5,00. Допустимый диапазон: от ")),
             qPrintable(dose->Refusal()));
  }

  void oddContentWrittenBackUntouched() {
    TMeterSimOptions options;
    options.Content = TSimContent::Odd;
    Start(options);
    const std::map<int, TDevByteArray> before = AllKept();
    // The measuring inputs tab, then the whole "ПКЭ" section (its other tabs included).
    QVERIFY(Tab<TConfigMeasuringEntriesFrame>(TSectionId::MeasuringEntries));
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    size_t frames = stand_->Sim().Log().Records().size();
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QVERIFY(Received(frames) > 0);
    QVERIFY(Tab<TConfigAncestorFrame>(TSectionId::Anharmonicity));
    QCOMPARE(Exchange(0, esSection), QStringLiteral("Успешно"));
    frames = stand_->Sim().Log().Records().size();
    QCOMPARE(Exchange(1, esSection), QStringLiteral("Успешно"));
    QVERIFY(Received(frames) > 0);
    const std::map<int, TDevByteArray> after = AllKept();
    QCOMPARE(after.size(), before.size());
    for (const auto& [code, block] : before)
      QVERIFY2(after.at(code) == block || after.at(code) == ProtocolWritten(code, block),
               qPrintable(QString::number(code)));
  }
};

KONFIG_GUI_TEST(QualitySectionsSimTest)
#include "QualitySectionsSimTest.moc"
