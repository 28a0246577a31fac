// "Файл" → "Отчёт о наладке…" after a write from the window against the stand-in meter: the report of
// the last write saved as PDF (its text read back by pdftotext) and as HTML.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <set>

#include "core/exchange/RequestThread.h"
#include "core/model/Drivers.h"
#include "core/params/DriverGUI.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/report/CommissioningReport.h"
#include "core/settings/ProgramIniFile.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "gui/worklog/ProtokolFrame.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

QString Simplified(const QString& text) { return text.simplified(); }

// Saves the last write's report through the window's dialog into `path`.
void SaveReport(TMainForm& window, const QString& path) {
  TModalSeam::SetNextHandler([path](QDialog& d) {
    static_cast<QFileDialog&>(d).selectFile(path);
    return int(QDialog::Accepted);
  });
  window.SaveCommissioningReport();
}

}  // namespace

class CommissioningReportTest : public TSimWindowTestCase {
  Q_OBJECT

 private slots:
  // One write of the configuration chapter checked by reading back: the work log, the result (its
  // hint) and the report give the same counts, each parameter counted once.
  void theWorkLogTheResultAndTheReportGiveTheSameCounts() {
    TSimWindow stand;
    TMainForm& window = stand.Window();
    {
      TProgramIniFile ini;
      ini.WriteReadBack(true);
      QVERIFY(ini.UpdateFile());
    }
    window.SelectChapter(1);
    window.ReadWriteScope(esChapter, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    window.ReadWriteScope(esChapter, TSectionOperation::Write);
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window.ResultLabel()->text(), QStringLiteral("Успешно"));
    const TCommissioningReport* report = window.LastReport();
    QVERIFY(report != nullptr);
    const TReportCounts counts = CountReport(*report);
    QVERIFY(counts.Written > 0);
    QCOMPARE(counts.Confirmed + counts.NotConfirmed + counts.NotChecked, counts.Written);
    const QString summary = QString::fromStdString(ReportSummaryText(*report));
    QVERIFY2(summary.startsWith(QStringLiteral("Записано параметров: %1 из %2, подтверждено: %3")
                                    .arg(counts.Written)
                                    .arg(report->Held)
                                    .arg(counts.Confirmed)),
             qPrintable(summary));
    // What the chapter holds that the write left out (its "Запись ..." boxes are not ticked), with
    // the count and why: beside the result, in the last panel, the work log and the report.
    QVERIFY(!report->LeftOut.empty());
    const QString leftOut =
        QString::fromStdString(LeftOutText(report->LeftOut, report->Held)) + QLatin1Char('.');
    QVERIFY2(leftOut.startsWith(QStringLiteral("Не записано: ")) &&
                 leftOut.contains(QStringLiteral("записывается только с отметкой «Запись времени и даты»")),
             qPrintable(leftOut));
    QCOMPARE(window.ResultLabel()->toolTip(), summary + QStringLiteral("\r\n") + leftOut);
    QVERIFY2(window.StatusPanel(2)->toolTip().endsWith(QLatin1Char(' ') + leftOut),
             qPrintable(window.StatusPanel(2)->toolTip()));
    int said = 0, leftOutSaid = 0;
    for (const auto& r : window.WorkLog()->Manager().Protocol().Records()) {
      said += QString::fromStdString(r.Text) == summary;
      leftOutSaid += QString::fromStdString(r.Text).startsWith(QStringLiteral("Не записано: "));
    }
    QCOMPARE(said, 1);
    QCOMPARE(leftOutSaid, 1);
    QVERIFY(QString::fromStdString(CommissioningReportHtml(*report)).contains(QStringLiteral("Не записано")));
    std::set<int> rows;
    int total = 0;
    for (const TReportSection& section : report->Sections)
      for (const TReportParameter& p : section.Parameters) {
        rows.insert(p.Index);
        ++total;
      }
    QCOMPARE(static_cast<int>(rows.size()), total);
  }

  // A write of the configuration chapter, read first and checked by reading back, that the meter
  // takes but for the indicator's block: the report names the meter, what it held before and which
  // values it did not take.
  void reportOfTheLastWriteAsPdfAndHtml() {
    TSimWindow stand;
    TMainForm& window = stand.Window();
    QAction* action = window.findChild<QAction*>(QStringLiteral("actCommissioningReport"));
    QVERIFY(action != nullptr);
    QCOMPARE(action->text().remove(QLatin1Char('&')), QStringLiteral("Отчёт о наладке…"));
    QVERIFY(!action->isEnabled());
    {
      TProgramIniFile ini;
      ini.WriteReadBack(true);
      ini.WriteReadBeforeWrite(true);
      QVERIFY(ini.UpdateFile());
    }
    TSimFaults faults;
    faults.IgnoredWrites = {{10, 8}};  // the indicator's block
    stand.Sim().SetFaults(faults);
    window.SelectChapter(1);
    TParameters& parameters = window.Commons().Parameters();
    TParametersList edited;
    edited.Add(parameters.Param(pi::IndicatorShowTime));
    const uint8_t kept = stand.Kept(8).at(0);
    const uint8_t written = kept == 10 ? 20 : 10;
    parameters.Drivers().WorkingStorage()->ElementAt(pi::IndicatorShowTime)->Bytes()[0] = written;
    parameters.Drivers().GUI()->SetValuesIntoControls(&edited);
    AnswerMessage(mrOk);
    window.ReadWriteScope(esChapter, TSectionOperation::Write);
    QVERIFY(stand.WaitForExchangeEnd());
    QTRY_COMPARE(TModalSeam::PendingAnswers(), 0);
    QVERIFY(action->isEnabled());
    const TCommissioningReport* report = window.LastReport();
    QVERIFY(report != nullptr);
    QCOMPARE(report->Meter.FactoryNumber, std::string("880001"));
    const QString summary = QString::fromStdString(ReportSummaryText(*report));
    const TReportParameter* showTime = nullptr;
    for (const TReportSection& section : report->Sections)
      for (const TReportParameter& p : section.Parameters)
        if (p.Index == pi::IndicatorShowTime) showTime = &p;
    QVERIFY(showTime != nullptr);
    // The limits the window computes from others (1.5 × a normal value) are kept by the meter at its
    // own step and confirmed.
    for (const TReportSection& section : report->Sections)
      for (const TReportParameter& p : section.Parameters)
        QVERIFY2(p.Check != TReportCheck::NotConfirmed || p.Index < pi::AnharmonicityFirst ||
                     p.Index >= pi::CurrentInput,
                 qPrintable(QString::fromStdString(p.Name)));
    QVERIFY(showTime->Check == TReportCheck::NotConfirmed);
    QCOMPARE(showTime->Written, std::to_string(written));
    QCOMPARE(showTime->Detail, std::to_string(kept));
    // The write read first what the meter held, and its clock.
    QVERIFY(showTime->HasBefore);
    QCOMPARE(showTime->Before, std::to_string(kept));
    QCOMPARE(report->BeforeNote, std::string("считаны из прибора перед записью"));
    QVERIFY(!report->Meter.ClockOffset.empty());
    bool said = false;
    for (const auto& r : window.WorkLog()->Manager().Protocol().Records())
      said = said || r.Text == kReadBeforeReportText;
    QVERIFY(said);
    QVERIFY2(!summary.contains(QStringLiteral(", не подтверждено: 0")), qPrintable(summary));

    const TTempDir dir;
    const QString pdf = FilePath(dir, QStringLiteral("report.pdf"));
    SaveReport(window, pdf);
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess process;
    process.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY(text.count(QLatin1Char('\f')) >= 1);
    QVERIFY2(Simplified(text).contains(QStringLiteral("880001")), qPrintable(text.left(2000)));
    QVERIFY2(Simplified(text).contains(summary), qPrintable(summary));
    QVERIFY(Simplified(text).contains(QStringLiteral("не подтверждено: в приборе %1").arg(kept)));

    const QString html = FilePath(dir, QStringLiteral("report.html"));
    SaveReport(window, html);
    QFile file(html);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(page.contains(QStringLiteral("880001")));
    QVERIFY(page.contains(summary));

    // A report that cannot be saved says so, naming the file.
    const QString missing = FilePath(dir, QStringLiteral("no-such-folder/report.html"));
    TModalSeam::SetNextHandler([missing](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(missing);
      return int(QDialog::Accepted);
    });
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    window.SaveCommissioningReport();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(
        shown[0].startsWith(QStringLiteral("Отчёт о наладке не сохранён.")) && shown[0].contains(missing),
        qPrintable(shown[0]));
  }
};

KONFIG_GUI_TEST(CommissioningReportTest)

#include "CommissioningReportTest.moc"
