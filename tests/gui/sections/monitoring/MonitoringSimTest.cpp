// "Мониторинг", "Регистратор отклонений" and the quality archive flags ("Архив") against the stand-in meter
// in-process: read, tick and untick, write and the blocks the meter then holds; the capacity question; the
// odd contents of a meter from the field written back untouched, and kept through a change of the selection.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <cstring>
#include <map>

#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/params/ParameterIndexes.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/IxLabel.h"
#include "gui/sectionkit/DataMeasuringIntervalSelectorFrame.h"
#include "gui/sections/SectionsMap.h"
#include "gui/sections/monitoring/ConfigDeviationsDetectorFrame.h"
#include "gui/sections/monitoring/ConfigMonitoringFrame.h"
#include "gui/sections/monitoring/ConfigTelemeasuringFrame.h"
#include "gui/sections/monitoring/MonitoringTreeModel.h"
#include "gui/sections/quality/ConfigQualityArchiveFrame.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/selection/ChosenGroupsModel.h"
#include "gui/selection/TwoTreeEditor.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

class MonitoringSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;

  TSimWindow& Start(TSimContent content = TSimContent::Factory) {
    stand_ = std::make_unique<TSimWindow>(content);
    stand_->Window().resize(1100, 750);
    return *stand_;
  }
  TMainForm& Window() { return stand_->Window(); }

  TConfigQualityArchiveFrame* Archive() {
    return stand_->Tab<TConfigQualityArchiveFrame>(TSectionId::QualityArchive);
  }
  TConfigMonitoringFrame* Monitoring() { return stand_->Tab<TConfigMonitoringFrame>(TSectionId::Monitoring); }
  TConfigDeviationsDetectorFrame* Deviations() {
    return stand_->Tab<TConfigDeviationsDetectorFrame>(TSectionId::DeviationsDetector);
  }

  QString Exchange(int direction) { return stand_->Exchange(direction); }
  TDevByteArray Kept(uint8_t code) const { return stand_->Kept(code); }

  size_t LogSize() const { return stand_->LogSize(); }

  // The monitoring entries a block pair holds (codes 61 and 62), up to the end marker.
  std::vector<std::array<int, 3>> MonitoringEntries() const {
    TDevByteArray all = Kept(61);
    const TDevByteArray second = Kept(62);
    all.insert(all.end(), second.begin(), second.end());
    std::vector<std::array<int, 3>> out;
    for (size_t at = 0; at + 4 <= 6936 && all[at] != 0; at += 4)
      out.push_back({all[at], all[at + 1], all[at + 2] | all[at + 3] << 8});
    return out;
  }

  static void Tick(QAbstractItemModel& model, const QModelIndex& index) {
    QVERIFY(index.isValid());
    QVERIFY(model.setData(index, Qt::Checked, Qt::CheckStateRole));
  }
  static void Tick(TParamTreeModel& model, int node) {
    QVERIFY(node >= 0);
    Tick(model, model.IndexOf(node));
  }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  void monitoringReadTickWrite() {
    Start();
    TConfigMonitoringFrame* section = Monitoring();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    TParamTreeModel& model = *section->Model();
    QCOMPARE(model.State().EnabledLeafCount(), 0);
    QCOMPARE(section->frInterval->edtValue->text(), QStringLiteral("3"));
    QVERIFY(section->frInterval->rbSeconds->isChecked());
    QCOMPARE(section->lblDepth->text(), QStringLiteral("Глубина хранения: 0 дн."));
    const TParamTreeShape& tree = model.Shape();
    Tick(model, tree.FindLeaf(1, 1, 114));
    Tick(model, tree.FindLeaf(2, 0, 0));
    Tick(model, tree.FindLeaf(1, 0, 114));
    QVERIFY(section->lblDepth->text().endsWith(QStringLiteral(" дн.")));
    QVERIFY(section->lblDepth->text() != QStringLiteral("Глубина хранения: 0 дн."));
    // One minute: two steps up from 3 s gives 5 s; then minutes.
    section->frInterval->btnUp->click();
    section->frInterval->btnUp->click();
    section->frInterval->rbMinutes->click();
    QCOMPARE(section->frInterval->IntervalSeconds(), 300);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    // Written in tree order: voltage A and B, then current A.
    QCOMPARE(MonitoringEntries(), (std::vector<std::array<int, 3>>{{1, 0, 114}, {1, 1, 114}, {2, 0, 0}}));
    QCOMPARE(Kept(16).at(1), uint8_t(0x85));

    // Read back, one off and one on: the kept ones keep their order, the new one follows.
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(model.State().EnabledLeafCount(), 3);
    QCOMPARE(section->frInterval->edtValue->text(), QStringLiteral("5"));
    QVERIFY(section->frInterval->rbMinutes->isChecked());
    model.Toggle(tree.FindLeaf(1, 0, 114));
    Tick(model, tree.FindLeaf(1, 0, 8));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(MonitoringEntries(), (std::vector<std::array<int, 3>>{{1, 1, 114}, {2, 0, 0}, {1, 0, 8}}));
  }

  // A meter holding an interval its checks refuse (45 s): the read says so and the section shows it
  // as the meter holds it; a write of the section sends it back as read, unless the user chooses a
  // value, which is checked and sent.
  void aValueThatFailedItsChecksGoesBackAsRead() {
    TSimWindow& s = Start();
    TConfigMonitoringFrame* section = Monitoring();
    QVERIFY(section);
    TDevByteArray intervals = Kept(16);
    intervals[1] = 45;
    QVERIFY(s.SetKept(16, intervals));
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    Exchange(0);
    QTRY_COMPARE(TModalSeam::PendingAnswers(), 0);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].contains(QStringLiteral("верификацию")), qPrintable(shown[0]));
    // Shown as the meter holds it; untouched, it goes back so; a step takes the list's next value.
    QCOMPARE(section->frInterval->edtValue->text(), QStringLiteral("45"));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(Kept(16).at(1), uint8_t(45));
    section->frInterval->btnUp->click();
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(Kept(16).at(1), uint8_t(60));
  }

  // An interval the selector does not offer (another program set it), once in the section: shown as
  // it is, the depth computed from it, taken back as it was; a step, a typed number or a unit chosen
  // takes the list's values again, which go to the meter. Entering and leaving the field changes
  // nothing.
  void anIntervalTheSelectorLacks_data() {
    QTest::addColumn<uint8_t>("stored");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<uint8_t>("taken");
    QTest::newRow("45 s untouched") << uint8_t(45) << QString() << QStringLiteral("45") << 45 << uint8_t(45);
    QTest::newRow("45 s, focus in and out")
        << uint8_t(45) << QStringLiteral("focus") << QStringLiteral("45") << 45 << uint8_t(45);
    QTest::newRow("45 s, step up") << uint8_t(45) << QStringLiteral("up") << QStringLiteral("60") << 60
                                   << uint8_t(60);
    QTest::newRow("45 s, arrow down")
        << uint8_t(45) << QStringLiteral("down") << QStringLiteral("30") << 30 << uint8_t(30);
    QTest::newRow("45 s, 12 typed") << uint8_t(45) << QStringLiteral("type") << QStringLiteral("12") << 12
                                    << uint8_t(12);
    QTest::newRow("7 min untouched") << uint8_t(0x87) << QString() << QStringLiteral("7") << 420
                                     << uint8_t(0x87);
    QTest::newRow("7 min, seconds chosen")
        << uint8_t(0x87) << QStringLiteral("seconds") << QStringLiteral("6") << 6 << uint8_t(6);
  }

  void anIntervalTheSelectorLacks() {
    QFETCH(uint8_t, stored);
    QFETCH(QString, action);
    QFETCH(QString, shown);
    QFETCH(int, seconds);
    QFETCH(uint8_t, taken);
    TSimWindow& s = Start(TSimContent::Odd);
    TConfigMonitoringFrame* section = Monitoring();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    TParameters& parameters = s.Commons().Parameters();
    TParametersList list;
    list.Add(parameters.Param(pi::CalcIntervalSecondsMinutes));
    auto bytes = parameters.Drivers().WorkingStorage()->ElementAt(pi::CalcIntervalSecondsMinutes)->Bytes();
    bytes[0] = stored;
    parameters.Drivers().GUI()->SetValuesIntoControls(&list);
    TDataMeasuringIntervalSelectorFrame& f = *section->frInterval;
    const bool minutes = (stored & 0x80) != 0;
    QCOMPARE(f.edtValue->text(), QString::number(stored & 0x7F));
    QCOMPARE(f.rbMinutes->isChecked(), minutes);
    QCOMPARE(f.lblNotListed->text(), QStringLiteral("%1 %2 — нет в списке")
                                         .arg(stored & 0x7F)
                                         .arg(minutes ? QStringLiteral("мин") : QStringLiteral("с")));
    QVERIFY(f.lblNotListed->isVisible());
    if (action == QStringLiteral("focus")) {
      f.edtValue->setFocus();
      section->tvParams->setFocus();
      emit f.edtValue->editingFinished();
    } else if (action == QStringLiteral("up")) {
      f.btnUp->click();
    } else if (action == QStringLiteral("down")) {
      QTest::keyClick(f.edtValue, Qt::Key_Down);
    } else if (action == QStringLiteral("type")) {
      f.edtValue->selectAll();
      QTest::keyClicks(f.edtValue, QStringLiteral("12"));
      emit f.edtValue->editingFinished();
    } else if (action == QStringLiteral("seconds")) {
      f.rbSeconds->click();
    }
    QCOMPARE(f.edtValue->text(), shown);
    QCOMPARE(f.IntervalSeconds(), seconds);
    QCOMPARE(f.lblNotListed->isVisible(), action.isEmpty() || action == QStringLiteral("focus"));
    // The depth of a record of the odd contents' selection at that interval.
    QVERIFY(section->Model()->State().EnabledLeafCount() > 0);
    QCOMPARE(section->lblDepth->text(),
             QStringLiteral("Глубина хранения: ") +
                 QString::fromStdString(section->Selection().DepthText(section->Model()->State(), seconds)));
    parameters.Drivers().GUI()->GetValuesFromControls(&list);
    QCOMPARE(bytes[0], taken);
    if (!IsListedInterval(TMeasuringIntervalKind::SecondsMinutes, taken & 0x7F)) return;
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(Kept(16).at(1), taken);
  }

  void monitoringCapacityQuestion() {
    Start();
    // 1730 entries the program does not know fill the record (the meter holds them all).
    TDevByteArray first(4000, 0), second(4000, 0);
    for (int i = 0; i < 1730; ++i) {
      TDevByteArray& block = i < 1000 ? first : second;
      const size_t at = 4 * static_cast<size_t>(i < 1000 ? i : i - 1000);
      block[at] = 1, block[at + 2] = static_cast<uint8_t>(i),
      block[at + 3] = 0x80 | static_cast<uint8_t>(i >> 8);
    }
    QVERIFY(stand_->Sim().Engine().SetBlock({10, 61, 0}, first));
    QVERIFY(stand_->Sim().Engine().SetBlock({10, 62, 0}, second));
    TConfigMonitoringFrame* section = Monitoring();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(section->Model()->rowCount(section->Model()->UnknownIndex()), 1730);
    TParamTreeModel& model = *section->Model();
    const int phaseA = model.Shape().Node(model.Shape().FindLeaf(1, 0, 114)).Parent;
    const int total = model.Shape().Node(phaseA).TotalLeaves();
    QStringList shown;
    AnswerMessage(mrNo, &shown);
    Tick(model, phaseA);
    QCOMPARE(shown,
             QStringList{QStringLiteral("Недостаточно свободных мест для добавления параметров для "
                                        "архивирования. Продолжить, добавив 4 параметров из %1 запрошенных?")
                             .arg(total)});
    QCOMPARE(model.State().EnabledLeafCount(), 0);
    AnswerMessage(mrYes);
    Tick(model, phaseA);
    QCOMPARE(model.State().EnabledLeafCount(), 4);
    shown.clear();
    AnswerMessage(mrOk, &shown);
    Tick(model, model.Shape().FindLeaf(2, 0, 0));
    QCOMPARE(shown,
             QStringList{QStringLiteral("Нет свободных мест для добавления параметров для архивирования")});
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    const auto entries = MonitoringEntries();
    QCOMPARE(entries.size(), size_t(1734));
    QCOMPARE(entries[1729], (std::array<int, 3>{1, 0, 0x8000 | 1729}));
    QCOMPARE(entries[1730], (std::array<int, 3>{1, 0, 114}));
  }

  // The record's entries the tree lacks are items of their own node: ticked as read, dropped from
  // the write when unticked, taking a place again when ticked back; they count in the capacity.
  void monitoringUnknownItems() {
    Start();
    const TParamTreeShape& tree = TParamTreeShape::Shared(MonitoringTreeSpec());
    const int phaseA = tree.Node(tree.FindLeaf(1, 0, 114)).Parent;
    const int total = tree.Node(phaseA).TotalLeaves();
    const int unknown = 1730 - (total - 10);
    TDevByteArray record(8000, 0);
    auto put = [&record](int i, int m, int p, int c) {
      const size_t at = 4 * static_cast<size_t>(i);
      record[at] = static_cast<uint8_t>(m), record[at + 1] = static_cast<uint8_t>(p);
      record[at + 2] = static_cast<uint8_t>(c), record[at + 3] = static_cast<uint8_t>(c >> 8);
    };
    for (int i = 0; i < unknown; ++i) put(i, 1, i % 6, 0x8000 | i);
    for (int i = 0; i < total - 10; ++i) {
      const TChosenParam p = ChosenFromLeaf(tree, tree.LeafNode(tree.Node(phaseA).FirstLeaf + i));
      put(unknown + i, p.Measurer, p.PhaseByte, p.Code);
    }
    QVERIFY(
        stand_->Sim().Engine().SetBlock({10, 61, 0}, TDevByteArray(record.begin(), record.begin() + 4000)));
    QVERIFY(stand_->Sim().Engine().SetBlock({10, 62, 0}, TDevByteArray(record.begin() + 4000, record.end())));
    TConfigMonitoringFrame* section = Monitoring();
    QVERIFY(section);
    TMonitoringTreeModel& model = *section->Model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 1);  // no unknown node before there is anything to show
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex node = model.UnknownIndex();
    QCOMPARE(model.rowCount(node), unknown);
    QVERIFY(section->tvParams->isExpanded(node));
    QCOMPARE(node.data().toString(),
             QStringLiteral("Прочитаны из прибора, нет в списке (%1/%1)").arg(unknown));
    QCOMPARE(model.index(1, 0, node).data().toString(),
             QStringLiteral("Неизвестный параметр № 32769 (Напряжение), фаза 1"));
    QCOMPARE(model.index(1, 0, node).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.State().EnabledLeafCount(), total - 10);

    // 1730 chosen: phase B asks for four of its quantities.
    const int phaseB = tree.Node(tree.FindLeaf(1, 1, 114)).Parent;
    const int totalB = tree.Node(phaseB).TotalLeaves();
    QStringList shown;
    AnswerMessage(mrYes, &shown);
    Tick(model, phaseB);
    QCOMPARE(shown,
             QStringList{QStringLiteral("Недостаточно свободных мест для добавления параметров для "
                                        "архивирования. Продолжить, добавив 4 параметров из %1 запрошенных?")
                             .arg(totalB)});
    QCOMPARE(model.State().EnabledLeafCount(), total - 6);
    // One unknown entry off and on again: a place of its own, and the record is as it was.
    Tick(model, model.index(0, 0, node));
    QCOMPARE(model.index(0, 0, node).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(node.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    Tick(model, model.index(0, 0, node));
    QCOMPARE(model.index(0, 0, node).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Off, its place taken by a quantity of the tree: it cannot come back.
    Tick(model, model.index(0, 0, node));
    Tick(model, tree.LeafNode(tree.Node(phaseA).FirstLeaf + total - 10));
    shown.clear();
    AnswerMessage(mrOk, &shown);
    Tick(model, model.index(0, 0, node));
    QCOMPARE(shown,
             QStringList{QStringLiteral("Нет свободных мест для добавления параметров для архивирования")});
    QCOMPARE(model.index(0, 0, node).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(node.data().toString(),
             QStringLiteral("Прочитаны из прибора, нет в списке (%1/%2)").arg(unknown - 1).arg(unknown));

    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    // The dropped one is gone, the rest keep their order, the five new ones follow in tree order.
    const auto entries = MonitoringEntries();
    QCOMPARE(entries.size(), size_t(1734));
    QCOMPARE(entries[0], (std::array<int, 3>{1, 1, 0x8000 | 1}));
    std::vector<int> leaves;
    for (int i = 0; i <= total - 10; ++i) leaves.push_back(tree.Node(phaseA).FirstLeaf + i);
    for (int i = 0; i < 4; ++i) leaves.push_back(tree.Node(phaseB).FirstLeaf + i);
    for (size_t i = 0; i < leaves.size(); ++i) {
      const TChosenParam p = ChosenFromLeaf(tree, tree.LeafNode(leaves[i]));
      QCOMPARE(entries[static_cast<size_t>(unknown - 1) + i],
               (std::array<int, 3>{p.Measurer, p.PhaseByte, p.Code}));
    }
    // Read back: the node holds what was written.
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(model.rowCount(model.UnknownIndex()), unknown - 1);
    // The node's own box: all off, then all back (their places are free again).
    Tick(model, model.UnknownIndex());
    QCOMPARE(model.UnknownIndex().data().toString(),
             QStringLiteral("Прочитаны из прибора, нет в списке (0/%1)").arg(unknown - 1));
    QCOMPARE(section->Selection().Count(model.State()), 1734 - (unknown - 1));
    Tick(model, model.UnknownIndex());
    QCOMPARE(model.UnknownIndex().data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(section->Selection().Count(model.State()), 1734);
  }

  void deviationsReadEditWrite() {
    Start();
    TConfigDeviationsDetectorFrame* section = Deviations();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    TTwoTreeEditor& editor = *section->frEditor;
    QCOMPARE(editor.Groups().ItemCount(0), 0);
    QVERIFY(!section->gbLimits->isEnabled());
    TParamTreeModel& left = *editor.AvailableModel();
    Tick(left, left.Shape().FindLeaf(1, 2, 114));  // voltage C
    Tick(left, left.Shape().FindLeaf(1, 0, 109));  // the frequency: no phases
    editor.Select(0);
    editor.btnAdd->click();
    QCOMPARE(editor.Groups().ItemCount(0), 2);
    editor.Select(0, 0);
    QVERIFY(section->gbLimits->isEnabled());
    QCOMPARE(section->edtUpper->text(), QStringLiteral("0,0000"));
    section->edtUpper->selectAll();
    TypeText(section->edtUpper, QStringLiteral("240,5"));
    section->edtLower->selectAll();
    TypeText(section->edtLower, QStringLiteral("200"));
    editor.Select(0, 1);
    section->edtUpper->selectAll();
    TypeText(section->edtUpper, QStringLiteral("50,2"));
    editor.Select(0, 0);
    QCOMPARE(section->edtUpper->text(), QStringLiteral("240,5000"));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    TDevByteArray expected(240, 0);
    auto entry = [&expected](size_t i, int m, int p, int c, float upper, float lower) {
      expected[12 * i] = static_cast<uint8_t>(m), expected[12 * i + 1] = static_cast<uint8_t>(p);
      expected[12 * i + 2] = static_cast<uint8_t>(c), expected[12 * i + 3] = static_cast<uint8_t>(c >> 8);
      std::memcpy(expected.data() + 12 * i + 4, &upper, 4);
      std::memcpy(expected.data() + 12 * i + 8, &lower, 4);
    };
    // Tree order: voltage C before the frequency.
    const bool cFirst = left.Shape().FindLeaf(1, 2, 114) < left.Shape().FindLeaf(1, 0, 109);
    entry(cFirst ? 0 : 1, 1, 2, 114, cFirst ? 240.5f : 50.2f, cFirst ? 200.0f : 0.0f);
    entry(cFirst ? 1 : 0, 1, 0, 109, cFirst ? 50.2f : 240.5f, cFirst ? 0.0f : 200.0f);
    QCOMPARE(FirstDifference(Kept(14), expected), -1);
  }

  // The odd contents: unknown monitoring entries listed, the deviations list ending early; all of
  // it written back untouched byte for byte, and the unknown entry kept through a change.
  void oddContentsGoBackUntouched() {
    Start(TSimContent::Odd);
    const TDevByteArray monitoring = Kept(61), interval = Kept(16), deviations = Kept(14);
    TConfigMonitoringFrame* section = Monitoring();
    QVERIFY(section);
    size_t before = LogSize();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    const QModelIndex unknown = section->Model()->UnknownIndex();
    QCOMPARE(section->Model()->rowCount(unknown), 1);
    QCOMPARE(section->Model()->index(0, 0, unknown).data().toString(),
             QStringLiteral("Неизвестный параметр № 111 (Напряжение), фаза 0"));
    QCOMPARE(section->Model()->State().EnabledLeafCount(), 11);
    QCOMPARE(section->frInterval->edtValue->text(), QStringLiteral("2"));
    QVERIFY(section->frInterval->rbMinutes->isChecked());
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    TConfigDeviationsDetectorFrame* devSection = Deviations();
    QVERIFY(devSection);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(devSection->frEditor->Groups().ItemCount(0), 2);
    QCOMPARE(devSection->edtUpper->text(), QStringLiteral("10,0000"));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    const std::map<int, TDevByteArray> read = stand_->Reads(before);
    for (int code : {14, 16, 61, 62}) QCOMPARE(read.count(code), size_t(1));
    QCOMPARE(stand_->WritesEqualReads(before, 4), QString());
    QCOMPARE(Kept(61), monitoring);
    QCOMPARE(Kept(16), interval);
    QCOMPARE(Kept(14), deviations);

    // A change keeps the unknown entry in its place; the others still chosen keep their order.
    section = Monitoring();
    TParamTreeModel& model = *section->Model();
    model.Toggle(model.Shape().FindLeaf(1, 0, 8));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(MonitoringEntries(), (std::vector<std::array<int, 3>>{{1, 0, 114},
                                                                   {1, 1, 114},
                                                                   {1, 1, 8},
                                                                   {1, 2, 114},
                                                                   {1, 2, 8},
                                                                   {1, 0, 111},
                                                                   {1, 0, 109},
                                                                   {2, 0, 0},
                                                                   {2, 1, 0},
                                                                   {2, 2, 0},
                                                                   {4, 0, 1}}));
    // A limit edited: the record is written whole, without what followed the end of the list.
    devSection = Deviations();
    devSection->frEditor->Select(0, 1);
    devSection->edtLower->selectAll();
    TypeText(devSection->edtLower, QStringLiteral("1"));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    TDevByteArray expected(deviations.begin(), deviations.begin() + 24);
    expected.resize(240, 0);
    const float one = 1.0f;
    std::memcpy(expected.data() + 12 + 8, &one, 4);
    QCOMPARE(FirstDifference(Kept(14), expected), -1);
  }

  // Telemeasuring carries nothing: reading or writing it alone starts no exchange. Its interval is
  // the one a read of the meter gives, read-only: before any read, after one whatever byte the
  // meter sent, and after a file that carried another value.
  void telemeasuringIsReadOnly() {
    TSimWindow& s = Start();
    TParameters& parameters = s.Commons().Parameters();
    TDriverElementStorage* stored = parameters.Drivers().WorkingStorage()->ReturnDriverElement(
        parameters.Param(pi::CalcIntervalMilliseconds));
    auto* section = stand_->Tab<TConfigTelemeasuringFrame>(TSectionId::Telemeasuring);
    QVERIFY(section);
    QVERIFY(section->lblReadOnly->isVisible());
    QCOMPARE(section->frInterval->edtValue->text(), QStringLiteral("200"));
    QVERIFY(!section->frInterval->btnUp->isEnabled());
    QTest::keyClick(section->frInterval->edtValue, Qt::Key_Up);
    QCOMPARE(section->frInterval->edtValue->text(), QStringLiteral("200"));
    QVERIFY(section->tvParams->model()->rowCount() == 3);
    for (TSectionOperation operation : {TSectionOperation::Read, TSectionOperation::Write}) {
      const size_t before = LogSize();
      QStringList shown;
      AnswerMessage(mrOk, &shown);
      Window().ReadWriteScope(esSection, operation);
      QCOMPARE(shown, QStringList{QStringLiteral(
                          "Обмен с прибором не выполнен.\r\nВыберите хотя бы один параметр для "
                          "конфигурирования.")});
      QCOMPARE(LogSize(), before);
    }
    // The meter's byte is never taken: a read of the intervals gives 200 ms.
    TDevByteArray intervals = Kept(16);
    intervals[0] = 7;
    QVERIFY(s.Sim().Engine().SetBlock({10, 16, 0}, intervals));
    QVERIFY(Monitoring());
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(stored->Bytes()[0], uint8_t(20));
    QVERIFY(stand_->Tab<TConfigTelemeasuringFrame>(TSectionId::Telemeasuring));
    QCOMPARE(section->frInterval->edtValue->text(), QStringLiteral("200"));
    // A file holding 500 ms: the storage takes it, the section still shows what the meter uses.
    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("interval.tarvik880c"));
    stored->Bytes()[0] = 50;
    TParametersList list;
    list.Add(parameters.Param(pi::CalcIntervalMilliseconds));
    QVERIFY(parameters.DriversManager().WriteDataToFile(path.toStdString(), &list, "interval"));
    stored->Bytes()[0] = 20;
    QVERIFY(Window().LoadFile(path));
    QCoreApplication::processEvents();
    QCOMPARE(stored->Bytes()[0], uint8_t(50));
    QCOMPARE(section->frInterval->edtValue->text(), QStringLiteral("200"));
  }

  // The archive flags: cells ticked by the user give the size and depth of the 10-minute archive
  // and go to the meter; "Выкл. все" keeps the bits without a cell; untouched sets go back as read.
  void archiveFlags() {
    Start(TSimContent::Odd);
    const TDevByteArray block = Kept(3);
    TConfigQualityArchiveFrame* section = Archive();
    QVERIFY(section);
    size_t before = LogSize();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QVERIFY(section->Cell(0)->isChecked());
    QVERIFY(section->Cell(12)->isChecked());
    QVERIFY(!section->Cell(13)->isChecked());
    QCOMPARE(section->Cell(113), nullptr);  // the 1-minute archive has no Pst
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(stand_->WritesEqualReads(before, -1), QString());
    // The 400 bytes before the records go back zeroed.
    QCOMPARE(Kept(3), ProtocolWritten(3, block));

    // 10 minutes: phases A, B, C, δU and harmonics 2..5 only.
    section->tvIntervals->setCurrentItem(section->tvIntervals->topLevelItem(1));
    QCOMPARE(section->gbArchive->title(), QStringLiteral("10 минут"));
    section->btnAllOff->click();
    QCOMPARE(section->lblDepth->text(), QStringLiteral("Глубина хранения: 0 дн."));
    for (int bit : {0, 1, 2, 6, 11, 12, 13, 14}) section->Cell(bit)->click();
    QCOMPARE(section->lblDepth->text(), QStringLiteral("Глубина хранения: 2059 дн."));
    // The 1-minute archive: everything off by the button; the harmonics back on by the grid's menu.
    section->tvIntervals->setCurrentItem(section->tvIntervals->topLevelItem(0));
    section->btnAllOff->click();
    section->GridCommand(TArchiveGrid::Harmonics, 0);
    section->GridCommand(TArchiveGrid::Harmonics, 2);
    section->GridCommand(TArchiveGrid::Phases, 2);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    auto flags = [](std::initializer_list<int> bits) {
      TDevByteArray f(16, 0);
      for (int b : bits) f[static_cast<size_t>(b / 8)] |= static_cast<uint8_t>(1u << (b % 8));
      return f;
    };
    const TDevByteArray now = Kept(3);
    QCOMPARE(TDevByteArray(now.begin() + 400, now.begin() + 416),
             flags({0, 1, 2, 3, 4, 5, 63, 121, 122, 123, 124, 125, 126, 127}));
    QCOMPARE(TDevByteArray(now.begin() + 416, now.begin() + 432),
             flags({0, 1, 2, 6, 11, 12, 13, 14, 63, 121, 127}));
    QCOMPARE(TDevByteArray(now.begin() + 432, now.end()), TDevByteArray(block.begin() + 432, block.end()));
  }

  // A confirmed change of the connection scheme switches phases A, B and C in all four archives;
  // a refused one changes nothing. A cell's label toggles it like its box.
  void archiveFollowsTheSchemeAndLabelsToggle() {
    Start(TSimContent::Odd);
    TConfigQualityArchiveFrame* section = Archive();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    const TDevByteArray block = Kept(3);
    auto* inputs = static_cast<TConfigMeasuringEntriesFrame*>(
        Window().SectionsMap()->Section(TSectionId::MeasuringEntries));
    const struct {
      int scheme;  // 0 three-wire, 1 four-wire
      int answer;
      bool phasesOn;
    } steps[] = {{1, mrYes, true}, {0, mrNo, true}, {1, mrYes, true}, {0, mrYes, false}, {1, mrNo, false}};
    for (const auto& step : steps) {
      if (inputs->cbScheme->currentIndex() == step.scheme) {
        AnswerMessage(mrNo);
        inputs->cbScheme->setCurrentIndex(1 - step.scheme);
      }
      AnswerMessage(step.answer);
      inputs->cbScheme->setCurrentIndex(step.scheme);
      for (int a = 0; a < kQualityArchiveCount; ++a)
        for (int bit = 0; bit < 6; ++bit)
          QCOMPARE(section->Flags(static_cast<TQualityArchive>(a)).Bit(bit),
                   bit < 3 ? step.phasesOn : ((block[static_cast<size_t>(400 + 16 * a)] >> bit) & 1) != 0);
      QCOMPARE(section->Cell(1)->isChecked(), step.phasesOn);
    }
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    TDevByteArray expected = ProtocolWritten(3, block);
    for (int a = 0; a < kQualityArchiveCount; ++a) expected[static_cast<size_t>(400 + 16 * a)] &= 0xF8;
    QCOMPARE(FirstDifference(Kept(3), expected), -1);

    // The label of δU1 in the 10-minute archive: a click toggles the flag and the depth follows.
    section->tvIntervals->setCurrentItem(section->tvIntervals->topLevelItem(1));
    auto* label = section->findChild<TIxLabel*>(QStringLiteral("lblBit60"));
    QVERIFY(label);
    const bool was = section->Cell(60)->isChecked();
    const QString depth = section->lblDepth->text();
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(section->Cell(60)->isChecked(), !was);
    QCOMPARE(section->Flags(TQualityArchive::TenMinutes).Bit(60), !was);
    QVERIFY2(section->lblDepth->text() != depth, qPrintable(depth));
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(section->Cell(60)->isChecked(), was);
    QCOMPARE(section->lblDepth->text(), depth);
  }
};

KONFIG_GUI_TEST(MonitoringSimTest)
#include "MonitoringSimTest.moc"
