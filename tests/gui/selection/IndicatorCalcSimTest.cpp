// The "Индикатор" and "Расчет" tabs of the main window against the stand-in meter in-process:
// read, edit (display groups by button, drop, paste, rename; the display settings; the contrast in
// test mode; the calculation choices), write, and the blocks the meter then holds; the odd contents
// of a meter from the field written back untouched.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include "gui/sections/SectionsMap.h"
#include "gui/sections/quality/ConfigMeasuringCalcExtParamsFrame.h"
#include "gui/sections/system/ConfigIndicatorFrame.h"
#include "gui/selection/ChosenGroupsModel.h"
#include "gui/selection/DataDisplayGroupsFrame.h"
#include "gui/selection/ParamTreeModel.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

TDevByteArray Bytes(std::initializer_list<int> values) {
  TDevByteArray bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

using TRequest = TSimWindow::TRequest;

}  // namespace

class IndicatorCalcSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;
  TMeterSim* sim_ = nullptr;
  TMainForm* window_ = nullptr;

  void Start(TSimContent content = TSimContent::Factory) {
    stand_ = std::make_unique<TSimWindow>(content);
    sim_ = &stand_->Sim();
    window_ = &stand_->Window();
  }

  TConfigIndicatorFrame* Indicator() { return stand_->Tab<TConfigIndicatorFrame>(TSectionId::Indicator); }
  TConfigMeasuringCalcExtParamsFrame* Calc() {
    return stand_->Tab<TConfigMeasuringCalcExtParamsFrame>(TSectionId::MeasuringCalcExtParams);
  }
  QString Exchange(int direction) { return stand_->Exchange(direction); }
  TDevByteArray Kept(uint8_t code) const { return stand_->Kept(code); }
  std::vector<TRequest> Requests(size_t from = 0) const { return stand_->Requests(from); }
  size_t LogSize() const { return stand_->LogSize(); }
  bool WaitForExchangeEnd() { return stand_->WaitForExchangeEnd(); }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  void indicatorReadEditWrite() {
    Start();
    TConfigIndicatorFrame* section = Indicator();
    QVERIFY(section);
    TDataDisplayGroupsFrame& editor = *section->frDisplayGroups;
    TChosenGroupsModel& right = *editor.ChosenModel();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(right.data(right.IndexOf(0)).toString(), QStringLiteral("Напряжения (4)"));
    QCOMPARE(right.data(right.IndexOf(2)).toString(), QStringLiteral("Мощность (3)"));
    QCOMPARE(right.data(right.IndexOf(3)).toString(), QStringLiteral("[пустая группа]"));
    QCOMPARE(right.data(right.IndexOf(0, 3)).toString(), QStringLiteral("F"));
    QCOMPARE(section->seShowTime->value(), 10);
    QCOMPARE(section->seContrast->value(), -43);
    QCOMPARE(section->seBacklight->value(), 1);

    // Add by button: the frequency into the fourth group.
    TParamTreeModel& left = *editor.AvailableModel();
    const int f = left.Shape().FindLeaf(1, 0, 109);
    QVERIFY(left.setData(left.IndexOf(f), Qt::Checked, Qt::CheckStateRole));
    editor.Select(3);
    editor.btnAdd->click();
    // Move: phase A's voltage of the first group before the first current.
    std::unique_ptr<QMimeData> moved(right.mimeData({right.IndexOf(0, 0)}));
    right.dropMimeData(moved.get(), Qt::MoveAction, -1, 0, right.IndexOf(1, 0));
    // Paste: the active power total after the frequency.
    editor.Select(2, 0);
    editor.btnCopy->click();
    editor.Select(3);
    editor.btnPaste->click();
    // Rename the fourth group.
    editor.btnRename->click();
    auto* line = editor.tvChosen->findChild<QLineEdit*>();
    QVERIFY(line);
    line->clear();
    TypeText(line, QStringLiteral("Частота"));
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(right.data(right.IndexOf(3)).toString(), QStringLiteral("Частота (2)"));
    section->seShowTime->setValue(25);
    section->seBacklight->setValue(0);
    section->seContrast->setValue(-20);

    const size_t before = LogSize();
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    TDevByteArray groups(1520, 0);
    auto entry = [&groups](int g, int i, int measurer, int phase, int code) {
      const size_t at = 190 * static_cast<size_t>(g) + 4 * static_cast<size_t>(i);
      groups[at] = static_cast<uint8_t>(measurer), groups[at + 1] = static_cast<uint8_t>(phase);
      groups[at + 2] = static_cast<uint8_t>(code), groups[at + 3] = static_cast<uint8_t>(code >> 8);
    };
    auto name = [&groups](int g, const char* cp1251) {
      for (size_t i = 0; cp1251[i]; ++i)
        groups[190 * static_cast<size_t>(g) + 160 + i] = static_cast<uint8_t>(cp1251[i]);
    };
    entry(0, 0, 1, 1, 114), entry(0, 1, 1, 2, 114), entry(0, 2, 1, 0, 109);
    name(0, "\xcd\xe0\xef\xf0\xff\xe6\xe5\xed\xe8\xff");  // Напряжения
    entry(1, 0, 1, 0, 114), entry(1, 1, 2, 0, 0), entry(1, 2, 2, 1, 0), entry(1, 3, 2, 2, 0);
    name(1, "\xd2\xee\xea\xe8");  // Токи
    entry(2, 0, 4, 0, 1), entry(2, 1, 4, 0, 3), entry(2, 2, 4, 0, 5);
    name(2, "\xcc\xee\xf9\xed\xee\xf1\xf2\xfc");  // Мощность
    entry(3, 0, 1, 0, 109), entry(3, 1, 4, 0, 1);
    name(3, "\xd7\xe0\xf1\xf2\xee\xf2\xe0");  // Частота
    QCOMPARE(FirstDifference(Kept(7), groups), -1);
    QCOMPARE(Kept(8), Bytes({25, 30, 0}));
    QCOMPARE(Kept(46), Bytes({30}));
    // One write of each block; the display groups command carries all eight groups.
    std::vector<int> written;
    for (const TRequest& r : Requests(before)) {
      QVERIFY(r.Write);
      written.push_back(r.Code);
    }
    QCOMPARE(written, (std::vector<int>{7, 8, 46}));
  }

  void contrastTestModeSendsOnlyTheImmediateContrast() {
    Start();
    TConfigIndicatorFrame* section = Indicator();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    const TDevByteArray indicator = Kept(8);

    // Without the test mode a change stays in the window.
    size_t before = LogSize();
    section->seContrast->stepUp();
    QCoreApplication::processEvents();
    QVERIFY(!window_->ExchangeRunning());
    QCOMPARE(Requests(before).size(), size_t(0));

    // With it, each step goes to the meter at once as the contrast in force, nothing else.
    section->cbTest->setChecked(true);
    const struct {
      void (QSpinBox::*step)();
      int shown;
    } steps[] = {{&QSpinBox::stepUp, -41}, {&QSpinBox::stepDown, -42}};
    for (const auto& s : steps) {
      before = LogSize();
      (section->seContrast->*s.step)();
      QVERIFY(WaitForExchangeEnd());
      QCOMPARE(window_->ResultLabel()->text(), QStringLiteral("Успешно"));
      const std::vector<TRequest> sent = Requests(before);
      QCOMPARE(sent.size(), size_t(1));
      QCOMPARE(sent[0].Code, 46);
      QVERIFY(sent[0].Write);
      QCOMPARE(sent[0].Payload, Bytes({s.shown + 50}));
      QCOMPARE(Kept(46), Bytes({s.shown + 50}));
    }
    QCOMPARE(Kept(8), indicator);
    // Typed text and Enter count as a change too; a read's value does not.
    before = LogSize();
    section->seContrast->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(section->seContrast->findChild<QLineEdit*>(), QStringLiteral("12"));
    QTest::keyClick(section->seContrast->findChild<QLineEdit*>(), Qt::Key_Return);
    QVERIFY(WaitForExchangeEnd());
    QCOMPARE(Kept(46), Bytes({62}));
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(section->seContrast->value(), -43);
    const size_t afterRead = LogSize();
    QCoreApplication::processEvents();
    QCOMPARE(LogSize(), afterRead);
    QVERIFY(!window_->ExchangeRunning());
    // A comma does nothing in the field.
    QTest::keyClicks(section->seContrast->findChild<QLineEdit*>(), QStringLiteral(","));
    QCOMPARE(section->seContrast->findChild<QLineEdit*>()->text(), QStringLiteral("-43"));
  }

  void calculationReadEditWrite() {
    Start();
    TConfigMeasuringCalcExtParamsFrame* section = Calc();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(section->bgSyncUnion->checkedId(), 1);
    QCOMPARE(section->bgPkeInterval->checkedId(), 1);
    QCOMPARE(section->bgStatistics.size(), size_t(9));
    QCOMPARE(section->bgMarkedValues.size(), size_t(12));
    for (QButtonGroup* g : section->bgStatistics) QCOMPARE(g->checkedId(), 1);
    for (QButtonGroup* g : section->bgMarkedValues) QCOMPARE(g->checkedId(), 0);

    section->bgSyncUnion->button(0)->click();
    section->bgStatistics[1]->button(3)->click();
    section->bgStatistics[8]->button(5)->click();
    section->bgMarkedValues[0]->button(1)->click();
    section->bgMarkedValues[11]->button(1)->click();
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(Kept(41), Bytes({0, 1, 1, 3, 1, 1, 1, 1, 1, 1, 5, 0, 0x01, 0x08}));

    // A stored code without a choice clears the row and is written back as it was.
    TDevByteArray odd = Kept(41);
    odd[4] = 2;
    QVERIFY(sim_->Engine().SetBlock({10, 41, 0}, odd));
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(section->bgStatistics[2]->checkedId(), -1);
    QCOMPARE(section->bgStatistics[1]->checkedId(), 3);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(Kept(41), odd);
  }

  // The odd contents of a meter from the field: read and written back untouched, every block goes
  // back with the bytes it came with; the unknown codes show as such.
  void oddContentsGoBackUntouched() {
    Start(TSimContent::Odd);
    const TDevByteArray groups = Kept(7), indicator = Kept(8), contrast = Kept(46), calc = Kept(41);
    TConfigIndicatorFrame* indicatorTab = Indicator();
    QVERIFY(indicatorTab);
    size_t before = LogSize();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    TChosenGroupsModel& right = *indicatorTab->frDisplayGroups->ChosenModel();
    QCOMPARE(right.data(right.IndexOf(0, 3)).toString(),
             QStringLiteral("Неизвестный параметр № 111 (Напряжение)"));
    QCOMPARE(right.data(right.IndexOf(2, 1)).toString(),
             QStringLiteral("Неизвестный параметр № 8 (Мощность профиля A)"));
    QCOMPARE(right.data(right.IndexOf(3)).toString(), QStringLiteral("Прочее (3)"));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    TConfigMeasuringCalcExtParamsFrame* calcTab = Calc();
    QVERIFY(calcTab);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(calcTab->bgSyncUnion->checkedId(), 0);
    const int intervals[] = {1, 3, 5, 3, 1, 5, 3, 1, 5};
    for (size_t i = 0; i < 9; ++i) QCOMPARE(calcTab->bgStatistics[i]->checkedId(), intervals[i]);
    QCOMPARE(calcTab->bgMarkedValues[1]->checkedId(), 1);  // bit 1 of 0xCA5A
    QCOMPARE(calcTab->bgMarkedValues[0]->checkedId(), 0);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    const std::map<int, TDevByteArray> read = stand_->Reads(before);
    for (int code : {7, 8, 41}) QCOMPARE(read.count(code), size_t(1));
    // 7, 8, 46 and 41; the contrast in force (46) is never read.
    QCOMPARE(stand_->WritesEqualReads(before, 4, {46}), QString());
    QCOMPARE(Kept(7), groups);
    QCOMPARE(Kept(8), indicator);
    QCOMPARE(Kept(46), contrast);
    // Bits 12-15 of the mask go back cleared.
    QCOMPARE(Kept(41), ProtocolWritten(41, calc));
    QVERIFY(Kept(41) != calc);
  }
};

KONFIG_GUI_TEST(IndicatorCalcSimTest)
#include "IndicatorCalcSimTest.moc"
