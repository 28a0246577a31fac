/*
 * Shows the flags of one quality archive at a time: choosing an interval in the list calls
 * ShowArchive, which rebuilds the check cells of the five grid boxes from ArchiveGridCells for
 * that archive and ticks them from its flags. Each edit (a cell click, the all on and off buttons,
 * a grid's pop-up menu, a phase change from the measuring inputs) writes into flags_ first and
 * then calls Changed, which redraws the cells and the depth label from the flags. BindDisplayers
 * binds every archive to its own parameter as raw bytes, so archives that are not on screen are
 * read and written as well.
 */
#include "gui/sections/quality/ConfigQualityArchiveFrame.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"

namespace {

// A cell's label passes a left click on to its check box, as a check box's own text would.
class TLabelClicks : public QObject {
 public:
  // The filter is parented to the label it watches, so it goes when the label goes.
  TLabelClicks(QCheckBox* box, QObject* parent) : QObject(parent), box_(box) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Both press and release are swallowed so the label itself does not react, and only the
    // release clicks, giving one toggle per click; with the box disabled the events pass on
    // untouched.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && box_->isEnabled()) {
      // click() emits clicked, so the cell's handler stores the flag just as for a direct click on
      // the box.
      if (!press) box_->click();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QCheckBox* box_;
};

}  // namespace

TConfigQualityArchiveFrame::TConfigQualityArchiveFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigQualityArchiveFrame"));
  QWidget* panel = ControlsPanel();
  lblWarning =
      new QLabel(QStringLiteral("Изменение любого флага архивирования в приборе приведет к стиранию архива "
                                "за выбранный интервал измерения"),
                 panel);
  lblWarning->setObjectName(QStringLiteral("lblWarning"));
  lblWarning->setWordWrap(true);
  lblWarning->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));

  tvIntervals = new QTreeWidget(panel);
  tvIntervals->setObjectName(QStringLiteral("tvIntervals"));
  tvIntervals->setHeaderLabel(QStringLiteral("Интервалы измерения"));
  tvIntervals->setRootIsDecorated(false);
  tvIntervals->setMaximumWidth(170);
  // The items follow the TQualityArchive order, so a row index converts straight back to an
  // archive in the currentItemChanged handler.
  for (int a = 0; a < kQualityArchiveCount; ++a)
    new QTreeWidgetItem(tvIntervals, {QStr(QualityArchiveCaption(static_cast<TQualityArchive>(a)))});

  gbArchive = new QGroupBox(panel);
  gbArchive->setObjectName(QStringLiteral("gbArchive"));
  auto* gridsLayout = new QGridLayout(gbArchive);
  // Each grid box gets an empty grid layout here; BuildCells reaches it through layout() and fills
  // it.
  for (int g = 0; g < kArchiveGridCount; ++g) {
    const auto grid = static_cast<TArchiveGrid>(g);
    auto* box = new QGroupBox(QStr(ArchiveGridCaption(grid)), gbArchive);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu's three commands carry their index c, which is GridCommand's code: 0 on, 1 off, 2
    // invert.
    connect(box, &QWidget::customContextMenuRequested, this, [this, box, grid](const QPoint& at) {
      QMenu menu(box);
      const char* texts[] = {"Включить все", "Выключить все", "Инвертировать выделение"};
      for (int c = 0; c < 3; ++c)
        menu.addAction(QString::fromUtf8(texts[c]), this, [this, grid, c] { GridCommand(grid, c); });
      // exec blocks until the menu closes; the menu lives on the stack and goes right after.
      menu.exec(box->mapToGlobal(at));
    });
    new QGridLayout(box);
    grids_[static_cast<size_t>(g)] = box;
  }
  // Phases, the per-phase quantities and the main ones side by side; the harmonics below.
  gridsLayout->addWidget(grids_[0], 0, 0);
  gridsLayout->addWidget(grids_[1], 0, 1);
  gridsLayout->addWidget(grids_[4], 0, 2);
  gridsLayout->addWidget(grids_[2], 1, 0, 1, 2);
  gridsLayout->addWidget(grids_[3], 1, 2);

  btnAllOn = new QPushButton(QStringLiteral("Вкл. все"), panel);
  btnAllOn->setObjectName(QStringLiteral("btnAllOn"));
  btnAllOff = new QPushButton(QStringLiteral("Выкл. все"), panel);
  btnAllOff->setObjectName(QStringLiteral("btnAllOff"));
  lblDepth = new QLabel(panel);
  lblDepth->setObjectName(QStringLiteral("lblDepth"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnAllOn);
  bottom->addWidget(btnAllOff);
  bottom->addSpacing(16);
  bottom->addWidget(lblDepth, 1);

  auto* right = new QVBoxLayout;
  right->addWidget(gbArchive, 1);
  right->addLayout(bottom);
  auto* row = new QHBoxLayout;
  row->addWidget(tvIntervals);
  row->addLayout(right, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblWarning);
  layout->addLayout(row, 1);

  // Both buttons change only the archive on screen, through Flags(archive_).
  connect(btnAllOn, &QPushButton::clicked, this, [this] {
    Flags(archive_).SetAll(archive_, true);
    Changed();
  });
  connect(btnAllOff, &QPushButton::clicked, this, [this] {
    Flags(archive_).SetAll(archive_, false);
    Changed();
  });
  // currentItemChanged can pass null, which is ignored.
  connect(tvIntervals, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) ShowArchive(static_cast<TQualityArchive>(tvIntervals->indexOfTopLevelItem(item)));
  });
  // Row 0 is selected and the Minute archive shown, so the frame opens with its cells built.
  tvIntervals->setCurrentItem(tvIntervals->topLevelItem(0));
  ShowArchive(TQualityArchive::Minute);
}

TConfigQualityArchiveFrame::~TConfigQualityArchiveFrame() {
  // inputs_ is a QPointer, so there is nothing to unregister once the inputs frame is gone.
  if (inputs_) inputs_->Observers().Unregister(observerId_);
}

// A repeated call drops the earlier registration first, so only one observer id is held at a time.
void TConfigQualityArchiveFrame::ListenTo(TConfigMeasuringEntriesFrame& inputs) {
  if (inputs_) inputs_->Observers().Unregister(observerId_);
  inputs_ = &inputs;
  // The callback goes through a QPointer and does nothing once this frame no longer exists.
  QPointer<TConfigQualityArchiveFrame> self(this);
  observerId_ = inputs.Observers().RegisterPhaseChange([self](bool fourWire) {
    if (self) self->PhaseChanged(fourWire);
  });
}

void TConfigQualityArchiveFrame::PhaseChanged(bool fourWire) {
  // All archives change, not only the one shown; Changed then redraws the shown one.
  for (TArchiveFlags& flags : flags_) flags.SetPhaseArchiving(fourWire);
  Changed();
}

QString TConfigQualityArchiveFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::QualityArchive).Name);
}

void TConfigQualityArchiveFrame::ShowArchive(TQualityArchive archive) {
  archive_ = archive;
  gbArchive->setTitle(QStr(QualityArchiveCaption(archive)));
  BuildCells();
  ShowFlags();
}

void TConfigQualityArchiveFrame::BuildCells() {
  // Each cell is a widget holding its check box and label, so deleting the box's parent removes
  // both and takes the cell out of the grid layout.
  for (auto [box, bit] : cells_) delete box->parentWidget();
  cells_.clear();
  for (int g = 0; g < kArchiveGridCount; ++g) {
    const auto grid = static_cast<TArchiveGrid>(g);
    QGroupBox* owner = grids_[static_cast<size_t>(g)];
    // The cast relies on the constructor having put a QGridLayout on every grid box.
    auto* layout = static_cast<QGridLayout*>(owner->layout());
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(1);
    for (const TArchiveCell& c : ArchiveGridCells(archive_, grid)) {
      auto* cell = new QWidget(owner);
      auto* box = new QCheckBox(cell);
      box->setObjectName(QStringLiteral("cbBit%1").arg(c.Bit));
      auto* label = new TIxLabel(QStr(c.Label), cell);
      label->setObjectName(QStringLiteral("lblBit%1").arg(c.Bit));
      label->installEventFilter(new TLabelClicks(box, label));
      auto* h = new QHBoxLayout(cell);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(2);
      h->addWidget(box);
      h->addWidget(label, 1);
      layout->addWidget(cell, c.Row, c.Column);
      const int bit = c.Bit;
      // clicked fires on user clicks and click(), not on setChecked, so ShowFlags ticking the
      // boxes never writes back into the flags.
      connect(box, &QCheckBox::clicked, this, [this, bit](bool on) {
        Flags(archive_).SetBit(bit, on);
        Changed();
      });
      cells_.push_back({box, bit});
    }
    // The stretch in the row after the last cell keeps the cells at the top of the box.
    layout->setRowStretch(layout->rowCount(), 1);
  }
}

void TConfigQualityArchiveFrame::ShowFlags() {
  const TArchiveFlags& flags = Flags(archive_);
  // Only bits with a cell are touched; the other bits of the flags stay as they are.
  for (auto [box, bit] : cells_) box->setChecked(flags.Bit(bit));
  lblDepth->setText(QStringLiteral("Глубина хранения: ") + QStr(flags.DepthText(archive_)));
}

// Every edit ends here, so the screen is always redrawn from flags_ rather than the other way
// round.
void TConfigQualityArchiveFrame::Changed() { ShowFlags(); }

QCheckBox* TConfigQualityArchiveFrame::Cell(int bit) const {
  for (auto [box, b] : cells_)
    if (b == bit) return box;
  return nullptr;
}

void TConfigQualityArchiveFrame::GridCommand(TArchiveGrid grid, int command) {
  // Command 2 inverts; 0 switches the grid on and any other code switches it off.
  if (command == 2)
    Flags(archive_).InvertGrid(archive_, grid);
  else
    Flags(archive_).SetGrid(archive_, grid, command == 0);
  Changed();
}

void TConfigQualityArchiveFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  // Archive a binds to parameter ArchivingMinute + a, in TQualityArchive order.
  for (int a = 0; a < kQualityArchiveCount; ++a) {
    const auto archive = static_cast<TQualityArchive>(a);
    BindRecord(
        CreateDisplayer<TGUIDisplayerArchivingMinPkeHistograms>(pi::ArchivingMinute + a), gbArchive,
        [this, archive](std::span<uint8_t> bytes) {
          const auto& flags = Flags(archive).Bytes();
          std::copy(flags.begin(), flags.end(), bytes.begin());
        },
        [this, archive](std::span<const uint8_t> bytes) {
          // The flags of every archive are stored, but only the archive on screen is redrawn; the
          // others show theirs when selected.
          Flags(archive).SetBytes(bytes.data());
          if (archive == archive_) ShowFlags();
        });
  }
}

void TConfigQualityArchiveFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::QualityArchive, operation);
}
