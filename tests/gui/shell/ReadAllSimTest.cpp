// Reading every chapter, and what a read of some chapters only leaves, against the stand-in meter:
// "Считать всё" reads every chapter in one exchange, from the read button's list and the menu;
// after a read of one chapter the chapters not read look so and the title names those read; a save
// of a set with chapters not read asks first, and each answer is checked on the saved file.
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <set>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"
#include "tests/support/TempDir.h"

namespace {

QAction* Act(const TMainForm& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

// The save that follows answers its file dialog with `path`.
void SaveTo(const QString& path) {
  TModalSeam::SetNextHandler([path](QDialog& d) {
    static_cast<QFileDialog&>(d).selectFile(path);
    return int(QDialog::Accepted);
  });
}

// The parameters a saved file holds, with their values.
struct TSavedFile {
  bool Read = false;
  std::unique_ptr<TParameters> Parameters = std::make_unique<TParameters>();
  TParametersList List;

  explicit TSavedFile(const QString& path) {
    RegisterStandardDrivers(Parameters->Drivers());
    std::string description;
    Read = Parameters->DriversManager().ReadDataFromFile(path.toStdString(), &List, description);
  }
  bool Holds(int index) const {
    for (const TIndexedParameter* p : List)
      if (p->Index == index) return true;
    return false;
  }
  uint8_t Byte(int index) const {
    return Parameters->Drivers().WorkingStorage()->ElementAt(index)->Bytes()[0];
  }
};

// The meter's Modbus address, which no new configuration holds.
constexpr uint8_t kMeterModbusAddress = 77;

}  // namespace

class ReadAllSimTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void readAllReadsEveryChapterInOneExchange() {
    TSimWindow stand;
    QVERIFY(stand.SetKept(38, {1, kMeterModbusAddress}));
    TMainForm& window = stand.Window();
    QAction* all = Act(window, "actReadAll");
    QVERIFY(all != nullptr);
    QCOMPARE(all->text().remove(QLatin1Char('&')), QStringLiteral("Считать всё"));
    QVERIFY(window.ReadButton()->menu()->actions().contains(all));
    QVERIFY(window.menuBar()->findChild<QMenu*>(QStringLiteral("mnuControl"))->actions().contains(all));
    // From any chapter, the connection's too.
    window.SelectChapter(0);
    const size_t start = stand.LogSize();
    all->trigger();
    QVERIFY(window.ExchangeRunning());
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window.ResultLabel()->text(), QStringLiteral("Успешно"));
    // Every chapter's blocks were read: the configuration's and the protocols' alike.
    std::set<int> blocks;
    for (const TSimWindow::TRequest& request : stand.Requests(start))
      if (!request.Write) blocks.insert(request.Code);
    for (int code : {8, 15, 38})
      QVERIFY2(blocks.count(code), qPrintable(QStringLiteral("block %1 not read").arg(code)));
    // Nothing is marked as not read; the title names the meter alone.
    QVERIFY2(!window.windowTitle().contains(QStringLiteral("считаны")), qPrintable(window.windowTitle()));
    for (int chapter = 1; chapter <= 5; ++chapter)
      QVERIFY(!Act(window, qPrintable(QStringLiteral("actChapter%1").arg(chapter)))->font().italic());
    // A save of everything asks nothing more and holds what the meter holds.
    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("all.tarvik880c"));
    SaveTo(path);
    window.SaveDataSet(TDataSetKind::All);
    const TSavedFile saved(path);
    QVERIFY(saved.Read);
    QCOMPARE(saved.Byte(pi::ModbusAddress), kMeterModbusAddress);
    CHECK_DIALOGS_DONE();
  }

  void aPartialReadIsMarkedAndASaveAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("read first") << int(mrYes);
    QTest::newRow("only what was read") << int(mrNo);
    QTest::newRow("cancel") << int(mrCancel);
  }

  void aPartialReadIsMarkedAndASaveAsksFirst() {
    QFETCH(int, answer);
    TSimWindow stand;
    QVERIFY(stand.SetKept(38, {1, kMeterModbusAddress}));
    TMainForm& window = stand.Window();
    window.SelectChapter(1);
    window.ReadWriteScope(esChapter, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window.ResultLabel()->text(), QStringLiteral("Успешно"));

    // The chapter read looks as ever; the others are marked, and the title names the one read.
    QVERIFY2(window.windowTitle().contains(QStringLiteral(", прочитан ")) &&
                 window.windowTitle().contains(QStringLiteral(" (считаны разделы: Конфигурация)[*]")),
             qPrintable(window.windowTitle()));
    QVERIFY(!Act(window, "actChapter1")->font().italic());
    for (int chapter = 2; chapter <= 5; ++chapter) {
      QAction* action = Act(window, qPrintable(QStringLiteral("actChapter%1").arg(chapter)));
      QVERIFY(action->font().italic());
      QVERIFY2(action->toolTip().endsWith(QStringLiteral(": не считан из прибора")),
               qPrintable(action->toolTip()));
    }

    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("meter.tarvik880c"));
    QStringList asked;
    AnswerMessage(answer, &asked);
    if (answer != mrCancel) SaveTo(path);
    const size_t start = stand.LogSize();
    window.SaveDataSet(TDataSetKind::All);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(
        asked[0],
        QStringLiteral("Из прибора считаны не все разделы набора данных \"Все параметры\". Не считаны: "
                       "\"Протокол МЭК-Канал(1)\", \"Протокол МЭК-Канал(2)\", \"Протокол Modbus\", "
                       "\"Web-интерфейс\".\r\nИх значения в файле не будут значениями прибора.\r\n\r\n"
                       "Считать эти разделы из прибора перед сохранением?\r\n\"Да\" — считать и сохранить "
                       "всё, \"Нет\" — сохранить только считанное, \"Отмена\" — не сохранять."));
    if (answer == mrYes) {
      // The chapters not read are read, then saved with the rest.
      QVERIFY(window.ExchangeRunning());
      QVERIFY(stand.WaitForExchangeEnd());
      QTRY_VERIFY(QFileInfo::exists(path));
      bool modbusRead = false;
      for (const TSimWindow::TRequest& request : stand.Requests(start))
        modbusRead = modbusRead || (!request.Write && request.Code == 38);
      QVERIFY(modbusRead);
      const TSavedFile saved(path);
      QVERIFY(saved.Read);
      QVERIFY(saved.Holds(pi::IndicatorShowTime));
      QCOMPARE(saved.Byte(pi::ModbusAddress), kMeterModbusAddress);
      QVERIFY(!Act(window, "actChapter4")->font().italic());
      QVERIFY(!window.HasUnsavedChanges());
    } else if (answer == mrNo) {
      // Only what the read brought: the configuration, none of the protocols.
      QVERIFY(!window.ExchangeRunning());
      QCOMPARE(stand.LogSize(), start);
      const TSavedFile saved(path);
      QVERIFY(saved.Read);
      QVERIFY(saved.Holds(pi::IndicatorShowTime));
      QVERIFY(!saved.Holds(pi::ModbusAddress));
    } else {
      QVERIFY(!window.ExchangeRunning());
      QVERIFY(!QFileInfo::exists(path));
      QVERIFY(window.HasUnsavedChanges());
    }
    CHECK_DIALOGS_DONE();
  }
};

KONFIG_GUI_TEST(ReadAllSimTest)
#include "ReadAllSimTest.moc"
