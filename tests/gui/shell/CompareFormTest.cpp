// "Сравнить с прибором" on the stand: after a read, values edited in their controls are listed under
// the page that shows them, by name and as the window shows them; what the meter measures by itself
// only when asked.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <map>

#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"
#include "gui/schedule/ConfigScheduleFrames.h"
#include "gui/schedule/ScheduleChangeDaysForm.h"
#include "gui/schedule/ScheduleViewDaysForm.h"
#include "gui/sections/SectionsMap.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/CompareForm.h"
#include "gui/shell/MainForm.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// What the dialog lists: the group titles in order and each parameter's name and two values.
struct TListed {
  QStringList Groups;
  std::map<int, QStringList> Rows;
  QString Count;
};

// Walks the table top to bottom, so `Groups` comes out in the dialog's order. A row whose column-0
// item carries `GroupRole` true is a page title and has no values to read; every other row is one
// parameter.
TListed Listed(const TCompareForm& form) {
  TListed listed;
  const QTableWidget* table = form.Table();
  listed.Count = form.CountLabel()->text();
  for (int r = 0; r < table->rowCount(); ++r) {
    if (table->item(r, 0)->data(TCompareForm::GroupRole).toBool()) {
      listed.Groups << table->item(r, 0)->text();
      continue;
    }
    // The parameter index sits in column 0's `Qt::UserRole`. A second row with the same index
    // would overwrite the first here, which is why the test also compares the row count with
    // `Groups` plus `Rows`.
    listed.Rows[table->item(r, 0)->data(Qt::UserRole).toInt()] = {
        table->item(r, 1)->text(), table->item(r, 2)->text(), table->item(r, 3)->text()};
  }
  return listed;
}

// How the dialog shows a ticked or unticked box, so the expected rows can be built from the box's
// state before and after the click.
QString YesNo(bool ticked) { return ticked ? QStringLiteral("да") : QStringLiteral("нет"); }

}  // namespace

class CompareFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Drops any answer a failed test left queued in the seam, so it cannot answer this test's
  // dialogs.
  void init() { TModalSeam::ClearAnswers(); }
  void cleanup() { CHECK_DIALOGS_DONE(); }

  // Reads chapter 1 first, so the program holds what the meter holds and only the edits below can
  // differ.
  void editedValuesAsTheWindowShowsThem() {
    TSimWindow stand;
    TMainForm& window = stand.Window();
    window.SelectChapter(1);
    window.ReadWriteScope(esChapter, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    TParameters& parameters = stand.Commons().Parameters();
    const TPresentation presentation(parameters.Drivers().Names());
    // Builds the expected first column: the display name, with ", unit" only when the parameter
    // has a unit.
    auto name = [&](int index) {
      const std::string_view unit = presentation.Unit(index);
      return QString::fromStdString(presentation.DisplayName(index) +
                                    (unit.empty() ? "" : ", " + std::string(unit)));
    };

    // A choice, a box (ticked is the stored 0) and a day pattern, each in its control.
    TConfigAncestorFrame* dateTime = stand.ShowTab(TSectionId::DateTime);
    QVERIFY(dateTime);
    auto* week = dateTime->findChild<QComboBox*>(QStringLiteral("cbWeekStartDay"));
    QVERIFY(week);
    const QString weekWas = week->currentText();
    week->setCurrentIndex(week->findText(QStringLiteral("Среда")));
    // Guards against the meter already holding "Среда", which would leave nothing to list.
    QVERIFY(weekWas != week->currentText());
    // The interval starts are compared (and written) only with their "Запись ..." box ticked.
    for (QGroupBox* group : dateTime->findChildren<QGroupBox*>())
      if (group->isCheckable()) group->setChecked(true);
    TConfigAncestorFrame* inputs = stand.ShowTab(TSectionId::MeasuringEntries);
    QVERIFY(inputs);
    auto* use = inputs->findChild<QCheckBox*>(QStringLiteral("cbUseRatios"));
    QVERIFY(use);
    const bool usedWas = use->isChecked();
    // A click flips the box, so the program's value becomes `!usedWas` while the meter keeps
    // `usedWas`.
    use->click();
    auto* daysPage = stand.Tab<TConfigScheduleDaysFrame>(TSectionId::ScheduleDays);
    QVERIFY(daysPage);
    // Answers the day-pattern dialog that `btnChange` opens. `setCurrentIndex` alone does not emit
    // `activated`, so the signal is emitted by hand for the form to take the choice. The expected
    // pattern below loses its 23:00 change, in line with slot 46 of half-hour slots.
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TScheduleChangeDaysForm&>(d);
      QComboBox* slot = form.SlotBox(46);
      slot->setCurrentIndex(slot->findText(QStringLiteral("Зона 1")));
      emit slot->activated(slot->currentIndex());
      form.findChild<QPushButton*>(QStringLiteral("btnAccept"))->click();
      return form.result();
    });
    daysPage->Form()->btnChange->click();
    // The program's clock set back: the meter's own value differs.
    {
      TParametersList clock;
      clock.Add(parameters.Param(pi::CurrentDateTime));
      auto bytes = parameters.Drivers().WorkingStorage()->ElementAt(pi::CurrentDateTime)->Bytes();
      // Read back as "01.01.2020 00:00:00" when the measured values are shown.
      const uint8_t earlier[] = {1, 1, 20, 0, 0, 0};
      std::copy(std::begin(earlier), std::end(earlier), bytes.begin());
      parameters.Drivers().GUI()->SetValuesIntoControls(&clock);
    }

    TListed hidden, shown;
    // Captures the list three times: with measured values hidden, then shown, then hidden again.
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& form = static_cast<TCompareForm&>(d);
      hidden = Listed(form);
      form.MeasuredBox()->setChecked(true);
      shown = Listed(form);
      // Unticked again: the list is as it was.
      form.MeasuredBox()->setChecked(false);
      const TListed again = Listed(form);
      KCOMPARE(again.Groups, hidden.Groups);
      KCOMPARE(again.Rows, hidden.Rows);
      // Every table row is either a title or a distinct parameter, so no parameter was listed
      // twice.
      KCOMPARE(form.Table()->rowCount(), static_cast<int>(hidden.Groups.size() + hidden.Rows.size()));
      form.CloseButton()->click();
      return form.result();
    });
    // The comparison reads the meter, and the dialog opens after that exchange. The test therefore
    // waits for the exchange to end and then for the queued handler to be used.
    window.CompareWithMeter(TDataSetKind::Configuration);
    QVERIFY(stand.WaitForExchangeEnd());
    QTRY_COMPARE(TModalSeam::PendingAnswers(), 0);

    QCOMPARE(hidden.Rows[pi::WeekStartDay],
             (QStringList{name(pi::WeekStartDay), QStringLiteral("Среда"), weekWas}));
    QCOMPARE(hidden.Rows[pi::TransformationUse],
             (QStringList{name(pi::TransformationUse), YesNo(!usedWas), YesNo(usedWas)}));
    QCOMPARE(hidden.Rows[pi::ScheduleDays],
             (QStringList{name(pi::ScheduleDays), QStringLiteral("Шаблон дня 1: 00:00 Зона 2, 07:00 Зона 1"),
                          QStringLiteral("Шаблон дня 1: 00:00 Зона 2, 07:00 Зона 1, 23:00 Зона 2")}));
    // The clock is measured by the meter, so it is left out while the box is unticked and is only
    // counted in the label.
    QVERIFY(!hidden.Rows.count(pi::CurrentDateTime));
    QVERIFY2(hidden.Count.contains(QStringLiteral("(не показаны измеряемые прибором: 1)")),
             qPrintable(hidden.Count));
    // Pages in the window's order, each once.
    const int inputsAt = hidden.Groups.indexOf(QStringLiteral("Системные — Измерительные входы"));
    const int timeAt = hidden.Groups.indexOf(QStringLiteral("Системные — Время"));
    const int daysAt = hidden.Groups.indexOf(QStringLiteral("Счетчик — Зоны: Сутки"));
    QVERIFY2(inputsAt >= 0 && inputsAt < timeAt && timeAt < daysAt, qPrintable(hidden.Groups.join(" | ")));
    // `removeDuplicates` returns how many it removed, so 0 means each page title appears once.
    QCOMPARE(hidden.Groups.removeDuplicates(), 0);

    QCOMPARE(shown.Rows[pi::CurrentDateTime].value(1), QStringLiteral("01.01.2020 00:00:00"));
    // Showing measured values adds exactly one row: the clock.
    QCOMPARE(shown.Rows.size(), hidden.Rows.size() + 1);
    // Once nothing is hidden, the label carries no note about hidden values.
    QCOMPARE(shown.Count,
             QStringLiteral("Параметров, значения которых отличаются: %1").arg(shown.Rows.size()));
    // Nothing was written.
    QVERIFY(!window.ExchangeRunning());
  }

  // Dates the meter never had (the planned start and stop, the odd contents' transition dates) are
  // the same in the program after a read, whatever their "Запись ..." boxes say.
  void datesNeverSetAreNoDifference() {
    TSimWindow stand(TSimContent::Odd);
    TMainForm& window = stand.Window();
    window.SelectChapter(1);
    window.ReadWriteScope(esChapter, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    // Ticks every "Запись ..." box on both tabs, so the dates would be compared if they differed.
    for (TSectionId id : {TSectionId::DateTime, TSectionId::WorkRegime}) {
      TConfigAncestorFrame* tab = stand.ShowTab(id);
      QVERIFY(tab);
      for (QGroupBox* group : tab->findChildren<QGroupBox*>())
        if (group->isCheckable()) group->setChecked(true);
    }
    TListed listed;
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& form = static_cast<TCompareForm&>(d);
      listed = Listed(form);
      form.CloseButton()->click();
      return form.result();
    });
    window.CompareWithMeter(TDataSetKind::Configuration);
    QVERIFY(stand.WaitForExchangeEnd());
    QTRY_COMPARE(TModalSeam::PendingAnswers(), 0);
    // The failure message indexes `Rows` with `[]`, which only runs when the row exists, to print
    // what was listed.
    for (int index : {pi::StartDateTimeWanted, pi::StopDateTimeWanted, pi::SummerTimeTransition,
                      pi::WinterTimeTransition})
      QVERIFY2(!listed.Rows.count(index), qPrintable(listed.Rows[index].join(" | ")));
  }
};

KONFIG_GUI_TEST(CompareFormTest)
#include "CompareFormTest.moc"
