// Values a read brings that its checks refuse, against the stand-in meter (its odd contents with one
// value put out of its range, for each kind of control): each is shown in its control as the meter
// holds it, marked as refused with why in its hint; untouched, a write sends it back as read and a
// save keeps it; changed, it is checked as usual and the mark goes.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "gui/ix/FieldMarks.h"
#include "gui/ix/IxEdit.h"
#include "gui/sections/meter/ConfigMeterConstantFrame.h"
#include "gui/sections/protocols/ConfigModbusFrame.h"
#include "gui/sections/quality/ConfigLimitFieldsFrame.h"
#include "gui/sections/quality/ConfigMeasuringCalcExtParamsFrame.h"
#include "gui/sections/system/ConfigIndicatorFrame.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/services/Messages.h"
#include "gui/shell/MainForm.h"
#include "gui/shell/RefusedValuesForm.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"
#include "tests/support/TempDir.h"

namespace {

// The line a field is typed into.
QLineEdit* LineOf(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  return field->findChild<QLineEdit*>();
}

// Types into a field as its user does, and presses Enter unless the write is asked for while the
// text is still being typed.
void TypeInto(QWidget* field, const QString& text, bool enter = true) {
  QLineEdit* line = LineOf(field);
  line->setFocus();
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Delete);
  TypeText(line, text);
  if (enter) QTest::keyClick(line, Qt::Key_Return);
}

// What a field shows: a line's text, a list's choice, a box's tick, a group's checked button.
QString ShownIn(QWidget* field) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) return spin->text();
  if (auto* box = qobject_cast<QComboBox*>(field)) return box->currentText();
  if (auto* button = qobject_cast<QAbstractButton*>(field)) return button->isChecked() ? "1" : "0";
  if (auto* line = LineOf(field)) return line->text();
  QStringList checked;
  for (QAbstractButton* button : field->findChildren<QAbstractButton*>())
    if (button->isChecked()) checked << button->text();
  return checked.join(QLatin1Char('|'));
}

// The block with `bytes` put at `offset`.
TDevByteArray Patched(TDevByteArray block, size_t offset, const TDevByteArray& bytes) {
  std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
  return block;
}

}  // namespace

class ReadRefusedSimTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void aRefusedReadValueIsShownMarkedAndGoesBackAsRead() {
    struct TRow {
      const char* Name;
      int Parameter;
      uint8_t Block;
      size_t Offset;
      TDevByteArray Held;  // what the meter holds there, out of the parameter's range
      // Shows the field's section (the window's current one after it).
      std::function<void(TSimWindow&)> Show;
      TExchangeScope Scope;
      QString Shown;  // the meter's value as the field shows it
      // The user's change, and what the block then holds there.
      std::function<void(QWidget*)> Change;
      TDevByteArray Changed;
      bool Left = true;  // the change was left (Enter), so the field tells of it at once
    };
    auto type = [](const char* text) { return [text](QWidget* w) { TypeInto(w, QString::fromUtf8(text)); }; };
    const TRow rows[] = {
        {"spin box",
         pi::IndicatorShowTime,
         8,
         0,
         {0},
         [](TSimWindow& s) { s.Tab<TConfigIndicatorFrame>(TSectionId::Indicator); },
         esTab,
         "0",
         type("7"),
         {7}},
        {"spin box still being typed into",
         pi::IndicatorShowTime,
         8,
         0,
         {0},
         [](TSimWindow& s) { s.Tab<TConfigIndicatorFrame>(TSectionId::Indicator); },
         esTab,
         "0",
         [](QWidget* w) { TypeInto(w, QStringLiteral("7"), false); },
         {7},
         false},
        {"spin box of a section",
         pi::ModbusAddress,
         38,
         1,
         {0},
         [](TSimWindow& s) { s.Section<TConfigModbusFrame>(4, TSectionId::Modbus); },
         esSection,
         "0",
         type("17"),
         {17}},
        {"list",
         pi::ModbusMode,
         38,
         0,
         {7},
         [](TSimWindow& s) { s.Section<TConfigModbusFrame>(4, TSectionId::Modbus); },
         esSection,
         "",
         [](QWidget* w) {
           auto* box = static_cast<QComboBox*>(w);
           box->setCurrentIndex(1);
           emit box->activated(1);
         },
         {1}},
        {"line edit",
         pi::MeterConstant,
         47,
         0,
         {0xE7, 0x03, 0, 0},  // 999
         [](TSimWindow& s) { s.Tab<TConfigMeterConstantFrame>(TSectionId::MeterConstant); },
         esTab,
         "999",
         type("5000"),
         {0x88, 0x13, 0, 0}},
        {"limit field",
         pi::FrequencyDeviationFirst,
         15,
         140,
         {0x20, 0x03},  // 8,00 Гц
         [](TSimWindow& s) { s.Tab<TConfigFrequencyFrame>(TSectionId::Frequency); },
         esTab,
         "8,00",
         type("-0,3"),
         {0xE2, 0xFF}},
        {"check box",
         pi::TransformationUse,
         15,
         131,
         {2},
         [](TSimWindow& s) { s.Tab<TConfigMeasuringEntriesFrame>(TSectionId::MeasuringEntries); },
         esTab,
         "0",
         [](QWidget* w) { static_cast<QCheckBox*>(w)->click(); },
         {0}},
        {"buttons",
         pi::SyncUnionInterval,
         41,
         0,
         {3},
         [](TSimWindow& s) { s.Tab<TConfigMeasuringCalcExtParamsFrame>(TSectionId::MeasuringCalcExtParams); },
         esTab,
         "",
         [](QWidget* w) {
           QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>();
           buttons.last()->click();
         },
         {1}},
    };
    for (const TRow& row : rows) {
      const QString name = QString::fromUtf8(row.Name);
      TSimWindow stand(TSimContent::Odd);
      const TDevByteArray odd = stand.Kept(row.Block);
      const TDevByteArray held = Patched(odd, row.Offset, row.Held);
      QVERIFY2(stand.SetKept(row.Block, held), qPrintable(name));
      row.Show(stand);
      QWidget* field = ControlOfParameter(*stand.Commons().Parameters().Drivers().GUI(), row.Parameter);
      QVERIFY2(field != nullptr, qPrintable(name));
      const size_t start = stand.LogSize();
      QStringList said;
      AnswerMessage(mrOk, &said);
      QCOMPARE(stand.Exchange(0, row.Scope), QStringLiteral("Успешно"));
      TCustomDriverStorage& exchanged = *stand.Commons().Parameters().Drivers().ExchangeStorage();
      const std::span<const uint8_t> brought = exchanged.ElementAt(row.Parameter)->Bytes();
      const std::vector<uint8_t> read(brought.begin(), brought.end());
      QVERIFY2(said.size() == 1 && said[0].contains(QStringLiteral("не прошли верификацию")),
               qPrintable(name + QStringLiteral(": ") + said.join(QLatin1Char('|'))));
      // Shown as the meter holds it, marked, the reason in its hint.
      if (!row.Shown.isEmpty()) QCOMPARE(ShownIn(field), row.Shown);
      QVERIFY2(HasFieldMark(field, TFieldMark::ReadRefused), qPrintable(name));
      QVERIFY2(
          field->toolTip().startsWith(QStringLiteral("Значение, считанное из прибора, не прошло проверку")),
          qPrintable(name + QStringLiteral(": ") + field->toolTip()));

      // Untouched, a write sends it back as read (the window's look at its controls between
      // changes nothing of that).
      stand.Window().HasUnsavedChanges();
      QCOMPARE(stand.Exchange(1, row.Scope), QStringLiteral("Успешно"));
      QCOMPARE(stand.Kept(row.Block), ProtocolWritten(row.Block, held));
      const QString same = stand.WritesEqualReads(start, -1, {46});
      QVERIFY2(same.isEmpty(), qPrintable(name + QStringLiteral(": ") + same));
      QVERIFY2(HasFieldMark(field, TFieldMark::ReadRefused), qPrintable(name));

      // A save keeps it as read (of what was read, which the save asks about first).
      const TTempDir dir;
      AnswerMessage(mrNo);
      const QString path = FilePath(dir, QStringLiteral("kept.tarvik880c"));
      TModalSeam::SetNextHandler([&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(path);
        return int(QDialog::Accepted);
      });
      stand.Window().SaveDataSet(TDataSetKind::All);
      TParameters saved;
      RegisterStandardDrivers(saved.Drivers());
      TParametersList list;
      std::string description;
      QVERIFY2(saved.DriversManager().ReadDataFromFile(path.toStdString(), &list, description),
               qPrintable(name));
      const std::span<const uint8_t> kept =
          saved.Drivers().WorkingStorage()->ElementAt(row.Parameter)->Bytes();
      QVERIFY2(std::vector<uint8_t>(kept.begin(), kept.end()) == read, qPrintable(name));

      // Changed, the mark goes and the value is checked and written as usual.
      stand.Window().activateWindow();
      row.Change(field);
      if (row.Left) QVERIFY2(!HasFieldMark(field, TFieldMark::ReadRefused), qPrintable(name));
      QCOMPARE(stand.Exchange(1, row.Scope), QStringLiteral("Успешно"));
      const TDevByteArray changed = stand.Kept(row.Block);
      const TDevByteArray wanted = ProtocolWritten(row.Block, Patched(held, row.Offset, row.Changed));
      QVERIFY2(changed == wanted,
               qPrintable(name + QStringLiteral(": differs at %1").arg(FirstDifference(changed, wanted))));
      CHECK_DIALOGS_DONE();
    }
  }
};

KONFIG_GUI_TEST(ReadRefusedSimTest)
#include "ReadRefusedSimTest.moc"
