/*
 * Builds a measuring-interval control from a line edit, two arrow buttons and, for the
 * seconds-or-minutes kind, a unit choice. The selector object holds the stored value, and the edit
 * shows only its displayed form. The buttons, the Up and Down keys and a typed number all move the
 * selector. ShowValue or TakeTypedValue then rewrites the text, and Changed is emitted when the
 * shown value or unit changes.
 */
#include "gui/sections/DataMeasuringIntervalSelectorFrame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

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
  // The filter lets eventFilter catch Up and Down before the edit handles them.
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
  // Only this kind gets the unit buttons; for other kinds rbSeconds, rbMinutes and the group are
  // checked against null by IntervalSeconds, SetFromSeconds and SetReadOnly.
  if (kind == TMeasuringIntervalKind::SecondsMinutes) {
    grboxSecondsMinutesSelector = new QGroupBox(this);
    grboxSecondsMinutesSelector->setObjectName(QStringLiteral("grboxSecondsMinutesSelector"));
    rbSeconds = new QRadioButton(QStringLiteral("Секунды"), grboxSecondsMinutesSelector);
    rbSeconds->setObjectName(QStringLiteral("rbSeconds"));
    rbMinutes = new QRadioButton(QStringLiteral("Минуты"), grboxSecondsMinutesSelector);
    rbMinutes->setObjectName(QStringLiteral("rbMinutes"));
    // Seconds is the unit at first; a click on either unit emits Changed without touching the
    // selector.
    rbSeconds->setChecked(true);
    auto* units = new QHBoxLayout(grboxSecondsMinutesSelector);
    units->setContentsMargins(6, 2, 6, 2);
    units->addWidget(rbSeconds);
    units->addWidget(rbMinutes);
    layout->addSpacing(8);
    layout->addWidget(grboxSecondsMinutesSelector);
    for (QRadioButton* rb : {rbSeconds, rbMinutes})
      connect(rb, &QRadioButton::clicked, this, [this] { emit Changed(); });
  }
  layout->addStretch(1);
  const auto values = MeasuringIntervalValues(kind);
  // The frame passes itself and the last index of the kind's allowed values to the selector.
  selector_ = std::make_unique<TMeasuringIntervalSelector>(this, static_cast<int>(values.size()) - 1, values);
  connect(edtValue, &QLineEdit::editingFinished, this, [this] { TakeTypedValue(); });
  connect(btnUp, &QToolButton::clicked, this, [this] { Next(); });
  connect(btnDown, &QToolButton::clicked, this, [this] { Previous(); });
  ShowValue();
}

TDataMeasuringIntervalSelectorFrame::~TDataMeasuringIntervalSelectorFrame() = default;

void TDataMeasuringIntervalSelectorFrame::ShowValue() {
  // While selector_ is null the stored value 1 is shown. Nothing is emitted when the text already
  // matches, so repeated calls stay silent.
  const QString text = QString::number(MeasuringIntervalShowingValue(kind_, selector_ ? Value() : 1));
  if (text == edtValue->text()) return;
  edtValue->setText(text);
  emit Changed();
}

void TDataMeasuringIntervalSelectorFrame::TakeTypedValue() {
  bool ok = false;
  const int typed = edtValue->text().toInt(&ok);
  // The allowed value typed, or the nearest one (the larger of two as near); nothing typed keeps
  // the value.
  if (ok && !readOnly_) {
    const auto values = MeasuringIntervalValues(kind_);
    uint8_t best = Value();
    // -1 marks that no value has been compared yet. With <=, a later value wins a tie: if the
    // shown values were 1, 3 and 5 and 4 was typed, distances 3, 1 and 1 pick 5.
    int bestDistance = -1;
    for (uint8_t v : values) {
      const int distance = std::abs(MeasuringIntervalShowingValue(kind_, v) - typed);
      if (bestDistance < 0 || distance <= bestDistance) {
        best = v;
        bestDistance = distance;
      }
    }
    SetValue(best);
  }
  // Runs even when nothing was taken, so an empty or unreadable text, or any text while read-only,
  // is replaced by the current value's text.
  const QString shown = QString::number(MeasuringIntervalShowingValue(kind_, Value()));
  if (edtValue->text() != shown) edtValue->setText(shown);
}

int TDataMeasuringIntervalSelectorFrame::IntervalSeconds() const {
  // Without the unit buttons the value counts as seconds.
  return SecondsMinutesInterval(Value(), rbMinutes != nullptr && rbMinutes->isChecked());
}

void TDataMeasuringIntervalSelectorFrame::SetFromSeconds(int seconds) {
  const TSecondsMinutesChoice choice = SecondsMinutesChoice(seconds);
  // SecondsMinutesChoice decides the unit and the stored value; the unit is applied only when the
  // buttons exist, and Changed is emitted even if nothing moved.
  if (rbMinutes != nullptr) (choice.Minutes ? rbMinutes : rbSeconds)->setChecked(true);
  SetValue(static_cast<uint8_t>(choice.Value));
  emit Changed();
}

void TDataMeasuringIntervalSelectorFrame::SetReadOnly(bool readOnly) {
  // readOnly_ also keeps the arrow keys and typed numbers from moving the selector.
  readOnly_ = readOnly;
  btnUp->setEnabled(!readOnly);
  btnDown->setEnabled(!readOnly);
  edtValue->setReadOnly(readOnly);
  if (grboxSecondsMinutesSelector != nullptr) grboxSecondsMinutesSelector->setEnabled(!readOnly);
}

bool TDataMeasuringIntervalSelectorFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtValue && event->type() == QEvent::KeyPress && !readOnly_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // Returning true swallows the key, so the edit does not handle it as well.
      key == Qt::Key_Up ? Next() : Previous();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
