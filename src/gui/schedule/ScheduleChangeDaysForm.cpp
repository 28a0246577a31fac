/*
 * Builds the day-pattern dialog. The inherited slot grid picks a zone for each slot, and a diagram
 * of the day sits below it and repaints whenever the rows are rebuilt. The accept check goes to
 * CheckDayPattern, and the link opens the zones list.
 */
#include "gui/schedule/ScheduleChangeDaysForm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/schedule/ScheduleDayDiagram.h"
#include "gui/schedule/ScheduleViewZonesForm.h"

TScheduleChangeDaysForm::TScheduleChangeDaysForm(TScheduleDay& day, bool adding, QWidget* parent)
    : TScheduleChangeAncestorElementDayWeekForm(
          day, &TSchedule::Instance().Zones(), adding, QStringLiteral("Добавление шаблона дня"),
          QStringLiteral("Редактирование шаблона дня"), QStringLiteral("Зоны"),
          QStringLiteral("Время начала"), QStringLiteral("Зона"), parent) {
  setObjectName(QStringLiteral("TScheduleChangeDaysForm"));
  pnlDiagram = new TScheduleDayDiagram(Content());
  pnlDiagram->setObjectName(QStringLiteral("pnlDiagram"));
  auto* caption = new QLabel(QStringLiteral("Схематично за сутки"), Content());
  auto* layout = static_cast<QVBoxLayout*>(Content()->layout());
  layout->addWidget(caption);
  layout->addWidget(pnlDiagram);
  pnlDiagram->SetDay(&day);
  resize(380, 560);
  // Called here and not from a base constructor, where the virtual call would not reach this
  // class's ShowSlots and so would not repaint the diagram.
  ReloadChoices();
}

std::string TScheduleChangeDaysForm::Check() const {
  return CheckDayPattern(static_cast<const TScheduleDay&>(Element()));
}

TScheduleViewAncestorElementForm* TScheduleChangeDaysForm::NewReferredListForm() const {
  return TScheduleViewAncestorElementForm::Create<TScheduleViewZonesForm>(true);
}

void TScheduleChangeDaysForm::ShowSlots() {
  TScheduleChangeAncestorElementDayWeekForm::ShowSlots();
  // Guarded because the field stays null until the constructor has created the diagram.
  if (pnlDiagram) pnlDiagram->update();
}
