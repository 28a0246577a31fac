#include "gui/ix/TextCanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

QFont IndexFont(const QFont& base, TIndexFont kind, const QPaintDevice* device) {
  QFont font = base;
  switch (kind) {
    case TIndexFont::Plain:
      break;
    case TIndexFont::Reduced:
      if (base.pointSizeF() > 0) {
        font.setPointSizeF(std::max(1.0, base.pointSizeF() - 2));
      } else {
        // A font sized in pixels: two points at the device's resolution.
        const int dpi = device ? device->logicalDpiY() : 96;
        font.setPixelSize(std::max(1, base.pixelSize() - static_cast<int>(std::lround(2.0 * dpi / 72))));
      }
      break;
    case TIndexFont::Greek:
      // The letters arrive as Unicode Greek, which the program's own face draws (with Qt's
      // fallback for a face without them). The "Symbol" face of fontconfig systems is a
      // symbol-encoded Type 1 font that draws only some Unicode Greek letters.
      break;
  }
  return font;
}

namespace {
QFontMetrics MetricsOf(const QFont& font, const QPaintDevice* device) {
  return device ? QFontMetrics(font, device) : QFontMetrics(font);
}
}  // namespace

TFontTextMetrics::TFontTextMetrics(const QFont& font, const QPaintDevice* device)
    : fonts_{IndexFont(font, TIndexFont::Plain, device), IndexFont(font, TIndexFont::Reduced, device),
             IndexFont(font, TIndexFont::Greek, device)},
      metrics_{MetricsOf(fonts_[0], device), MetricsOf(fonts_[1], device), MetricsOf(fonts_[2], device)} {}

int TFontTextMetrics::TextWidth(std::string_view text, TIndexFont font) const {
  return Metrics(font).horizontalAdvance(QStr(text));
}

int TFontTextMetrics::TextHeight(std::string_view text, TIndexFont font) const {
  return text.empty() ? 0 : Metrics(font).height();
}

TPainterTextCanvas::TPainterTextCanvas(QPainter& painter, const QBrush& brush, const QBrush& buttonFace)
    : painter_(painter), metrics_(painter.font(), painter.device()), brush_(brush), buttonFace_(buttonFace) {}

int TPainterTextCanvas::TextWidth(std::string_view text, TIndexFont font) const {
  return metrics_.TextWidth(text, font);
}

int TPainterTextCanvas::TextHeight(std::string_view text, TIndexFont font) const {
  return metrics_.TextHeight(text, font);
}

void TPainterTextCanvas::TextOut(int x, int y, std::string_view text, TIndexFont font) {
  const QFont saved = painter_.font();
  painter_.setFont(metrics_.Font(font));
  // The position is the top of the line; Qt draws on the baseline.
  painter_.drawText(QPoint(x, y + metrics_.Metrics(font).ascent()), QStr(text));
  painter_.setFont(saved);
}

void TPainterTextCanvas::FillRect(const TTextRect& rect) {
  if (brush_.style() == Qt::NoBrush) return;
  painter_.fillRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top), brush_);
}

void TPainterTextCanvas::SetBrushToButtonFace() { brush_ = buttonFace_; }
