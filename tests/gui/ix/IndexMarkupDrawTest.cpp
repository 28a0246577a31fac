/*
 * Checks how index markup such as "W~a+", "x^2" and "@d" is laid out and painted.
 * TStringWithIndexesDraw splits the markup into runs and hands each one to a canvas's TextOut. A
 * recording canvas keeps those calls while still painting, so each position can be checked against
 * widths and shifts measured by TFontTextMetrics on the same fonts. The other slots render into
 * images and compare pixels with hand-drawn references: Greek substitution, baselines, and
 * TIxLabel's subscripts, top shift, wrapped height and disabled embossing.
 */
#include <QImage>
#include <QPainter>
#include <QTest>

#include "core/names/IndexMarkup.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/TextCanvas.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// One TextOut call as recorded: the run's left x, its top y, its text and its font. The defaulted
// == lets a whole list of calls be compared with the expected list in one step.
struct TDrawn {
  int x, y;
  std::string text;
  TIndexFont font;
  bool operator==(const TDrawn&) const = default;
};

// The Qt canvas, noting every run it is asked to draw.
class TRecordingCanvas : public TPainterTextCanvas {
 public:
  using TPainterTextCanvas::TPainterTextCanvas;
  // Records the call before forwarding it, so painting on the wrapped QPainter still happens and
  // the pixel tests stay meaningful.
  void TextOut(int x, int y, std::string_view text, TIndexFont font) override {
    drawn.push_back({x, y, std::string(text), font});
    TPainterTextCanvas::TextOut(x, y, text, font);
  }
  std::vector<TDrawn> drawn;
};

// One family and point size for every slot, so the measured widths and the reference drawings use
// the same glyphs.
QFont TestFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(12);
  return font;
}

// A 260×60 white RGB32 canvas. InkBottom takes pixel (0,0) as the background, so that corner must
// stay unpainted; all text here starts at x = 10 or later.
QImage Blank() {
  QImage image(260, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The lowest row with ink (anything but the background of the top-left corner).
int InkBottom(const QImage& image) {
  // Scans rows from the bottom up, so the first row holding any non-background pixel is the lowest
  // ink row. A blank image returns -1.
  const QRgb background = image.pixel(0, 0);
  for (int y = image.height() - 1; y >= 0; --y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) return y;
  return -1;
}

}  // namespace

class IndexMarkupDrawTest : public QObject {
  Q_OBJECT

 private slots:
  // Each example draws its runs where the layout rules put them, measured with the same fonts.
  void examplesFollowTheLayoutOnQtMetrics() {
    const QFont font = TestFont();
    QImage image = Blank();
    QPainter painter(&image);
    painter.setFont(font);
    // Metrics are taken on the image's own paint device, so they match what the painter draws
    // there.
    const TFontTextMetrics m(font, &image);
    auto w = [&](const char* s, TIndexFont f) { return m.TextWidth(s, f); };
    // The vertical offset of a one-character index: IndexShift of that character's height in the
    // reduced font. Subscripts add it to y and superscripts subtract it.
    auto shift = [&](const char* s) { return IndexShift(m.TextHeight(s, TIndexFont::Reduced)); };
    const auto P = TIndexFont::Plain, R = TIndexFont::Reduced, G = TIndexFont::Greek;

    struct TCase {
      std::string markup;
      std::vector<TDrawn> expected;
    };
    const int x = 10, y = 20;
    // "~" reduces and lowers only the next character, so "K~(~1~2~)" gives one run per character,
    // each with its own shift. "@d" is Greek δ followed by a 1-pixel gap before "U". "^" raises
    // the run. A trailing "~" draws nothing, and "~~" draws a lowered "~".
    const std::vector<TCase> cases = {
        {"W~a+",
         {{x, y, "W", P}, {x + w("W", P), y + shift("a"), "a", R}, {x + w("W", P) + w("a", R), y, "+", P}}},
        {"K~(~1~2~)",
         {{x, y, "K", P},
          {x + w("K", P), y + shift("("), "(", R},
          {x + w("K", P) + w("(", R), y + shift("1"), "1", R},
          {x + w("K", P) + w("(", R) + w("1", R), y + shift("2"), "2", R},
          {x + w("K", P) + w("(", R) + w("1", R) + w("2", R), y + shift(")"), ")", R}}},
        {"@dU~1",
         {{x, y, "δ", G},
          {x + w("δ", G) + 1, y, "U", P},
          {x + w("δ", G) + 1 + w("U", P), y + shift("1"), "1", R}}},
        {"x^2", {{x, y, "x", P}, {x + w("x", P), y - shift("2"), "2", R}}},
        {"X~", {{x, y, "X", P}}},
        {"~~", {{x, y + shift("~"), "~", R}}},
    };
    TStringWithIndexesDraw draw;
    for (const TCase& c : cases) {
      // A fresh canvas per case, so drawn holds only that case's runs.
      TRecordingCanvas canvas(painter);
      draw.TextOut(canvas, x, y, c.markup);
      QVERIFY2(canvas.drawn == c.expected, c.markup.c_str());
      int width = 0;
      // The expected width sums every run's measured width plus one pixel after each Greek run.
      // This is the same gap that puts "U" at x + w("δ") + 1.
      for (const TDrawn& d : c.expected) width += m.TextWidth(d.text, d.font) + (d.font == G ? 1 : 0);
      QCOMPARE(draw.TextWidth(canvas, c.markup), width);
    }
    // IndexAllChars puts the marker before every character: "12" becomes "~1~2".
    QCOMPARE(IndexAllChars("12", U'~'), std::string("~1~2"));
  }

  // The Qt canvas puts each run's baseline where a line whose top is y has it, in the run's font.
  void runsSitOnTheirBaselines() {
    const QFont font = TestFont();
    QFont reduced = font;
    // Reduced runs are two points smaller than the label font. Greek runs use the label font
    // unchanged.
    reduced.setPointSizeF(font.pointSizeF() - 2);
    const QFont greek = font;

    QImage drawn = Blank();
    {
      QPainter p(&drawn);
      p.setFont(font);
      TPainterTextCanvas canvas(p);
      // The runs start at top y = 15. The reference below draws each run at 15 + ascent, plus
      // IndexShift for the subscript, so the canvas must turn the top into a baseline in the run's
      // own font.
      TStringWithIndexesDraw().TextOut(canvas, 10, 15, "W~a+@d");
    }
    QImage expected = Blank();
    {
      QPainter p(&expected);
      const QFontMetrics fm(font, &expected), rm(reduced, &expected), gm(greek, &expected);
      int x = 10;
      p.setFont(font);
      p.drawText(x, 15 + fm.ascent(), QStringLiteral("W"));
      x += fm.horizontalAdvance(QStringLiteral("W"));
      p.setFont(reduced);
      p.drawText(x, 15 + IndexShift(rm.height()) + rm.ascent(), QStringLiteral("a"));
      x += rm.horizontalAdvance(QStringLiteral("a"));
      p.setFont(font);
      p.drawText(x, 15 + fm.ascent(), QStringLiteral("+"));
      x += fm.horizontalAdvance(QStringLiteral("+"));
      p.setFont(greek);
      p.drawText(x, 15 + gm.ascent(), QString::fromUtf8("δ"));
    }
    // Pixel-for-pixel equality of the two renderings.
    QCOMPARE(drawn, expected);
  }

  void greekLettersAreGreek() {
    const QFont font = TestFont();
    auto render = [&](const std::string& markup) {
      QImage image = Blank();
      QPainter p(&image);
      p.setFont(font);
      TPainterTextCanvas canvas(p);
      TStringWithIndexesDraw().TextOut(canvas, 10, 10, markup);
      return image;
    };
    // "@d" is not the Latin letter it is written with.
    QVERIFY(render("@d") != render("d"));
    // ... but the Greek letter, drawn in the label's own face.
    QImage delta = Blank();
    {
      QPainter p(&delta);
      p.setFont(font);
      p.drawText(10, 10 + QFontMetrics(font, &delta).ascent(), QString::fromUtf8("δ"));
    }
    // The "@d" rendering must equal a δ drawn directly in the same font at the same top.
    QCOMPARE(render("@d"), delta);
    QVERIFY(render("@S") != render("S"));
    // "@j" must put some ink on the image rather than draw an empty run.
    QVERIFY(InkBottom(render("@j")) > 0);
    // Two Greek letters measure their glyphs plus one pixel each.
    const TFontTextMetrics m(font);
    QCOMPARE(TStringWithIndexesDraw().TextWidth(m, "@D@S"),
             m.TextWidth("Δ", TIndexFont::Greek) + m.TextWidth("Σ", TIndexFont::Greek) + 2);
  }

  void labelDrawsSubscriptsBelowTheLine() {
    TIxLabel plain(QStringLiteral("W+"));
    TIxLabel indexed(QStringLiteral("W~a+"));
    for (TIxLabel* label : {&plain, &indexed}) {
      label->setFont(TestFont());
      label->resize(80, 30);
    }
    QCOMPARE(indexed.TopShift(), 3);
    const QImage a = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = indexed.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(InkBottom(a) > 0);
    // The subscript "a" sits below the baseline, so the indexed label's lowest ink row is lower
    // than the plain label's.
    QVERIFY2(InkBottom(b) > InkBottom(a), qPrintable(QString("%1 %2").arg(InkBottom(b)).arg(InkBottom(a))));
    // Moving the text down moves every pixel.
    indexed.SetTopShift(8);
    QCOMPARE(InkBottom(indexed.grab().toImage().convertToFormat(QImage::Format_RGB32)), InkBottom(b) + 5);
  }

  void labelMeasuresWrappedText() {
    TIxLabel label(QStringLiteral("Длинный текст с индексом K~U~(~n~) переносится по словам"));
    label.setFont(TestFont());
    label.setWordWrap(true);
    QVERIFY(label.hasHeightForWidth());
    const int oneLine = label.heightForWidth(2000);
    // At 120 pixels the sentence must wrap, so its height must exceed a bound built from the
    // one-line height at 2000 pixels.
    QVERIFY(label.heightForWidth(120) > 2 * (oneLine - 3 - 1) - 1);
    TIxLabel empty;
    // A label with no text still asks for a height of 20.
    QCOMPARE(empty.sizeHint().height(), 20);
  }

  void disabledLabelIsEmbossed() {
    TIxLabel label(QStringLiteral("Текст"));
    label.setFont(TestFont());
    label.resize(80, 30);
    label.setEnabled(false);
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Embossing paints in the palette's Light and Dark colours, so exact pixel matches for those
    // colours are searched for.
    const QRgb light = label.palette().color(QPalette::Active, QPalette::Light).rgb();
    const QRgb dark = label.palette().color(QPalette::Active, QPalette::Dark).rgb();
    bool hasLight = false, hasDark = false;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        hasLight |= image.pixel(x, y) == light;
        hasDark |= image.pixel(x, y) == dark;
      }
    QVERIFY(hasDark);
    // A Light colour equal to the Window background cannot be told apart from it, so in that case
    // only the dark ink is required.
    QVERIFY(hasLight || light == label.palette().color(QPalette::Window).rgb());
  }
};

KONFIG_GUI_TEST(IndexMarkupDrawTest)
#include "IndexMarkupDrawTest.moc"
