#pragma once
// The work log's page: a grid of the log's rows (time, error marker, text, attempts), the box that
// makes the grid follow the newest row, and the commands that save the log to a text file and
// clear it. The frame is the manager's view and owns the manager.
#include <QFrame>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "core/worklog/Protocol.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class TStringGrid;
class TStringWithIndexesDraw;

class TProtokolFrame : public QFrame, public IProtocolView {
  Q_OBJECT

 public:
  explicit TProtokolFrame(QWidget* parent = nullptr, IClock* clock = nullptr);
  ~TProtokolFrame() override;

  TProtocolManager& Manager() { return *manager_; }
  void AddLine(TLogLineKind kind, const QString& text);
  void AddLine(TLogLineKind kind, const std::string& text) { manager_->AddLine(kind, text); }
  void AddLine(TLogLineKind kind, const char* text) { manager_->AddLine(kind, text); }

  // The status-bar panel that echoes each new row.
  void RegisterStatusPanel(QLabel* panel);
  // The folder the save dialog starts in (the program's folder under the user's documents).
  void SetDocumentsFolder(const QString& folder) { documentsFolder_ = folder; }
  QString DocumentsFolder() const { return documentsFolder_; }

  // Asks for a file and saves the log into it; a file that cannot be written is reported.
  void SaveWithDialog();
  // Saves into `fileName`; false (after the error message) when it cannot be written.
  bool SaveTo(const QString& fileName, bool utf8 = false);

  TStringGrid* Grid() const { return grid_; }
  QCheckBox* WatchBox() const { return chkWatch_; }
  QAction* SaveAction() const { return actSave_; }
  QAction* ClearAction() const { return actClear_; }

  // IProtocolView
  void AddRow(const TOneProtocolRecord& record) override;
  void ClearRows() override;
  void ShowLastRow() override;
  void RewriteLastRow(const TOneProtocolRecord& record) override;
  void EnableCommands(bool rowsPresent) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillRow(int row, const TOneProtocolRecord& record);
  void FitTextColumn();
  int ColumnWidth(int col) const;
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state);

  TStringGrid* grid_;
  QCheckBox* chkWatch_;
  QPushButton* btnSave_;
  QPushButton* btnClear_;
  QAction* actSave_;
  QAction* actClear_;
  std::unique_ptr<TStringWithIndexesDraw> draw_;
  std::unique_ptr<TProtocolManager> manager_;
  int shownRecords_ = 0;
  QString documentsFolder_;
};
