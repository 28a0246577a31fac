#pragma once
// The folder tree of an IEC list: every node drawn as index markup with its icon, a folder with
// "(active/total)"; a press on a node's icon, or Space on the selected node, switches the node's
// parameters on or off.
#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>
#include <vector>

#include "core/iec/IECFolders.h"

class TStringWithIndexesDraw;

class TIECParamTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TIECParamTreeModel(const std::vector<TFolderParam*>& roots, QObject* parent = nullptr);

  // The node's text: its name, and for a folder " (active/total)".
  static QString NodeText(const TFolderParam& node);
  static TFolderParam* Node(const QModelIndex& index);
  QModelIndex IndexOf(const TFolderParam* node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The counts changed below these nodes.
  void NodesChanged();

 private:
  std::vector<TFolderParam*> roots_;
};

class TIECParamTreeView : public QTreeView {
  Q_OBJECT
 public:
  explicit TIECParamTreeView(QWidget* parent = nullptr);
  void SetRoots(const std::vector<TFolderParam*>& roots);
  TIECParamTreeModel* Model() const { return model_; }

  // Inverts the node: a folder with an active parameter below switches all off, else all on.
  void ToggleNode(TFolderParam* node);
  // The icon's rectangle of a node shown at `index`, in viewport coordinates.
  QRect IconRect(const QModelIndex& index) const;
  // Told before (true) and after (false) a folder switches many parameters at once.
  std::function<void(bool begin)> OnBulkChange;

  static QPixmap ActiveImage();
  static QPixmap InactiveImage();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool ToggleAt(const QPoint& pos);

  TIECParamTreeModel* model_ = nullptr;
};

// Draws a node: the icon, then the text in index markup.
class TIECParamTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TIECParamTreeDelegate(QObject* parent = nullptr);
  ~TIECParamTreeDelegate() override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  static constexpr int IconSize = 16;

 private:
  std::unique_ptr<TStringWithIndexesDraw> draw_;
};
