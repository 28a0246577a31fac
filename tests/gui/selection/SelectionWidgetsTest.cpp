// The selection tree model, the two-tree editor and the display-groups editor on real widgets:
// ticking with a limit, the capacity questions, drops from the left tree and inside the right one,
// the clipboard and renaming.
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "gui/selection/ChosenGroupsModel.h"
#include "gui/selection/DataDisplayGroupsFrame.h"
#include "gui/selection/ParamTreeModel.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "tests/gui/support/GuiTest.h"

namespace {

const TParamTreeShape& Tree() { return TParamTreeShape::Shared(DisplayGroupsTreeSpec()); }

// The chosen quantities of a group as "measurer/code/phase byte".
QStringList Entries(const TChosenGroups& groups, int g) {
  QStringList out;
  for (const TChosenParam& p : groups.Group(g).Items)
    out << QStringLiteral("%1/%2/%3").arg(p.Measurer).arg(p.Code).arg(p.PhaseByte);
  return out;
}

}  // namespace

class SelectionWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { TModalSeam::ClearAnswers(); }
  void cleanup() { CHECK_DIALOGS_DONE(); }

  // Ticking containers with the owner's limit: the first leaves in tree order, the labels recount.
  void treeModelTicksWithALimit() {
    TParamTreeModel model(Tree());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex root = model.index(0, 0);
    const QModelIndex voltage = model.index(0, 0, root);
    const QModelIndex phaseA = model.index(0, 0, voltage);
    QCOMPARE(model.data(voltage).toString(), QStringLiteral("Напряжение (0/1228)"));

    struct TCase {
      int limit;     // what the owner allows when asked
      int expectOn;  // leaves ticked below the voltage node afterwards
      Qt::CheckState state;
    };
    const TCase cases[] = {{3, 3, Qt::PartiallyChecked},
                           {0, 0, Qt::Unchecked},
                           {-1, 1228, Qt::Checked},
                           {5000, 1228, Qt::Checked}};
    for (const TCase& c : cases) {
      model.Clear();
      int asked = -1;
      model.LimitBeforeSwitchingOn = [&](int, int would) {
        asked = would;
        return c.limit;
      };
      QVERIFY(model.setData(voltage, Qt::Checked, Qt::CheckStateRole));
      QCOMPARE(asked, 1228);
      QCOMPARE(model.State().EnabledCount(model.NodeOf(voltage)), c.expectOn);
      QCOMPARE(model.data(voltage, Qt::CheckStateRole).value<Qt::CheckState>(), c.state);
      QCOMPARE(model.data(voltage).toString(), QStringLiteral("Напряжение (%1/1228)").arg(c.expectOn));
    }
    // A partly ticked container goes off; the root counts everything.
    model.LimitBeforeSwitchingOn = {};
    model.Set(model.NodeOf(phaseA), true, 2);
    QVERIFY(model.setData(voltage, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.State().EnabledLeafCount(), 0);
    QVERIFY(model.setData(root, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.data(root).toString(),
             QStringLiteral("Доступные параметры (%1/%1)").arg(Tree().LeafCount()));

    // A record's leaves at once; Space on the current node of a view toggles it.
    model.Clear();
    const int f = Tree().FindLeaf(1, 0, 109);
    model.SetLeaves({f, Tree().FindLeaf(2, 1, 0)}, true);
    QCOMPARE(model.State().EnabledLeafCount(), 2);
    QCOMPARE(model.data(voltage).toString(), QStringLiteral("Напряжение (1/1228)"));
    QTreeView view;
    view.setModel(&model);
    view.expandAll();
    view.show();
    view.setCurrentIndex(model.IndexOf(f));
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(model.data(model.IndexOf(f), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    view.setCurrentIndex(phaseA);
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(model.data(phaseA).toString(), QStringLiteral("Фаза А (203/203)"));
  }

  // "<<" with 38 in the group and 5 ticked: the question, and what each answer adds.
  void capacityQuestionsWhenAdding() {
    struct TCase {
      int present;
      int answer;  // for the box shown, if one is
      int added;
      QString text;
    };
    const TCase cases[] = {
        {38, mrYes, 2,
         QStringLiteral(
             "Недостаточно свободных мест в группе для добавления выбранных параметров. Продолжить, "
             "добавив 2 параметров из 5 запрошенных?")},
        {38, mrNo, 0,
         QStringLiteral(
             "Недостаточно свободных мест в группе для добавления выбранных параметров. Продолжить, "
             "добавив 2 параметров из 5 запрошенных?")},
        {40, mrOk, 0, QStringLiteral("Нет свободных мест в группе для добавления выбранных параметров")},
        {35, -1, 5, QString()},
    };
    for (const TCase& c : cases) {
      TDisplayGroups groups;
      TDataDisplayGroupsFrame editor(groups);
      std::vector<TChosenParam> filler(static_cast<size_t>(c.present), ChosenFromRecord(1, 0, 109));
      groups.Groups().Insert(1, -1, filler);
      editor.Reload();
      editor.Select(1);
      auto* model = editor.AvailableModel();
      // The first five current quantities of phase B.
      const int phaseB = Tree().Child(Tree().Child(TParamTreeShape::Root, 1), 1);
      for (int row = 0; row < 5; ++row) model->Toggle(Tree().Child(phaseB, row));
      QStringList shown;
      if (c.answer >= 0) AnswerMessage(c.answer, &shown);
      editor.btnAdd->click();
      QCOMPARE(groups.Groups().ItemCount(1), c.present + c.added);
      QCOMPARE(shown, c.text.isEmpty() ? QStringList() : QStringList{c.text});
      if (c.added > 0) QCOMPARE(Entries(groups.Groups(), 1).at(c.present), QStringLiteral("2/0/1"));
    }
    // Nothing ticked: said so.
    TDisplayGroups groups;
    TDataDisplayGroupsFrame editor(groups);
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    editor.btnAdd->click();
    QCOMPARE(
        shown,
        QStringList{QStringLiteral("Выберете параметр(ы) для добавления из списка доступных параметров.")});
  }

  // Drops from the left tree and inside the right one, the clipboard, renaming, defaults.
  void editingTheDisplayGroups() {
    TDisplayGroups groups;
    TDataDisplayGroupsFrame editor(groups);
    editor.resize(900, 500);
    editor.show();
    QAbstractItemModelTester tester(editor.ChosenModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    TChosenGroupsModel& right = *editor.ChosenModel();
    QCOMPARE(right.data(right.IndexOf(0)).toString(), QStringLiteral("Группа-1"));
    editor.LoadDefaults();
    QCOMPARE(right.data(right.IndexOf(1)).toString(), QStringLiteral("Мощность (4)"));

    // A single unticked leaf dropped onto a parameter goes before it.
    const int f = Tree().FindLeaf(1, 0, 109);
    std::unique_ptr<QMimeData> leaf(editor.AvailableModel()->mimeData({editor.AvailableModel()->IndexOf(f)}));
    right.dropMimeData(leaf.get(), Qt::CopyAction, -1, 0, right.IndexOf(1, 1));
    QCOMPARE(Entries(groups.Groups(), 1), (QStringList{"4/1/0", "1/109/0", "4/3/0", "4/5/0", "4/16/0"}));
    // A container brings its ticked leaves only.
    const int currents = Tree().Child(TParamTreeShape::Root, 1);
    editor.AvailableModel()->Set(Tree().Child(currents, 2), true, 2);
    std::unique_ptr<QMimeData> node(
        editor.AvailableModel()->mimeData({editor.AvailableModel()->IndexOf(currents)}));
    right.dropMimeData(node.get(), Qt::CopyAction, -1, 0, right.IndexOf(1));
    QCOMPARE(groups.Groups().ItemCount(1), 7);
    QCOMPARE(Entries(groups.Groups(), 1).mid(5), (QStringList{"2/0/2", "2/5/2"}));

    // A parameter dragged onto a parameter of another group goes before it; onto a full group it
    // is refused with the message.
    std::unique_ptr<QMimeData> item(right.mimeData({right.IndexOf(1, 0)}));
    right.dropMimeData(item.get(), Qt::MoveAction, -1, 0, right.IndexOf(2, 0));
    QCOMPARE(groups.Groups().ItemCount(1), 6);
    QCOMPARE(Entries(groups.Groups(), 2).first(), QStringLiteral("4/1/0"));
    QCOMPARE(editor.SelectedGroup(), 2);
    QCOMPARE(editor.SelectedItem(), 0);
    groups.Groups().Insert(3, -1, std::vector<TChosenParam>(24, ChosenFromRecord(1, 0, 110)));  // 16 + 24
    editor.Reload();
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    std::unique_ptr<QMimeData> another(right.mimeData({right.IndexOf(2, 0)}));
    right.dropMimeData(another.get(), Qt::MoveAction, -1, 0, right.IndexOf(3));
    QCOMPARE(shown, QStringList{QStringLiteral("В группе нет свободных мест.")});
    QCOMPARE(groups.Groups().ItemCount(3), 40);
    // A group onto a group moves before it; onto a parameter nothing happens.
    std::unique_ptr<QMimeData> group(right.mimeData({right.IndexOf(7)}));
    right.dropMimeData(group.get(), Qt::MoveAction, -1, 0, right.IndexOf(0, 3));
    QCOMPARE(groups.Groups().Group(7).Name, std::string("Гармоники I"));
    right.dropMimeData(group.get(), Qt::MoveAction, -1, 0, right.IndexOf(0));
    QCOMPARE(groups.Groups().Group(0).Name, std::string("Гармоники I"));
    QCOMPARE(groups.Groups().Group(1).Name, std::string("Общие"));

    // Copy, paste before the selected parameter; cut; a full group refuses a paste.
    editor.Select(1, 0);
    QVERIFY(!editor.btnPaste->isEnabled());
    editor.btnCopy->click();
    editor.Select(2, 1);
    QVERIFY(editor.btnPaste->isEnabled());
    editor.btnPaste->click();
    QCOMPARE(Entries(groups.Groups(), 2).mid(0, 3), (QStringList{"1/109/0", "1/114/0", "4/3/0"}));
    editor.Select(2, 0);
    editor.btnCut->click();
    QCOMPARE(Entries(groups.Groups(), 2).first(), QStringLiteral("1/114/0"));
    editor.Select(4, 0);
    AnswerMessage(mrOk, &shown);
    QVERIFY(!editor.PasteSelected());
    QCOMPARE(shown.last(), QStringLiteral("В группе нет свободных мест."));

    // Rename in place: the label turns into the bare name, a long name is cut to 30.
    editor.Select(5, 2);
    editor.btnRename->click();
    auto* line = editor.tvChosen->findChild<QLineEdit*>();
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("Напряжение"));
    line->clear();
    TypeText(line, QStringLiteral("Фазные напряжения и их гармоники"));  // 32 characters
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(groups.Groups().Group(5).Name, std::string("Фазные напряжения и их гармони"));
    QCOMPARE(right.data(right.IndexOf(5)).toString(), QStringLiteral("Фазные напряжения и их гармони (18)"));

    // Clear a group; delete a parameter.
    editor.Select(6, 3);
    editor.btnClearGroup->click();
    QCOMPARE(groups.Groups().ItemCount(6), 0);
    QCOMPARE(right.data(right.IndexOf(6)).toString(), QStringLiteral("Ток"));
    editor.Select(7, 0);
    editor.btnDelete->click();
    QCOMPARE(groups.Groups().ItemCount(7), 17);
  }
};

KONFIG_GUI_TEST(SelectionWidgetsTest)
#include "SelectionWidgetsTest.moc"
