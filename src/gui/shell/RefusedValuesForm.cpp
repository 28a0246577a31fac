/*
 * Lists values that failed a check and lets the user pick one, finds and reveals the control bound
 * to a parameter, and marks such controls. MarkRefused sets a field mark, stores what the control
 * showed in a per-mark dynamic property and registers the control with a process-wide watcher. On
 * each edit that TBindingEdits reports, the watcher takes off the mark of a related control once
 * its shown value differs from the stored one. MarkedAndUnchanged makes the same comparison
 * without waiting for an edit.
 */
#include "gui/shell/RefusedValuesForm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/names/IndexMarkup.h"
#include "core/params/DriverGUI.h"
#include "gui/binding/BindingEdits.h"
#include "gui/ix/FieldMarks.h"
#include "gui/services/DialogButtons.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

namespace {

// What the control showed when a mark was put on, per mark: a change of it takes the mark off.
QByteArray ValueBeforeProperty(TFieldMark mark) {
  // Example: a mark whose value is 2 gives the property "konfigMarkedValue2", so different marks
  // on one control keep separate stored values.
  return QByteArray("konfigMarkedValue") + QByteArray::number(static_cast<int>(mark));
}

// What the control shows, to tell a change from a field merely left (a spin box reports leaving
// as a finished edit).
QString Shown(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->text();
  if (auto* box = qobject_cast<const QComboBox*>(control)) return box->currentText();
  if (auto* button = qobject_cast<const QAbstractButton*>(control))
    return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  // A control of none of these kinds, such as a panel, is summed up from the line edits, buttons
  // and combo boxes inside it, in that order, one per line.
  QStringList texts;
  for (const QLineEdit* edit : control->findChildren<QLineEdit*>()) texts << edit->text();
  for (const QAbstractButton* button : control->findChildren<QAbstractButton*>())
    texts << (button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  for (const QComboBox* box : control->findChildren<QComboBox*>()) texts << box->currentText();
  return texts.join(QLatin1Char('\n'));
}

// The marked controls; each mark goes once the user changes the control (or a control inside it,
// or the control it is part of).
class TRefusedMarks : public QObject {
 public:
  static TRefusedMarks& Instance() {
    static TRefusedMarks marks;
    return marks;
  }
  void Add(QWidget* control, TFieldMark mark) {
    // A control holds at most one entry per mark, however often it is marked.
    for (const auto& [marked, kind] : marked_)
      if (marked == control && kind == mark) return;
    marked_.emplace_back(control, mark);
  }

 private:
  TRefusedMarks() {
    connect(&TBindingEdits::Instance(), &TBindingEdits::Edited, this, [this](QWidget* edited) {
      for (auto it = marked_.begin(); it != marked_.end();) {
        QWidget* control = it->first;
        const TFieldMark mark = it->second;
        // Entries whose widget was destroyed (the QPointer reads null) or whose mark was cleared
        // some other way are dropped.
        if (control == nullptr || !HasFieldMark(control, mark)) {
          it = marked_.erase(it);
        } else if ((control == edited || control->isAncestorOf(edited) || edited->isAncestorOf(control)) &&
                   Shown(control) != control->property(ValueBeforeProperty(mark).constData()).toString()) {
          ClearFieldMark(control, mark);
          it = marked_.erase(it);
        } else {
          ++it;
        }
      }
    });
  }
  std::vector<std::pair<QPointer<QWidget>, TFieldMark>> marked_;
};

}  // namespace

TRefusedValuesForm::TRefusedValuesForm(const std::vector<TRefusedValue>& values, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TRefusedValuesForm"));
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  auto* layout = new QVBoxLayout(this);
  auto* caption =
      new QLabel(QStringLiteral("Значения не прошли проверку (%1). Выберите значение и нажмите \"Перейти\":")
                     .arg(values.size()),
                 this);
  caption->setObjectName(QStringLiteral("lblCaption"));
  caption->setWordWrap(true);
  layout->addWidget(caption);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstRefused"));
  // The names are written in index markup; the list shows them as plain Unicode.
  for (const TRefusedValue& value : values)
    list_->addItem(QString::fromStdString(IndexMarkupToUnicode(value.Message)));
  // Each message is read whole: long ones wrap.
  list_->setWordWrap(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The first row is made current so Go works without a click; with no values the current row
  // stays -1.
  list_->setCurrentRow(0);
  layout->addWidget(list_, 1);
  const TDialogButtons buttons =
      NewDialogButtons(this, QStringLiteral("Перейти"), "btnGo", QStringLiteral("Закрыть"), "btnClose");
  btnGo_ = buttons.Accept;
  layout->addWidget(buttons.Box);
  connect(buttons.Box, &QDialogButtonBox::accepted, this, [this] {
    chosen_ = list_->currentRow();
    accept();
  });
  // Activating a row goes through the Go button, so both paths record the row the same way.
  connect(list_, &QListWidget::itemActivated, this, [this] { btnGo_->click(); });
  resize(620, 300);
}

int ChooseRefusedValue(const std::vector<TRefusedValue>& values, QWidget* parent) {
  TRefusedValuesForm form(values, parent);
  // Any result other than Accepted, including closing the window, gives -1.
  return TModalSeam::Exec(form) == QDialog::Accepted ? form.Chosen() : -1;
}

QWidget* ControlOfParameter(const TCustomDriverGUI& gui, int index) {
  const auto* element = static_cast<const TDriverElementGUI*>(gui.Element(index));
  if (element == nullptr) return nullptr;
  for (const TGUIDisplayer* displayer : element->Displayers()) {
    if (displayer->Control == nullptr) continue;
    // Every bound control is a QObject: a widget, or a group of buttons shown by their box.
    QObject* control = static_cast<QObject*>(displayer->Control);
    if (auto* widget = qobject_cast<QWidget*>(control)) return widget;
    if (auto* group = qobject_cast<QButtonGroup*>(control); group && !group->buttons().isEmpty())
      return group->buttons().first()->parentWidget();
  }
  return nullptr;
}

bool RevealParameter(const TCustomDriverGUI& gui, int index) {
  const auto* element = static_cast<const TDriverElementGUI*>(gui.Element(index));
  if (element == nullptr) return false;
  // Only the first displayer with a reveal handler is called; true means a handler ran.
  for (TGUIDisplayer* displayer : element->Displayers())
    if (displayer->OnReveal) {
      displayer->OnReveal(*displayer);
      return true;
    }
  return false;
}

void MarkRefused(QWidget* control, TFieldMark mark, const QString& why) {
  // A null control is ignored, so a null result of ControlOfParameter can be passed straight in.
  if (control == nullptr) return;
  SetFieldMark(control, mark, why);
  // Storing Shown here gives MarkedAndUnchanged and the watcher the same text to compare against
  // later.
  control->setProperty(ValueBeforeProperty(mark).constData(), Shown(control));
  TRefusedMarks::Instance().Add(control, mark);
}

bool MarkedRefused(const QWidget* control, TFieldMark mark) { return HasFieldMark(control, mark); }

bool MarkedAndUnchanged(const QWidget* control, TFieldMark mark) {
  return HasFieldMark(control, mark) &&
         Shown(control) == control->property(ValueBeforeProperty(mark).constData()).toString();
}
