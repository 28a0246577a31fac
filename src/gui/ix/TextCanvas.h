#pragma once
// The index-markup renderer's canvas on Qt: measures with a font's metrics and draws with a
// QPainter. Subscripts and superscripts use the font 2 points smaller, Greek letters (already
// Unicode when they arrive here) the same font.
#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <array>
#include <string>
#include <string_view>

#include "core/names/IndexMarkup.h"

class QPaintDevice;
class QPainter;

inline QString QStr(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string StdStr(const QString& text) { return text.toStdString(); }

// The face of a run: the base font, 2 points smaller, or the Greek face.
QFont IndexFont(const QFont& base, TIndexFont kind, const QPaintDevice* device = nullptr);

class TFontTextMetrics : public ITextMetrics {
 public:
  // Measures as `device` would draw (its resolution); none means the screen.
  explicit TFontTextMetrics(const QFont& font, const QPaintDevice* device = nullptr);
  int TextWidth(std::string_view text, TIndexFont font) const override;
  // The height of a line of the font; an empty run has no height.
  int TextHeight(std::string_view text, TIndexFont font) const override;

  const QFont& Font(TIndexFont kind) const { return fonts_[static_cast<int>(kind)]; }
  const QFontMetrics& Metrics(TIndexFont kind) const { return metrics_[static_cast<int>(kind)]; }

 private:
  std::array<QFont, 3> fonts_;
  std::array<QFontMetrics, 3> metrics_;
};

// Draws on a painter in its current font and pen; FillRect uses the canvas's brush.
class TPainterTextCanvas : public ITextCanvas {
 public:
  TPainterTextCanvas(QPainter& painter, const QBrush& brush = Qt::NoBrush,
                     const QBrush& buttonFace = Qt::NoBrush);
  int TextWidth(std::string_view text, TIndexFont font) const override;
  int TextHeight(std::string_view text, TIndexFont font) const override;
  void TextOut(int x, int y, std::string_view text, TIndexFont font) override;
  void FillRect(const TTextRect& rect) override;
  void SetBrushToButtonFace() override;

  void SetBrush(const QBrush& brush) { brush_ = brush; }
  const QBrush& Brush() const { return brush_; }

 private:
  QPainter& painter_;
  TFontTextMetrics metrics_;
  QBrush brush_;
  QBrush buttonFace_;
};

inline QRect ToQRect(const TTextRect& r) {
  return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}
inline TTextRect ToTextRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }
