#include "gui/shell/ViewSizes.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QTimer>

#include "gui/connections/ConnectionListFrame.h"

namespace {

// A header counts under its view's path.
const char* const kHeaderName = "header";

QList<int> ListOf(const std::vector<int>& sizes) { return QList<int>(sizes.begin(), sizes.end()); }

}  // namespace

TViewSizes::TViewSizes(QWidget* window, const TSizes& stored) : QObject(window), window_(window) {
  for (const auto& [path, sizes] : stored) stored_[path] = sizes;
}

QString TViewSizes::PathOf(const QWidget* widget) const {
  QStringList names;
  for (const QWidget* w = widget; w != nullptr && w != window_; w = w->parentWidget()) {
    if (auto* header = qobject_cast<const QHeaderView*>(w)) {
      names.prepend(QString::fromLatin1(header->orientation() == Qt::Horizontal ? kHeaderName : "rows"));
      continue;
    }
    // Qt's own parts (a view's viewport, a scroll area's) add nothing.
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
      names.prepend(w->objectName());
  }
  return names.join(QLatin1Char('/'));
}

bool TViewSizes::KeepsOwn(const QWidget* widget) const {
  for (const QWidget* w = widget; w != nullptr && w != window_; w = w->parentWidget())
    if (qobject_cast<const TccnConnectionListFrame*>(w)) return true;
  return false;
}

void TViewSizes::Adopt(QWidget* root) {
  for (QSplitter* splitter : root->findChildren<QSplitter*>())
    if (!KeepsOwn(splitter)) Watch(splitter);
  for (QHeaderView* header : root->findChildren<QHeaderView*>())
    if (header->orientation() == Qt::Horizontal && !header->isHidden() && !KeepsOwn(header)) Watch(header);
}

void TViewSizes::Watch(QSplitter* splitter) {
  for (const QPointer<QSplitter>& known : splitters_)
    if (known == splitter) return;
  splitters_.emplace_back(splitter);
  const auto stored = stored_.find(PathOf(splitter).toStdString());
  if (stored != stored_.end()) {
    if (splitter->isVisible()) {
      if (static_cast<int>(stored->second.size()) == splitter->count()) {
        splitter->setSizes(ListOf(stored->second));
        set_.insert(splitter);
      }
    } else {
      // A page may add the splitter's parts when it is first shown.
      pending_[splitter] = ListOf(stored->second);
      splitter->installEventFilter(this);
    }
  }
  // Only a drag of its handle moves it this way.
  connect(splitter, &QSplitter::splitterMoved, this, [this, splitter] { set_.insert(splitter); });
}

bool TViewSizes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    const auto pending = pending_.find(watched);
    if (pending != pending_.end()) {
      auto* splitter = static_cast<QSplitter*>(watched);
      splitter->removeEventFilter(this);
      // Once its page has laid it out.
      // Given in proportion to its room now, as QSplitter shares out sizes that do not fit.
      QTimer::singleShot(0, splitter, [this, splitter, sizes = pending->second] {
        if (splitter->count() != sizes.size()) return;
        splitter->setSizes(sizes);
        set_.insert(splitter);
      });
      pending_.erase(pending);
    }
  }
  return QObject::eventFilter(watched, event);
}

void TViewSizes::Watch(QHeaderView* header) {
  for (const QPointer<QHeaderView>& known : headers_)
    if (known == header) return;
  headers_.emplace_back(header);
  const auto stored = stored_.find(PathOf(header).toStdString());
  if (stored != stored_.end() && static_cast<int>(stored->second.size()) == header->count()) {
    for (int i = 0; i < header->count(); ++i)
      if (header->sectionResizeMode(i) == QHeaderView::Interactive &&
          stored->second[static_cast<size_t>(i)] > 0)
        header->resizeSection(i, stored->second[static_cast<size_t>(i)]);
    set_.insert(header);
  }
  // A page that fits its columns to its content does so without a mouse button held; the user's
  // drag or double click on a divider comes with one.
  connect(header, &QHeaderView::sectionResized, this, [this, header] {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) set_.insert(header);
  });
}

TViewSizes::TSizes TViewSizes::Collect() const {
  std::map<std::string, std::vector<int>> kept = stored_;
  for (const QPointer<QSplitter>& splitter : splitters_) {
    if (splitter == nullptr) continue;
    const std::string path = PathOf(splitter).toStdString();
    // Never shown in this run: what was stored stands.
    if (pending_.count(splitter.data())) continue;
    if (!set_.count(splitter.data())) {
      kept.erase(path);
      continue;
    }
    const QList<int> sizes = splitter->sizes();
    kept[path] = std::vector<int>(sizes.begin(), sizes.end());
  }
  for (const QPointer<QHeaderView>& header : headers_) {
    if (header == nullptr) continue;
    const std::string path = PathOf(header).toStdString();
    if (!set_.count(header.data())) {
      kept.erase(path);
      continue;
    }
    std::vector<int> sizes;
    for (int i = 0; i < header->count(); ++i) sizes.push_back(header->sectionSize(i));
    kept[path] = sizes;
  }
  return TSizes(kept.begin(), kept.end());
}
