// "Назначение", "Телеметрия" and "Телесигнализация" of "Импульсные входы/выходы" against the
// stand-in meter in-process: read, choose modes and energy quantities, add, change and delete
// conditions through the editing panel and the quantity dialog, write, and the blocks the meter
// then holds; the panel's checks and messages; a meter's odd contents written back untouched.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <cstring>

#include "gui/ix/IxEdit.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/sections/impulseio/ConfigImpulseIOTelealarmFrame.h"
#include "gui/sections/impulseio/ConfigImpulseIOTelemetryFrame.h"
#include "gui/sections/impulseio/ConfigImpulseIOTypesFrame.h"
#include "gui/sections/impulseio/ImpulseQuantityForm.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

constexpr uint8_t kModes = 11, kEnergy = 12, kConditions = 13;
constexpr size_t kEntry = 13, kOutput = 260;

using TEntry = std::array<uint8_t, kEntry>;

// A condition record: group, phase byte, code, states-and-signs byte, upper and lower bound.
TEntry Condition(uint8_t group, uint8_t phase, uint16_t code, uint8_t bits, float upper, float lower) {
  TEntry e{};
  e[0] = group;
  e[1] = phase;
  e[2] = static_cast<uint8_t>(code);
  e[3] = static_cast<uint8_t>(code >> 8);
  e[4] = bits;
  std::memcpy(&e[5], &upper, 4);
  std::memcpy(&e[9], &lower, 4);
  return e;
}

// The conditions block with these lists (output, entries); every other entry an end marker.
TDevByteArray ConditionsBlock(const std::vector<std::pair<int, std::vector<TEntry>>>& outputs) {
  TDevByteArray block(ImpulseOutCount * kOutput, 0);
  for (size_t e = 0; e < block.size() / kEntry; ++e) block[e * kEntry + 2] = block[e * kEntry + 3] = 0xFF;
  for (const auto& [out, entries] : outputs)
    for (size_t i = 0; i < entries.size(); ++i)
      std::copy(entries[i].begin(), entries[i].end(), block.begin() + out * kOutput + i * kEntry);
  return block;
}

TEntry EntryAt(const TDevByteArray& block, int output, int entry) {
  TEntry e{};
  std::copy_n(block.begin() + output * kOutput + entry * kEntry, kEntry, e.begin());
  return e;
}

// The next quantity dialog picks (group, phase, code) and presses `button`; the leaf it opened
// with is reported.
void AnswerQuantity(int group, int phase, int code, const char* button = "btnAccept",
                    int* openedWith = nullptr) {
  TModalSeam::SetNextHandler([=](QDialog& d) {
    auto* form = dynamic_cast<TImpulseQuantityForm*>(&d);
    KCHECK(form != nullptr);
    if (form == nullptr) return int(QDialog::Rejected);
    KCOMPARE(d.windowTitle(), QStringLiteral("Список возможных параметров"));
    if (openedWith) *openedWith = form->ChosenLeaf();
    // A group is no quantity: nothing to accept.
    form->tvParams->setCurrentIndex(form->tvParams->model()->index(0, 0));
    KCOMPARE(form->ChosenLeaf(), -1);
    KCHECK(!form->btnAccept->isEnabled());
    const int leaf = TImpulseQuantityForm::Shape().FindLeaf(group, phase, code);
    KCHECK(leaf >= 0);
    form->SelectLeaf(leaf);
    KCOMPARE(form->ChosenLeaf(), leaf);
    d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    return d.result();
  });
}

void Choose(QComboBox* box, int code) {
  const int position = box->findData(code);
  QVERIFY2(position >= 0, qPrintable(QString::number(code)));
  box->setCurrentIndex(position);
}

// The panel of the section filled as a user would: quantity from the dialog, states, bounds typed
// with a decimal comma, flags.
struct TPanel {
  int Group, Phase, Code;
  int State1 = 1, State2 = 1, State3 = 1;
  QString Lower = QStringLiteral("0"), Upper = QStringLiteral("0");
  bool Log = false, Sign1 = false, Sign2 = false;
};

void Fill(TConfigImpulseIOTelealarmFrame& f, const TPanel& p) {
  AnswerQuantity(p.Group, p.Phase, p.Code);
  f.btnQuantity->click();
  Choose(f.cbState1, p.State1);
  if (f.cbState2->isEnabled()) Choose(f.cbState2, p.State2);
  Choose(f.cbState3, p.State3);
  f.edLower->setText(p.Lower);
  f.edUpper->setText(p.Upper);
  if (f.chkLogChanges->isEnabled()) f.chkLogChanges->setChecked(p.Log);
  f.chkSign1->setChecked(p.Sign1);
  f.chkSign2->setChecked(p.Sign2);
}

QStringList Row(const TIxStringGrid& grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cells(c, row);
  return cells;
}

}  // namespace

class ImpulseIOSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;

  TSimWindow& Start(TSimContent content = TSimContent::Factory) {
    stand_ = std::make_unique<TSimWindow>(content);
    stand_->Window().resize(1200, 800);
    return *stand_;
  }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  void modesAndEnergyQuantities() {
    TSimWindow& s = Start();
    QVERIFY(s.Sim().Engine().SetBlock({10, kEnergy, 0},
                                      TDevByteArray{9, 0, 0, 0, 7, 5, 3, 0x44, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(s.Sim().Engine().SetBlock({10, kModes, 0}, TDevByteArray{1, 2, 0x82, 0, 0, 0, 0, 1}));
    auto* modes = s.Tab<TConfigImpulseIOTypesFrame>(TSectionId::ImpulseIOTypes);
    QVERIFY(modes);
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(modes->cbMode[0]->currentText(), QStringLiteral("Генерация импульсов по энергии"));
    QCOMPARE(modes->cbMode[2]->currentText(), QStringLiteral("Анализ условий"));
    QCOMPARE(modes->cbMode[3]->currentText(), QStringLiteral("Управляется прибором"));
    QCOMPARE(modes->cbMode[3]->count(), 3);
    Choose(modes->cbMode[2], iomMeter);  // bit 7 stays
    Choose(modes->cbMode[4], iomConditions);
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(s.Kept(kModes), (TDevByteArray{1, 2, 0x80, 0, 2, 0, 0, 1}));

    auto* energy = s.Tab<TConfigImpulseIOTelemetryFrame>(TSectionId::ImpulseIOTelemetry);
    QVERIFY(energy);
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    // Code 9 is "Wp+" (there is no code 8); the list runs "Wa+" ... "Wpc".
    QCOMPARE(energy->cbQuantity[0]->currentText(), QStringLiteral("Wp+"));
    QCOMPARE(energy->cbQuantity[1]->currentText(), QStringLiteral("Ws-"));
    QCOMPARE(energy->cbQuantity[0]->count(), 12);
    QCOMPARE(energy->cbQuantity[0]->itemText(11), QStringLiteral("Wpc"));
    QVERIFY(energy->lblHidden[0]->isHidden());
    QVERIFY(!energy->lblHidden[1]->isHidden());
    QCOMPARE(energy->lblHidden[1]->text(), QStringLiteral("Байты 1-3, неизвестные программе: 05 03 44"));
    // Choosing stores the code with both durations 0; an output left alone keeps its bytes.
    Choose(energy->cbQuantity[0], 12);
    Choose(energy->cbQuantity[7], 2);
    TDevByteArray expected = s.Kept(kEnergy);
    expected[0] = 12;
    expected[28] = 2;
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(s.Kept(kEnergy), expected);
    Choose(energy->cbQuantity[1], 6);
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    expected[4] = 6, expected[5] = 0, expected[6] = 0;  // the unused fourth byte stays as read
    QCOMPARE(s.Kept(kEnergy), expected);
  }

  // Add through the panel and the quantity dialog, change the selected row, delete after the
  // question; the meter then holds exactly the records of the conditions shown.
  void addChangeDeleteAndWrite() {
    TSimWindow& s = Start();
    auto* f = s.Tab<TConfigImpulseIOTelealarmFrame>(TSectionId::ImpulseIOTelealarm);
    QVERIFY(f);
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(f->grdConditions->RowCount(), 2);
    QCOMPARE(f->grdConditions->Cells(1, 1), QString());
    QVERIFY(f->btnAdd->isEnabled() && !f->btnChange->isEnabled() && !f->btnDelete->isEnabled());
    QCOMPARE(f->grdConditions->Cells(9, 0), QStringLiteral("Протокол изменений"));

    // Output 1: phase B voltage deviation, then pulse input 3 with its changes logged.
    Fill(*f, {1, phB, 1, 0, 1, 1, QStringLiteral("-2,5"), QStringLiteral("10,25"), false, true, false});
    QCOMPARE(f->lblParameter->text(), QStringLiteral("@dU"));
    QCOMPARE(f->edModule->text(), QStringLiteral("Напряжение"));
    QCOMPARE(f->edPhase->text(), QStringLiteral("Фаза В"));
    QVERIFY(!f->chkLogChanges->isEnabled());
    f->btnAdd->click();
    QCOMPARE(f->SelectedRow(), 0);
    QCOMPARE(Row(*f->grdConditions, 1), (QStringList{"1", "@dU", "Напряжение", "Фаза В", "0", "-2,5000", "1",
                                                     "10,2500", "1", "-", "да", "нет"}));

    TPanel pulse{24, phNone, 2};
    pulse.State1 = 0, pulse.Lower = QStringLiteral("3"), pulse.Upper = QStringLiteral("12"), pulse.Log = true;
    Fill(*f, pulse);
    QVERIFY(!f->cbState2->isEnabled() && f->chkLogChanges->isEnabled());
    QCOMPARE(f->edPhase->text(), QStringLiteral("-"));
    f->btnAdd->click();
    QCOMPARE(Row(*f->grdConditions, 2), (QStringList{"2", "Вход №3", "Импульсные входы", "-", "0", "3", "-",
                                                     "12", "1", "да", "нет", "нет"}));

    // Output 3: the phase-less mean voltage; then its upper bound changed on the selected row.
    f->tbOutputs->setCurrentIndex(2);
    QCOMPARE(f->Output(), 2);
    QCOMPARE(Row(*f->grdConditions, 1),
             QStringList(TConfigImpulseIOTelealarmFrame::ColumnCount, QString()));  // not even a number
    Fill(*f, {1, phNone, 119, 1, 0, 1, QStringLiteral("200"), QStringLiteral("240"), false, false, true});
    f->btnAdd->click();
    QCOMPARE(f->grdConditions->Cells(3, 1), QStringLiteral("-"));
    int opened = -2;
    AnswerQuantity(1, phNone, 119, "btnCancel", &opened);  // the dialog opens on the row's quantity
    f->btnQuantity->click();
    QCOMPARE(opened, TImpulseQuantityForm::Shape().FindLeaf(1, 0, 119));
    QCOMPARE(f->lblParameter->text(), QStringLiteral("Uср"));
    f->edUpper->setText(QStringLiteral("250,5"));
    f->btnChange->click();
    QCOMPARE(f->grdConditions->RowCount(), 2);
    QCOMPARE(f->grdConditions->Cells(7, 1), QStringLiteral("250,5000"));

    // Output 1 again: a third condition, deleted after "Yes"; "No" keeps it.
    f->tbOutputs->setCurrentIndex(0);
    QCOMPARE(f->grdConditions->Cells(1, 2), QStringLiteral("Вход №3"));
    Fill(*f, {2, phA, 0, 1, 1, 1, QStringLiteral("0"), QStringLiteral("5"), false, false, false});
    f->btnAdd->click();
    QCOMPARE(f->SelectedRow(), 2);
    f->grdConditions->FocusCell(1, 1);
    QCOMPARE(f->lblParameter->text(), QStringLiteral("@dU"));  // selecting a row loads it
    QCOMPARE(f->edUpper->text(), QStringLiteral("10,2500"));
    QStringList questions;
    AnswerMessage(mrNo, &questions);
    f->btnDelete->click();
    QCOMPARE(f->Logical().Items(0).Count(), 3);
    AnswerMessage(mrYes, &questions);
    f->btnDelete->click();
    QCOMPARE(questions, (QStringList{"Выполнить удаление?", "Выполнить удаление?"}));
    QCOMPARE(f->Logical().Items(0).Count(), 2);
    QCOMPARE(f->grdConditions->Cells(0, 2), QStringLiteral("2"));  // renumbered
    QCOMPARE(f->grdConditions->Cells(1, 1), QStringLiteral("Вход №3"));

    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    const TDevByteArray expected = ConditionsBlock({
        {0, {Condition(24, 0, 2, 0x01 | 0x00 << 2 | 0x01 << 4, 12, 3), Condition(2, phA, 0, 0x15, 5, 0)}},
        {2, {Condition(1, 0, 119, 0x01 | 0x01 << 2 | 0x80, 250.5f, 200)}},
    });
    const TDevByteArray kept = s.Kept(kConditions);
    QCOMPARE(EntryAt(kept, 0, 0), EntryAt(expected, 0, 0));
    QCOMPARE(EntryAt(kept, 0, 1), EntryAt(expected, 0, 1));
    QCOMPARE(EntryAt(kept, 2, 0), EntryAt(expected, 2, 0));
    QCOMPARE(kept, expected);

    // Read back, the same rows.
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(f->Output(), 0);
    QCOMPARE(Row(*f->grdConditions, 1), (QStringList{"1", "Вход №3", "Импульсные входы", "-", "0", "3", "-",
                                                     "12", "1", "да", "нет", "нет"}));
  }

  // The panel's checks: each case loads a row of output 3 into the panel, changes the panel and
  // adds or changes; the message shown, or none, and the rows after it.
  void panelChecksAndMessages_data() {
    QTest::addColumn<int>("row");  // the row loaded into the panel
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<bool>("sign2");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("count");
    const auto row = [](const char* name, int loaded, const char* lower, const char* upper, bool sign2,
                        const char* button, const char* message, int count) {
      QTest::newRow(name) << loaded << QString::fromUtf8(lower) << QString::fromUtf8(upper) << sign2
                          << QString::fromUtf8(button) << QString::fromUtf8(message) << count;
    };
    const char* bounds = "Неверное значение границ. Нижняя граница не должна превышать верхнюю.";
    row("identical to row 1", 0, "", "", false, "btnAdd",
        "Такой параметр у данного выхода уже существует (параметр №1).", 2);
    row("identical to row 2", 1, "", "", false, "btnAdd",
        "Такой параметр у данного выхода уже существует (параметр №2).", 2);
    row("another upper bound", 0, "", "6", false, "btnAdd", "", 3);
    row("differs in sign 2", 0, "", "", true, "btnAdd", "", 3);
    row("lower 10, upper 5", 0, "10", "5", false, "btnAdd", bounds, 2);
    row("outside the range", 0, "-100,5", "", false, "btnAdd",
        "Выход границ(ы) за допустимые пределы (от -100,0000 до 100,0000).", 2);
    row("row 1 changed to itself", 0, "", "", false, "btnChange", "", 2);
    row("changed out of order", 1, "10", "5", false, "btnChange", bounds, 2);
  }

  void panelChecksAndMessages() {
    QFETCH(int, row);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(bool, sign2);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(int, count);
    TSimWindow& s = Start();
    // Output 3: phase A voltage deviation, −5 to 5; the same quantity with other bounds.
    QVERIFY(s.Sim().Engine().SetBlock(
        {10, kConditions, 0},
        ConditionsBlock({{2, {Condition(1, phA, 1, 0x15, 5, -5), Condition(1, phA, 1, 0x15, 8, -5)}}})));
    auto* f = s.Tab<TConfigImpulseIOTelealarmFrame>(TSectionId::ImpulseIOTelealarm);
    QVERIFY(f);
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    f->tbOutputs->setCurrentIndex(2);
    f->grdConditions->FocusCell(1, row + 1);
    if (!lower.isEmpty()) f->edLower->setText(lower);
    if (!upper.isEmpty()) f->edUpper->setText(upper);
    f->chkSign2->setChecked(sign2);
    QStringList shown;
    if (!message.isEmpty()) AnswerMessage(mrOk, &shown);
    f->findChild<QPushButton*>(button)->click();
    QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f->Logical().Items(2).Count(), count);
    QCOMPARE(f->grdConditions->RowCount(), 1 + count);
    if (message.isEmpty()) QCOMPARE(f->SelectedRow(), button == "btnAdd" ? count - 1 : row);
    // A refused change leaves the row as it was.
    QCOMPARE(f->grdConditions->Cells(7, 2), QStringLiteral("8,0000"));
  }

  // A meter from the field: modes with bit 7, an energy code without a quantity and bytes the
  // section hides, conditions of unknown groups and codes, odd phase and state bytes and what lies
  // behind an end marker. Untouched, every block goes back as it came; a change to output 1 keeps
  // its unknown conditions' bytes.
  void oddContentsGoBackByteForByte() {
    TSimWindow& s = Start(TSimContent::Odd);
    const std::pair<TSectionId, uint8_t> tabs[] = {{TSectionId::ImpulseIOTypes, kModes},
                                                   {TSectionId::ImpulseIOTelemetry, kEnergy},
                                                   {TSectionId::ImpulseIOTelealarm, kConditions}};
    for (const auto& [id, code] : tabs) {
      QVERIFY(s.ShowTab(id));
      const TDevByteArray before = s.Kept(code);
      QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
      QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
      QCOMPARE(s.Kept(code), before);
    }
    auto* modes = s.Tab<TConfigImpulseIOTypesFrame>(TSectionId::ImpulseIOTypes);
    QCOMPARE(modes->cbMode[0]->currentText(), QStringLiteral("Генерация импульсов по энергии"));
    QVERIFY(!modes->lblHighBit[1]->isHidden());
    QVERIFY(modes->lblHighBit[2]->isHidden());
    auto* energy = s.Tab<TConfigImpulseIOTelemetryFrame>(TSectionId::ImpulseIOTelemetry);
    QCOMPARE(energy->cbQuantity[2]->currentText(), QStringLiteral("Неизвестное значение (8)"));
    QCOMPARE(energy->lblHidden[0]->text(), QStringLiteral("Байты 1-3, неизвестные программе: 10 20 5A"));

    auto* f = s.Tab<TConfigImpulseIOTelealarmFrame>(TSectionId::ImpulseIOTelealarm);
    const TDevByteArray before = s.Kept(kConditions);
    QCOMPARE(f->Logical().Items(0).Count(), 5);
    QCOMPARE(Row(*f->grdConditions, 2), (QStringList{"2", "Неизвестный параметр № 111", "Напряжение", "-",
                                                     "1", "1,0000", "1", "5,0000", "1", "-", "нет", "нет"}));
    QCOMPARE(f->grdConditions->Cells(1, 3), QStringLiteral("Неизвестный параметр № 0"));
    QCOMPARE(f->grdConditions->Cells(2, 3), QStringLiteral("Измеритель № 0"));
    QCOMPARE(f->grdConditions->Cells(4, 5), QStringLiteral("3"));  // a state the panel cannot give
    f->grdConditions->FocusCell(1, 5);
    QCOMPARE(f->cbState1->currentText(), QStringLiteral("3 (неизвестно)"));
    // An unknown row in the panel: named, and no quantity to add with.
    f->grdConditions->FocusCell(1, 2);
    QCOMPARE(f->lblParameter->text(), QStringLiteral("Неизвестный параметр № 111"));
    QCOMPARE(f->edModule->text(), QStringLiteral("Напряжение"));
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    f->btnChange->click();
    QCOMPARE(shown, QStringList{"Параметр не выбран. Выберите параметр из списка возможных параметров."});

    // The known first condition deleted: the others move up with their bytes, markers follow.
    f->grdConditions->FocusCell(1, 1);
    AnswerMessage(mrYes);
    f->btnDelete->click();
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    const TDevByteArray after = s.Kept(kConditions);
    for (int e = 0; e < 4; ++e) QCOMPARE(EntryAt(after, 0, e), EntryAt(before, 0, e + 1));
    for (int e = 4; e < 20; ++e) QCOMPARE(EntryAt(after, 0, e), Condition(0, 0, 0xFFFF, 0, 0, 0));
    QVERIFY(std::equal(after.begin() + kOutput, after.end(), before.begin() + kOutput));
  }
};

KONFIG_GUI_TEST(ImpulseIOSimTest)
#include "ImpulseIOSimTest.moc"
