#include "gui/shell/UnsavedChanges.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "core/model/Drivers.h"
#include "core/params/DriverGUI.h"
#include "gui/binding/BindingEdits.h"

namespace {
// How often a look that waits for a dialog asks again whether it is closed.
constexpr int kDialogRetryMs = 100;
}  // namespace

TUnsavedChanges::TUnsavedChanges(TParameters& parameters, QWidget* area,
                                 std::function<void(TParametersList&)> collect, std::function<bool()> busy,
                                 QObject* parent)
    : QObject(parent),
      parameters_(parameters),
      area_(area),
      collect_(std::move(collect)),
      busy_(std::move(busy)) {
  lookTimer_.setSingleShot(true);
  connect(&lookTimer_, &QTimer::timeout, this, [this] { LookAfterEdit(); });
  connect(&TBindingEdits::Instance(), &TBindingEdits::Edited, this,
          [this](QWidget* control) { Edited(control); });
}

void TUnsavedChanges::MarkClean() {
  pendingClean_ = ready_ && !ready_();
  if (!pendingClean_) clean_ = Taken();
  SetModified(false);
}

void TUnsavedChanges::TakePendingClean() {
  if (!pendingClean_) return;
  pendingClean_ = false;
  clean_ = Taken();
}

bool TUnsavedChanges::Look() {
  if (!busy_() && !pendingClean_) SetModified(Taken() != clean_);
  return modified_;
}

void TUnsavedChanges::SetModified(bool modified) {
  if (modified == modified_) return;
  modified_ = modified;
  emit ModifiedChanged(modified);
}

void TUnsavedChanges::Edited(QWidget* control) {
  if (control != area_ && !area_->isAncestorOf(control)) return;
  // Once the edit's own handlers are done; several edits at once make one look.
  lookTimer_.start(0);
}

void TUnsavedChanges::LookAfterEdit() {
  // A dialog's answer may still change the values (the edit opened it).
  if (QApplication::activeModalWidget() != nullptr) {
    lookTimer_.start(kDialogRetryMs);
    return;
  }
  Look();
}

// The values are taken into the working storage for real, as a save would take them: sections keep
// track of what they have taken (a value nobody edited goes back as the meter holds it), so a look
// that put the old bytes back afterwards would make a later save skip an edit. A control whose
// content cannot be taken counts as a change (it is taken as nothing, unlike any value) and leaves
// its parameter as it was.
std::vector<QByteArray> TUnsavedChanges::Taken() {
  if (tracked_.empty()) {
    TCustomDriverGUI& gui = *parameters_.Drivers().GUI();
    TParametersList list;
    collect_(list);
    for (const TIndexedParameter* p : list)
      if (!gui.ReturnDriverElement(p)->Displayers().empty()) {
        trackedAt_.emplace(p->Index, tracked_.size());
        tracked_.push_back(p->Index);
      }
  }
  std::vector<QByteArray> taken;
  taken.reserve(tracked_.size());
  for (int index : tracked_) taken.push_back(TakenOne(index));
  return taken;
}

QByteArray TUnsavedChanges::TakenOne(int index) {
  TDrivers& drivers = parameters_.Drivers();
  TIndexedParameter* p = parameters_.Param(index);
  std::span<uint8_t> bytes = drivers.WorkingStorage()->ReturnDriverElement(p)->Bytes();
  const QByteArray kept(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  try {
    drivers.GUI()->ReturnDriverElement(p)->TakeValuesFromControls();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  } catch (const std::exception&) {
    std::copy(kept.begin(), kept.end(), reinterpret_cast<char*>(bytes.data()));
    return {};
  }
}

bool TUnsavedChanges::Changed(int index) {
  if (busy_() || pendingClean_) return false;
  const auto at = trackedAt_.find(index);
  if (at == trackedAt_.end() || at->second >= clean_.size()) return false;
  return TakenOne(index) != clean_[at->second];
}
