// Tab walks the controls of a section in the order its layout shows them: top to bottom, a column
// of boxes finished before the next, left to right on a row; whatever order the code created the
// controls in.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <set>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "gui/ix/Named.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/SectionsMap.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// Controls made in the reverse of the order they are seen, so creation order gives a wrong walk:
// two columns (a box of ticks and a spin box; a form), a panel with fields placed by hand, a row
// of buttons laid out right to left.
class TScrambledSection : public TConfigAncestorSectionFrame {
 public:
  using TConfigAncestorSectionFrame::TConfigAncestorSectionFrame;
  void BindDisplayers() override {
    QWidget* panel = ControlsPanel();
    auto* right = Named(new QPushButton("Справа", panel), "btnRight");
    auto* left = Named(new QPushButton("Слева", panel), "btnLeft");
    auto* placed = Named(new QWidget(panel), "pnlPlaced");
    auto* p3 = Named(new QLineEdit(placed), "edP3");
    auto* p2 = Named(new QLineEdit(placed), "edP2");
    auto* p1 = Named(new QLineEdit(placed), "edP1");
    p1->setGeometry(0, 0, 80, 24);
    p2->setGeometry(100, 2, 80, 20);
    p3->setGeometry(0, 40, 80, 24);
    placed->setMinimumSize(200, 70);
    auto* boxB = new QGroupBox("B", panel);
    auto* b2 = Named(new QSpinBox(boxB), "seB2");
    auto* b1 = Named(new QLineEdit(boxB), "edB1");
    auto* form = new QFormLayout(boxB);
    form->addRow("Второе", b2);
    form->insertRow(0, "Первое", b1);
    auto* a3 = Named(new QSpinBox(panel), "seA3");
    auto* boxA = Named(new QGroupBox("A", panel), "gbA");
    boxA->setCheckable(true);
    auto* a2 = Named(new QCheckBox("a2", boxA), "cbA2");
    auto* a1 = Named(new QCheckBox("a1", boxA), "cbA1");
    auto* boxLayout = new QVBoxLayout(boxA);
    boxLayout->addWidget(a1);
    boxLayout->addWidget(a2);
    auto* columnA = new QVBoxLayout;
    columnA->addWidget(boxA);
    columnA->addWidget(a3);
    auto* buttons = new QHBoxLayout;
    buttons->setDirection(QBoxLayout::RightToLeft);
    buttons->addWidget(right);
    buttons->addWidget(left);
    auto* grid = new QGridLayout(panel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->addWidget(placed, 2, 0, 1, 2);
    grid->addWidget(boxB, 1, 1);
    grid->addLayout(columnA, 1, 0);
    grid->addWidget(new QLabel("Заголовок", panel), 0, 0, 1, 2);
  }
};

// The controls Tab (or Shift+Tab) stops at, from `first` on, while the focus stays inside `frame`
// and reaches a control not visited yet. Grids keep Tab for their cells; here it moves on from them.
QList<QWidget*> Walk(QWidget* frame, QWidget* first, bool forward = true) {
  for (auto* view : frame->findChildren<QAbstractItemView*>()) view->setTabKeyNavigation(false);
  QList<QWidget*> visited;
  first->setFocus(Qt::TabFocusReason);
  QWidget* w = QApplication::focusWidget();
  while (w && frame->isAncestorOf(w) && !visited.contains(w)) {
    visited << w;
    // A date field takes Tab for its day, month and year first.
    for (int press = 0; press < 8 && QApplication::focusWidget() == w; ++press)
      QTest::keyClick(w, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
    w = QApplication::focusWidget();
  }
  return visited;
}

// The whole walk: back from any control to the frame's first, then forward from there.
QList<QWidget*> WholeWalk(QWidget* frame, QWidget* any) {
  const QList<QWidget*> back = Walk(frame, any, false);
  return Walk(frame, back.last());
}

QStringList Names(const QList<QWidget*>& widgets) {
  QStringList names;
  for (QWidget* w : widgets) names << w->objectName();
  return names;
}

bool StopsAt(const QWidget* w) {
  return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The controls of a frame a user can Tab to: visible, enabled, not the inner part of another control.
QList<QWidget*> Stops(QWidget* frame) {
  QList<QWidget*> stops;
  for (QWidget* w : frame->findChildren<QWidget*>()) {
    if (!StopsAt(w) || w->window() != frame->window()) continue;
    bool inner = false;
    for (QWidget* up = w->parentWidget(); up && up != frame; up = up->parentWidget())
      inner = inner || (StopsAt(up) && !qobject_cast<QGroupBox*>(up));
    if (!inner) stops << w;
  }
  return stops;
}

}  // namespace

class ReadingTabOrderTest : public QObject {
  Q_OBJECT

 private slots:
  void followsTheLayoutNotTheCreationOrder() {
    TParameters parameters;
    RegisterStandardDrivers(parameters.Drivers());
    std::unique_ptr<TScrambledSection> frame(TConfigAncestorFrame::Create<TScrambledSection>(&parameters));
    frame->show();
    QApplication::setActiveWindow(frame.get());
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QWidget* first = frame->findChild<QWidget*>("gbA");
    QCOMPARE(Names(Walk(frame.get(), first)), (QStringList{"gbA", "cbA1", "cbA2", "seA3", "edB1", "seB2",
                                                           "edP1", "edP2", "edP3", "btnLeft", "btnRight"}));
  }

  // Every tab of every program section: Tab reaches each control once, moving only down or to a
  // column on the right; the "Время" tab in full (of two radio buttons that exclude each other Tab
  // stops at one, the arrows choose).
  void everySectionWalksInReadingOrder() {
    TSimWindow stand;
    TMainForm& window = stand.Window();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList time;
    int frames = 0;
    for (int chapter = 1; chapter < ChapterCount - 1; ++chapter) {
      window.SelectChapter(chapter);
      TIxPageControl* pages = window.SectionsMap()->ChapterPages(chapter);
      if (!pages) continue;
      for (int p = 0; p < pages->count(); ++p) {
        pages->setCurrentIndex(p);
        QList<TConfigAncestorFrame*> shown;
        for (auto* f : pages->widget(p)->findChildren<TConfigAncestorFrame*>())
          if (!qobject_cast<TConfigAncestorSectionUnionFrame*>(f)) shown << f;
        for (TConfigAncestorFrame* frame : shown) {
          TSectionsMap::ShowPagesOf(frame);
          QCoreApplication::processEvents();
          if (!frame->isVisible()) continue;
          // Ticked "Запись ..." boxes enable their controls, so the walk meets them all.
          for (auto* box : frame->findChildren<QGroupBox*>())
            if (box->isCheckable()) box->setChecked(true);
          const QList<QWidget*> before = Stops(frame);
          if (before.isEmpty()) continue;
          ++frames;
          const QList<QWidget*> walk = WholeWalk(frame, before.first());
          // Radio buttons that exclude each other leave Tab to the one that had the focus (the
          // arrows choose): which those are is known after the walk.
          const QList<QWidget*> stops = Stops(frame);
          const QString where = frame->ClassName() + ": " + Names(walk).join(", ");
          QStringList missed;
          for (QWidget* w : stops)
            if (!walk.contains(w)) missed << w->objectName() + "/" + w->metaObject()->className();
          QVERIFY2(missed.isEmpty(), qPrintable(where + " — never reached: " + missed.join(", ")));
          QVERIFY2(
              std::set<QWidget*>(walk.begin(), walk.end()) == std::set<QWidget*>(stops.begin(), stops.end()),
              qPrintable(where));
          for (int i = 1; i < walk.size(); ++i) {
            const QRect a(walk[i - 1]->mapTo(frame, QPoint(0, 0)), walk[i - 1]->size());
            const QRect b(walk[i]->mapTo(frame, QPoint(0, 0)), walk[i]->size());
            QVERIFY2(b.center().y() >= a.top() || b.left() >= a.right(),
                     qPrintable(where + " — back up from " + walk[i - 1]->objectName() + " to " +
                                walk[i]->objectName()));
          }
          if (frame->ClassName() == "TConfigDateTimeFrame") time = Names(walk);
        }
      }
    }
    QCOMPARE_GE(frames, 20);
    QCOMPARE(time,
             (QStringList{"gbDateTime",      "dtpDate",        "dtpTime",          "cbUseComputerTime",
                          "cbTimeZone",      "gbIntervals",    "seDayStartHour",   "cbWeekStartDay",
                          "seMonthStartDay", "gbCorrection",   "seAutoCorrection", "seSoftwareCorrection",
                          "gbSeasonTime",    "cbSeasonKind",   "rbSummerManual",   "dtpSummer",
                          "edSummerAuto",    "rbWinterManual", "dtpWinter",        "edWinterAuto",
                          "gbNtp",           "cbNtpEnabled",   "edNtpAddress",     "seNtpPort",
                          "seNtpOfflineTime"}));
  }
};

KONFIG_GUI_TEST(ReadingTabOrderTest)
#include "ReadingTabOrderTest.moc"
