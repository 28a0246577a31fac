// The five schedule pages of "Счётчик" against the stand-in meter in-process: the schedule read
// and shown, elements added and changed through their dialogs, cancel, the dialogs' checks,
// navigation between the pages, and the four blocks the meter then holds.
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "core/schedule/Schedule.h"
#include "gui/ix/StringGrid.h"
#include "gui/schedule/ConfigScheduleFrames.h"
#include "gui/schedule/ScheduleChangeDaysForm.h"
#include "gui/schedule/ScheduleChangeEspecialsForm.h"
#include "gui/schedule/ScheduleChangeSeasonsForm.h"
#include "gui/schedule/ScheduleChangeWeeksForm.h"
#include "gui/schedule/ScheduleLinkLabel.h"
#include "gui/schedule/ScheduleViewZonesForm.h"
#include "gui/sections/SectionsMap.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// Collects one column of every top-level row in display order. Column 1 holds the name; the
// special-days list also uses columns 2 and 3.
QStringList Names(const TScheduleViewAncestorElementForm& form, int column = 1) {
  QStringList names;
  for (int i = 0; i < form.lvElements->topLevelItemCount(); ++i)
    names << form.lvElements->topLevelItem(i)->text(column);
  return names;
}

// The next dialog of class D goes to `edit`, which returns the button to press ("btnAccept",
// "btnCancel"); the dialog's title is kept.
template <class D>
void AnswerDialog(std::function<const char*(D&)> edit, QString* title = nullptr) {
  // The handler serves only the next modal dialog. A dialog of another class fails the check and
  // is rejected. The title is taken before edit runs, and the button named by edit is found by
  // object name and clicked; the dialog's result becomes the modal answer.
  TModalSeam::SetNextHandler([edit, title](QDialog& d) {
    auto* dialog = dynamic_cast<D*>(&d);
    KCHECK(dialog != nullptr);
    if (dialog == nullptr) return int(QDialog::Rejected);
    if (title) *title = d.windowTitle();
    const char* button = edit(*dialog);
    d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    return d.result();
  });
}

// Chooses the element named `name` in the slot row of a day-pattern or week dialog, as the user's
// drop-down does.
void Choose(TScheduleChangeAncestorElementDayWeekForm& d, int row, const QString& name) {
  QComboBox* box = d.SlotBox(row);
  const int index = box->findText(name);
  KCHECK(index >= 0);
  box->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, so it is emitted here to reach the dialog's
  // handler as a user's choice would.
  emit box->activated(index);
}

TDevByteArray Filled(size_t size, std::initializer_list<std::pair<size_t, std::vector<uint8_t>>> parts) {
  TDevByteArray block(size, 0);
  // A zeroed block of the given size, with each byte list copied at its offset. For example,
  // Filled(60, {{0, {1, 1, 24, 1}}}) sets bytes 0 to 3 and leaves the rest zero.
  for (const auto& [at, bytes] : parts) std::copy(bytes.begin(), bytes.end(), block.begin() + at);
  return block;
}

}  // namespace

class ScheduleSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;

  TSimWindow& Start() {
    // Each test gets a new window, and cleanup destroys it before checking that all queued dialogs
    // were answered.
    stand_ = std::make_unique<TSimWindow>();
    return *stand_;
  }
  template <class F>
  F& Page(TSectionId id) {
    // A static_cast, so F must be the frame class that the section id actually holds.
    return *static_cast<F*>(stand_->Window().SectionsMap()->Section(id));
  }

 private slots:
  // Drops answers left over from an earlier test.
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  void aReadShowsTheWholeScheduleWhicheverPageIsShown() {
    TSimWindow& s = Start();
    // Weeks come before day patterns in this page's order; the days are still decoded first.
    QVERIFY(s.ShowTab(TSectionId::ScheduleSeasons));
    // Exchange 0 reads the schedule from the meter; Exchange 1, used further on, writes it.
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    auto& zones = *Page<TConfigScheduleZonesFrame>(TSectionId::ScheduleZones).Form();
    auto& days = *Page<TConfigScheduleDaysFrame>(TSectionId::ScheduleDays).Form();
    auto& weeks = *Page<TConfigScheduleWeeksFrame>(TSectionId::ScheduleWeeks).Form();
    auto& seasons = *Page<TConfigScheduleSeasonsFrame>(TSectionId::ScheduleSeasons).Form();
    auto& especials = *Page<TConfigScheduleEspecialsFrame>(TSectionId::ScheduleEspecials).Form();
    QCOMPARE(zones.lblHeader->text(), QStringLiteral("Зоны  (2 из 48  возможных)"));
    QCOMPARE(Names(zones), (QStringList{"Зона 1", "Зона 2"}));
    QCOMPARE(days.lblHeader->text(), QStringLiteral("Шаблоны дня  (1 из 16  возможных)"));
    QCOMPARE(weeks.lblHeader->text(), QStringLiteral("Шаблоны недели  (1 из 16  возможных)"));
    QCOMPARE(seasons.lblHeader->text(), QStringLiteral("Сезоны  (1 из 2  возможных)"));
    QCOMPARE(especials.lblHeader->text(), QStringLiteral("Особые дни  (0 из 64  возможных)"));
    QCOMPARE(seasons.lblSeasonDate->text(), QStringLiteral("01 января"));
    QCOMPARE(seasons.grdDetails->Cells(0, 1), QStringLiteral("1"));
    QCOMPARE(seasons.grdDetails->Cells(1, 1), QStringLiteral("Неделя 1"));
    QCOMPARE(weeks.grdDetails->Cells(0, 7), QStringLiteral("Воскресенье"));
    QCOMPARE(weeks.grdDetails->Cells(1, 7), QStringLiteral("Шаблон дня 1"));
    // One header row plus 48 half-hour slots. Row r shows the slot starting (r − 1) × 30 minutes
    // after midnight, so row 15 is 07:00.
    QCOMPARE(days.grdDetails->RowCount(), 49);
    QCOMPARE(days.grdDetails->Cells(1, 14), QStringLiteral("Зона 2"));
    QCOMPARE(days.grdDetails->Cells(0, 15), QStringLiteral("07:00"));
    QCOMPARE(days.grdDetails->Cells(1, 15), QStringLiteral("Зона 1"));
    // Used zones cannot be deleted, one by one or all together.
    QVERIFY(!zones.btnDelete->isEnabled());
    QVERIFY(!zones.btnDeleteAll->isEnabled());
    QVERIFY(zones.btnAdd->isEnabled());
    QVERIFY(zones.btnChange->isHidden());
    // Either the season delete button is off, or the selected season is unused.
    QVERIFY(!seasons.btnDelete->isEnabled() || !seasons.SelectedElement()->Used());

    // Sorting: the name column descending, then the status column ascending (free first).
    zones.lvElements->header()->sectionClicked(1);
    QCOMPARE(Names(zones), (QStringList{"Зона 2", "Зона 1"}));
    zones.btnAdd->click();
    zones.SortBy(0);
    // Sorting by status ascending puts the new, free zone first. It is also the selected one, and
    // being unused it can be deleted.
    QCOMPARE(Names(zones).first(), QStringLiteral("Зона 3"));
    QCOMPARE(zones.SelectedElement()->Number(), 3);
    QVERIFY(zones.btnDelete->isEnabled());
  }

  void untouchedScheduleGoesBackByteForByte() {
    TSimWindow& s = Start();
    // Bytes the model does not keep but the meter takes: the date of a season without weeks, the
    // date of a special day without its day pattern.
    TDevByteArray seasons = s.Kept(19);
    seasons[30] = 1, seasons[31] = 9, seasons[32] = 24;
    QVERIFY(s.Sim().Engine().SetBlock({10, 19, 0}, seasons));
    TDevByteArray especials(256, 0);
    especials[4] = 8, especials[5] = 3, especials[6] = 25;
    especials[8] = 9, especials[9] = 5, especials[10] = 25, especials[11] = 1;
    QVERIFY(s.Sim().Engine().SetBlock({10, 20, 0}, especials));
    QVERIFY(s.ShowTab(TSectionId::ScheduleDays));
    // Snapshot of blocks 17 to 20 before the read. A read followed by a write of the unchanged
    // model must give them back unchanged.
    const TDevByteArray before[] = {s.Kept(17), s.Kept(18), s.Kept(19), s.Kept(20)};
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    for (uint8_t code = 17; code <= 20; ++code) QCOMPARE(s.Kept(code), before[code - 17]);
    QCOMPARE(TSchedule::Instance().Especials().Count(), 1);

    // Once the schedule changes it is written from the model: the stray dates go.
    auto& especialsForm = *Page<TConfigScheduleEspecialsFrame>(TSectionId::ScheduleEspecials).Form();
    QStringList told;
    // Queues a Yes for the confirmation and collects its text in told.
    AnswerMessage(mrYes, &told);
    especialsForm.btnDelete->click();
    QCOMPARE(told, QStringList{"Выполнить удаление?"});
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    // After the deletion the blocks are rebuilt from the model: block 19 keeps only its first four
    // bytes and block 20 is all zeros.
    QCOMPARE(s.Kept(19), Filled(60, {{0, {1, 1, 24, 1}}}));
    QCOMPARE(s.Kept(20), TDevByteArray(256, 0));
  }

  void fortyEightZonesFillTheList() {
    TSimWindow& s = Start();
    // The pages are built (and show the factory schedule) before the model is emptied under them.
    s.Window().SectionsMap()->BuildAll();
    // An empty schedule: the factory one's day patterns use its zones, which keeps "Удалить все" off.
    TSchedule::Instance().ClearAll();
    QVERIFY(s.ShowTab(TSectionId::ScheduleZones));
    auto& zones = *Page<TConfigScheduleZonesFrame>(TSectionId::ScheduleZones).Form();
    // Adds up to the 48-zone limit, after which both the button and the action are disabled.
    for (int i = 0; i < 48; ++i) zones.btnAdd->click();
    QCOMPARE(zones.lblHeader->text(), QStringLiteral("Зоны  (48 из 48  возможных)"));
    QVERIFY(!zones.btnAdd->isEnabled());
    QVERIFY(!zones.actAdd->isEnabled());
    // No day pattern uses any zone, so deleting all of them is allowed.
    QVERIFY(zones.btnDeleteAll->isEnabled());
    QStringList told;
    AnswerMessage(mrYes, &told);
    zones.btnDeleteAll->click();
    QCOMPARE(told, QStringList{"Выполнить удаление?"});
    QCOMPARE(zones.lvElements->topLevelItemCount(), 0);
  }

  void addEveryKindThroughItsDialog() {
    TSimWindow& s = Start();
    QVERIFY(s.ShowTab(TSectionId::ScheduleDays));
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    auto& zones = *Page<TConfigScheduleZonesFrame>(TSectionId::ScheduleZones).Form();
    auto& days = *Page<TConfigScheduleDaysFrame>(TSectionId::ScheduleDays).Form();
    auto& weeks = *Page<TConfigScheduleWeeksFrame>(TSectionId::ScheduleWeeks).Form();
    auto& seasons = *Page<TConfigScheduleSeasonsFrame>(TSectionId::ScheduleSeasons).Form();
    auto& especials = *Page<TConfigScheduleEspecialsFrame>(TSectionId::ScheduleEspecials).Form();

    zones.btnAdd->click();
    QCOMPARE(zones.lblHeader->text(), QStringLiteral("Зоны  (3 из 48  возможных)"));

    // A day pattern: zone 3 for 00:00 fills the day, zone 1 from 08:00 on, zone 3 again from 20:00.
    QString title;
    AnswerDialog<TScheduleChangeDaysForm>(
        [](TScheduleChangeDaysForm& d) {
          KCOMPARE(d.edName->text(), QStringLiteral("Шаблон дня 2"));
          // A new pattern starts with no zone in any slot.
          KCOMPARE(d.SlotBox(0)->currentIndex(), -1);
          Choose(d, 0, QStringLiteral("Зона 3"));
          // The choice for slot 0 runs on through the later slots, up to slot 47.
          KCOMPARE(d.SlotBox(47)->currentText(), QStringLiteral("Зона 3"));
          // Slot 16 is 08:00 and slot 40 is 20:00, at 30 minutes per slot. Slot 39 keeps zone 1.
          Choose(d, 16, QStringLiteral("Зона 1"));
          Choose(d, 40, QStringLiteral("Зона 3"));
          KCOMPARE(d.SlotBox(39)->currentText(), QStringLiteral("Зона 1"));
          KCOMPARE(d.SlotBox(47)->currentText(), QStringLiteral("Зона 3"));
          return "btnAccept";
        },
        &title);
    days.btnAdd->click();
    QCOMPARE(title, QStringLiteral("Добавление шаблона дня"));
    QCOMPARE(Names(days), (QStringList{"Шаблон дня 1", "Шаблон дня 2"}));
    QCOMPARE(days.SelectedElement()->Number(), 2);
    // Zone 3 is now used by the new pattern, so deleting all zones stays off.
    QVERIFY(!zones.btnDeleteAll->isEnabled());

    // A week of pattern 2, Sunday pattern 1.
    AnswerDialog<TScheduleChangeWeeksForm>(
        [](TScheduleChangeWeeksForm& d) {
          // Slot 0 is Monday and slot 6 is Sunday. The Monday choice fills the week, and Sunday is
          // then set back to pattern 1.
          Choose(d, 0, QStringLiteral("Шаблон дня 2"));
          Choose(d, 6, QStringLiteral("Шаблон дня 1"));
          return "btnAccept";
        },
        &title);
    weeks.btnAdd->click();
    QCOMPARE(title, QStringLiteral("Добавление шаблона недели"));
    QCOMPARE(weeks.lvElements->topLevelItemCount(), 2);

    // A season from 1 June: week 2, then week 1, then moved up.
    AnswerDialog<TScheduleChangeSeasonsForm>(
        [](TScheduleChangeSeasonsForm& d) {
          d.dtpStart->setDate(QDate(2025, 6, 1));
          // Puts week 2 (available row 1) first and then week 1, so the season lists week 2 then
          // week 1, with week 1 current.
          d.lbAvailable->setCurrentRow(1);
          d.btnPut->click();
          d.lbAvailable->setCurrentRow(0);
          d.btnPut->click();
          KCOMPARE(d.lblSeasonWeeks->text(), QStringLiteral("Недели сезона (2 из 27 доступных)"));
          KCOMPARE(d.lbSeason->currentRow(), 1);
          // Runs queued events before the link states are read.
          QCoreApplication::processEvents();
          KCHECK(d.lnkUp->isEnabled());
          KCHECK(!d.lnkDown->isEnabled());
          // Up moves the current week, week 1, to the top and keeps it current.
          d.lnkUp->Click();
          KCOMPARE(d.lbSeason->item(0)->text(), QStringLiteral("1. Неделя 1"));
          KCOMPARE(d.lbSeason->currentRow(), 0);
          return "btnAccept";
        },
        &title);
    seasons.btnAdd->click();
    QCOMPARE(title, QStringLiteral("Добавление сезона"));
    QCOMPARE(seasons.lvElements->topLevelItemCount(), 2);
    // The second season reaches the two-season limit, so adding is disabled.
    QVERIFY(!seasons.btnAdd->isEnabled());  // two seasons at most

    // A special day on 7 January 2025 with the first day pattern offered, then pattern 2.
    AnswerDialog<TScheduleChangeEspecialsForm>(
        [](TScheduleChangeEspecialsForm& d) {
          d.dtpDate->setDate(QDate(2025, 1, 7));
          KCOMPARE(d.cbDay->currentText(), QStringLiteral("Шаблон дня 1"));
          // The dialog first offers pattern 1; the index change plus activated then switch it to
          // pattern 2.
          KCOMPARE(d.Element().Slot(0)->Number(), 1);
          d.cbDay->setCurrentIndex(1);
          emit d.cbDay->activated(1);
          return "btnAccept";
        },
        &title);
    especials.btnAdd->click();
    QCOMPARE(title, QStringLiteral("Добавление особого дня"));
    QCOMPARE(Names(especials, 2), QStringList{"07 января 2025"});
    QCOMPARE(Names(especials, 3), QStringList{"Шаблон дня 2"});

    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    // Block 17 holds 48 zone bytes per pattern, with room for 16 patterns. Pattern 1 is zone 1 for
    // slots 14 to 45 and zone 2 otherwise. Pattern 2 is zone 1 for slots 16 to 39 and zone 3
    // otherwise.
    TDevByteArray expectedDays(768, 0);
    for (int k = 0; k < 48; ++k) {
      expectedDays[k] = k >= 14 && k < 46 ? 1 : 2;
      expectedDays[48 + k] = k >= 16 && k < 40 ? 1 : 3;
    }
    QCOMPARE(s.Kept(17), expectedDays);
    // Block 18 holds seven day-pattern numbers per week, Monday first. Week 2 is pattern 2 except
    // Sunday, which is pattern 1.
    QCOMPARE(s.Kept(18), Filled(112, {{0, {1, 1, 1, 1, 1, 1, 1}}, {7, {2, 2, 2, 2, 2, 2, 1}}}));
    // Season 2's record starts at byte 30 of block 19.
    QCOMPARE(s.Kept(19), Filled(60, {{0, {1, 1, 24, 1}}, {30, {1, 6, 25, 1, 2}}}));
    QCOMPARE(s.Kept(20), Filled(256, {{0, {7, 1, 25, 2}}}));
  }

  void cancelLeavesTheElementAsItWas() {
    TSimWindow& s = Start();
    QVERIFY(s.ShowTab(TSectionId::ScheduleWeeks));
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    auto& days = *Page<TConfigScheduleDaysFrame>(TSectionId::ScheduleDays).Form();
    auto& weeks = *Page<TConfigScheduleWeeksFrame>(TSectionId::ScheduleWeeks).Form();
    auto& seasons = *Page<TConfigScheduleSeasonsFrame>(TSectionId::ScheduleSeasons).Form();
    // A second day pattern to choose, added with the whole day in zone 1.
    AnswerDialog<TScheduleChangeDaysForm>([](TScheduleChangeDaysForm& d) {
      // The new pattern has zone 1 for the whole day, so there is a second pattern to choose.
      Choose(d, 0, QStringLiteral("Зона 1"));
      return "btnAccept";
    });
    days.btnAdd->click();
    // The week block as it stands before the cancelled edits. It is compared again after the write
    // at the end.
    const TDevByteArray weeksBefore = s.Kept(18);

    // Monday changed (and the run after it), then cancelled: the week is as it was.
    TScheduleElement* week = weeks.SelectedElement();
    QString title;
    AnswerDialog<TScheduleChangeWeeksForm>(
        [](TScheduleChangeWeeksForm& d) {
          Choose(d, 0, QStringLiteral("Шаблон дня 2"));
          // Choosing Monday also changes the days after it, up to Sunday.
          KCOMPARE(d.SlotBox(6)->currentText(), QStringLiteral("Шаблон дня 2"));
          return "btnCancel";
        },
        &title);
    weeks.btnChange->click();
    QCOMPARE(title, QStringLiteral("Редактирование шаблона недели"));
    // Cancel restores all seven days to pattern 1.
    for (int i = 0; i < 7; ++i) QCOMPARE(week->Slot(i)->Number(), 1);
    // The UserRole data of the day-pattern list item is zero here, meaning pattern 2 is unused
    // again.
    QVERIFY(!days.lvElements->topLevelItem(1)->data(0, Qt::UserRole).toInt());  // pattern 2 unused again

    // The season's weeks and date come back too.
    TScheduleElement* season = seasons.SelectedElement();
    AnswerDialog<TScheduleChangeSeasonsForm>([](TScheduleChangeSeasonsForm& d) {
      // Takes out the season's only week and moves its date. Cancel must restore both.
      d.lbSeason->setCurrentRow(0);
      d.btnTake->click();
      KCOMPARE(d.lbSeason->count(), 0);
      d.dtpStart->setDate(QDate(2024, 9, 1));
      return "btnCancel";
    });
    seasons.btnChange->click();
    QCOMPARE(season->FilledSlotCount(), 1);
    QCOMPARE(seasons.lblSeasonDate->text(), QStringLiteral("01 января"));

    // Adding cancelled: the element is gone and its number stays free.
    AnswerDialog<TScheduleChangeWeeksForm>([](TScheduleChangeWeeksForm& d) {
      // A new week is offered the name "Неделя 2". Cancelling the add removes the new element and
      // writes nothing for it.
      KCOMPARE(d.edName->text(), QStringLiteral("Неделя 2"));
      Choose(d, 0, QStringLiteral("Шаблон дня 2"));
      return "btnCancel";
    });
    weeks.btnAdd->click();
    QCOMPARE(weeks.lvElements->topLevelItemCount(), 1);
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(s.Kept(18), weeksBefore);
  }

  void dialogChecksKeepTheDialogOpen() {
    TSimWindow& s = Start();
    QVERIFY(s.ShowTab(TSectionId::ScheduleDays));
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    auto& days = *Page<TConfigScheduleDaysFrame>(TSectionId::ScheduleDays).Form();
    auto& seasons = *Page<TConfigScheduleSeasonsFrame>(TSectionId::ScheduleSeasons).Form();
    auto& especials = *Page<TConfigScheduleEspecialsFrame>(TSectionId::ScheduleEspecials).Form();
    QStringList told;

    // Nothing chosen: the message, the dialog stays; then the zone and the dialog closes.
    TModalSeam::SetNextHandler([&told](QDialog& d) {
      auto& form = static_cast<TScheduleChangeDaysForm&>(d);
      AnswerMessage(mrOk, &told);
      form.btnAccept->click();
      KCHECK(d.result() != QDialog::Accepted);
      Choose(form, 0, QStringLiteral("Зона 2"));
      form.btnAccept->click();
      return d.result();
    });
    days.btnAdd->click();
    QCOMPARE(told, QStringList{"Не все зоны шаблона дня заданы."});
    QCOMPARE(days.lvElements->topLevelItemCount(), 2);

    // A season on 1 January of another year clashes with the first one; no weeks is refused first.
    TModalSeam::SetNextHandler([&told](QDialog& d) {
      auto& form = static_cast<TScheduleChangeSeasonsForm&>(d);
      form.dtpStart->setDate(QDate(2030, 1, 1));
      AnswerMessage(mrOk, &told);
      form.btnAccept->click();
      form.btnPut->click();
      AnswerMessage(mrOk, &told);
      form.btnAccept->click();
      form.dtpStart->setDate(QDate(2030, 1, 2));
      form.btnAccept->click();
      return d.result();
    });
    seasons.btnAdd->click();
    QCOMPARE(told.mid(1),
             (QStringList{"Не указан ни один шаблон недели .", "Сезон с такой датой уже существует."}));
    QCOMPARE(seasons.lvElements->topLevelItemCount(), 2);

    // Two special days on one date.
    for (int i = 0; i < 2; ++i) {
      // The first pass adds 9 May 2026. The second pass chooses the same date, gets the refusal,
      // and then cancels.
      TModalSeam::SetNextHandler([&told, i](QDialog& d) {
        auto& form = static_cast<TScheduleChangeEspecialsForm&>(d);
        form.dtpDate->setDate(QDate(2026, 5, 9));
        if (i == 1) {
          AnswerMessage(mrOk, &told);
          form.btnAccept->click();
          form.btnCancel->click();
          return d.result();
        }
        form.btnAccept->click();
        return d.result();
      });
      especials.btnAdd->click();
    }
    QCOMPARE(told.last(), QStringLiteral("Особый день с такой датой уже существует."));
    QCOMPARE(especials.lvElements->topLevelItemCount(), 1);
  }

  // A re-read of the same schedule replaces the model: a zone added on "Зоны: Наименования", which
  // no block carries, is gone after it. Written before, it changed none of the meter's bytes.
  void aRereadReplacesTheModel() {
    TSimWindow& s = Start();
    QVERIFY(s.ShowTab(TSectionId::ScheduleZones));
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    auto& zones = *Page<TConfigScheduleZonesFrame>(TSectionId::ScheduleZones).Form();
    QCOMPARE(Names(zones), (QStringList{"Зона 1", "Зона 2"}));
    // Snapshot taken right after the read, to show that the write after adding a zone changes no
    // block.
    const TDevByteArray before[] = {s.Kept(17), s.Kept(18), s.Kept(19), s.Kept(20)};
    zones.btnAdd->click();
    QCOMPARE(Names(zones), (QStringList{"Зона 1", "Зона 2", "Зона 3"}));
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    for (uint8_t code = 17; code <= 20; ++code) QCOMPARE(s.Kept(code), before[code - 17]);
    // The re-read drops the added zone and restores the count of two.
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(Names(zones), (QStringList{"Зона 1", "Зона 2"}));
    QCOMPARE(zones.lblHeader->text(), QStringLiteral("Зоны  (2 из 48  возможных)"));
  }

  // A special day's date picker ends where the record's year byte ends (2255): a later date is
  // not taken, and what is accepted is written.
  void aSpecialDayDateStaysWithinTheRecord() {
    TSimWindow& s = Start();
    QVERIFY(s.ShowTab(TSectionId::ScheduleEspecials));
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    auto& especials = *Page<TConfigScheduleEspecialsFrame>(TSectionId::ScheduleEspecials).Form();
    AnswerDialog<TScheduleChangeEspecialsForm>([](TScheduleChangeEspecialsForm& d) {
      // The picker's maximum and tooltip must match the record limit constant.
      KCOMPARE(d.dtpDate->maximumDate(), QDate(2255, 12, 31));
      KCOMPARE(d.dtpDate->toolTip(), QString::fromUtf8(schedule_checks::kEspecialDateRange));
      d.dtpDate->setDate(QDate(2255, 12, 30));
      // A date past the maximum is not taken: the picker stays at or before 31 December 2255.
      d.dtpDate->setDate(QDate(2256, 1, 1));
      KCHECK(d.dtpDate->date() <= QDate(2255, 12, 31));
      d.dtpDate->setDate(QDate(2255, 12, 31));
      return "btnAccept";
    });
    especials.btnAdd->click();
    QCOMPARE(Names(especials, 2), QStringList{"31 декабря 2255"});
    QCOMPARE(s.Exchange(1), QStringLiteral("Успешно"));
    // The accepted date is written at the start of the first record, with the year 2255 stored in
    // one byte as 255.
    QCOMPARE(s.Kept(20), Filled(256, {{0, {31, 12, 255, 1}}}));
  }

  void theLinkOpensTheReferredListAndTheChoicesFollow() {
    TSimWindow& s = Start();
    QVERIFY(s.ShowTab(TSectionId::ScheduleDays));
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    auto& days = *Page<TConfigScheduleDaysFrame>(TSectionId::ScheduleDays).Form();
    AnswerDialog<TScheduleChangeDaysForm>([](TScheduleChangeDaysForm& d) {
      KCOMPARE(d.lnkTransition->text(), QStringLiteral("Зоны"));
      // The link opens the zones list as a nested modal dialog. Its handler adds a zone and exits,
      // and the list's result is not used.
      TModalSeam::SetNextHandler([](QDialog& list) {
        auto* form = list.findChild<TScheduleViewZonesForm*>();
        KCHECK(form != nullptr && form->btnExit != nullptr);
        if (form == nullptr || form->btnExit == nullptr) return 0;
        form->btnAdd->click();
        form->btnExit->click();
        return 0;
      });
      d.lnkTransition->Click();
      // Back in the pattern dialog, the slot boxes already offer the third zone.
      KCOMPARE(d.SlotBox(0)->count(), 3);
      Choose(d, 0, QStringLiteral("Зона 3"));
      return "btnAccept";
    });
    days.btnChange->click();
    QCOMPARE(days.grdDetails->Cells(1, 1), QStringLiteral("Зона 3"));
    // Row 1 (00:00) now shows zone 3, while row 20 (09:30) keeps zone 1.
    QCOMPARE(days.grdDetails->Cells(1, 20), QStringLiteral("Зона 1"));
  }

  void doubleClicksLeadToTheReferredPage() {
    TSimWindow& s = Start();
    QVERIFY(s.ShowTab(TSectionId::ScheduleSeasons));
    QCOMPARE(s.Exchange(0), QStringLiteral("Успешно"));
    auto& seasonsPage = Page<TConfigScheduleSeasonsFrame>(TSectionId::ScheduleSeasons);
    auto& weeksPage = Page<TConfigScheduleWeeksFrame>(TSectionId::ScheduleWeeks);
    auto& daysPage = Page<TConfigScheduleDaysFrame>(TSectionId::ScheduleDays);
    auto& zonesPage = Page<TConfigScheduleZonesFrame>(TSectionId::ScheduleZones);
    // Double-clicks column 1 of a grid row, where the referred element is shown.
    const auto doubleClick = [](TStringGrid* grid, int row) {
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, row).center());
    };
    doubleClick(seasonsPage.Form()->grdDetails, 1);
    QCOMPARE(s.Window().CurrentTabFrame(), &weeksPage);
    QCOMPARE(weeksPage.Form()->SelectedElement()->DisplayName(), std::string("Неделя 1"));
    // Row 3 of the week grid leads to a day pattern and switches to the days page.
    doubleClick(weeksPage.Form()->grdDetails, 3);
    QCOMPARE(s.Window().CurrentTabFrame(), &daysPage);
    // Scrolls the grid so that row 11, 05:00 at (11 − 1) × 30 minutes, is on screen for CellRect.
    daysPage.Form()->grdDetails->SetTopRow(10);
    doubleClick(daysPage.Form()->grdDetails, 11);  // 05:00: zone 2
    QCOMPARE(s.Window().CurrentTabFrame(), &zonesPage);
    QCOMPARE(zonesPage.Form()->SelectedElement()->Number(), 2);

    QVERIFY(s.ShowTab(TSectionId::ScheduleSeasons));
    // The link on the seasons page switches straight to the special-days page.
    seasonsPage.Form()->lnkEspecials->Click();
    auto& especialsPage = Page<TConfigScheduleEspecialsFrame>(TSectionId::ScheduleEspecials);
    QCOMPARE(s.Window().CurrentTabFrame(), &especialsPage);
  }
};

KONFIG_GUI_TEST(ScheduleSimTest)
#include "ScheduleSimTest.moc"
