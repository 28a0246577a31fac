#pragma once
// The folder tree of an IEC list: every node drawn as index markup with its icon, a folder with
// "(active/total)"; a press on a node's icon, or Space on the selected node, switches the node's
// parameters on or off.
#include <QTreeView>
#include <functional>
#include <vector>

#include "core/iec/IECFolders.h"

class TIECParamTreeModel;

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
