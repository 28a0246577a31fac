/*
 * Implements the interval control: a line edit with spin buttons, an optional seconds-or-minutes
 * radio group and a label for a value off the list. The TMeasuringIntervalSelector holds the
 * position among the kind's allowed values and is given this frame as its presenter, ShowValue
 * being the presenter's override. notListed_, in seconds, takes precedence over the selector while
 * an interval the list lacks is shown. Typing, stepping and a unit click each clear that state by
 * taking a listed value. Changed is emitted whenever the shown value or unit changes.
 */
#include "gui/sectionkit/DataMeasuringIntervalSelectorFrame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"
#include "gui/binding/BindingEdits.h"
#include "gui/ix/Named.h"

TDataMeasuringIntervalSelectorFrame::TDataMeasuringIntervalSelectorFrame(TMeasuringIntervalKind kind,
                                                                         QWidget* parent)
    : QWidget(parent), kind_(kind) {
  setObjectName(QStringLiteral("TDataMeasuringIntervalSelectorFrame"));
  // The arrow keys in the field step the value too.
  ReportEdits(this, &TDataMeasuringIntervalSelectorFrame::Changed);
  edtValue = new QLineEdit(QStringLiteral("1"), this);
  edtValue->setObjectName(QStringLiteral("edtValue"));
  // Digits may be typed; the value is checked when the field is left (or Enter pressed).
  edtValue->setValidator(new QIntValidator(0, 99999, edtValue));
  edtValue->setAlignment(Qt::AlignRight);
  edtValue->setMaximumWidth(60);
  edtValue->setToolTip(kind == TMeasuringIntervalKind::Minutes
                           ? QStringLiteral("Интервал измерения")
                           : QStringLiteral("Секундный интервал усреднения"));
  // The filter sends the Up and Down keys to Step instead of the line edit's own handling.
  edtValue->installEventFilter(this);
  auto arrow = [this](Qt::ArrowType type, const char* name) {
    auto* b = Named(new QToolButton(this), name);
    b->setArrowType(type);
    b->setFixedSize(18, 12);
    return b;
  };
  btnUp = arrow(Qt::UpArrow, "btnUp");
  btnDown = arrow(Qt::DownArrow, "btnDown");
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  spin->addWidget(btnUp);
  spin->addWidget(btnDown);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  layout->addWidget(edtValue);
  layout->addLayout(spin);
  if (kind == TMeasuringIntervalKind::SecondsMinutes) {
    grboxSecondsMinutesSelector = new QGroupBox(this);
    grboxSecondsMinutesSelector->setObjectName(QStringLiteral("grboxSecondsMinutesSelector"));
    rbSeconds = new QRadioButton(QStringLiteral("Секунды"), grboxSecondsMinutesSelector);
    rbSeconds->setObjectName(QStringLiteral("rbSeconds"));
    rbMinutes = new QRadioButton(QStringLiteral("Минуты"), grboxSecondsMinutesSelector);
    rbMinutes->setObjectName(QStringLiteral("rbMinutes"));
    rbSeconds->setChecked(true);
    auto* units = new QHBoxLayout(grboxSecondsMinutesSelector);
    units->setContentsMargins(6, 2, 6, 2);
    units->addWidget(rbSeconds);
    units->addWidget(rbMinutes);
    layout->addSpacing(8);
    layout->addWidget(grboxSecondsMinutesSelector);
    for (QRadioButton* rb : {rbSeconds, rbMinutes})
      connect(rb, &QRadioButton::clicked, this, [this] {
        // A unit picked for a count the list lacks takes the nearest count it has.
        if (notListed_) TakeListed(NearestListedInterval(kind_, SecondsMinutesChoice(*notListed_).Value));
        emit Changed();
      });
  }
  lblNotListed = Named(new QLabel(this), "lblNotListed");
  lblNotListed->hide();
  layout->addSpacing(6);
  layout->addWidget(lblNotListed);
  layout->addStretch(1);
  const auto values = MeasuringIntervalValues(kind);
  selector_ = std::make_unique<TMeasuringIntervalSelector>(this, static_cast<int>(values.size()) - 1, values);
  connect(edtValue, &QLineEdit::editingFinished, this, [this] { TakeTypedValue(); });
  connect(btnUp, &QToolButton::clicked, this, [this] { Next(); });
  connect(btnDown, &QToolButton::clicked, this, [this] { Previous(); });
  // Shows the selector's current value once the selector exists.
  ShowValue();
}

TDataMeasuringIntervalSelectorFrame::~TDataMeasuringIntervalSelectorFrame() = default;

void TDataMeasuringIntervalSelectorFrame::ShowValue() {
  // Until selector_ is assigned, the field falls back to the value 1.
  const QString text = QString::number(MeasuringIntervalShowingValue(kind_, selector_ ? Value() : 1));
  // An unchanged text returns early, so Changed fires only when the field visibly changes.
  if (text == edtValue->text()) return;
  edtValue->setText(text);
  emit Changed();
}

void TDataMeasuringIntervalSelectorFrame::TakeTypedValue() {
  bool ok = false;
  const int typed = edtValue->text().toInt(&ok);
  // The allowed value typed, or the nearest one; nothing typed (the field only entered and left)
  // keeps the value, one the list lacks included.
  if (ok && !readOnly_ && edtValue->isModified()) {
    notListed_.reset();
    lblNotListed->hide();
    // If the allowed values were 5 and 10, a typed 7 would become 5 and a typed 9 would become 10.
    SetValue(NearestListedInterval(kind_, typed));
    // The field may already show the value taken, which then signals no change by itself.
    emit Changed();
  }
  const QString shown = notListed_ ? QString::number(SecondsMinutesChoice(*notListed_).Value)
                                   : QString::number(MeasuringIntervalShowingValue(kind_, Value()));
  // The field is rewritten in the exact shown form, for example 007 or an off-list number
  // replaced, and the cleared modified flag makes a later leave without typing keep the value.
  if (edtValue->text() != shown) edtValue->setText(shown);
  edtValue->setModified(false);
}

void TDataMeasuringIntervalSelectorFrame::Step(bool up) {
  if (!notListed_) {
    // A listed value steps within the selector, which stops at either end.
    up ? selector_->Next() : selector_->Previous();
    return;
  }
  const int count = SecondsMinutesChoice(*notListed_).Value;
  const std::optional<uint8_t> next = NeighbourListedInterval(kind_, count, up);
  // Off the list, the neighbour in the step's direction is taken; with none beyond the last or
  // before the first, the nearest listed value is used.
  TakeListed(next ? *next : NearestListedInterval(kind_, count));
}

void TDataMeasuringIntervalSelectorFrame::TakeListed(uint8_t value) {
  notListed_.reset();
  lblNotListed->hide();
  // The shown text may already be the value's: shown again either way.
  edtValue->clear();
  SetValue(value);
}

int TDataMeasuringIntervalSelectorFrame::IntervalSeconds() const {
  if (notListed_) return *notListed_;
  // Without the unit buttons (the minutes variant) the minutes flag is false.
  return SecondsMinutesInterval(Value(), rbMinutes != nullptr && rbMinutes->isChecked());
}

void TDataMeasuringIntervalSelectorFrame::SetFromSeconds(int seconds) {
  const TSecondsMinutesChoice choice = SecondsMinutesChoice(seconds);
  // Only the seconds-or-minutes variant has unit buttons; the checked one follows the split of the
  // seconds.
  if (rbMinutes != nullptr) (choice.Minutes ? rbMinutes : rbSeconds)->setChecked(true);
  if (SecondsMinutesListed(seconds)) {
    notListed_.reset();
    lblNotListed->hide();
    SetValue(static_cast<uint8_t>(choice.Value));
  } else {
    // The selector is left as it was: the field shows the count, and notListed_ keeps the exact
    // seconds that IntervalSeconds returns.
    notListed_ = seconds;
    edtValue->setText(QString::number(choice.Value));
    // The monitoring interval's text, as everywhere else it is shown.
    const uint8_t stored = SecondsToSecondsMinutesByte(seconds);
    lblNotListed->setText(QString::fromStdString(TPresentation(nullptr).Present(
        pi::CalcIntervalSecondsMinutes, std::span<const uint8_t>(&stored, 1))));
    lblNotListed->show();
  }
  // Fires even when the same value is set again, as the unit buttons or the label may have
  // changed.
  emit Changed();
}

void TDataMeasuringIntervalSelectorFrame::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  btnUp->setEnabled(!readOnly);
  btnDown->setEnabled(!readOnly);
  edtValue->setReadOnly(readOnly);
  if (grboxSecondsMinutesSelector != nullptr) grboxSecondsMinutesSelector->setEnabled(!readOnly);
}

bool TDataMeasuringIntervalSelectorFrame::eventFilter(QObject* watched, QEvent* event) {
  // A read-only field passes the arrow keys on, since stepping would change the value.
  if (watched == edtValue && event->type() == QEvent::KeyPress && !readOnly_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up);
      // Consuming the key keeps the line edit from handling it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
