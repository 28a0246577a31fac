/*
 * Shows a connection list as a device tree (one root, a node per meter type, a node per factory
 * number) beside a five-column grid listing the connections under the current tree node. The grid
 * stores no connection text: rows_ maps grid row r to rows_[r − 1], and DrawCell paints every data
 * cell from that connection. Commands change the list through its own methods, re-sort it, patch
 * the tree in place with TreeInserted and TreeRemoved, refill the grid and finish in Changed,
 * which fires OnListChanged. Tree and column widths are read from the list's UIParams by BindList
 * and written back by StoreUIParams.
 */
#include "gui/connections/ConnectionListFrame.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/connections/ConModeText.h"
#include "core/exchange/MeterActions.h"
#include "core/settings/KnownFolders.h"
#include "gui/connections/EditConnectionForm.h"
#include "gui/connections/EditFrame.h"
#include "gui/ix/Named.h"
#include "gui/ix/StringGrid.h"
#include "gui/services/DrawTextInRect.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kRowHeight = 30;
// Column 0 starts at width 0, which keeps that column out of view; BindList sets it to 0 again.
constexpr int kInitialColWidths[] = {0, 180, 70, 100, 185};
const char* const kColumnTitles[] = {"", "Измеритель", "Протокол", "Тип подключения",
                                     "Параметры подключения"};
// The system's inactive-caption colours: rows the program cannot use, and the comments.
const QColor kInactiveCaption(191, 205, 219);
const QColor kInactiveCaptionText(67, 78, 84);

// The hourglass while the view works.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The width "name=value" lines take as drawn below.
int NameValueLinesWidth(const QFontMetrics& metrics, const QStringList& lines) {
  // Names and values are measured separately because DrawNameValueLines lines them up in two
  // columns.
  int names = 0, values = 0;
  for (const QString& line : lines) {
    // section('=', 0, 0) is the text before the first '=' and section('=', 1) everything after it,
    // so a value that contains '=' stays whole; a line without '=' counts entirely as a name.
    names = std::max(names, metrics.horizontalAdvance(line.section('=', 0, 0)));
    values = std::max(values, metrics.horizontalAdvance(line.section('=', 1)));
  }
  // Left pad, name column, gap, value column, right pad: with names 40 and values 60 the width is
  // 2 + 40 + 3 + 60 + 2 = 107.
  return 2 + names + 3 + values + 2;
}

// "name=value" lines drawn as a column of names and a column of values 3 pixels to its right.
void DrawNameValueLines(QPainter& painter, const QRect& rect, const QStringList& lines) {
  const QFontMetrics metrics = painter.fontMetrics();
  int nameWidth = 0;
  for (const QString& line : lines)
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(line.section('=', 0, 0)));
  // One pixel of top padding, then one font height per line; lines past the rect's bottom are
  // still drawn and cut only by the caller's clip.
  int y = rect.top() + 1;
  for (const QString& line : lines) {
    const QRect nameRect(rect.left() + 2, y, nameWidth, metrics.height());
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, line.section('=', 0, 0));
    // The value column starts 3 pixels past the name column's right edge; its width is floored at
    // 0 when the rect is narrower than the names.
    const QRect valueRect(nameRect.right() + 1 + 3, y, std::max(0, rect.right() - nameRect.right() - 3),
                          metrics.height());
    painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter, line.section('=', 1));
    y += metrics.height();
  }
}

}  // namespace

int ConnectionDeviceType(const TccnConnection& connection) {
  // A connection without a device gets −1, the same type as the root node, so FindNode maps it to
  // the root and BuildTree gives it no node.
  return connection.CustomDevice ? static_cast<int>(connection.CustomDevice->DeviceType()) : -1;
}

int64_t ConnectionFactoryNum(const TccnConnection& connection) {
  return connection.CustomDevice ? connection.CustomDevice->FactoryNum : -1;
}

// Nodes ------------------------------------------------------------------------------------------

TccnDeviceNode::TccnDeviceNode(const QString& caption, int deviceType, int64_t factoryNum)
    : QTreeWidgetItem(QStringList{caption}, QTreeWidgetItem::UserType),
      deviceType_(deviceType),
      factoryNum_(factoryNum) {}

// Orders device nodes by type, then by factory number, so sortChildren on the root keeps model
// nodes in type order; any item that is not a device node falls back to text order.
bool TccnDeviceNode::operator<(const QTreeWidgetItem& other) const {
  const auto* node = dynamic_cast<const TccnDeviceNode*>(&other);
  if (node == nullptr) return QTreeWidgetItem::operator<(other);
  if (deviceType_ != node->deviceType_) return deviceType_ < node->deviceType_;
  return factoryNum_ < node->factoryNum_;
}

// The frame --------------------------------------------------------------------------------------

TccnConnectionListFrame::TccnConnectionListFrame(QWidget* owner, const TccnConnectionListUIOptions* options,
                                                 TccnConnectionList* list)
    : QFrame(owner), options_(options), list_(list) {
  setObjectName(QStringLiteral("TccnConnectionListFrame"));
  auto makeAction = [this](const QString& caption, const char* name,
                           void (TccnConnectionListFrame::*slot)()) {
    // Each command is a named action whose trigger calls the given member slot; the buttons and
    // context menus below only trigger these actions.
    auto* action = Named(new QAction(caption, this), name);
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
  };
  actAdd_ = makeAction(QStringLiteral("Добавить"), "actAdd", &TccnConnectionListFrame::AddConnection);
  actCopy_ = makeAction(QStringLiteral("Копировать"), "actCopy", &TccnConnectionListFrame::CopyConnection);
  actEdit_ = makeAction(QStringLiteral("Изменить"), "actEdit", &TccnConnectionListFrame::EditConnection);
  actDelete_ =
      makeAction(QStringLiteral("Удалить"), "actDelete", &TccnConnectionListFrame::DeleteConnections);
  actSaveToFile_ = makeAction(QStringLiteral("Сохранить все подключения в файл"), "actSaveToFile",
                              &TccnConnectionListFrame::SaveToFile);
  actLoadFromFile_ = makeAction(QStringLiteral("Загрузить подключения из файла"), "actLoadFromFile",
                                &TccnConnectionListFrame::LoadFromFile);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("splitter"));
  splitter_->setChildrenCollapsible(false);
  tree_ = new QTreeWidget(splitter_);
  tree_->setObjectName(QStringLiteral("tvDevices"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The tree and the grid share the save and load actions as their context menu.
  tree_->addActions({actSaveToFile_, actLoadFromFile_});
  grid_ = new TStringGrid(splitter_);
  grid_->setObjectName(QStringLiteral("sgConnections"));
  grid_->SetColCount(5);
  grid_->SetFixedCols(0);
  grid_->SetFixedRows(1);
  grid_->SetRowCount(2);
  grid_->SetDefaultRowHeight(kRowHeight);
  for (int c = 0; c < 5; ++c) grid_->SetColWidths(c, kInitialColWidths[c]);
  // Range selection lets DeleteConnections and Ctrl+A act on several rows at once.
  grid_->SetOptions(goRowSelect | goRangeSelect | goColSizing);
  // With default drawing off, every cell, titles included, is painted by DrawCell through
  // OnDrawCell.
  grid_->SetDefaultDrawing(false);
  grid_->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect, uint32_t state) {
    DrawCell(p, col, row, rect, state);
  };
  grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
  grid_->addActions({actSaveToFile_, actLoadFromFile_});
  // The filter catches Ctrl+A and Enter before the grid handles them.
  grid_->installEventFilter(this);
  connect(grid_, &TStringGrid::CellDoubleClicked, this, [this](int, int row) {
    // RowConnection is null for the title row and for the blank row of an empty table, so
    // double-clicking those does not open the editor.
    if (RowConnection(row) != nullptr) EditConnection();
  });
  splitter_->addWidget(tree_);
  splitter_->addWidget(grid_);
  splitter_->setStretchFactor(1, 1);
  // 130 + 540 = 670, the total BindList later falls back to while the splitter has no width yet.
  splitter_->setSizes({130, 540});

  auto* buttons = new QVBoxLayout;
  auto makeButton = [this, buttons](QAction* action, const char* name) {
    auto* button = Named(new QPushButton(action->text(), this), name);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    buttons->addWidget(button);
    return button;
  };
  btnAdd_ = makeButton(actAdd_, "btnAdd");
  btnCopy_ = makeButton(actCopy_, "btnCopy");
  btnEdit_ = makeButton(actEdit_, "btnEdit");
  btnDelete_ = makeButton(actDelete_, "btnDelete");
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_, 1);
  layout->addLayout(buttons);

  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    // A null current item comes while the tree is being cleared; no fill is run then.
    if (current != nullptr) FillGrid();
  });

  // Sorts the list, builds the tree, fills the grid and applies the stored widths.
  BindList();
}

TccnDeviceNode* TccnConnectionListFrame::Root() const {
  // BuildTree always adds the root as top-level item 0; before the first build this returns null.
  return static_cast<TccnDeviceNode*>(tree_->topLevelItem(0));
}

// A negative type asks for the root, a negative number for the model node of that type, otherwise
// the number node under it; null when the tree has no such node.
TccnDeviceNode* TccnConnectionListFrame::FindNode(int deviceType, int64_t factoryNum) const {
  TccnDeviceNode* root = Root();
  if (root == nullptr) return nullptr;
  if (deviceType < 0) return root;
  for (int i = 0; i < root->childCount(); ++i) {
    auto* model = static_cast<TccnDeviceNode*>(root->child(i));
    if (model->DeviceType() != deviceType) continue;
    if (factoryNum < 0) return model;
    for (int j = 0; j < model->childCount(); ++j) {
      auto* number = static_cast<TccnDeviceNode*>(model->child(j));
      if (number->FactoryNum() == factoryNum) return number;
    }
  }
  return nullptr;
}

namespace {

// Widths nobody has set yet: the list's own defaults.
bool DefaultWidths(const TccnConnectionListUIParams& ui) {
  // A default-constructed params object is the reference; the status column width is not compared.
  const TccnConnectionListUIParams d;
  const TccnConnectionGridParams& g = ui.ConnectionGridParams;
  const TccnConnectionGridParams& dg = d.ConnectionGridParams;
  return ui.DeviceTreeViewParams.Width == d.DeviceTreeViewParams.Width &&
         g.DevTypeColWidth == dg.DevTypeColWidth && g.DevProtocolColWidth == dg.DevProtocolColWidth &&
         g.ConModeColWidth == dg.ConModeColWidth && g.ConModeParamColWidth == dg.ConModeParamColWidth;
}

}  // namespace

// Every width here only grows: each stored width is raised to the measured one, never lowered.
void TccnConnectionListFrame::FitWidthsToContent() {
  TccnConnectionListUIParams& ui = list_->UIParams;
  const QFontMetrics metrics(grid_->font());
  QFont boldFont = grid_->font();
  boldFont.setBold(true);
  const QFontMetrics bold(boldFont);
  int widths[5] = {0, 0, 0, 0, 0};
  for (int col = 1; col < 5; ++col) {
    // A title may take two lines.
    const QString title = QString::fromUtf8(kColumnTitles[col]);
    int titleWidth = metrics.horizontalAdvance(title);
    // A title with a blank is drawn on two lines, so the wider of the parts before and after the
    // first blank counts.
    if (const int blank = title.indexOf(QLatin1Char(' ')); blank > 0)
      titleWidth = std::max(metrics.horizontalAdvance(title.left(blank)),
                            metrics.horizontalAdvance(title.mid(blank + 1)));
    widths[col] = titleWidth + 8;
  }
  for (int i = 0; i < list_->Count(); ++i) {
    const TccnConnection& c = *list_->Items(i);
    int device = metrics.horizontalAdvance(DeviceCellText(c));
    // The comment is drawn bold in the cell's lower half, so it is measured with bold metrics.
    if (c.CustomDevice && !c.CustomDevice->Comment.empty())
      device = std::max(device, bold.horizontalAdvance(Q(c.CustomDevice->Comment)));
    widths[1] = std::max(widths[1], device + 8);
    if (c.CustomDeviceProtocol) {
      QStringList lines;
      for (const std::string& line : c.CustomDeviceProtocol->DescriptionLines()) lines << Q(line);
      widths[2] = std::max(
          {widths[2],
           metrics.horizontalAdvance(Q(DeviceProtocolTypeName(c.CustomDeviceProtocol->ProtocolType()))) + 8,
           NameValueLinesWidth(metrics, lines) + 4});
    }
    if (c.CustomConMode)
      widths[3] = std::max(widths[3],
                           metrics.horizontalAdvance(Q(ConModeTypeName(c.CustomConMode->ConModeType()))) + 8);
    const QStringList lines = ConModeCellLines(c);
    // Mirrors DrawCell's column 4: beyond two lines, the first two fill a block at least 80 wide,
    // then a 3-pixel gap, then the rest beside it.
    const int parameters = lines.size() > 2 ? std::max(80, NameValueLinesWidth(metrics, lines.mid(0, 2))) +
                                                  3 + NameValueLinesWidth(metrics, lines.mid(2))
                                            : NameValueLinesWidth(metrics, lines);
    widths[4] = std::max(widths[4], parameters + 4);
  }
  TccnConnectionGridParams& g = ui.ConnectionGridParams;
  g.DevTypeColWidth = std::max(g.DevTypeColWidth, widths[1]);
  g.DevProtocolColWidth = std::max(g.DevProtocolColWidth, widths[2]);
  g.ConModeColWidth = std::max(g.ConModeColWidth, widths[3]);
  g.ConModeParamColWidth = std::max(g.ConModeParamColWidth, widths[4]);
  // The tree: its widest node name at its depth, with the branch marks, not wider than 300.
  const QFontMetrics treeMetrics(tree_->font());
  int tree = 0;
  std::function<void(QTreeWidgetItem*, int)> measure = [&](QTreeWidgetItem* item, int depth) {
    // Each depth adds one indentation step plus 12 pixels for the branch mark and margins.
    tree = std::max(tree,
                    (depth + 1) * tree_->indentation() + treeMetrics.horizontalAdvance(item->text(0)) + 12);
    for (int i = 0; i < item->childCount(); ++i) measure(item->child(i), depth + 1);
  };
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) measure(tree_->topLevelItem(i), 0);
  // The result is at least the stored width and at most 300: a measured 180 over a stored 130
  // gives 180, a measured 400 gives 300.
  ui.DeviceTreeViewParams.Width = std::clamp(tree, ui.DeviceTreeViewParams.Width, 300);
}

void TccnConnectionListFrame::BindList() {
  // BuildTree groups connections by comparing each with the one before it, so the list must be
  // sorted for one type's and one number's connections to be adjacent.
  list_->Sort();
  BuildTree();
  // Until the user has set them, the widths follow the content: no factory number is cut.
  if (DefaultWidths(list_->UIParams)) FitWidthsToContent();
  const TccnConnectionListUIParams& ui = list_->UIParams;
  // At construction the splitter has no width yet, so 670 is the floor; the grid takes the rest,
  // never less than 100 (width 130 leaves 540).
  const int total = std::max(splitter_->width(), 670);
  splitter_->setSizes({ui.DeviceTreeViewParams.Width, std::max(100, total - ui.DeviceTreeViewParams.Width)});
  grid_->SetColWidths(0, 0);
  grid_->SetColWidths(1, ui.ConnectionGridParams.DevTypeColWidth);
  grid_->SetColWidths(2, ui.ConnectionGridParams.DevProtocolColWidth);
  grid_->SetColWidths(3, ui.ConnectionGridParams.ConModeColWidth);
  grid_->SetColWidths(4, ui.ConnectionGridParams.ConModeParamColWidth);
}

void TccnConnectionListFrame::StoreUIParams() {
  TccnConnectionListUIParams& ui = list_->UIParams;
  const QList<int> sizes = splitter_->sizes();
  // A splitter that is collapsed or not yet laid out reports 0; the stored width is kept then.
  if (!sizes.isEmpty() && sizes.first() > 0) ui.DeviceTreeViewParams.Width = sizes.first();
  ui.ConnectionGridParams.StatusColWidth = grid_->ColWidths(0);
  ui.ConnectionGridParams.DevTypeColWidth = grid_->ColWidths(1);
  ui.ConnectionGridParams.DevProtocolColWidth = grid_->ColWidths(2);
  ui.ConnectionGridParams.ConModeColWidth = grid_->ColWidths(3);
  ui.ConnectionGridParams.ConModeParamColWidth = grid_->ColWidths(4);
}

void TccnConnectionListFrame::BuildTree() {
  // Blocking signals keeps clear and setCurrentItem from firing currentItemChanged fills; FillGrid
  // runs once at the end instead.
  const QSignalBlocker quiet(tree_);
  tree_->clear();
  auto* root = new TccnDeviceNode(QStringLiteral("Измерители"), -1, -1);
  tree_->addTopLevelItem(root);
  TccnDeviceNode* model = nullptr;
  // −2 differs from every real type and number and from the −1 of a missing device, so the first
  // connection always opens a model node.
  int previousType = -2;
  int64_t previousNum = -2;
  for (int i = 0; i < list_->Count(); ++i) {
    const TccnConnection& c = *list_->Items(i);
    const int type = ConnectionDeviceType(c);
    const int64_t num = ConnectionFactoryNum(c);
    // Connections without a device get no node; they show only under the root.
    if (type < 0) continue;
    // A new type opens a model node together with its first number node; within one type only a
    // new number adds a node.
    if (type != previousType) {
      model = new TccnDeviceNode(Q(DeviceTypeFullName(static_cast<TDeviceType>(type))), type, -1);
      root->addChild(model);
      model->addChild(new TccnDeviceNode(QString::number(num), type, num));
    } else if (num != previousNum) {
      model->addChild(new TccnDeviceNode(QString::number(num), type, num));
    }
    previousType = type;
    previousNum = num;
  }
  root->setExpanded(true);
  // The root is selected both at creation (the first display shows every connection, before the
  // main window selects the remembered one) and after a file load.
  tree_->setCurrentItem(root);
  FillGrid();
}

void TccnConnectionListFrame::ClearGrid() {
  rows_.clear();
  // Two rows stay: the title row and one blank row, which RowConnection maps to null when rows_ is
  // empty.
  grid_->SetRowCount(2);
  for (int c = 0; c < grid_->ColCount(); ++c) grid_->SetCells(c, 1, QString());
  for (int c = 0; c < grid_->ColCount(); ++c) grid_->SetCells(c, 0, QString::fromUtf8(kColumnTitles[c]));
}

void TccnConnectionListFrame::FillGrid() {
  TWaitCursor wait;
  ClearGrid();
  // The tree holds only TccnDeviceNode items, all created in this file.
  const auto* node = static_cast<const TccnDeviceNode*>(tree_->currentItem());
  if (node == nullptr) return;
  for (int i = 0; i < list_->Count(); ++i) {
    TccnConnection* c = list_->Items(i);
    // The root matches every connection, a model node matches its type, a number node both type
    // and factory number.
    const bool matches = node->DeviceType() < 0 ||
                         (ConnectionDeviceType(*c) == node->DeviceType() &&
                          (node->FactoryNum() < 0 || ConnectionFactoryNum(*c) == node->FactoryNum()));
    if (matches) rows_.push_back(c);
  }
  // One row per matched connection plus the title row, and never fewer than two.
  grid_->SetRowCount(std::max<int>(2, static_cast<int>(rows_.size()) + 1));
  grid_->SetDefaultRowHeight(kRowHeight);
  // Focus goes to row 1, so the first listed connection becomes current after every fill.
  grid_->FocusCell(1, 1);
  grid_->viewport()->update();
}

TccnConnection* TccnConnectionListFrame::RowConnection(int row) const {
  // Row 0 is the title row and rows past the matched list have no connection; both give null.
  if (row < 1 || row > static_cast<int>(rows_.size())) return nullptr;
  return rows_[static_cast<size_t>(row - 1)];
}

TccnConnection* TccnConnectionListFrame::CurrentConnection() const { return RowConnection(grid_->Row()); }

// An id not shown in the grid leaves row 1 selected; every column of the row is selected.
void TccnConnectionListFrame::SelectConnectionRow(int32_t conID) {
  int row = 1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i]->ConID == conID) row = static_cast<int>(i) + 1;
  grid_->SetSelection({0, row, grid_->ColCount() - 1, row});
  grid_->FocusCell(1, row);
}

bool TccnConnectionListFrame::SelectNode(int deviceType, int64_t factoryNum) {
  TccnDeviceNode* node = FindNode(deviceType, factoryNum);
  if (node == nullptr) return false;
  // When the node is already current, setCurrentItem emits no change and the grid would stay
  // stale, so it is refilled here.
  if (tree_->currentItem() == node)
    FillGrid();
  else
    tree_->setCurrentItem(node);
  return true;
}

// An empty string means the current connection passes the options' check; otherwise the message to
// show.
std::string TccnConnectionListFrame::CheckSelection() {
  if (GridEmpty()) return "Таблица подключений пуста";
  TccnConnection* connection = CurrentConnection();
  if (connection == nullptr) return "Таблица подключений пуста";
  std::string message;
  if (options_->CheckConnection(connection, message)) return {};
  // SelectNode refills the grid and moves the current row, so the row is found again by the id
  // taken first.
  const int32_t id = connection->ConID;
  SelectNode(ConnectionDeviceType(*connection), ConnectionFactoryNum(*connection));
  SelectConnectionRow(id);
  return message;
}

// Tree updates -------------------------------------------------------------------------------------

void TccnConnectionListFrame::TreeInserted(int deviceType, int64_t factoryNum, int32_t conID) {
  TccnDeviceNode* root = Root();
  if (deviceType >= 0) {
    const auto type = static_cast<TDeviceType>(deviceType);
    // A type now held by one connection only is new to the tree: its model node and number node
    // are created.
    if (list_->HasSingleDeviceType(type)) {
      auto* model = new TccnDeviceNode(Q(DeviceTypeFullName(type)), deviceType, -1);
      root->addChild(model);
      model->addChild(new TccnDeviceNode(QString::number(factoryNum), deviceType, factoryNum));
      model->setExpanded(true);
    } else if (list_->HasSingleDevice(type, static_cast<int32_t>(factoryNum))) {
      if (TccnDeviceNode* model = FindNode(deviceType, -1)) {
        model->addChild(new TccnDeviceNode(QString::number(factoryNum), deviceType, factoryNum));
        model->setExpanded(true);
      }
    }
    // Blocked so the sort fires no grid fill; SelectNode below fills it once.
    const QSignalBlocker quiet(tree_);
    root->sortChildren(0, Qt::AscendingOrder);
  }
  // A connection without a device has no node of its own and is shown under the root.
  if (!SelectNode(deviceType, factoryNum)) SelectNode(-1, -1);
  SelectConnectionRow(conID);
}

// Runs after the connection left the list: the last of a type removes its model node with its
// children, the last of a number removes the number node and a model left empty.
void TccnConnectionListFrame::TreeRemoved(int deviceType, int64_t factoryNum) {
  if (deviceType < 0) return;
  const auto type = static_cast<TDeviceType>(deviceType);
  if (!list_->HasDeviceType(type)) {
    // FindNode gives null when no node exists, and deleting null does nothing.
    delete FindNode(deviceType, -1);
  } else if (!list_->HasDevice(type, static_cast<int32_t>(factoryNum))) {
    TccnDeviceNode* model = FindNode(deviceType, -1);
    delete FindNode(deviceType, factoryNum);
    if (model != nullptr && model->childCount() == 0) delete model;
  }
}

void TccnConnectionListFrame::Changed() {
  // Focus returns to the grid after a dialog or a load so its keys work at once.
  grid_->setFocus();
  if (OnListChanged) OnListChanged();
}

// Commands ---------------------------------------------------------------------------------------

void TccnConnectionListFrame::AddConnection() {
  TccnConnection connection;
  if (const TccnConnection* current = CurrentConnection(); current && current->CustomDevice) {
    const TDeviceType type = current->CustomDevice->DeviceType();
    // The new connection starts empty but takes the current row's meter type when the options know
    // that type.
    if (options_->Find(type) != nullptr) connection.CustomDevice = NewDevice(type);
  }
  // The leading :: calls the free dialog function, not this member of the same name; a cancelled
  // dialog leaves the list untouched.
  if (!::EditConnection(window(), options_, &connection, QStringLiteral("Добавить подключение"))) return;
  TccnConnection& added = list_->AddConnection(connection);
  const int32_t id = added.ConID;
  list_->Sort();
  // After sorting, the connection is found again by id rather than through the reference from
  // AddConnection.
  const TccnConnection* item = list_->FindItem(id);
  TreeInserted(ConnectionDeviceType(*item), ConnectionFactoryNum(*item), id);
  Changed();
}

void TccnConnectionListFrame::CopyConnection() {
  const TccnConnection* current = CurrentConnection();
  if (current == nullptr) return;
  // The copy starts from every setting of the current connection; only the dialog's confirmation
  // adds it.
  TccnConnection connection(*current);
  if (!::EditConnection(window(), options_, &connection, QStringLiteral("Добавить подключение"))) return;
  TccnConnection& added = list_->AddConnection(connection);
  const int32_t id = added.ConID;
  list_->Sort();
  const TccnConnection* item = list_->FindItem(id);
  TreeInserted(ConnectionDeviceType(*item), ConnectionFactoryNum(*item), id);
  Changed();
}

void TccnConnectionListFrame::EditConnection() {
  const TccnConnection* current = CurrentConnection();
  if (current == nullptr) return;
  TccnConnection connection(*current);
  const int oldType = ConnectionDeviceType(*current);
  const int64_t oldNum = ConnectionFactoryNum(*current);
  if (!::EditConnection(window(), options_, &connection, QStringLiteral("Изменить подключение"))) return;
  // A failed update leaves the tree and grid as they were.
  if (!list_->UpdateConnection(connection)) return;
  list_->Sort();
  const int newType = ConnectionDeviceType(connection);
  const int64_t newNum = ConnectionFactoryNum(connection);
  // A changed meter type or number moves the connection to another node.
  if (newType != oldType || newNum != oldNum) {
    TreeRemoved(oldType, oldNum);
    TreeInserted(newType, newNum, connection.ConID);
  } else {
    // The order may have changed with the protocol or the mode.
    const int32_t id = connection.ConID;
    FillGrid();
    SelectConnectionRow(id);
  }
  Changed();
}

void TccnConnectionListFrame::DeleteConnections() {
  if (GridEmpty()) return;
  const TGridRect selection = grid_->Selection();
  // The selection is clipped to data rows, dropping the title row and the blank row of the grid.
  const int top = std::max(1, selection.Top);
  const int bottom = std::min(static_cast<int>(rows_.size()), selection.Bottom);
  if (bottom < top) return;
  const int count = bottom - top + 1;
  const QString question = count == 1 ? QStringLiteral("Удалить выделенное подключение?")
                                      : QStringLiteral("Удалить выделенные подключения (%1)?").arg(count);
  if (AskYesNo(question) != mrYes) return;
  TWaitCursor wait;
  // The row just below the block is kept current, else the row just above; −1 matches no
  // connection and leaves row 1, e.g. deleting rows 3–4 of 6 keeps row 5.
  int32_t remembered = -1;
  if (const TccnConnection* below = RowConnection(bottom + 1))
    remembered = below->ConID;
  else if (const TccnConnection* above = RowConnection(top - 1))
    remembered = above->ConID;
  // Each id, type and number is read while rows_ still points at live connections, before any
  // deletion.
  struct TDoomed {
    int32_t id;
    int type;
    int64_t num;
  };
  std::vector<TDoomed> doomed;
  for (int row = bottom; row >= top; --row) {
    const TccnConnection* c = RowConnection(row);
    doomed.push_back({c->ConID, ConnectionDeviceType(*c), ConnectionFactoryNum(*c)});
  }
  bool deleted = false;
  {
    // TreeRemoved may delete the current node; blocking stops a grid fill over a half-deleted
    // list.
    const QSignalBlocker quiet(tree_);
    for (const TDoomed& d : doomed) {
      if (!list_->DeleteConnection(d.id)) continue;
      deleted = true;
      TreeRemoved(d.type, d.num);
    }
    // When the current node was deleted, the root takes its place.
    if (tree_->currentItem() == nullptr) tree_->setCurrentItem(Root());
  }
  // With nothing deleted the grid is left as it stands.
  if (!deleted) return;
  FillGrid();
  SelectConnectionRow(remembered);
  Changed();
}

QString TccnConnectionListFrame::ListFolder() const {
  const std::string documents = KnownFolders().UserDocumentsFolder();
  // An empty result lets the dialog pick its own start folder.
  if (documents.empty()) return QString();
  const std::string folder = documents + "Lum/";
  // The subfolder is created when absent so the dialog can open in it.
  ForceDirectories(folder);
  return Q(folder);
}

void TccnConnectionListFrame::SaveToFile() {
  QFileDialog dialog(window(), QStringLiteral("Сохранение списка подключений в файл"), ListFolder(),
                     QStringLiteral("Файлы списков подключений (*.ccnn);;Все файлы (*.*)"));
  dialog.setObjectName(QStringLiteral("SaveConnectionListDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("ccnn"));
  dialog.selectFile(Q(ConnectionListFileSuggestedName(ExecutableFileName())));
  if (TModalSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  // The file then carries the widths as the user last left them.
  StoreUIParams();
  std::string error;
  if (!list_->SaveToFile(path.toStdString(), ConnectionListFileFormat(path.toStdString()), &error)) {
    ShowEditorMessage(Q(error));
    return;
  }
  ShowInformation(QStringLiteral("Сохранение списка подключений в файл ") + path +
                  QStringLiteral(" выполнено"));
}

void TccnConnectionListFrame::LoadFromFile() {
  if (AskYesNo(QStringLiteral("При загрузке из файла все существующие подключения будут удалены. \r\n"
                              "Продолжить выполнение операции?")) != mrYes)
    return;
  QFileDialog dialog(window(), QStringLiteral("Загрузка списка подключений из файла"), ListFolder(),
                     QStringLiteral("Файлы списков подключений (*.ccnn);;Все файлы (*.*)"));
  dialog.setObjectName(QStringLiteral("LoadConnectionListDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (TModalSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  // The current widths go into the list's params first, so a failed load keeps them.
  StoreUIParams();
  std::string error;
  // A file that cannot be loaded leaves the list as it was.
  const bool loaded = list_->LoadFromFile(path.toStdString(), sfAny, &error);
  // BindList runs on failure too, rebuilding the tree and grid from the list as it now is.
  BindList();
  if (!loaded) {
    ShowEditorMessage(Q(error));
    return;
  }
  // Only a successful load reports a change; a failed one returns before this.
  if (OnListChanged) OnListChanged();
  ShowInformation(QStringLiteral("Загрузка списка подключений из файла ") + path +
                  QStringLiteral(" выполнена"));
}

// Keys and drawing -------------------------------------------------------------------------------

bool TccnConnectionListFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
      // Ctrl+A selects every data row and is consumed even when the grid is empty.
      if (!GridEmpty()) grid_->SetSelection({0, 1, grid_->ColCount() - 1, static_cast<int>(rows_.size())});
      return true;
    }
    // Enter opens the editor only on a row with a connection; otherwise the grid handles the key.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && CurrentConnection() != nullptr) {
      EditConnection();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

QString TccnConnectionListFrame::DeviceCellText(const TccnConnection& connection) {
  if (!connection.CustomDevice) return QString();
  // The model name, two blanks, "№" and the factory number; the same text is measured in
  // FitWidthsToContent.
  return Q(MeterModelName(connection)) + QStringLiteral("  №") +
         QString::number(connection.CustomDevice->FactoryNum);
}

QStringList TccnConnectionListFrame::ConModeCellLines(const TccnConnection& connection) {
  QStringList lines;
  if (connection.CustomConMode == nullptr) return lines;
  for (const TConModeSetting& setting : ConModeSettings(*connection.CustomConMode))
    lines << Q(setting.Name) + QStringLiteral(" =") + Q(setting.Value);
  return lines;
}

void TccnConnectionListFrame::DrawCell(QPainter& painter, int col, int row, const QRect& rect,
                                       uint32_t state) {
  const QPalette& pal = palette();
  painter.save();
  if (row == 0) {
    painter.fillRect(rect, pal.button());
    painter.setPen(pal.buttonText().color());
    DrawTextInRect(painter, rect.adjusted(2, 0, -2, 0), QString::fromUtf8(kColumnTitles[col]), true, true,
                   true, Qt::AlignHCenter);
    painter.restore();
    return;
  }
  const TccnConnection* c = RowConnection(row);
  std::string message;
  // A row without a connection counts as usable and gets the base colour; a connection the options
  // reject gets the inactive-caption background.
  const bool usable = c == nullptr || options_->CheckConnection(c, message);
  // The highlight is drawn only on rows with a connection, so an empty table's blank row never
  // shows as selected.
  const bool selected = (state & gdSelected) != 0 && c != nullptr;
  painter.fillRect(rect, selected ? pal.highlight() : usable ? pal.base() : QBrush(kInactiveCaption));
  const QColor text = selected ? pal.highlightedText().color() : pal.text().color();
  painter.setPen(text);
  if (c == nullptr) {
    painter.restore();
    return;
  }
  painter.setClipRect(rect);
  // The cell splits into halves; an odd height gives the extra pixel to the lower half (30 gives
  // 15 and 15).
  const QRect upper(rect.left(), rect.top(), rect.width(), rect.height() / 2);
  const QRect lower(rect.left(), rect.top() + rect.height() / 2, rect.width(),
                    rect.height() - rect.height() / 2);
  switch (col) {
    case 1: {
      // Centred while it fits; otherwise its beginning stays in view.
      const QString device = DeviceCellText(*c);
      // Centred while it fits within 4 pixels less than the half's width; otherwise left-aligned
      // so the start stays visible.
      const bool fits = painter.fontMetrics().horizontalAdvance(device) <= upper.width() - 4;
      painter.drawText(upper.adjusted(2, 0, -2, 0),
                       (fits ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, device);
      if (c->CustomDevice && !c->CustomDevice->Comment.empty()) {
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        // The comment uses the inactive-caption text colour unless the row is selected.
        painter.setPen(selected ? text : kInactiveCaptionText);
        painter.drawText(lower.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(c->CustomDevice->Comment));
      }
      break;
    }
    case 2:
      if (c->CustomDeviceProtocol) {
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignVCenter,
                         Q(DeviceProtocolTypeName(c->CustomDeviceProtocol->ProtocolType())));
        QStringList lines;
        for (const std::string& line : c->CustomDeviceProtocol->DescriptionLines()) lines << Q(line);
        // The lower rect is raised one pixel so the description lines start flush with the half's
        // top.
        DrawNameValueLines(painter, lower.adjusted(0, -1, 0, 0), lines);
      }
      break;
    case 3:
      if (c->CustomConMode) {
        const QString mode = Q(ConModeTypeName(c->CustomConMode->ConModeType()));
        const bool fits = painter.fontMetrics().horizontalAdvance(mode) <= rect.width() - 4;
        painter.drawText(rect.adjusted(2, 0, -2, 0),
                         (fits ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, mode);
      }
      break;
    case 4: {
      QStringList lines = ConModeCellLines(*c);
      if (lines.size() > 2) {
        // The port in the left 80 pixels (wider when a device path needs it), the modem's line
        // 3 pixels to its right.
        const int left = std::max(80, NameValueLinesWidth(painter.fontMetrics(), lines.mid(0, 2)));
        DrawNameValueLines(painter, QRect(rect.left(), rect.top(), left, rect.height()), lines.mid(0, 2));
        DrawNameValueLines(
            painter,
            QRect(rect.left() + left + 3, rect.top(), std::max(0, rect.width() - left - 3), rect.height()),
            lines.mid(2));
      } else {
        DrawNameValueLines(painter, rect, lines);
      }
      break;
    }
    default:
      break;
  }
  painter.restore();
}
