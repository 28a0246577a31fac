/*
 * Lays out and paints a label's caption through a TStringWithIndexesDraw, which handles the index
 * markup. Sizing runs the same DrawText as painting, but against TMeasureCanvas, which draws
 * nothing and only records the rightmost drawn edge, so measured sizes follow the layout that is
 * actually painted. TopShift moves the text down and is added to every height, and no height goes
 * below 20 pixels. Painting shifts a single line for centre or right alignment and draws a
 * disabled label twice for an embossed look.
 */
#include "gui/ix/IxLabel.h"

#include <QPainter>

#include "gui/ix/TextCanvas.h"

namespace {

// Measures the layout of DrawText without drawing.
class TMeasureCanvas : public ITextCanvas {
 public:
  explicit TMeasureCanvas(const QFont& font) : metrics_(font) {}
  int TextWidth(std::string_view text, TIndexFont font) const override {
    return metrics_.TextWidth(text, font);
  }
  int TextHeight(std::string_view text, TIndexFont font) const override {
    return metrics_.TextHeight(text, font);
  }
  // Only the right edge of each drawn piece is kept; y is ignored because the height comes from
  // DrawText's return value.
  void TextOut(int x, int, std::string_view text, TIndexFont font) override {
    right = std::max(right, x + metrics_.TextWidth(text, font));
  }
  // Measuring paints no background.
  void FillRect(const TTextRect&) override {}
  void SetBrushToButtonFace() override {}
  int right = 0;

 private:
  TFontTextMetrics metrics_;
};

constexpr int kDefaultHeight = 20;

}  // namespace

TCustomIxLabel::TCustomIxLabel(QWidget* parent) : TCustomIxLabel(QString(), parent) {}

TCustomIxLabel::TCustomIxLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent), draw_(std::make_unique<TStringWithIndexesDraw>()) {
  setTextFormat(Qt::PlainText);
  // The label starts 20 pixels high, the same floor the size hints use.
  resize(width(), kDefaultHeight);
}

TCustomIxLabel::~TCustomIxLabel() = default;

void TCustomIxLabel::SetTopShift(int shift) {
  if (shift == topShift_) return;
  topShift_ = shift;
  updateGeometry();
  update();
}

std::string TCustomIxLabel::MeasuredCaption() const {
  // An empty caption (or a lone accelerator mark) is measured as one blank.
  const QString caption = text();
  // This way an empty label still measures one line high rather than zero.
  if (caption.isEmpty() || caption == QLatin1String("&")) return " ";
  return StdStr(caption);
}

int TCustomIxLabel::TextBlockHeight(int width) const {
  TMeasureCanvas canvas(font());
  const uint32_t flags = wordWrap() ? TStringWithIndexesDraw::WordBreakFlag : 0;
  // The rectangle has zero height, so only the width limits the layout; DrawText returns the
  // height it used.
  return draw_->DrawText(canvas, MeasuredCaption(), flags, {0, 0, width, 0});
}

QSize TCustomIxLabel::TextBlockSize(int width) const {
  TMeasureCanvas canvas(font());
  const uint32_t flags = wordWrap() ? TStringWithIndexesDraw::WordBreakFlag : 0;
  const int height = draw_->DrawText(canvas, MeasuredCaption(), flags, {0, 0, width, 0});
  return {canvas.right, height};
}

QSize TCustomIxLabel::sizeHint() const {
  const TFontTextMetrics metrics(font());
  const QMargins m = contentsMargins();
  const int w = draw_->TextWidth(metrics, MeasuredCaption()) + m.left() + m.right() + 2;
  const int h = topShift_ + draw_->TextHeight(metrics, MeasuredCaption()) + m.top() + m.bottom() + 1;
  return {w, std::max(kDefaultHeight, h)};
}

QSize TCustomIxLabel::minimumSizeHint() const {
  if (!wordWrap()) return sizeHint();
  // With wrapping, a layout may shrink the label to 0 wide; the height given is the caption's
  // height when laid out at width 0.
  return {0, std::max(kDefaultHeight, topShift_ + TextBlockHeight(0))};
}

bool TCustomIxLabel::hasHeightForWidth() const { return wordWrap(); }

int TCustomIxLabel::heightForWidth(int width) const {
  if (!wordWrap()) return sizeHint().height();
  const QMargins m = contentsMargins();
  // The inner width after margins matches the contentsRect width that paintEvent lays the text out
  // in.
  const int inner = width - m.left() - m.right();
  return std::max(kDefaultHeight, topShift_ + TextBlockHeight(inner) + m.top() + m.bottom() + 1);
}

void TCustomIxLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  QRect rect = contentsRect();
  rect.setTop(rect.top() + topShift_);
  const std::string caption = StdStr(text());
  const uint32_t flags = wordWrap() ? TStringWithIndexesDraw::WordBreakFlag : 0;

  // One line may be aligned within the label; wrapped text starts at the left.
  if (!wordWrap()) {
    const TFontTextMetrics metrics(font(), this);
    // Example: for a label 100 wide with text 60 wide, centring moves the start 20 right and right
    // alignment moves it 40. A text wider than the label gives a negative free and starts left of
    // the contents.
    const int free = rect.width() - draw_->TextWidth(metrics, caption);
    if (alignment() & Qt::AlignHCenter)
      rect.setLeft(rect.left() + free / 2);
    else if (alignment() & Qt::AlignRight)
      rect.setLeft(rect.left() + free);
  }

  // Without auto-fill, the canvas gets no brush, so the text is drawn over whatever the parent
  // painted.
  const QBrush background = autoFillBackground() ? palette().brush(QPalette::Window) : QBrush(Qt::NoBrush);
  const QBrush buttonFace = autoFillBackground() ? palette().brush(QPalette::Button) : QBrush(Qt::NoBrush);
  TPainterTextCanvas canvas(painter, background, buttonFace);
  if (isEnabled()) {
    painter.setPen(palette().color(QPalette::WindowText));
    draw_->DrawText(canvas, caption, flags, ToTextRect(rect));
    return;
  }
  // Disabled: an embossed copy one pixel down and right, then the text in the shadow colour.
  painter.setPen(palette().color(QPalette::Active, QPalette::Light));
  draw_->DrawText(canvas, caption, flags, ToTextRect(rect.translated(1, 1)));
  // The second pass draws without a background, so it does not cover the embossed copy beneath it.
  canvas.SetBrush(Qt::NoBrush);
  painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
  draw_->DrawText(canvas, caption, flags, ToTextRect(rect));
}
