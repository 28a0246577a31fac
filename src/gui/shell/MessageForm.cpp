/*
 * Builds a frameless, always-on-top notice with a title strip, one of four icon pages, a
 * plain-text message and up to two buttons, all placed by fixed coordinates. The window widens to
 * fit its caption, and everything below the title strip shifts right by half the extra width.
 * closeEvent refuses every close until CloseWaiting or a button sets mayClose_. Only then does the
 * window close and, through WA_DeleteOnClose, get deleted. The main window caption is kept in one
 * function-local static that MakeWaitMessage reads. Pressing in the title strip and dragging moves
 * the window.
 */
#include "gui/shell/MessageForm.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <algorithm>

#include "gui/ix/Named.h"

// The leading tabs and spaces set each line's indent inside a plain-text label aligned left and
// top, and the line feeds split the text into three lines.
const char* const kStopExchangeWaitText =
    "\t   Подождите...\n     Идет прекращение обмена\n         данными с прибором.";

namespace {

// The function-local static exists from its first use, and every wait message built later reads
// the same remembered value.
QString& RememberedCaption() {
  static QString caption;
  return caption;
}

// The designed client area is 268 by 122 pixels inside a 2-pixel border on every side; its top 16
// pixels are the title strip.
constexpr int kBorder = 2;
constexpr int kClientWidth = 268;
constexpr int kClientHeight = 122;
constexpr int kCaptionHeight = 16;
const QColor kSkyBlue(166, 202, 240);

// An hourglass for the wait page.
QPixmap HourglassPixmap() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.drawLine(7, 3, 25, 3);
  p.drawLine(7, 29, 25, 29);
  QPainterPath glass;
  glass.moveTo(9, 4);
  glass.lineTo(23, 4);
  glass.cubicTo(23, 12, 17, 14, 17, 16);
  glass.cubicTo(17, 18, 23, 20, 23, 28);
  glass.lineTo(9, 28);
  glass.cubicTo(9, 20, 15, 18, 15, 16);
  glass.cubicTo(15, 14, 9, 12, 9, 4);
  p.setBrush(QColor(250, 250, 240));
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.drawPath(glass);
  // The sand: a little left above, a heap below.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(214, 170, 60));
  QPainterPath top;
  top.moveTo(12, 10);
  top.lineTo(20, 10);
  top.lineTo(16, 15);
  top.closeSubpath();
  p.drawPath(top);
  QPainterPath heap;
  heap.moveTo(10.5, 27);
  heap.lineTo(21.5, 27);
  heap.lineTo(16, 21);
  heap.closeSubpath();
  p.drawPath(heap);
  return pixmap;
}

// Each page is a fixed 32 by 32 label, the size of the stacked widget, so switching pages never
// changes the layout.
QLabel* IconPage(QWidget* parent, const char* name, const QPixmap& pixmap) {
  auto* label = Named(new QLabel(parent), name);
  label->setFixedSize(32, 32);
  label->setPixmap(pixmap);
  return label;
}

}  // namespace

void RememberMainWindowCaption(const QString& caption) { RememberedCaption() = caption; }
QString MainWindowCaption() { return RememberedCaption(); }

// Kind 3 falls to the default branch of the constructor's switch and shows the hourglass. The
// button list stays empty, so no button shows and only CloseWaiting can close the window.
TForMyMessage MakeWaitMessage(int32_t contentTop, const QString& text) {
  TForMyMessage request;
  request.ContentTop = contentTop;
  request.Caption = MainWindowCaption();
  request.Text = text;
  request.Kind = 3;
  return request;
}

TMessageForm::TMessageForm(QWidget* owner, const TForMyMessage& request)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("MessageForm"));
  // An accepted close deletes the window, so callers must not use the pointer after CloseWaiting
  // or a button click.
  setAttribute(Qt::WA_DeleteOnClose);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kSkyBlue);
  setPalette(pal);
  setAutoFillBackground(true);
  QFont base = font();
  base.setFamilies({QStringLiteral("MS Sans Serif")});
  base.setPixelSize(11);
  setFont(base);

  lblFormCaption_ = new QLabel(request.Caption, this);
  lblFormCaption_->setObjectName(QStringLiteral("lblFormCaption"));
  lblFormCaption_->setAlignment(Qt::AlignCenter);
  QFont captionFont = base;
  captionFont.setBold(true);
  captionFont.setPixelSize(15);
  lblFormCaption_->setFont(captionFont);
  // The window is as wide as its caption needs (the fonts of the machine decide), never narrower
  // than designed; what it holds stays centred.
  const int clientWidth =
      std::max(kClientWidth, QFontMetrics(captionFont).horizontalAdvance(request.Caption) + 16);
  // Example: a caption 300 pixels wide gives clientWidth max(268, 316) = 316 and shift (316 - 268)
  // / 2 = 24. The window is 320 by 126, and the icon, text and buttons move 24 pixels right.
  const int shift = (clientWidth - kClientWidth) / 2;
  setFixedSize(clientWidth + 2 * kBorder, kClientHeight + 2 * kBorder);
  lblFormCaption_->setGeometry(kBorder, kBorder, clientWidth, kCaptionHeight);
  QPalette captionPalette = lblFormCaption_->palette();
  // The strip takes the Active highlight colours, so it looks like a selected title bar whether or
  // not the window has focus.
  captionPalette.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
  captionPalette.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::HighlightedText));
  lblFormCaption_->setPalette(captionPalette);
  lblFormCaption_->setAutoFillBackground(true);

  pnlInform_ = new QWidget(this);
  pnlInform_->setObjectName(QStringLiteral("pnlInform"));
  pnlInform_->setGeometry(kBorder, kBorder + kCaptionHeight, clientWidth, kClientHeight - kCaptionHeight);

  notebook_ = new QStackedWidget(pnlInform_);
  notebook_->setObjectName(QStringLiteral("Notebook"));
  // The notebook is only as large as one icon. Its x, like that of the text and buttons, adds
  // shift to stay centred in a widened window.
  notebook_->setGeometry(16 + shift, 14, 32, 32);
  // Pages "Wait", "Question", "Error", "Information".
  notebook_->addWidget(IconPage(notebook_, "imgWait", HourglassPixmap()));
  notebook_->addWidget(IconPage(notebook_, "imgQuestion",
                                style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32)));
  notebook_->addWidget(
      IconPage(notebook_, "imgError", style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32)));
  notebook_->addWidget(IconPage(notebook_, "imgInformation",
                                style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32)));

  lblMessage_ = new QLabel(request.Text, pnlInform_);
  lblMessage_->setObjectName(QStringLiteral("lblMessage"));
  lblMessage_->setGeometry(56 + shift, 14, 202, 72);
  lblMessage_->setWordWrap(true);
  lblMessage_->setTextFormat(Qt::PlainText);
  lblMessage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  btnLeft_ = new QPushButton(pnlInform_);
  btnLeft_->setObjectName(QStringLiteral("btnLeft"));
  btnLeft_->setGeometry(60 + shift, 76, 70, 23);
  btnLeft_->setDefault(true);
  btnRight_ = new QPushButton(pnlInform_);
  btnRight_->setObjectName(QStringLiteral("btnRight"));
  btnRight_->setGeometry(148 + shift, 76, 70, 23);
  // The left button reports 6 and the right 7 through ButtonClicked, which also grants the
  // permission closeEvent checks.
  connect(btnLeft_, &QPushButton::clicked, this, [this] { ButtonClicked(6); });
  connect(btnRight_, &QPushButton::clicked, this, [this] { ButtonClicked(7); });

  // Kind picks a page by its position in the order added above: 0 gives error (page 2), 1
  // information (3), 2 question (1), and any other value the hourglass (0).
  switch (request.Kind) {
    case 0:
      notebook_->setCurrentIndex(2);
      break;
    case 1:
      notebook_->setCurrentIndex(3);
      break;
    case 2:
      notebook_->setCurrentIndex(1);
      break;
    default:
      notebook_->setCurrentIndex(0);
      break;
  }

  // No captions hide both buttons. One caption shows only the left button, moved to x 100 near the
  // middle of the 268 width. Two or more use the first two at their usual places, and the rest are
  // ignored.
  const QStringList& captions = request.ButtonCaptions;
  btnLeft_->setVisible(!captions.isEmpty());
  btnRight_->setVisible(captions.size() >= 2);
  if (captions.size() == 1) {
    btnLeft_->setText(captions[0]);
    btnLeft_->move(100 + shift, btnLeft_->y());
  } else if (captions.size() >= 2) {
    btnLeft_->setText(captions[0]);
    btnLeft_->move(60 + shift, btnLeft_->y());
    btnRight_->setText(captions[1]);
    btnRight_->move(148 + shift, btnRight_->y());
  }
  // Applied last, so the icon and text keep the x set above and take only their top from the
  // request.
  SetContentTop(request.ContentTop);
}

void TMessageForm::SetContentTop(int top) {
  lblMessage_->move(lblMessage_->x(), top);
  notebook_->move(notebook_->x(), top);
}

void TMessageForm::ShowWaiting() {
  // Without an owner the window stays where the window system puts it. The centre is that of the
  // owner's whole top-level frame, not of the owner widget.
  if (QWidget* owner = parentWidget()) {
    const QRect area = owner->window()->frameGeometry();
    move(area.center() - rect().center());
  }
  show();
  // repaint paints synchronously, so the notice is on screen even if the caller keeps the event
  // loop busy right after.
  repaint();
}

void TMessageForm::CloseWaiting() {
  // Permission is set before close(), since closeEvent runs inside that call.
  mayClose_ = true;
  close();
}

void TMessageForm::ButtonClicked(int modalResult) {
  mayClose_ = true;
  close();
  modalResult_ = modalResult;
}

void TMessageForm::closeEvent(QCloseEvent* event) {
  // Any close without permission, including one from the window system, is ignored and the window
  // stays open.
  if (!mayClose_) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// The window has no frame: dragging it by its title strip moves it.
void TMessageForm::mousePressEvent(QMouseEvent* event) {
  // Only a left press in the top 18 pixels (border plus strip) starts a drag; other presses go to
  // the base class.
  if (event->button() == Qt::LeftButton && event->position().y() < kBorder + kCaptionHeight) {
    dragging_ = true;
    // Keeping the cursor's offset from the window corner keeps the grabbed point under the cursor
    // while moving.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TMessageForm::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    move(event->globalPosition().toPoint() - dragOffset_);
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void TMessageForm::mouseReleaseEvent(QMouseEvent* event) {
  // Any release ends the drag, whichever button it is.
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}
