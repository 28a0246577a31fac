#pragma once
// The connection list as the user sees it: a tree of meters (all, by model, by factory number)
// beside a grid of the connections under the chosen node, the buttons "Добавить", "Копировать",
// "Изменить", "Удалить", and a pop-up menu that saves the list to a ".ccnn" file or loads it from
// one. The list itself belongs to the caller.
#include <QFrame>
#include <QTreeWidgetItem>
#include <functional>
#include <string>
#include <vector>

#include "core/connections/ConnectionList.h"
#include "core/connections/ConnectionListUIOptions.h"

class QAction;
class QPainter;
class QPushButton;
class QSplitter;
class QTreeWidget;
class TStringGrid;

// A node of the meter tree and its key: the root (-1, -1), a model (type, -1), a factory number
// (type, number). Nodes sort by type, then number.
class TccnDeviceNode : public QTreeWidgetItem {
 public:
  TccnDeviceNode(const QString& caption, int deviceType, int64_t factoryNum);
  int DeviceType() const { return deviceType_; }
  int64_t FactoryNum() const { return factoryNum_; }
  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  int deviceType_;
  int64_t factoryNum_;
};

class TccnConnectionListFrame : public QFrame {
  Q_OBJECT

 public:
  TccnConnectionListFrame(QWidget* owner, const TccnConnectionListUIOptions* options,
                          TccnConnectionList* list);

  // Sorts the list, rebuilds the tree and applies the list's widths (after creation: selects the
  // root, which fills the grid).
  void BindList();
  // The tree width and the column widths into the list's UIParams (the status column as 0).
  void StoreUIParams();

  // The commands (each does nothing when it lacks what it needs).
  void AddConnection();
  void CopyConnection();
  void EditConnection();
  void DeleteConnections();
  void SaveToFile();
  void LoadFromFile();

  // The grid shows no connection.
  bool GridEmpty() const { return rows_.empty(); }
  // The connection of the grid's current row; null when none.
  TccnConnection* CurrentConnection() const;
  // Empty message when the current row's connection may be used; otherwise why not (the view then
  // shows that connection's node and row).
  std::string CheckSelection();
  // Makes the row of the connection with this number current; row 1 when none shows it.
  void SelectConnectionRow(int32_t conID);
  // Selects the tree node of the key (which refills the grid); false when there is none.
  bool SelectNode(int deviceType, int64_t factoryNum);

  QTreeWidget* Tree() const { return tree_; }
  TStringGrid* Grid() const { return grid_; }
  QSplitter* Splitter() const { return splitter_; }
  QAction* AddAction() const { return actAdd_; }
  QAction* CopyAction() const { return actCopy_; }
  QAction* EditAction() const { return actEdit_; }
  QAction* DeleteAction() const { return actDelete_; }
  QAction* SaveAction() const { return actSaveToFile_; }
  QAction* LoadAction() const { return actLoadFromFile_; }
  // Called after every change of the list made here (added, copied, edited, removed, loaded).
  std::function<void()> OnListChanged;

  // The connection shown in a grid row (1 ...); null outside the rows shown.
  TccnConnection* RowConnection(int row) const;

  // The grid's text lines of a connection (what the cells show).
  static QString DeviceCellText(const TccnConnection& connection);
  static QStringList ConModeCellLines(const TccnConnection& connection);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTree();
  // Widths of the grid's columns and of the tree that show every connection and node name whole.
  void FitWidthsToContent();
  void FillGrid();
  void ClearGrid();
  TccnDeviceNode* Root() const;
  TccnDeviceNode* FindNode(int deviceType, int64_t factoryNum) const;
  void TreeInserted(int deviceType, int64_t factoryNum, int32_t conID);
  void TreeRemoved(int deviceType, int64_t factoryNum);
  void Changed();
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state);
  QString ListFolder() const;

  const TccnConnectionListUIOptions* options_;
  TccnConnectionList* list_;
  std::vector<TccnConnection*> rows_;

  QSplitter* splitter_;
  QTreeWidget* tree_;
  TStringGrid* grid_;
  QPushButton* btnAdd_;
  QPushButton* btnCopy_;
  QPushButton* btnEdit_;
  QPushButton* btnDelete_;
  QAction* actAdd_;
  QAction* actCopy_;
  QAction* actEdit_;
  QAction* actDelete_;
  QAction* actSaveToFile_;
  QAction* actLoadFromFile_;
};

// The key of a connection in the tree: its model and factory number; (-1, -1) without a device.
int ConnectionDeviceType(const TccnConnection& connection);
int64_t ConnectionFactoryNum(const TccnConnection& connection);
