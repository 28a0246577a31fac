#pragma once
// The sizes the user gives the window's splitters and column headers, kept between runs: each under
// the path of its widget's names in the window. A splitter or header counts once the user has
// moved it (a drag, or a double click on a header's divider); until then the page keeps sizing
// it to its content. The connection list keeps its own sizes with the list and is left alone.
#include <QList>
#include <QObject>
#include <QPointer>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QEvent;
class QHeaderView;
class QSplitter;
class QWidget;

class TViewSizes : public QObject {
  Q_OBJECT

 public:
  using TSizes = std::vector<std::pair<std::string, std::vector<int>>>;

  // `window` is where the paths start; `stored` the sizes kept from the last run.
  TViewSizes(QWidget* window, const TSizes& stored);

  // Gives the splitters and headers under `root` the sizes stored for them and watches them from
  // now on (each once, however often it is adopted).
  void Adopt(QWidget* root);
  // The sizes to keep: those the user set, and those kept from the last run for views not built.
  TSizes Collect() const;

  // A widget's path: the names of it and the named widgets around it, up to the window.
  QString PathOf(const QWidget* widget) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeepsOwn(const QWidget* widget) const;
  void Watch(QSplitter* splitter);
  void Watch(QHeaderView* header);

  QWidget* window_;
  std::map<std::string, std::vector<int>> stored_;
  std::vector<QPointer<QSplitter>> splitters_;
  std::vector<QPointer<QHeaderView>> headers_;
  // The splitters and headers whose sizes count: the user set them, or they took stored ones.
  std::set<const QObject*> set_;
  // Stored sizes of splitters not shown yet: a splitter laid out later shares out its room anew,
  // so they are given once it is shown.
  std::map<const QObject*, QList<int>> pending_;
};
