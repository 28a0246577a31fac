#pragma once
// A text of the schedule forms that acts as a link.
#include <QLabel>

// A text that acts as a link: blue, red under the mouse, and a click.
class TScheduleLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TScheduleLinkLabel(const QString& text, QWidget* parent = nullptr);
  void Click() { emit Clicked(); }

 signals:
  void Clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetColour(const QColor& colour);
};
