// The markup delegate's text on a selection: in the colours of the group the style painted the
// selection in (a view of an inactive window, a disabled view), not always the active group's.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>
#include <cstdlib>

#include "gui/selection/IxItemDelegate.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// Every group's selected text in its own colour, on one white selection.
QPalette Palette() {
  QPalette palette = QApplication::palette();
  const struct {
    QPalette::ColorGroup Group;
    Qt::GlobalColor Text;
  } kGroups[] = {
      {QPalette::Active, Qt::red}, {QPalette::Inactive, Qt::blue}, {QPalette::Disabled, Qt::green}};
  for (const auto& g : kGroups) {
    palette.setColor(g.Group, QPalette::Highlight, Qt::white);
    palette.setColor(g.Group, QPalette::HighlightedText, g.Text);
  }
  return palette;
}

// A tree's own item options, as it hands them to its delegate.
class TTreeView : public QTreeView {
 public:
  using QTreeView::initViewItemOption;
};

// Pixels whose colour is `colour` within the edge smoothing of the glyphs.
int PixelsOf(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
          std::abs(c.blue() - colour.blue()) < 40)
        ++count;
    }
  return count;
}

}  // namespace

class IxItemDelegateTest : public QObject {
  Q_OBJECT

 private slots:
  void selectedTextTakesTheGroupOfTheSelection() {
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("U~ф~а ███ (3)")));
    TTreeView view;
    view.setModel(&model);
    TIxItemDelegate delegate;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    font.setBold(true);

    const struct {
      const char* Name;
      QStyle::State State;
      Qt::GlobalColor Expected;
    } kCases[] = {
        {"active window", QStyle::State_Enabled | QStyle::State_Active, Qt::red},
        {"inactive window", QStyle::State_Enabled, Qt::blue},
        {"disabled view", QStyle::State_Active, Qt::green},
    };
    for (const auto& c : kCases) {
      QImage image(320, 48, QImage::Format_RGB32);
      image.fill(Qt::white);
      QStyleOptionViewItem option;
      view.initViewItemOption(&option);
      option.rect = image.rect();
      option.font = font;
      option.palette = Palette();
      option.state = c.State | QStyle::State_Selected;
      {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
      }
      const int expected = PixelsOf(image, c.Expected);
      int others = 0;
      for (Qt::GlobalColor other : {Qt::red, Qt::blue, Qt::green})
        if (other != c.Expected) others += PixelsOf(image, other);
      QVERIFY2(expected > 100, c.Name);
      QVERIFY2(others == 0, c.Name);
    }
  }
};

KONFIG_GUI_TEST(IxItemDelegateTest)
#include "IxItemDelegateTest.moc"
