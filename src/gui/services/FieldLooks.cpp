/*
 * Gives fields a look that matches their state. LookReadOnly makes an entry's background the
 * window colour, and HideAsPassword switches a line edit to password echo with a checkable
 * trailing action whose drawn eye icon and caption follow its state.
 */
#include "gui/services/FieldLooks.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "gui/ix/Named.h"

namespace {

// An eye, crossed out while the text is hidden.
QIcon EyeIcon(const QColor& colour, bool crossed) {
  // A 32×32 transparent pixmap; two quadratic curves from (3,16) to (29,16) form the eye's
  // outline, a filled circle the pupil, and a diagonal stroke the cross.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 2.5));
  QPainterPath eye;
  eye.moveTo(3, 16);
  eye.quadTo(16, 2, 29, 16);
  eye.quadTo(16, 30, 3, 16);
  painter.drawPath(eye);
  painter.setBrush(colour);
  painter.drawEllipse(QPointF(16, 16), 4.5, 4.5);
  if (crossed) painter.drawLine(QPointF(6, 27), QPointF(26, 5));
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

void LookReadOnly(QWidget* widget) {
  // Only a line edit becomes read-only; any other widget changes just its palette.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setReadOnly(true);
  QPalette palette = widget->palette();
  // All three colour groups are changed, so the field looks the same whether its window is active,
  // inactive or disabled.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  widget->setPalette(palette);
}

QAction* HideAsPassword(QLineEdit* edit) {
  edit->setEchoMode(QLineEdit::Password);
  // The colour is taken once, here, and every redrawn icon uses it; a later palette change does
  // not reach the icons.
  const QColor colour = edit->palette().color(QPalette::Text);
  auto* reveal = Named(new QAction(EyeIcon(colour, true), QStringLiteral("Показать пароль"), edit),
                       edit->objectName() + QStringLiteral("Reveal"));
  reveal->setCheckable(true);
  reveal->setToolTip(reveal->text());
  // Checked means the text is shown: normal echo and an uncrossed eye; unchecked brings the dots
  // and the crossed eye back.
  QObject::connect(reveal, &QAction::toggled, edit, [edit, reveal, colour](bool shown) {
    edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    reveal->setIcon(EyeIcon(colour, !shown));
    reveal->setText(shown ? QStringLiteral("Скрыть пароль") : QStringLiteral("Показать пароль"));
    reveal->setToolTip(reveal->text());
  });
  edit->addAction(reveal, QLineEdit::TrailingPosition);
  return reveal;
}
