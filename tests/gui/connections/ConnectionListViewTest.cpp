// The connection list view: the meter tree and the grid under it, adding through the editor,
// deleting (the tree follows), the selection check, the widths, and the ".ccnn" files.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include "gui/connections/ConnectionListFrame.h"
#include "gui/connections/EditConnectionForm.h"
#include "gui/connections/EditCustomConModeFrame.h"
#include "gui/connections/EditCustomDeviceFrame.h"
#include "gui/ix/StringGrid.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "tests/gui/support/GuiTest.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Each meter uses the given protocol (Orbis by default) over TCP/IP on port 5001. Giving a
// different address makes a second connection of the same meter.
TccnConnection Meter(TDeviceType type, int32_t number, TDeviceProtocolType protocol = dptOrbis,
                     const std::string& address = "10.0.0.1") {
  TccnConnection c;
  c.CustomDevice = NewDevice(type);
  c.CustomDevice->FactoryNum = number;
  c.CustomDeviceProtocol = NewDeviceProtocol(protocol);
  auto mode = std::make_unique<TccnDirectTCPIPConMode>();
  mode->TCPIP().IpAddress = address;
  mode->TCPIP().IpPort = 5001;
  c.CustomConMode = std::move(mode);
  return c;
}

// The tree as text: "caption(child, child(...))".
QString TreeText(const QTreeWidgetItem* item) {
  QString text = item->text(0);
  if (item->childCount() == 0) return text;
  QStringList children;
  // Children are visited in order, so the text also checks the sorting. For example, Tarvik shows
  // (1, 2) although number 2 was added first.
  for (int i = 0; i < item->childCount(); ++i) children << TreeText(item->child(i));
  return text + QLatin1Char('(') + children.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString Vorn() { return Q(DeviceTypeFullName(dtVornAS)); }
QString Tarvik() { return Q(DeviceTypeFullName(dtTarvik880)); }

}  // namespace

class ConnectionListViewTest : public QObject {
  Q_OBJECT

  TccnConnectionListUIOptions options_;
  // Holds the .ccnn files written by the file test.
  const TTempDir dir_;

  // Connections are added in the given order, and the root node's grid shows them in that order.
  void Fill(TccnConnectionList& list, std::initializer_list<TccnConnection*> connections) {
    for (TccnConnection* c : connections) list.AddConnection(*c);
  }

 private slots:
  // Every view shares the configurator options: two models, with Orbis only.
  void initTestCase() { AddConfiguratorDeviceTypes(options_); }

  void treeGroupsByModelAndNumberAndGridFollowsTheNode() {
    TccnConnectionList list;
    TccnConnection a = Meter(dtVornAS, 5), b = Meter(dtTarvik880, 2),
                   c = Meter(dtVornAS, 5, dptOrbis, "10.0.0.2"), d = Meter(dtTarvik880, 1);
    Fill(list, {&a, &b, &c, &d});
    TccnConnectionListFrame view(nullptr, &options_, &list);
    // Both VornAS 5 connections share one node, and the Tarvik numbers are sorted within their
    // model.
    QCOMPARE(TreeText(view.Tree()->topLevelItem(0)),
             QStringLiteral("Измерители(%1(5), %2(1, 2))").arg(Vorn(), Tarvik()));
    // The root is selected at first: every connection, in list order.
    QCOMPARE(view.Grid()->RowCount(), 5);
    QCOMPARE(TccnConnectionListFrame::DeviceCellText(*view.RowConnection(1)),
             Q(DeviceTypeShortName(dtVornAS)) + QStringLiteral("  №5"));
    // -1 as the number selects the whole model node. Row 1 then holds number 1, although number 2
    // was added first.
    QVERIFY(view.SelectNode(dtTarvik880, -1));
    QCOMPARE(view.Grid()->RowCount(), 3);
    QCOMPARE(view.RowConnection(1)->CustomDevice->FactoryNum, 1);
    QVERIFY(view.SelectNode(dtVornAS, 5));
    QCOMPARE(view.Grid()->RowCount(), 3);
    // There is no VornAS 6 node, so SelectNode returns false.
    QVERIFY(!view.SelectNode(dtVornAS, 6));
    // Ctrl+A selects every row.
    QTest::keyClick(view.Grid(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view.Grid()->Selection().Top, 1);
    QCOMPARE(view.Grid()->Selection().Bottom, 2);
  }

  void deletingFollowsTheTree() {
    TccnConnectionList list;
    TccnConnection a = Meter(dtVornAS, 5), b = Meter(dtVornAS, 5, dptOrbis, "10.0.0.2"),
                   c = Meter(dtTarvik880, 1);
    Fill(list, {&a, &b, &c});
    TccnConnectionListFrame view(nullptr, &options_, &list);
    view.SelectNode(dtVornAS, 5);
    // This focuses the first of the two VornAS 5 rows, so the single-row question is asked.
    view.Grid()->FocusCell(1, 1);
    QStringList asked;
    AnswerMessage(mrYes, &asked);
    view.DeleteConnections();
    QCOMPARE(asked, QStringList{QStringLiteral("Удалить выделенное подключение?")});
    QCOMPARE(list.Count(), 2);
    // One of two connections of the same meter: its node stays.
    QCOMPARE(TreeText(view.Tree()->topLevelItem(0)),
             QStringLiteral("Измерители(%1(5), %2(1))").arg(Vorn(), Tarvik()));
    // The current row moves to the remaining VornAS 5 connection.
    QCOMPARE(view.RowConnection(view.Grid()->Row())->CustomDevice->FactoryNum, 5);
    // The only connection of a model: the model's node goes.
    view.DeleteConnections();  // refused: nothing queued answers, so the question counts as No
    QCOMPARE(TModalSeam::TakeUnanswered().size(), 1);
    QCOMPARE(list.Count(), 2);
    // The current row is the last VornAS connection, so deleting it removes the VornAS node as
    // well.
    AnswerMessage(mrYes);
    view.DeleteConnections();
    QCOMPARE(list.Count(), 1);
    QCOMPARE(TreeText(view.Tree()->topLevelItem(0)), QStringLiteral("Измерители(%1(1))").arg(Tarvik()));

    // Several rows at once.
    TccnConnection d = Meter(dtTarvik880, 2), e = Meter(dtVornAS, 9);
    Fill(list, {&d, &e});
    // The connections were added straight to the list, so the view is rebuilt from it before the
    // rows are selected.
    view.BindList();
    // The selection covers the three data rows, which is why the question names 3.
    view.Grid()->SetSelection({0, 1, 4, 3});
    asked.clear();
    AnswerMessage(mrYes, &asked);
    view.DeleteConnections();
    QCOMPARE(asked, QStringList{QStringLiteral("Удалить выделенные подключения (3)?")});
    QCOMPARE(list.Count(), 0);
    // With the list empty, the grid has no data and the root has no children.
    QVERIFY(view.GridEmpty());
    QCOMPARE(TreeText(view.Tree()->topLevelItem(0)), QStringLiteral("Измерители"));
  }

  void addedConnectionGetsItsNodeAndRow() {
    TccnConnectionList list;
    TccnConnection a = Meter(dtTarvik880, 1);
    Fill(list, {&a});
    TccnConnectionListFrame view(nullptr, &options_, &list);
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TccnEditConnectionForm&>(d);
      KCOMPARE(form.windowTitle(), QStringLiteral("Добавить подключение"));
      // The model of the current row is proposed.
      KCOMPARE(form.Editor()->DeviceTypeBox()->currentText(), Tarvik());
      form.Editor()
          ->DeviceEditor()
          ->findChild<TccnNumberEdit*>(QStringLiteral("edtFactoryNum"))
          ->SetValue(77);
      form.Editor()->ConModeTypeBox()->setCurrentIndex(
          form.Editor()->ConModeTypeBox()->findText(QStringLiteral("TCP/IP")));
      form.Editor()
          ->ConModeEditor()
          ->findChild<QLineEdit*>(QStringLiteral("edtIpAddress"))
          ->setText(QStringLiteral("127.0.0.1"));
      form.OkButton()->click();
      return form.result();
    });
    view.AddConnection();
    CHECK_HANDLERS();
    QCOMPARE(list.Count(), 2);
    QCOMPARE(TreeText(view.Tree()->topLevelItem(0)), QStringLiteral("Измерители(%1(1, 77))").arg(Tarvik()));
    // The new connection's node becomes the current tree item.
    const auto* node = static_cast<const TccnDeviceNode*>(view.Tree()->currentItem());
    QCOMPARE(node->FactoryNum(), 77);
    QCOMPARE(view.CurrentConnection()->CustomDevice->FactoryNum, 77);
    // The added connection gets ConID 1 and keeps it through the edit below.
    QCOMPARE(view.CurrentConnection()->ConID, 1);

    // Changing the number moves it to another node.
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TccnEditConnectionForm&>(d);
      KCOMPARE(form.windowTitle(), QStringLiteral("Изменить подключение"));
      form.Editor()->DeviceEditor()->findChild<TccnNumberEdit*>(QStringLiteral("edtFactoryNum"))->SetValue(3);
      form.OkButton()->click();
      return form.result();
    });
    view.EditConnection();
    CHECK_HANDLERS();
    QCOMPARE(TreeText(view.Tree()->topLevelItem(0)), QStringLiteral("Измерители(%1(1, 3))").arg(Tarvik()));
    QCOMPARE(view.CurrentConnection()->ConID, 1);
    QCOMPARE(list.FindItem(1)->CustomDevice->FactoryNum, 3);
  }

  void selectionCheckNamesWhatIsWrong() {
    TccnConnectionList list;
    TccnConnectionListFrame empty(nullptr, &options_, &list);
    // An empty list is reported before any row is examined.
    QCOMPARE(Q(empty.CheckSelection()), QStringLiteral("Таблица подключений пуста"));

    TccnConnection good = Meter(dtTarvik880, 1), iec = Meter(dtVornAS, 8, dptIEC104);
    Fill(list, {&good, &iec});
    TccnConnectionListFrame view(nullptr, &options_, &list);
    // Selecting a row moves the tree to that meter's node, as the node checks below show.
    view.SelectConnectionRow(iec.ConID);
    QCOMPARE(Q(view.CheckSelection()),
             QStringLiteral("Заданный тип протокола для данного типа измерителя не поддерживается"));
    const auto* node = static_cast<const TccnDeviceNode*>(view.Tree()->currentItem());
    QCOMPARE(node->DeviceType(), int(dtVornAS));
    QCOMPARE(node->FactoryNum(), 8);
    QCOMPARE(view.CurrentConnection()->ConID, iec.ConID);
    // Going back to the root (-1, -1) makes the good row reachable. Its check returns empty text.
    view.SelectNode(-1, -1);
    view.SelectConnectionRow(good.ConID);
    QCOMPARE(Q(view.CheckSelection()), QString());
  }

  void widthsAreTakenFromAndStoredIntoTheList() {
    TccnConnectionList list;
    list.UIParams.DeviceTreeViewParams.Width = 150;
    list.UIParams.ConnectionGridParams.StatusColWidth = 20;
    list.UIParams.ConnectionGridParams.DevTypeColWidth = 111;
    list.UIParams.ConnectionGridParams.ConModeParamColWidth = 222;
    TccnConnectionListFrame view(nullptr, &options_, &list);
    // The stored status width of 20 is shown as 0: the status column stays hidden.
    QCOMPARE(view.Grid()->ColWidths(0), 0);
    QCOMPARE(view.Grid()->ColWidths(1), 111);
    QCOMPARE(view.Grid()->ColWidths(4), 222);
    // A column is widened by dragging its border in the header; the status column stays hidden.
    // The grid is wider than its columns: they show wider, and the drag widens the one shown by as
    // much as the mouse moved.
    view.resize(900, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget* header = view.Grid()->viewport();
    // The border is one pixel past the right edge of column 2, the protocol column.
    const int border = view.Grid()->CellRect(2, 0).right() + 1;
    const int shown = view.Grid()->ShownColWidth(2);
    QVERIFY(shown > 70);
    // The drag runs along y 5 in the viewport, where the header row is.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(border, 5));
    QTest::mouseMove(header, QPoint(border + 20, 5));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(border + 20, 5));
    // A tolerance of one pixel allows for rounding when the stored width is stretched to the shown
    // one.
    QVERIFY2(qAbs(view.Grid()->ShownColWidth(2) - (shown + 20)) <= 1,
             qPrintable(QString::number(view.Grid()->ShownColWidth(2))));
    // ColWidths holds the stored width, not the shown one. StoreUIParams writes this value for the
    // protocol column.
    const int set = view.Grid()->ColWidths(2);
    QVERIFY(set > 70);
    // A drag from x 1, on the hidden status column's border, must leave that column at width 0.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(1, 5));
    QTest::mouseMove(header, QPoint(40, 5));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(40, 5));
    QCOMPARE(view.Grid()->ColWidths(0), 0);
    view.StoreUIParams();
    QCOMPARE(list.UIParams.ConnectionGridParams.StatusColWidth, 0);
    QCOMPARE(list.UIParams.ConnectionGridParams.DevProtocolColWidth, set);
  }

  // On first start (the list's widths as they come) the columns fit what they show: the longest
  // factory number and comment are never cut, however wide or narrow the defaults are.
  void columnsFitTheirContentUntilTheUserSetsThem() {
    TccnConnectionList list;
    // The largest int32 factory number, a long comment and a long address test the widths against
    // the widest content.
    TccnConnection a = Meter(dtTarvik880, 2147483647), b = Meter(dtVornAS, 7, dptOrbis, "192.168.100.200");
    a.CustomDevice->Comment = "Подстанция «Северная», ввод 2, ячейка 14";
    Fill(list, {&a, &b});
    TccnConnectionListFrame view(nullptr, &options_, &list);
    const QFontMetrics metrics(view.Grid()->font());
    QFont boldFont = view.Grid()->font();
    boldFont.setBold(true);
    // The comment is measured in bold and the number in the regular font, and column 1 must be
    // wider than both.
    QVERIFY(view.Grid()->ColWidths(1) > QFontMetrics(boldFont).horizontalAdvance(Q(a.CustomDevice->Comment)));
    QVERIFY(view.Grid()->ColWidths(1) > metrics.horizontalAdvance(QStringLiteral("№2147483647")));
    QVERIFY(view.Grid()->ColWidths(4) > metrics.horizontalAdvance(QStringLiteral("192.168.100.200")));
  }

  void gridTextsOfTheModes() {
    auto phone = std::make_unique<TccnPhoneModem232ConMode>();
    phone->ComPort()->PortName = "ttyS3";
    phone->ComPort()->Baudrate = 9600;
    phone->PhoneModem().PhoneNumber = "84951234567";
    TccnConnection c = Meter(dtTarvik880, 1);
    c.CustomConMode = std::move(phone);
    QCOMPARE(TccnConnectionListFrame::ConModeCellLines(c),
             (QStringList{QStringLiteral("Порт: =ttyS3"), QStringLiteral("Ск-ть: =9600"),
                          QStringLiteral("Номер: =84951234567")}));
    // A direct connection drops the number line, leaving only the port and the speed.
    static_cast<TccnPhoneModem232ConMode&>(*c.CustomConMode).PhoneModem().ConnectType = pmctDirect;
    QCOMPARE(TccnConnectionListFrame::ConModeCellLines(c).size(), 2);
    TccnConnection t = Meter(dtVornAS, 2, dptOrbis, "192.168.0.7");
    QCOMPARE(TccnConnectionListFrame::ConModeCellLines(t),
             (QStringList{QStringLiteral("IP-адрес: =192.168.0.7"), QStringLiteral("IP-порт: =5001")}));
  }

  void filesKeepTheFormOfTheirNameAndAFailedLoadKeepsTheList() {
    TccnConnectionList list;
    TccnConnection a = Meter(dtTarvik880, 1), b = Meter(dtVornAS, 2);
    Fill(list, {&a, &b});
    TccnConnectionListFrame view(nullptr, &options_, &list);
    // Each call queues a handler for the next file dialog that selects the path and accepts.
    auto chooseFile = [](const QString& path) {
      TModalSeam::SetNextHandler([path](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(path);
        return int(QDialog::Accepted);
      });
    };
    // "_txt" in the name gives the text form, whose file starts with "object". A plain name gives
    // the compact form, which starts with "TPF0", as the reads below check.
    const QString text = FilePath(dir_, QStringLiteral("list_txt.ccnn"));
    const QString compact = FilePath(dir_, QStringLiteral("list.ccnn"));
    QStringList shown;
    chooseFile(text);
    AnswerMessage(mrOk, &shown);
    view.SaveToFile();
    QCOMPARE(shown, QStringList{QStringLiteral("Сохранение списка подключений в файл ") + text +
                                QStringLiteral(" выполнено")});

    TccnConnectionList other;
    TccnConnectionListFrame otherView(nullptr, &options_, &other);
    // Loading asks first, then opens the file dialog, then shows a result message, so the answers
    // are queued in that order.
    AnswerMessage(mrYes);
    chooseFile(text);
    AnswerMessage(mrOk);
    otherView.LoadFromFile();
    QCOMPARE(other.Count(), 2);
    QCOMPARE(TreeText(otherView.Tree()->topLevelItem(0)), TreeText(view.Tree()->topLevelItem(0)));
    chooseFile(compact);
    AnswerMessage(mrOk);
    otherView.SaveToFile();
    QFile textFile(text), compactFile(compact);
    QVERIFY(textFile.open(QIODevice::ReadOnly) && compactFile.open(QIODevice::ReadOnly));
    QVERIFY(textFile.read(6) == "object");
    QVERIFY(compactFile.read(4) == "TPF0");

    // A file that is no list: the error, and the list as it was.
    const QString broken = FilePath(dir_, QStringLiteral("broken.ccnn"));
    QFile bad(broken);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The file starts like a compact file but holds no list after that.
    bad.write("TPF0 garbage");
    bad.close();
    shown.clear();
    AnswerMessage(mrYes);
    chooseFile(broken);
    AnswerMessage(mrOk, &shown);
    otherView.LoadFromFile();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(other.Count(), 2);
    // The grid still has 3 rows: the two kept connections plus the row above them.
    QCOMPARE(otherView.Grid()->RowCount(), 3);
    // Cancelling the question loads nothing.
    AnswerMessage(mrNo);
    otherView.LoadFromFile();
    QCOMPARE(TModalSeam::PendingAnswers(), 0);
    CHECK_HANDLERS();
  }
};

KONFIG_GUI_TEST(ConnectionListViewTest)
#include "ConnectionListViewTest.moc"
