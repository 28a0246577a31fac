/*
 * Gives the IEC number box its filter and factory. The factory caps the length and installs a
 * filter owned by the edit. The filter drops any key press whose text holds a character
 * IECNumberCharAccepted refuses.
 */
#include "gui/iec/IECNumberEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/iec/IECEditing.h"
#include "gui/ix/Named.h"

bool TIECNumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    for (const QChar ch : text)
      if (!IECNumberCharAccepted(ch.unicode())) return true;
  }
  return QObject::eventFilter(watched, event);
}

QLineEdit* NewIECNumberEdit(QWidget* parent, const QString& name) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setMaxLength(IECNumberBoxMaxLength);
  edit->installEventFilter(new TIECNumberKeyFilter(edit));
  return edit;
}
