#pragma once
// The model of an IEC list's folder tree: the folders and parameters as they stand, a folder's text
// with "(active/total)".
#include <QAbstractItemModel>
#include <vector>

#include "core/iec/IECFolders.h"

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
