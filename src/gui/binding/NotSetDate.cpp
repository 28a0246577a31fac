#include "gui/binding/NotSetDate.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>

#include "core/presentation/ValueText.h"

namespace {
constexpr char kMarkProperty[] = "konfigNotSetMark";

// The field's text part, over which the mark lies (the field itself should it have none).
QWidget* TextOf(QDateTimeEdit* edit) {
  QWidget* text = edit->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return text != nullptr ? text : edit;
}

// A cover over a field's text: the field's own background, no clicks, no focus.
void MakeCover(QLabel* cover) {
  cover->setAttribute(Qt::WA_TransparentForMouseEvents);
  cover->setFocusPolicy(Qt::NoFocus);
  cover->setAutoFillBackground(true);
  cover->setBackgroundRole(QPalette::Base);
  cover->setForegroundRole(QPalette::PlaceholderText);
  cover->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  cover->setIndent(2);
  cover->hide();
}
}  // namespace

QString TNotSetDateMark::NotSetText() {
  return QString::fromUtf8(value_text::kDateNotSet.data(),
                           static_cast<qsizetype>(value_text::kDateNotSet.size()));
}

TNotSetDateMark::TNotSetDateMark(QDateTimeEdit* date, QDateTimeEdit* time)
    : QLabel(NotSetText(), TextOf(date)), date_(date), time_(time) {
  setObjectName(QStringLiteral("lblNotSet"));
  MakeCover(this);
  Follow(date, this);
  if (time_ != nullptr) {
    timeCover_ = new QLabel(TextOf(time_));
    MakeCover(timeCover_);
    Follow(time_, timeCover_);
  }
}

void TNotSetDateMark::Follow(QDateTimeEdit* edit, QLabel* cover) {
  edit->setProperty(kMarkProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  edit->installEventFilter(this);
  if (cover->parentWidget() != edit) cover->parentWidget()->installEventFilter(this);
  // Whatever changes the field after a put sets a date: the user, the calendar, the computer's clock.
  connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] { SetNotSet(false); });
}

TNotSetDateMark* TNotSetDateMark::Of(const QDateTimeEdit* edit) {
  return qobject_cast<TNotSetDateMark*>(edit->property(kMarkProperty).value<QObject*>());
}

void TNotSetDateMark::SetNotSet(bool notSet) {
  notSet_ = notSet;
  Place();
}

QString TNotSetDateMark::ShownText(const QDateTimeEdit* edit) {
  const TNotSetDateMark* mark = Of(edit);
  return mark != nullptr && mark->NotSet() ? QString() : edit->text();
}

void TNotSetDateMark::Place() {
  // The field being edited shows its own date; the covers come back when it is left.
  const bool editing = date_->hasFocus() || (time_ != nullptr && time_->hasFocus());
  for (QLabel* cover : {static_cast<QLabel*>(this), timeCover_}) {
    if (cover == nullptr) continue;
    cover->setGeometry(cover->parentWidget()->rect());
    cover->setVisible(notSet_ && !editing);
    cover->raise();
  }
}

bool TNotSetDateMark::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize:
    case QEvent::Show:
      Place();
      break;
    default:
      break;
  }
  return QLabel::eventFilter(watched, event);
}
