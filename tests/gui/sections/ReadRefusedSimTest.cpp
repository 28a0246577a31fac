// Values a read brings that its checks refuse, against the stand-in meter (its odd contents, a few
// values put out of their ranges): each is shown in its control as the meter holds it, marked as
// refused with why in its hint; untouched, a write sends it back as read and a save keeps it;
// changed, it is checked as usual and the mark goes.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "gui/ix/FieldMarks.h"
#include "gui/sections/protocols/ConfigModbusFrame.h"
#include "gui/sections/system/ConfigIndicatorFrame.h"
#include "gui/services/Messages.h"
#include "gui/shell/MainForm.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// Types a number into a spin box as its user does, and leaves it.
void TypeInto(QWidget* field, const QString& text) {
  QLineEdit* line = field->findChild<QLineEdit*>();
  line->setFocus();
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Delete);
  TypeText(line, text);
  QTest::keyClick(line, Qt::Key_Return);
}

}  // namespace

class ReadRefusedSimTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void aRefusedReadValueIsShownMarkedAndGoesBackAsRead() {
    struct TRow {
      const char* Name;
      uint8_t Block;
      TDevByteArray Held;  // what the meter holds in the block
      // Shows the field's section and gives the field.
      std::function<QWidget*(TSimWindow&)> Field;
      TExchangeScope Scope;
      QString Shown;  // the meter's value as the field shows it
      // The user's change, and what the block then holds.
      std::function<void(QWidget*)> Change;
      TDevByteArray Changed;
    };
    const TRow rows[] = {
        {"spin box", 8, {0, 35, 0},
         [](TSimWindow& s) -> QWidget* { return s.Tab<TConfigIndicatorFrame>(TSectionId::Indicator)->seShowTime; },
         esTab, QStringLiteral("0"), [](QWidget* w) { TypeInto(w, QStringLiteral("7")); }, {7, 35, 0}},
        {"spin box of a section", 38, {1, 0},
         [](TSimWindow& s) -> QWidget* { return s.Section<TConfigModbusFrame>(4, TSectionId::Modbus)->seAddress; },
         esSection, QStringLiteral("0"), [](QWidget* w) { TypeInto(w, QStringLiteral("17")); }, {1, 17}},
        {"list", 38, {7, 5},
         [](TSimWindow& s) -> QWidget* { return s.Section<TConfigModbusFrame>(4, TSectionId::Modbus)->cbMode; },
         esSection, QString(), [](QWidget* w) {
           auto* box = static_cast<QComboBox*>(w);
           box->setCurrentIndex(0);
           emit box->activated(0);
         }, {0, 5}},
    };
    for (const TRow& row : rows) {
      const QString name = QString::fromUtf8(row.Name);
      TSimWindow stand(TSimContent::Odd);
      QVERIFY2(stand.SetKept(row.Block, row.Held), qPrintable(name));
      QWidget* field = row.Field(stand);
      QVERIFY2(field != nullptr, qPrintable(name));
      const size_t start = stand.LogSize();
      QCOMPARE(stand.Exchange(0, row.Scope), QStringLiteral("Успешно"));
      // Shown as the meter holds it, marked, the reason in its hint.
      if (!row.Shown.isEmpty()) {
        auto* spin = qobject_cast<QSpinBox*>(field);
        QCOMPARE(spin != nullptr ? spin->text() : QString(), row.Shown);
      }
      QVERIFY2(HasFieldMark(field, TFieldMark::ReadRefused), qPrintable(name));
      QVERIFY2(field->toolTip().startsWith(QStringLiteral("Значение, считанное из прибора, не прошло проверку: ")),
               qPrintable(name + QStringLiteral(": ") + field->toolTip()));

      // Untouched, a write sends it back as read.
      QCOMPARE(stand.Exchange(1, row.Scope), QStringLiteral("Успешно"));
      QCOMPARE(stand.Kept(row.Block), row.Held);
      const QString same = stand.WritesEqualReads(start, -1, {46});
      QVERIFY2(same.isEmpty(), qPrintable(name + QStringLiteral(": ") + same));
      QVERIFY2(HasFieldMark(field, TFieldMark::ReadRefused), qPrintable(name));

      // Changed, the mark goes and the value is checked and written as usual.
      row.Change(field);
      QVERIFY2(!HasFieldMark(field, TFieldMark::ReadRefused), qPrintable(name));
      QCOMPARE(stand.Exchange(1, row.Scope), QStringLiteral("Успешно"));
      QCOMPARE(stand.Kept(row.Block), row.Changed);
      CHECK_DIALOGS_DONE();
    }
  }
};

KONFIG_GUI_TEST(ReadRefusedSimTest)
#include "ReadRefusedSimTest.moc"
