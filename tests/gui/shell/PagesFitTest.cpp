// Every page of the window, each tab of each page, at the size the window opens at on a 1280×800
// screen after a read of every chapter: no label, button, list, field, column header, item or cell
// cuts its text off.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "core/domain/SectionCatalogue.h"
#include "gui/ix/IxPageControl.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/SectionsMap.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "tests/gui/support/CutTexts.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// The page controls directly inside `page` (not inside another page control there).
QList<TIxPageControl*> InnerPageControls(QWidget* page) {
  QList<TIxPageControl*> inner;
  for (TIxPageControl* pages : page->findChildren<TIxPageControl*>()) {
    QWidget* around = pages->parentWidget();
    while (around != page && qobject_cast<TIxPageControl*>(around) == nullptr)
      around = around->parentWidget();
    if (around == page) inner << pages;
  }
  return inner;
}

class TPageWalk {
 public:
  explicit TPageWalk(QWidget* window) : window_(window) {}

  // Shows each tab of `pages` in turn, and each tab of the page controls on it, and notes what
  // the window cuts off under the tabs' captions.
  void Walk(TIxPageControl* pages, const QString& title) {
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      const QString here = title + QStringLiteral(" / ") + pages->tabText(i);
      Check(here);
      for (TIxPageControl* inner : InnerPageControls(pages->widget(i))) Walk(inner, here);
    }
  }

  void Check(const QString& title) {
    // The trees' folders open one level: their names are what a user reads first.
    for (QTreeView* tree : window_->findChildren<QTreeView*>())
      if (tree->isVisible()) tree->expandToDepth(0);
    QApplication::processEvents();
    for (const QString& text : CutTexts(window_))
      if (!seen_.contains(text)) {
        seen_.insert(text);
        cut_ << title + QStringLiteral(": ") + text;
      }
  }

  const QStringList& Cut() const { return cut_; }

 private:
  QWidget* window_;
  QSet<QString> seen_;
  QStringList cut_;
};

}  // namespace

class PagesFitTest : public TSimWindowTestCase {
  Q_OBJECT

 private slots:
  // The check itself: a label, a list, a header and an item, a grid's cell, a field and a box given
  // less room than their texts are each named; given room enough, none is.
  void theCheckNamesEachKindOfCutText() {
    const QStringList texts = {QStringLiteral("Коэффициент трансформации"),
                               QStringLiteral("Управляется прибором"),
                               QStringLiteral("Наименование параметра"),
                               QStringLiteral("Интергармонические составляющие"),
                               QStringLiteral("Состояние1"),
                               QStringLiteral("192.168.100.200"),
                               QStringLiteral("Учет коэффициентов трансформации")};
    for (const bool squeezed : {false, true}) {
      QWidget panel;
      auto* label = new QLabel(texts[0], &panel);
      label->setGeometry(0, 0, squeezed ? 40 : 300, 20);
      auto* combo = new QComboBox(&panel);
      combo->addItem(texts[1]);
      combo->setGeometry(0, 25, squeezed ? 60 : 300, 24);
      auto* tree = new QTreeWidget(&panel);
      tree->setHeaderLabels({texts[2]});
      new QTreeWidgetItem(tree, {texts[3]});
      tree->setGeometry(0, 55, squeezed ? 90 : 400, 90);
      auto* grid = new TIxStringGrid(&panel);
      grid->SetColCount(2);
      grid->SetRowCount(2);
      grid->SetIndexedDrawing(true);
      grid->SetCells(1, 0, texts[4]);
      grid->SetColWidths(1, squeezed ? 30 : 120);
      grid->setGeometry(0, 150, static_cast<QWidget*>(grid)->sizeHint().width(), 60);
      auto* edit = new QLineEdit(texts[5], &panel);
      edit->setGeometry(0, 215, squeezed ? 40 : 200, 24);
      auto* box = new QCheckBox(texts[6], &panel);
      box->setGeometry(0, 245, squeezed ? 60 : 400, 24);
      panel.resize(500, 280);
      panel.show();
      QVERIFY(QTest::qWaitForWindowExposed(&panel));
      const QStringList cut = CutTexts(&panel);
      const QString all = cut.join(QLatin1Char('\n'));
      if (!squeezed) QVERIFY2(cut.isEmpty(), qPrintable(all));
      for (const QString& text : texts)
        if (squeezed) QVERIFY2(all.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + all));
    }
  }

  void nothingIsCutOffAtTheOpeningSize() {
    TSimWindow stand;
    TMainForm& window = stand.Window();
    window.setGeometry(TMainForm::OpeningGeometry({}, QRect(0, 0, 1280, 800), TMainForm::kWholePagesSize));
    for (int chapter = 0; chapter < ChapterCount; ++chapter) {
      if (!Chapters()[chapter].ExchangeScope) continue;
      window.SelectChapter(chapter);
      window.ReadWriteScope(esChapter, TSectionOperation::Read);
      QVERIFY(stand.WaitForExchangeEnd());
    }
    TPageWalk walk(&window);
    for (int chapter = 0; chapter < ChapterCount; ++chapter) {
      window.SelectChapter(chapter);
      const QString title = QStr(Chapters()[chapter].Caption);
      walk.Check(title);
      if (TIxPageControl* pages = window.SectionsMap()->ChapterPages(chapter)) walk.Walk(pages, title);
    }
    QVERIFY2(walk.Cut().isEmpty(), qPrintable(QStringLiteral("\n") + walk.Cut().join(QLatin1Char('\n'))));
  }
};

KONFIG_GUI_TEST(PagesFitTest)
#include "PagesFitTest.moc"
