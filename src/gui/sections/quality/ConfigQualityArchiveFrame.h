#pragma once
// "Архив": for each of the four power-quality archives the quantities it stores, as grids of
// check cells, and the depth the archive reaches with them. The four flag sets travel whole;
// bits without a cell are kept as read.
#include <QPointer>
#include <array>
#include <vector>

#include "core/domain/QualityArchiveFlags.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QCheckBox;
class TConfigMeasuringEntriesFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class TConfigQualityArchiveFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  explicit TConfigQualityArchiveFrame(TParameters* parameters, QWidget* parent = nullptr);
  // Unregisters from the measuring inputs.
  ~TConfigQualityArchiveFrame() override;

  QString ClassName() const override { return QStringLiteral("TConfigQualityArchiveFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  TQualityArchive Archive() const { return archive_; }
  void ShowArchive(TQualityArchive archive);
  TArchiveFlags& Flags(TQualityArchive archive) { return flags_[static_cast<size_t>(archive)]; }
  // The cell of a bit in the archive shown, or null.
  QCheckBox* Cell(int bit) const;
  QGroupBox* Grid(TArchiveGrid grid) const { return grids_[static_cast<size_t>(grid)]; }
  // A grid's pop-up menu command: 0 on, 1 off, 2 invert.
  void GridCommand(TArchiveGrid grid, int command);
  // The connection scheme changed and the user agreed: phases A, B and C archived in all four
  // archives (four-wire) or in none (three-wire).
  void PhaseChanged(bool fourWire);
  // Registers as the measuring inputs' phase-change observer.
  void ListenTo(TConfigMeasuringEntriesFrame& inputs);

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
  QPointer<TConfigMeasuringEntriesFrame> inputs_;
  int observerId_ = 0;
};
