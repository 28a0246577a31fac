/*
 * Edits the day's maximum-load zones. day_ holds the zones. Each button asks for a range in a
 * modal form where needed, calls the matching operation of day_, and passes the result to
 * ShowResult. ShowResult warns on failure and always rebuilds the list through ShowZones. rows_
 * keeps the rows from the last rebuild, so a list row can be mapped to its zone. The bound record
 * parameter loads day_ when values are shown and stores it when values are written.
 */
#include "gui/sections/quality/ConfigMaxLoadZonesFrame.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/quality/MaxLoadZoneRangeForm.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

using TResult = TMaxLoadZonesDay::TResult;

namespace {

// Turns a core string into the text the list shows.
QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TConfigMaxLoadZonesFrame::TConfigMaxLoadZonesFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigMaxLoadZonesFrame"));
  QWidget* panel = ControlsPanel();
  auto* caption = new QLabel(QStringLiteral("Диапазоны зон максимальных нагрузок"), panel);
  lvZones = new QTreeWidget(panel);
  lvZones->setObjectName(QStringLiteral("lvZones"));
  lvZones->setRootIsDecorated(false);
  lvZones->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Начало"), QStringLiteral("Окончание")});
  lvZones->header()->setSectionsClickable(false);
  lvZones->setColumnWidth(0, 40);
  // The times share what the page gives the list.
  lvZones->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  lvZones->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  lvZones->setMinimumWidth(260);
  // Moving the current row changes which buttons are enabled.
  connect(lvZones, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });

  // Each entry gives the member that receives the button, its object name, its caption and the
  // slot it calls.
  struct {
    QPushButton** Button;
    const char* Name;
    const char* Caption;
    void (TConfigMaxLoadZonesFrame::*Action)();
  } buttons[] = {
      {&btnAdd, "btnAdd", "Добавить", &TConfigMaxLoadZonesFrame::AddZone},
      {&btnChange, "btnChange", "Изменить", &TConfigMaxLoadZonesFrame::ChangeZone},
      {&btnDelete, "btnDelete", "Удалить", &TConfigMaxLoadZonesFrame::DeleteZone},
      {&btnDeleteRanges, "btnDeleteRanges", "Удалить диапазон(ы)", &TConfigMaxLoadZonesFrame::DeleteRanges},
      {&btnDeleteAll, "btnDeleteAll", "Удалить все", &TConfigMaxLoadZonesFrame::DeleteAllZones},
  };
  auto* column = new QVBoxLayout;
  for (const auto& b : buttons) {
    *b.Button = Named(new QPushButton(QString::fromUtf8(b.Caption), panel), b.Name);
    connect(*b.Button, &QPushButton::clicked, this, b.Action);
    column->addWidget(*b.Button);
  }
  column->addStretch(1);

  lblUnrounded = new QLabel(panel);
  lblUnrounded->setObjectName(QStringLiteral("lblUnrounded"));
  lblUnrounded->setWordWrap(true);
  QPalette red = lblUnrounded->palette();
  red.setColor(QPalette::WindowText, Qt::darkRed);
  lblUnrounded->setPalette(red);
  // The note stays hidden until a loaded day holds ranges that are not whole half hours.
  lblUnrounded->hide();

  // The note sits beside the list it explains, at its top.
  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(caption, 0, 0, 1, 2);
  layout->addWidget(lvZones, 1, 0);
  layout->addLayout(column, 1, 1);
  layout->addWidget(lblUnrounded, 1, 2, Qt::AlignTop);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(2, 1);
  layout->setRowStretch(1, 1);
  ShowZones();
}

QString TConfigMaxLoadZonesFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::MaxLoadZones).Name);
}

int TConfigMaxLoadZonesFrame::SelectedRow() const {
  const QTreeWidgetItem* item = lvZones->currentItem();
  // Gives the current item's row, or -1 when no row is current.
  return item ? lvZones->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

bool TConfigMaxLoadZonesFrame::SelectedZone(int& zone) {
  const int row = SelectedRow();
  // A missing row, or one beyond the cached rows, is reported as "no item selected".
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    ShowResult(TResult::NoZone);
    return false;
  }
  zone = rows_[row].Zone;
  // A row whose zone is negative maps to no zone of the day, so it is reported as an error.
  if (zone < 0) {
    ShowResult(TResult::ZoneNotFound);
    return false;
  }
  return true;
}

void TConfigMaxLoadZonesFrame::ShowZones() {
  // The current row position is remembered across the rebuild and chosen again when it still
  // exists.
  const int selected = SelectedRow();
  lvZones->clear();
  rows_ = day_.Rows();
  const QString mark = QStringLiteral(" *");
  for (size_t i = 0; i < rows_.size(); ++i) {
    const TMaxLoadZonesDay::TRow& row = rows_[i];
    auto* item =
        new QTreeWidgetItem(lvZones, {QString::number(i + 1), Text(row.Start) + (row.StartOff ? mark : ""),
                                      Text(row.End) + (row.EndOff ? mark : "")});
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  }
  if (selected >= 0 && selected < lvZones->topLevelItemCount())
    lvZones->setCurrentItem(lvZones->topLevelItem(selected));
  // The note lists the ranges SlotRanges gives, or says no zones will remain when it gives none.
  if (day_.UnroundedRanges().empty()) {
    lblUnrounded->hide();
  } else {
    QStringList rounded;
    for (const std::string& r : day_.SlotRanges()) rounded << Text(r);
    lblUnrounded->setText(
        QStringLiteral("* Время не кратно получасу или неверно. Прибор хранит зоны так, как показано, "
                       "и получит их без изменений. Любое изменение списка округлит зоны до получаса: %1.")
            .arg(rounded.isEmpty() ? QStringLiteral("зон не останется")
                                   : rounded.join(QStringLiteral(", "))));
    lblUnrounded->show();
  }
  UpdateButtons();
}

void TConfigMaxLoadZonesFrame::UpdateButtons() {
  // Change needs a current row and Delete needs at least one zone. The other buttons stay enabled.
  btnChange->setEnabled(SelectedRow() >= 0);
  btnDelete->setEnabled(day_.ZoneCount() > 0);
}

bool TConfigMaxLoadZonesFrame::AskRange(const QString& title, int& s, int& e) {
  TMaxLoadZoneRangeForm form(title, s, e, this);
  // On cancel the result is false and s and e keep the values passed in, which also prefill the
  // form.
  if (TModalSeam::Exec(form) != QDialog::Accepted) return false;
  s = form.StartSlot();
  e = form.EndSlot();
  return true;
}

// Every result, including Done, ends in a rebuild, so the list always matches day_.
void TConfigMaxLoadZonesFrame::ShowResult(TResult result) {
  switch (result) {
    case TResult::Done:
      break;
    case TResult::EndBeforeStart:
      ShowWarning("Время конца временного интервала должно быть больше времени начала.");
      break;
    case TResult::NoZone:
      ShowWarning("Не выбран элемент списка.");
      break;
    case TResult::ZoneNotFound:
      ShowError("Ошибка при анализе временного диапазона зоны.");
      break;
    case TResult::NoZones:
      ShowWarning("Список зон пуст.");
      break;
  }
  ShowZones();
}

void TConfigMaxLoadZonesFrame::AddZone() {
  int s = 0, e = 0;
  if (!AskRange(QStringLiteral("Диапазон для зоны"), s, e)) return;
  ShowResult(day_.Add(s, e));
}

void TConfigMaxLoadZonesFrame::ChangeZone() {
  int zone = -1, s = 0, e = 0;
  if (!SelectedZone(zone)) return;
  // The form is prefilled with the zone's current slots. A zone without slots is reported as an
  // error.
  if (!day_.ZoneSlots(zone, s, e)) return ShowResult(TResult::ZoneNotFound);
  if (!AskRange(QStringLiteral("Диапазон для зоны"), s, e)) return;
  ShowResult(day_.Change(zone, s, e));
}

void TConfigMaxLoadZonesFrame::DeleteZone() {
  int zone = -1;
  if (!SelectedZone(zone)) return;
  // Nothing is deleted unless the user confirms.
  if (AskYesNo("Удалить выделенный элемент?") != mrYes) return;
  ShowResult(day_.Delete(zone));
}

void TConfigMaxLoadZonesFrame::DeleteRanges() {
  // With no zones the warning is shown and no range is asked for.
  if (day_.ZoneCount() == 0) return ShowResult(TResult::NoZones);
  int s = 0, e = 0;
  if (!AskRange(QStringLiteral("Диапазон(ы) для удаления"), s, e)) return;
  ShowResult(day_.DeleteRange(s, e));
}

void TConfigMaxLoadZonesFrame::DeleteAllZones() {
  if (AskYesNo("Удалить все?") != mrYes) return;
  // DeleteAll gives no result, so the list is rebuilt directly.
  day_.DeleteAll();
  ShowZones();
}

void TConfigMaxLoadZonesFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  // Storing writes day_ into the record's bytes. Loading replaces day_ and clears the current row,
  // so the old position is not chosen again, then rebuilds the list.
  BindRecord(
      CreateDisplayer<TGUIDisplayerMaxLoadZones>(pi::MaxLoadZones), lvZones,
      [this](std::span<uint8_t> bytes) { day_.Store(bytes); },
      [this](std::span<const uint8_t> bytes) {
        day_.Load(bytes);
        lvZones->setCurrentItem(nullptr);
        ShowZones();
      });
}

void TConfigMaxLoadZonesFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::MaxLoadZones, operation);
}
