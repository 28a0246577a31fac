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
// content cannot be taken counts as a change (its marker byte differs from any value) and leaves
// its parameter as it was.
QByteArray TUnsavedChanges::Taken() {
  TDrivers& drivers = parameters_.Drivers();
  TCustomDriverGUI& gui = *drivers.GUI();
  TCustomDriverStorage& working = *drivers.WorkingStorage();
  if (tracked_.empty()) {
    TParametersList list;
    collect_(list);
    for (const TIndexedParameter* p : list)
      if (!gui.ReturnDriverElement(p)->Displayers().empty()) tracked_.push_back(p->Index);
  }
  QByteArray taken;
  for (int index : tracked_) {
    TIndexedParameter* p = parameters_.Param(index);
    std::span<uint8_t> bytes = working.ReturnDriverElement(p)->Bytes();
    const QByteArray kept(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    try {
      gui.ReturnDriverElement(p)->TakeValuesFromControls();
      taken.append('\1');
      taken.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    } catch (const std::exception&) {
      std::copy(kept.begin(), kept.end(), reinterpret_cast<char*>(bytes.data()));
      taken.append('\2');
    }
  }
  return taken;
}
