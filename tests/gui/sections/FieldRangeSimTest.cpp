// A number typed outside its field's range, against the stand-in meter in-process: the field keeps
// what was typed (80 stays 80, never cut to 8 or to the range's end), is marked with the range in
// its hint, and a write stops on it with that reason and sends nothing; a number within the range
// typed again takes the mark off and reaches the meter.
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "gui/ix/FieldMarks.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/RangeSpinBox.h"
#include "gui/sections/protocols/ConfigModbusFrame.h"
#include "gui/sections/quality/ConfigLimitFieldsFrame.h"
#include "gui/sections/system/ConfigDateTimeFrame.h"
#include "gui/sections/system/ConfigIndicatorFrame.h"
#include "gui/sections/system/DataDateTimeFrame.h"
#include "gui/services/Messages.h"
#include "gui/shell/MainForm.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// The line a field is typed into.
QLineEdit* LineOf(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  return field->findChild<QLineEdit*>();
}

// Every configuration block the meter keeps.
std::map<int, TDevByteArray> AllKept(TSimWindow& stand) {
  std::map<int, TDevByteArray> blocks;
  for (int code = 0; code < 256; ++code)
    if (auto block = stand.Sim().Engine().Block({10, static_cast<uint8_t>(code), 0})) blocks[code] = *block;
  return blocks;
}

}  // namespace

class FieldRangeSimTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void aNumberOutsideTheRangeIsRefusedNotCut() {
    struct TRow {
      const char* Name;
      // Shows the field's section (its write box ticked) and gives the field.
      std::function<QWidget*(TSimWindow&)> Field;
      QString Typed;
      QString Hint;  // the field's reason
      QString Within;
      TExchangeScope Scope = esTab;  // where the write is asked
    };
    const TRow rows[] = {
        {"contrast",
         [](TSimWindow& s) { return s.Tab<TConfigIndicatorFrame>(TSectionId::Indicator)->seContrast; },
         QStringLiteral("80"), QStringLiteral("Значение = 80. Допустимый диапазон: от -50 до 50."),
         QStringLiteral("8")},
        {"backlight",
         [](TSimWindow& s) { return s.Tab<TConfigIndicatorFrame>(TSectionId::Indicator)->seBacklight; },
         QStringLiteral("600"), QStringLiteral("Значение = 600. Допустимый диапазон: от 0 до 60."),
         QStringLiteral("60")},
        {"month start day",
         [](TSimWindow& s) -> QWidget* {
           TDataDateTimeFrame* f = s.Tab<TConfigDateTimeFrame>(TSectionId::DateTime)->DataFrame();
           f->gbIntervals->setChecked(true);
           return f->seMonthStartDay;
         },
         QStringLiteral("32"), QStringLiteral("Значение = 32. Допустимый диапазон: от 1 до 31."),
         QStringLiteral("3")},
        {"software correction",
         [](TSimWindow& s) -> QWidget* {
           TDataDateTimeFrame* f = s.Tab<TConfigDateTimeFrame>(TSectionId::DateTime)->DataFrame();
           f->gbCorrection->setChecked(true);
           return f->seSoftwareCorrection;
         },
         QStringLiteral("-21"), QStringLiteral("Значение = -21. Допустимый диапазон: от -20 до 20."),
         QStringLiteral("-2")},
        {"modbus address",
         [](TSimWindow& s) { return s.Section<TConfigModbusFrame>(4, TSectionId::Modbus)->seAddress; },
         QStringLiteral("256"), QStringLiteral("Значение = 256. Допустимый диапазон: от 1 до 255."),
         QStringLiteral("25"), esSection},
        {"frequency limit",
         [](TSimWindow& s) -> QWidget* {
           // The first limit with a range (the nominal frequency has none).
           for (TIxEdit* edit : s.Tab<TConfigFrequencyFrame>(TSectionId::Frequency)->findChildren<TIxEdit*>())
             if (edit->MaxValue() > edit->MinValue()) return edit;
           return nullptr;
         },
         QStringLiteral("8"), QStringLiteral("Значение = 8. Допустимый диапазон: от -7,5 до 7,5."),
         QStringLiteral("-0,1")},
    };
    for (const TRow& row : rows) {
      const QString name = QString::fromUtf8(row.Name);
      TSimWindow stand;
      QWidget* field = row.Field(stand);
      QVERIFY2(field != nullptr, qPrintable(name));
      QCOMPARE(stand.Exchange(0), QStringLiteral("Успешно"));
      const QString typed = row.Typed, hint = row.Hint, within = row.Within;
      QLineEdit* line = LineOf(field);
      QVERIFY2(line != nullptr, qPrintable(name));
      stand.Window().activateWindow();
      line->setFocus();
      line->selectAll();
      QTest::keyClick(line, Qt::Key_Delete);
      TypeText(line, typed);
      QTest::keyClick(line, Qt::Key_Tab);
      // Kept as typed, marked with why.
      auto* spin = qobject_cast<QAbstractSpinBox*>(field);
      QCOMPARE((spin != nullptr ? spin->text() : line->text()), typed);
      QVERIFY2(HasFieldMark(field, TFieldMark::Entry), qPrintable(name));
      QVERIFY2(FieldMarkText(field, TFieldMark::Entry).startsWith(hint),
               qPrintable(name + QStringLiteral(": ") + FieldMarkText(field, TFieldMark::Entry)));
      QVERIFY2(field->toolTip().contains(FieldMarkText(field, TFieldMark::Entry)), qPrintable(name));

      // The write stops on it, saying why; the meter gets nothing.
      const std::map<int, TDevByteArray> before = AllKept(stand);
      const size_t frames = stand.LogSize();
      QStringList shown;
      AnswerMessage(mrOk, &shown);
      stand.Window().ReadWriteScope(row.Scope, TSectionOperation::Write);
      QVERIFY2(!stand.Window().ExchangeRunning(), qPrintable(name));
      QVERIFY2(shown.size() == 1, qPrintable(name + QStringLiteral(": ") + shown.join(QLatin1Char('|'))));
      QVERIFY2(shown[0].startsWith(QStringLiteral("Параметр \"")) &&
                   shown[0].endsWith(FieldMarkText(field, TFieldMark::Entry)),
               qPrintable(name + QStringLiteral(": ") + shown[0]));
      QCOMPARE(stand.LogSize(), frames);
      QVERIFY2(AllKept(stand) == before, qPrintable(name));
      QVERIFY2(HasFieldMark(field, TFieldMark::Entry), qPrintable(name));

      // A number the field takes: the mark goes, and the meter holds it, as a read shows.
      line->setFocus();
      line->selectAll();
      QTest::keyClick(line, Qt::Key_Delete);
      TypeText(line, within);
      QTest::keyClick(line, Qt::Key_Tab);
      QVERIFY2(!HasFieldMark(field, TFieldMark::Entry), qPrintable(name));
      const QString withinShown = spin != nullptr ? spin->text() : line->text();
      QCOMPARE(stand.Exchange(1), QStringLiteral("Успешно"));
      // Shown otherwise in between, so that the read has to bring it.
      if (auto* range = qobject_cast<TRangeSpinBox*>(field))
        range->setValue(range->AllowedMin());
      else if (auto* edit = qobject_cast<TIxEdit*>(field))
        edit->SetValue(edit->MinValue());
      QVERIFY2((spin != nullptr ? spin->text() : line->text()) != withinShown, qPrintable(name));
      QCOMPARE(stand.Exchange(0), QStringLiteral("Успешно"));
      QCOMPARE((spin != nullptr ? spin->text() : line->text()), withinShown);
      CHECK_DIALOGS_DONE();
    }
  }
};

KONFIG_GUI_TEST(FieldRangeSimTest)
#include "FieldRangeSimTest.moc"
