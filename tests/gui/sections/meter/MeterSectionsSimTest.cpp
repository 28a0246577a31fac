// "Общее" and "Сброс максимумов" of "Счётчик" and "Зоны" of "ПКЭ" against the stand-in meter
// in-process: read, edit, write, and what the meter then holds.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstring>

#include "core/lum/LumCodecs.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/sectionkit/DataMeasuringIntervalSelectorFrame.h"
#include "gui/sections/meter/ConfigMeterConstantFrame.h"
#include "gui/sections/meter/ConfigPowerResetFrame.h"
#include "gui/sections/quality/ConfigMaxLoadZonesFrame.h"
#include "gui/sections/quality/MaxLoadZoneRangeForm.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

TDevByteArray Zones(std::initializer_list<std::array<uint8_t, 4>> entries) {
  TDevByteArray block(192, 0);
  size_t at = 0;
  for (const auto& e : entries) {
    std::copy(e.begin(), e.end(), block.begin() + at);
    at += 4;
  }
  return block;
}

float FloatAt(const TDevByteArray& block, size_t at) {
  float v = 0;
  std::memcpy(&v, block.data() + at, 4);
  return v;
}

// The rows of the zones list as "start-end".
QStringList ZoneRows(const TConfigMaxLoadZonesFrame& f) {
  QStringList rows;
  for (int i = 0; i < f.lvZones->topLevelItemCount(); ++i)
    rows << f.lvZones->topLevelItem(i)->text(1) + "-" + f.lvZones->topLevelItem(i)->text(2);
  return rows;
}

// The next range dialog gets these times and `button` ("btnOk" or "btnCancel"); its title is kept.
void AnswerRange(const QString& start, const QString& end, QString* title = nullptr,
                 const char* button = "btnOk") {
  TModalSeam::SetNextHandler([=](QDialog& d) {
    auto* form = dynamic_cast<TMaxLoadZoneRangeForm*>(&d);
    KCHECK(form != nullptr);
    if (form == nullptr) return int(QDialog::Rejected);
    if (title) *title = d.windowTitle();
    form->cbStart->setCurrentText(start);
    form->cbEnd->setCurrentText(end);
    KCOMPARE(form->cbStart->currentText(), start);
    KCOMPARE(form->cbEnd->currentText(), end);
    d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    return d.result();
  });
}

}  // namespace

class MeterSectionsSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;

  TSimWindow& Start(const TMeterSimOptions& options = {}) {
    stand_ = std::make_unique<TSimWindow>(options);
    return *stand_;
  }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  // Every section of this group: a read written back untouched sends the meter what it sent.
  void untouchedReadsGoBackByteForByte() {
    TSimWindow& s = Start();
    // Odd content the sections must not "correct": unrounded zones out of time order, a constant
    // with no place in the edit's usual steps.
    QVERIFY(s.Sim().Engine().SetBlock({10, 21, 0}, Zones({{17, 5, 21, 0}, {8, 0, 11, 20}, {3, 0, 3, 10}})));
    QVERIFY(s.Sim().Engine().SetBlock({10, 47, 0}, {0x39, 0x30, 0x00, 0x00}));
    const struct {
      TSectionId Id;
      uint8_t Code;
    } tabs[] = {
        {TSectionId::MeterConstant, 47}, {TSectionId::MeterConstant, 16}, {TSectionId::MaxLoadZones, 21}};
    for (const auto& tab : tabs) {
      QVERIFY(s.ShowTab(tab.Id));
      const TDevByteArray before = s.Kept(tab.Code);
      QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
      QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
      QCOMPARE(s.Kept(tab.Code), before);
    }
  }

  // A meter from the field (the stand-in's odd contents): zones at quarter hours, intervals other
  // than the factory's, bytes the maximum-power block does not use. Read and written back
  // untouched, every block of these tabs stays as it was, the schedule included.
  void oddContentsGoBackByteForByte() {
    TMeterSimOptions options;
    options.Content = TSimContent::Odd;
    TSimWindow& s = Start(options);
    const struct {
      TSectionId Id;
      std::vector<TSimBlockKey> Blocks;
    } tabs[] = {
        {TSectionId::MeterConstant, {{10, 47, 0}, {10, 16, 0}}},
        {TSectionId::MaxLoadZones, {{10, 21, 0}}},
        {TSectionId::ScheduleDays, {{10, 17, 0}, {10, 18, 0}, {10, 19, 0}, {10, 20, 0}}},
        // No reset ticked: the maxima stay, unused bytes included.
        {TSectionId::PowerReset, {{1, 7, 5}, {1, 7, 6}}},
    };
    for (const auto& tab : tabs) {
      QVERIFY(s.ShowTab(tab.Id));
      std::vector<TDevByteArray> before;
      for (const TSimBlockKey& key : tab.Blocks) before.push_back(*s.Sim().Engine().Block(key));
      QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
      QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
      for (size_t i = 0; i < tab.Blocks.size(); ++i)
        QCOMPARE(*s.Sim().Engine().Block(tab.Blocks[i]), before[i]);
    }
    // The zones listed as the meter holds them, the times off the half-hour grid marked, and the
    // note beside the list says what an edit would round them to.
    auto* zones = static_cast<TConfigMaxLoadZonesFrame*>(s.ShowTab(TSectionId::MaxLoadZones));
    QCOMPARE(ZoneRows(*zones), (QStringList{"08:15 *-11:00", "17:00-20:45 *"}));
    QVERIFY(zones->lblUnrounded->isVisibleTo(zones));
    QVERIFY(zones->lblUnrounded->text().startsWith(QStringLiteral("* ")));
    QVERIFY(zones->lblUnrounded->text().contains(QStringLiteral("08:00-11:00, 17:00-20:30")));
    const QRect list = zones->lvZones->geometry();
    const QRect note = zones->lblUnrounded->geometry();
    QVERIFY2(note.left() > list.right() && note.top() < list.top() + list.height() / 2,
             "the note is beside the top of the list");
    auto* constant = static_cast<TConfigMeterConstantFrame*>(s.ShowTab(TSectionId::MeterConstant));
    QCOMPARE(constant->selProfileA->Value(), uint8_t(15));
    QCOMPARE(constant->selProfileB->Value(), uint8_t(30));
  }

  void meterConstantAndProfileIntervals() {
    TSimWindow& s = Start();
    auto* f = s.Tab<TConfigMeterConstantFrame>(TSectionId::MeterConstant);
    QVERIFY(f);
    QCOMPARE(f->selProfileA->Value(), uint8_t(30));
    QCOMPARE(f->selProfileB->Value(), uint8_t(60));
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(f->edMeterConstant->text(), QStringLiteral("5000"));
    QCOMPARE(f->selProfileA->edtValue->text(), QStringLiteral("30"));
    QCOMPARE(f->selProfileB->Value(), uint8_t(3));

    // The steps of the selector, without wrapping at the ends.
    f->selProfileA->StepBy(1);
    QCOMPARE(f->selProfileA->Value(), uint8_t(60));
    f->selProfileA->StepBy(1);
    QCOMPARE(f->selProfileA->Value(), uint8_t(60));
    f->selProfileB->StepBy(-3);
    QCOMPARE(f->selProfileB->Value(), uint8_t(1));
    f->selProfileB->StepBy(-1);
    QCOMPARE(f->selProfileB->edtValue->text(), QStringLiteral("1"));
    f->selProfileB->StepBy(7);
    QCOMPARE(f->selProfileB->Value(), uint8_t(12));
    // Typed digits are taken when the field is left: an allowed value as it is, another as the
    // nearest allowed one; letters are not taken at all.
    const struct {
      const char* Typed;
      uint8_t Value;
    } typed[] = {{"15", 15}, {"7", 6}, {"8", 10}, {"999", 60}, {"x", 60}};
    for (const auto& t : typed) {
      QLineEdit* edit = f->selProfileA->edtValue;
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromLatin1(t.Typed));
      QTest::keyClick(edit, Qt::Key_Return);
      QCOMPARE(f->selProfileA->Value(), t.Value);
      QCOMPARE(edit->text(), QString::number(t.Value));
    }
    f->selProfileA->SetValue(60);
    f->edMeterConstant->setText(QStringLiteral("12345,6"));
    const TDevByteArray before = s.Kept(16);
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(s.Kept(47), (TDevByteArray{0x3A, 0x30, 0, 0}));  // 12346
    const TDevByteArray intervals = s.Kept(16);
    QCOMPARE(intervals[1], before[1]);
    QCOMPARE(intervals[2], uint8_t(60));
    QCOMPARE(intervals[3], uint8_t(12));

    // Outside 1000 .. 500000, or no number: nothing is written.
    const struct {
      const char* Text;
      const char* Message;
    } refusals[] = {
        {"999", "Параметр \"Постоянная счетчика\". Значение = 999. Допустимый диапазон: от 1000 до 500000."},
        {"abc", "Значение параметра \"Постоянная счетчика\" некорректно."},
    };
    for (const auto& r : refusals) {
      f->edMeterConstant->setText(QString::fromUtf8(r.Text));
      QStringList told;
      AnswerMessage(mrOk, &told);
      try {
        s.Window().ReadWriteScope(esTab, TSectionOperation::Write);
      } catch (const Exception& e) {
        told << QString::fromUtf8(e.what());
      }
      QCoreApplication::processEvents();
      TModalSeam::ClearAnswers();
      QCOMPARE(told, QStringList{QString::fromUtf8(r.Message)});
      QVERIFY(!s.Window().ExchangeRunning());
      QCOMPARE(s.Kept(47), (TDevByteArray{0x3A, 0x30, 0, 0}));
    }
  }

  void maximumPowerGridsAndResets() {
    TSimWindow& s = Start();
    // Day maxima of profile A: 1 234 567 W on 5 March 2024 at 10:20, an unset second row, 999 var.
    TDevByteArray day = s.Sim().Engine().ReadBlock(1, 7, 5);
    const float big = 1234567.0f, small = 999.0f;
    std::memcpy(day.data(), &big, 4);
    double at = 0;
    QVERIFY(TryEncodeDateTime({2024, 3, 5, 10, 20, 0, 0}, at));
    EncodeDeviceDateTime8(at, day.data() + 4);
    std::fill(day.begin() + 12, day.begin() + 24, 0);
    std::memcpy(day.data() + 24, &small, 4);
    QVERIFY(s.Sim().Engine().SetBlock({1, 7, 5}, day));
    auto* f = s.Tab<TConfigPowerResetFrame>(TSectionId::PowerReset);
    QVERIFY(f);
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    TIxStringGrid* a = f->grdMaxPower[0];
    using F = TConfigPowerResetFrame;
    QCOMPARE(a->Cells(F::colName, 0), QStringLiteral("Параметр"));
    QCOMPARE(a->Cells(F::colName, 3), QStringLiteral("Q(1) [1]"));
    QCOMPARE(a->Cells(F::colDateTime, 1), QStringLiteral("05.03.2024 10:20"));
    QCOMPARE(a->Cells(F::colValue, 1), QStringLiteral("1,235"));
    QCOMPARE(a->Cells(F::colUnit, 1), QStringLiteral("МВт"));
    for (int c : {F::colDateTime, F::colValue, F::colUnit}) QVERIFY(a->Cells(c, 2).isEmpty());
    QCOMPARE(a->Cells(F::colValue, 3), QStringLiteral("999,000"));
    QCOMPARE(a->Cells(F::colUnit, 3), QStringLiteral("Вар"));
    QCOMPARE(f->grdMaxPower[3]->Cells(F::colUnit, 7), QStringLiteral("ВА"));
    QVERIFY(!f->grdMaxPower[3]->Cells(F::colValue, 8).isEmpty());

    // Tick the first row of profile A's day by a click, everything of profile B's billing period by
    // the pop-up menu, and untick one of them again.
    const QRect cell = a->CellRect(F::colReset, 1);
    QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(f->ResetFlag(0, 0));
    QTest::mouseClick(a->viewport(), Qt::LeftButton, {}, a->CellRect(F::colValue, 2).center());
    QVERIFY(!f->ResetFlag(0, 1));
    TIxStringGrid* b = f->grdMaxPower[3];
    QTest::mouseClick(b->viewport(), Qt::RightButton, {}, b->CellRect(F::colReset, 4).center());
    QTRY_VERIFY(f->pmResets->isVisible());
    f->pmResets->hide();
    f->actAllOn->trigger();
    for (int q = 0; q < 8; ++q) QVERIFY(f->ResetFlag(3, q));
    f->ToggleReset(3, 8);
    const TDevByteArray monthBefore = s.Sim().Engine().ReadBlock(1, 7, 6);
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));

    const TDevByteArray dayAfter = s.Sim().Engine().ReadBlock(1, 7, 5);
    QCOMPARE(FloatAt(dayAfter, 0), 0.0f);
    QCOMPARE(FloatAt(dayAfter, 24), small);
    for (int q = 0; q < 8; ++q) QCOMPARE(FloatAt(dayAfter, 98 + 12 * q), FloatAt(day, 98 + 12 * q));
    const TDevByteArray monthAfter = s.Sim().Engine().ReadBlock(1, 7, 6);
    for (int q = 0; q < 8; ++q) {
      QCOMPARE(FloatAt(monthAfter, 12 * q), FloatAt(monthBefore, 12 * q));
      QCOMPARE(FloatAt(monthAfter, 98 + 12 * q), q < 7 ? 0.0f : FloatAt(monthBefore, 98 + 12 * q));
    }
    // The grid shows the reset values after a read.
    f->actAllOff->trigger();
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(a->Cells(F::colValue, 1), QStringLiteral("0,000"));
    QCOMPARE(a->Cells(F::colUnit, 1), QStringLiteral("Вт"));
  }

  void loadZonesEditing() {
    TSimWindow& s = Start();
    auto* f = s.Tab<TConfigMaxLoadZonesFrame>(TSectionId::MaxLoadZones);
    QVERIFY(f);
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(ZoneRows(*f), (QStringList{"08:00-11:00", "17:00-21:00"}));
    QVERIFY(!f->btnChange->isEnabled());
    QVERIFY(f->btnDelete->isEnabled());
    QVERIFY(f->lblUnrounded->isHidden());

    QString title;
    AnswerRange("12:00", "13:00", &title);
    f->btnAdd->click();
    QCOMPARE(title, QStringLiteral("Диапазон для зоны"));
    QCOMPARE(ZoneRows(*f), (QStringList{"08:00-11:00", "12:00-13:00", "17:00-21:00"}));

    // The end before the start: the message, and nothing changes.
    QStringList told;
    AnswerRange("15:00", "14:30");
    AnswerMessage(mrOk, &told);
    f->btnAdd->click();
    QCOMPARE(told, QStringList{"Время конца временного интервала должно быть больше времени начала."});
    QCOMPARE(f->lvZones->topLevelItemCount(), 3);

    // Cut the first zone in two.
    AnswerRange("09:00", "09:30", &title);
    f->btnDeleteRanges->click();
    QCOMPARE(title, QStringLiteral("Диапазон(ы) для удаления"));
    QCOMPARE(ZoneRows(*f), (QStringList{"08:00-09:00", "09:30-11:00", "12:00-13:00", "17:00-21:00"}));

    // Change the last zone: the dialog opens with its times.
    f->lvZones->setCurrentItem(f->lvZones->topLevelItem(3));
    QVERIFY(f->btnChange->isEnabled());
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TMaxLoadZoneRangeForm&>(d);
      KCOMPARE(form.cbStart->currentText(), QStringLiteral("17:00"));
      KCOMPARE(form.cbEnd->currentText(), QStringLiteral("21:00"));
      form.cbEnd->setCurrentText(QStringLiteral("24:00"));
      form.btnOk->click();
      return d.result();
    });
    f->btnChange->click();
    CHECK_HANDLERS();
    QCOMPARE(ZoneRows(*f).last(), QStringLiteral("17:00-24:00"));

    // Delete the selected zone after the question; "No" keeps it.
    f->lvZones->setCurrentItem(f->lvZones->topLevelItem(1));
    AnswerMessage(mrNo, &told);
    f->btnDelete->click();
    QCOMPARE(f->lvZones->topLevelItemCount(), 4);
    AnswerMessage(mrYes, &told);
    f->btnDelete->click();
    QCOMPARE(told.last(), QStringLiteral("Удалить выделенный элемент?"));
    QCOMPARE(ZoneRows(*f), (QStringList{"08:00-09:00", "12:00-13:00", "17:00-24:00"}));

    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(s.Kept(21), Zones({{8, 0, 9, 0}, {12, 0, 13, 0}, {17, 0, 24, 0}}));

    // Delete all, then a range of an empty list.
    AnswerMessage(mrYes, &told);
    f->btnDeleteAll->click();
    QCOMPARE(told.last(), QStringLiteral("Удалить все?"));
    QCOMPARE(f->lvZones->topLevelItemCount(), 0);
    QVERIFY(!f->btnDelete->isEnabled());
    AnswerMessage(mrOk, &told);
    f->btnDeleteRanges->click();
    QCOMPARE(told.last(), QStringLiteral("Список зон пуст."));
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(s.Kept(21), TDevByteArray(192, 0));
  }

  void unroundedZonesAreKeptUntilAnEdit() {
    TSimWindow& s = Start();
    const TDevByteArray odd = Zones({{8, 10, 9, 45}, {12, 0, 13, 0}});
    QVERIFY(s.Sim().Engine().SetBlock({10, 21, 0}, odd));
    auto* f = s.Tab<TConfigMaxLoadZonesFrame>(TSectionId::MaxLoadZones);
    QVERIFY(f);
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QVERIFY(f->lblUnrounded->isVisibleTo(f));
    QVERIFY(f->lblUnrounded->text().contains(QStringLiteral("08:00-09:30, 12:00-13:00")));
    QCOMPARE(ZoneRows(*f), (QStringList{"08:10 *-09:45 *", "12:00-13:00"}));
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(s.Kept(21), odd);

    // A cancelled dialog is no edit.
    AnswerRange("20:00", "21:00", nullptr, "btnCancel");
    f->btnAdd->click();
    QVERIFY(f->lblUnrounded->isVisibleTo(f));
    AnswerRange("20:00", "21:00");
    f->btnAdd->click();
    QVERIFY(f->lblUnrounded->isHidden());
    QCOMPARE(ZoneRows(*f), (QStringList{"08:00-09:30", "12:00-13:00", "20:00-21:00"}));
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(s.Kept(21), Zones({{8, 0, 9, 30}, {12, 0, 13, 0}, {20, 0, 21, 0}}));
  }
};

KONFIG_GUI_TEST(MeterSectionsSimTest)
#include "MeterSectionsSimTest.moc"
