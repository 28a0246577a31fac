#pragma once
// The grid of active IEC parameters beside the tree: one row per active parameter in folder order,
// following every activity change; the in-cell editors (send-mode list and number box) with their
// checks, and the pop-up menu that sets common values.
#include <QStringList>
#include <memory>
#include <vector>

#include "core/iec/IECEditing.h"
#include "gui/ix/IxStringGrid.h"

class QComboBox;
class QLineEdit;
class QMenu;

class TIECActiveParamGrid : public TIxStringGrid, public IIECParamObserver {
  Q_OBJECT
 public:
  enum TEditorKind { ekNone, ekMode, ekNumber };

  explicit TIECActiveParamGrid(QWidget* parent = nullptr);
  ~TIECActiveParamGrid() override;

  // Observes the list's parameters and lists the active ones under the folders.
  void Setup(const TCustomIECParamList& list, const std::vector<TFolderParam*>& folders);
  const TIECActiveParamOrder& Order() const { return *order_; }
  // The parameter shown on a row (1 ...), or null.
  TCustomIECParam* ParamAt(int row) const;

  // While a folder switches many parameters the grid only notes the change; the end rebuilds it.
  void BeginUpdate();
  // `rebuild`: the values changed too (a load), so the rows are rebuilt in any case.
  void EndUpdate(bool rebuild = false);
  // Every row anew from the parameters.
  void Rebuild();
  // The cells of a parameter's row anew.
  void RefreshParam(const TCustomIECParam* param);

  void ParamChanged(TCustomIECParam* param) override;

  // Opens the editor of the cell when its column is editable (a double-click or Enter).
  bool OpenEditor(int col, int row);
  bool EditorOpen() const;
  QLineEdit* NumberEditor() const { return numberEditor_; }
  QComboBox* ModeEditor() const { return modeEditor_; }
  // The number box's Enter: checks and stores, or shows the refusal and stays open.
  bool CommitNumber();
  // A mode chosen in the list: checks and stores, or shows the refusal and stays open.
  bool CommitMode(int mode);
  void CloseEditor();

  QMenu* PopupMenu() const { return popup_; }
  // "Задать общие значения": the list kind's dialog.
  virtual void SetCommonValues() {}
  // Every active parameter gets the mode.
  virtual void SetCommonMode(int) {}

  virtual TEditorKind EditorKind(const TCustomIECParam& param, int col) const;
  virtual QStringList ModeNames() const { return {}; }

 protected:
  virtual QStringList Headings() const { return {QStringLiteral("АОИ"), QStringLiteral("Параметр")}; }
  // The text of a cell from column 2 on.
  virtual QString CellText(const TCustomIECParam&, int) const { return {}; }
  // The send-mode cell of the record whose first parameter is `recordIndex`, for the byte that
  // goes to storage: its mode, or unknown with the byte's number.
  static std::string ModeCellText(int recordIndex, uint8_t modeByte);
  virtual int CurrentMode(const TCustomIECParam&) const { return 0; }
  // Checks and stores the typed text: empty, or the refusal.
  virtual std::string StoreNumber(TCustomIECParam&, int, const QString&) { return {}; }
  virtual std::string StoreMode(TCustomIECParam&, int) { return {}; }
  // Creates the grid's columns (call from the concrete grid's constructor).
  void InitColumns(const std::vector<int>& widths);
  void RebuildModeMenu();

  // The headings may break into lines.
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void FillRow(int row, const TCustomIECParam* param);
  void ShowRefusal(const std::string& text);

  std::unique_ptr<TIECActiveParamOrder> order_;
  std::vector<TCustomIECParam*> observed_;
  int bulk_ = 0;
  bool dirty_ = false;
  QLineEdit* numberEditor_ = nullptr;
  QComboBox* modeEditor_ = nullptr;
  int editCol_ = -1, editRow_ = -1;
  bool checking_ = false;
  QMenu* popup_ = nullptr;
  QMenu* modeMenu_ = nullptr;
};

// Activity only: "АОИ" and "Параметр".
class TIECActiveParamSimpleGrid : public TIECActiveParamGrid {
  Q_OBJECT
 public:
  explicit TIECActiveParamSimpleGrid(QWidget* parent = nullptr);
};
