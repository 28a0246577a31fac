// Every value shown by a control of its own reads, after a full read of the stand-in meter, as the
// presentation gives it: the window and the command line say the same about each parameter.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <optional>
#include <unordered_map>

#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/params/DriverGUI.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"
#include "core/presentation/Presentation.h"
#include "gui/binding/NotSetDate.h"
#include "gui/ix/StringGrid.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// A group of radio buttons shows the checked one's caption: its text, or the caption heading its
// column in the grid of buttons.
QString CheckedCaption(const QButtonGroup& group) {
  QAbstractButton* checked = group.checkedButton();
  if (checked == nullptr) return {};
  if (!checked->text().isEmpty()) return checked->text().remove(QLatin1Char('&'));
  auto* grid = qobject_cast<QGridLayout*>(checked->parentWidget()->layout());
  const int at = grid != nullptr ? grid->indexOf(checked) : -1;
  if (at < 0) return {};
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(at, &row, &column, &rows, &columns);
  QLayoutItem* head = grid->itemAtPosition(0, column);
  auto* label = head != nullptr ? qobject_cast<QLabel*>(head->widget()) : nullptr;
  return label != nullptr ? label->text() : QString();
}

// The text of the grid's cell that shows a number, and the cell's right neighbour (a unit scaled
// with the number stands there): the cell is the one that changes when another number is shown,
// after which the value is shown again as it was.
std::optional<QStringList> CellText(const TStringGrid& grid, TGUIDisplayer& displayer) {
  auto* number = dynamic_cast<TGUIDisplayerFloat*>(&displayer);
  if (number == nullptr || !displayer.OnPutValue) return std::nullopt;
  auto cells = [&grid] {
    QStringList all;
    for (int c = 0; c < grid.ColCount(); ++c)
      for (int r = 0; r < grid.RowCount(); ++r) all << grid.Cells(c, r);
    return all;
  };
  const QStringList before = cells();
  const float value = number->Value().Value();
  number->Value().SetValue(value + 1.0f);
  displayer.OnPutValue(displayer);
  const QStringList other = cells();
  number->Value().SetValue(value);
  displayer.OnPutValue(displayer);
  int changed = -1;
  for (int k = 0; k < before.size(); ++k) {
    if (before[k] == other[k]) continue;
    if (changed >= 0) return std::nullopt;
    changed = k;
  }
  if (changed < 0) return std::nullopt;
  const int col = changed / grid.RowCount(), row = changed % grid.RowCount();
  return QStringList{grid.Cells(col, row), col + 1 < grid.ColCount() ? grid.Cells(col + 1, row) : QString()};
}

// The text a control shows of its value; none for a control that shows no single value's text.
std::optional<QString> ControlText(QObject* control) {
  if (auto* group = qobject_cast<QButtonGroup*>(control)) return CheckedCaption(*group);
  auto* w = qobject_cast<QWidget*>(control);
  if (w == nullptr || qobject_cast<QRadioButton*>(w) != nullptr) return std::nullopt;
  if (auto* box = qobject_cast<QAbstractButton*>(w); box != nullptr && box->isCheckable())
    return box->isChecked() ? QStringLiteral("да") : QStringLiteral("нет");
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* date = qobject_cast<QDateTimeEdit*>(w)) return TNotSetDateMark::ShownText(date);
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  return std::nullopt;
}

}  // namespace

class ControlTextsSimTest : public QObject {
  Q_OBJECT

  // After a read of every chapter: "index name (control): control's text | presentation's text"
  // for each parameter whose own control shows another text than the presentation.
  static QStringList Differences(TSimContent content, int* compared) {
    TSimWindow stand(content);
    TMainForm& window = stand.Window();
    for (int chapter = 1; chapter <= 5; ++chapter) {
      window.SelectChapter(chapter);
      window.ReadWriteScope(esChapter, TSectionOperation::Read);
      if (!stand.WaitForExchangeEnd())
        return {QStringLiteral("the read of chapter %1 did not end").arg(chapter)};
    }
    TDrivers& drivers = stand.Commons().Parameters().Drivers();
    auto displayersOf = [&drivers](int index) -> const std::vector<TGUIDisplayer*>& {
      return static_cast<TDriverElementGUI*>(drivers.GUI()->Element(index))->Displayers();
    };
    // The window's controls (a group of radio buttons too), and how many values each shows; a
    // value only taken from a control (one written together with another) is not shown there.
    std::unordered_map<void*, QObject*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) controls[static_cast<void*>(w)] = w;
    for (QButtonGroup* g : window.findChildren<QButtonGroup*>()) controls[static_cast<void*>(g)] = g;
    auto shownBy = [&displayersOf](int index) {
      std::vector<TGUIDisplayer*> shown;
      for (TGUIDisplayer* d : displayersOf(index))
        if (d->OnPutValue) shown.push_back(d);
      return shown;
    };
    std::unordered_map<void*, int> served;
    for (int index = 0; index < ParameterCount; ++index)
      for (TGUIDisplayer* d : shownBy(index)) ++served[d->Control];
    const TPresentation presentation(drivers.Names());
    const TStoredBytesOf others = StoredBytesOf(*drivers.WorkingStorage());
    QStringList differences;
    *compared = 0;
    for (int index = 0; index < ParameterCount; ++index) {
      // One control of its own; a record is shown by a list or a table, never by one text.
      const std::vector<TGUIDisplayer*> displayers = shownBy(index);
      if (displayers.size() != 1 || presentation.IsRecord(index)) continue;
      const auto found = controls.find(displayers[0]->Control);
      if (found == controls.end()) continue;
      auto* grid = qobject_cast<TStringGrid*>(found->second);
      if (grid == nullptr && served[displayers[0]->Control] != 1) continue;
      std::optional<QString> shown;
      QString beside;
      if (grid == nullptr) {
        shown = ControlText(found->second);
      } else if (const std::optional<QStringList> cell = CellText(*grid, *displayers[0])) {
        shown = cell->at(0);
        beside = cell->at(1);
      }
      if (!shown) continue;
      ++*compared;
      QString presented = QString::fromStdString(
          presentation.Present(index, drivers.WorkingStorage()->ElementAt(index)->Bytes(), others));
      // A date-time shown by a date field and a time field beside it: the date field's part.
      if (qobject_cast<QDateEdit*>(found->second) != nullptr) presented = presented.left(10);
      // A maximum of power: its number in one cell, its unit (with the prefix the number took) in the
      // next one.
      if (!beside.isEmpty() && presented == *shown + QLatin1Char(' ') + beside) presented = *shown;
      if (*shown != presented)
        differences << QStringLiteral("%1 %2 (%3): \"%4\" | \"%5\"")
                           .arg(index)
                           .arg(QString::fromStdString(presentation.DisplayName(index)),
                                QString::fromLatin1(found->second->metaObject()->className()), *shown,
                                presented);
    }
    return differences;
  }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }
  void cleanup() { CHECK_DIALOGS_DONE(); }

  void everyControlShowsThePresentationsText_data() {
    QTest::addColumn<int>("content");
    QTest::newRow("factory") << static_cast<int>(TSimContent::Factory);
    QTest::newRow("odd") << static_cast<int>(TSimContent::Odd);
  }

  void everyControlShowsThePresentationsText() {
    QFETCH(int, content);
    int compared = 0;
    const QStringList differences = Differences(static_cast<TSimContent>(content), &compared);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    // Every section's own controls were reached: the choices, boxes, fields, radio groups and the
    // limits' grid cells.
    QVERIFY2(compared >= 400, qPrintable(QString::number(compared)));
  }
};

KONFIG_GUI_TEST(ControlTextsSimTest)
#include "ControlTextsSimTest.moc"
