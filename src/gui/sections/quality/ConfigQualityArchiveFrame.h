#pragma once
// "Архив": for each of the four power-quality archives the quantities it stores, as grids of
// check cells, and the depth the archive reaches with them. The four flag sets travel whole;
// bits without a cell are kept as read.
#include <array>
#include <vector>

#include "domain/QualityArchiveFlags.h"
#include "sections/ConfigAncestorFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class TConfigQualityArchiveFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  explicit TConfigQualityArchiveFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigQualityArchiveFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, int operation) override;

  TQualityArchive Archive() const { return archive_; }
  void ShowArchive(TQualityArchive archive);
  TArchiveFlags& Flags(TQualityArchive archive) { return flags_[static_cast<size_t>(archive)]; }
  // The cell of a bit in the archive shown, or null.
  QCheckBox* Cell(int bit) const;
  QGroupBox* Grid(TArchiveGrid grid) const { return grids_[static_cast<size_t>(grid)]; }
  // A grid's pop-up menu command: 0 on, 1 off, 2 invert.
  void GridCommand(TArchiveGrid grid, int command);

  QLabel* lblWarning;
  QTreeWidget* tvIntervals;
  QGroupBox* gbArchive;
  QPushButton* btnAllOn;
  QPushButton* btnAllOff;
  QLabel* lblDepth;

 private:
  void BuildCells();
  void ShowFlags();
  void Changed();
  std::array<TArchiveFlags, kQualityArchiveCount> flags_;
  TQualityArchive archive_ = TQualityArchive::Minute;
  std::array<QGroupBox*, kArchiveGridCount> grids_{};
  std::vector<std::pair<QCheckBox*, int>> cells_;
};
