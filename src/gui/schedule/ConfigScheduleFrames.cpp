/*
 * These are the schedule pages. Each page docks one element list form into its controls panel and
 * links double-clicks to a neighbouring page. ShowPage finds that page in an enclosing section
 * union and selects the element there. The four block pages bind their block parameter through
 * BindBlock. Its show callback decodes all four blocks from storage into the TSchedule singleton
 * through one file-static TScheduleBlocks. Its store callback encodes only the page's own block
 * back from that model. ResetScheduleModel clears both shared objects together.
 */
#include "gui/schedule/ConfigScheduleFrames.h"

#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/schedule/ScheduleViewAncestorElementForm.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/services/Messages.h"

namespace {

// The blocks shown last, for the one schedule model.
TScheduleBlocks& ShownBlocks() {
  // This function-local static is shared by every page and every bound block, so one page's show
  // and another's store see the same record of what was shown.
  static TScheduleBlocks blocks;
  return blocks;
}

// The show callback pairs blocks[b] with the parameter at position b, so this order decides which
// storage element fills each slot of the decoded set.
constexpr int kBlockParameters[kScheduleBlockCount] = {pi::ScheduleDays, pi::ScheduleWeeks,
                                                       pi::ScheduleSeasons, pi::ScheduleEspecials};

}  // namespace

// Resets the model and the shown-blocks record together, so the next show callback starts from an
// empty model with nothing recorded as shown.
void ResetScheduleModel() {
  TSchedule::Instance().ClearAll();
  ShownBlocks().Forget();
}

// --- TConfigScheduleAncestorFrame ---

TConfigScheduleAncestorFrame::TConfigScheduleAncestorFrame(TParameters* parameters, TSectionId id,
                                                           QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent), id_(id) {}

// After the base parameters, adds the catalogue parameters of this page's own section id, so each
// of the five pages contributes its own section's entries.
void TConfigScheduleAncestorFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, id_, operation);
}

// Each concrete constructor calls this once, before anything reads ListForm(). form_ is what
// ConnectDetails, the reveal hook and the Form() casts later use.
void TConfigScheduleAncestorFrame::SetListForm(TScheduleViewAncestorElementForm* form) {
  form_ = form;
  form->setParent(ControlsPanel());
  auto* layout = new QVBoxLayout(ControlsPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form);
  form->show();
}

// The walk goes from the nearest ancestor outward and stops at the first union member whose PageId
// equals target. If no enclosing union holds such a page, the call does nothing. A null element
// only switches the page.
void TConfigScheduleAncestorFrame::ShowPage(TSectionId target, TScheduleElement* element) {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    auto* group = dynamic_cast<TConfigAncestorSectionUnionFrame*>(w);
    if (group == nullptr) continue;
    for (TConfigAncestorSeparateFrame* member : group->Members()) {
      auto* page = dynamic_cast<TConfigScheduleAncestorFrame*>(member);
      if (page == nullptr || page->PageId() != target) continue;
      TIxPageControl::ShowPagesOf(page, group);
      if (element != nullptr) page->ListForm()->SelectElement(element);
      return;
    }
  }
}

void TConfigScheduleAncestorFrame::BindBlock(int index, TScheduleBlock block) {
  // Whichever block is put first, all four are decoded from the working storage, day patterns
  // first; the others then find the model already holding them.
  auto show = [this](std::span<const uint8_t>) {
    // Every block parameter is read from storage, not just `index`, so a show of any one block
    // refreshes the whole set in the model.
    TScheduleBlocks::TBlocks blocks;
    for (int b = 0; b < kScheduleBlockCount; ++b) {
      const std::span<const uint8_t> bytes = std::as_const(*StorageElement(kBlockParameters[b])).Bytes();
      blocks[b].assign(bytes.begin(), bytes.end());
    }
    try {
      // A decode failure becomes a message rather than propagating out of the binding.
      ShownBlocks().Show(TSchedule::Instance(), blocks);
    } catch (const EKonfigurator& e) {
      // What was decoded so far stays; the next showing decodes again.
      ShowError(e.what());
    }
  };
  // `block` is captured by value. Each page's store encodes only its own block from the shared
  // model.
  auto store = [block](std::span<uint8_t> bytes) {
    const std::vector<uint8_t> encoded = ShownBlocks().Store(TSchedule::Instance(), block);
    // The copy is cut to the shorter length. For example, 10 encoded bytes into an 8-byte element
    // copies the first 8. With 6 encoded bytes, bytes 6 and 7 keep their previous contents.
    std::copy_n(encoded.begin(), std::min(encoded.size(), bytes.size()), bytes.begin());
  };
  TGUIDisplayer* displayer = nullptr;
  // Only the displayer type differs per block. The same store and show callbacks go to all four,
  // and a block outside these cases leaves displayer null with no reveal hook.
  switch (block) {
    case sbDays:
      displayer = BindRecord(CreateDisplayer<TGUIDisplayerScheduleDays>(index), this, store, show);
      break;
    case sbWeeks:
      displayer = BindRecord(CreateDisplayer<TGUIDisplayerScheduleWeeks>(index), this, store, show);
      break;
    case sbSeasons:
      displayer = BindRecord(CreateDisplayer<TGUIDisplayerScheduleSeasons>(index), this, store, show);
      break;
    case sbEspecials:
      displayer = BindRecord(CreateDisplayer<TGUIDisplayerScheduleEspecials>(index), this, store, show);
      break;
  }
  // The record's entries are the page's list: the current one (the first when none is) takes the
  // focus.
  if (displayer != nullptr)
    displayer->OnReveal = [this](TGUIDisplayer&) {
      // form_ is null if SetListForm was never called; then there is no list to focus.
      QTreeWidget* list = form_ != nullptr ? form_->lvElements : nullptr;
      if (list == nullptr) return;
      if (list->currentItem() == nullptr && list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
      list->setFocus(Qt::OtherFocusReason);
    };
}

// --- TConfigScheduleAncestorWithDetailsEventFrame ---

TConfigScheduleAncestorWithDetailsEventFrame::TConfigScheduleAncestorWithDetailsEventFrame(
    TParameters* parameters, TSectionId id, TSectionId detailsTarget, QWidget* parent)
    : TConfigScheduleAncestorFrame(parameters, id, parent), detailsTarget_(detailsTarget) {}

// This needs the list form already docked, because ListForm() is null before SetListForm. The
// constructors below call it right after SetListForm.
void TConfigScheduleAncestorWithDetailsEventFrame::ConnectDetails() {
  connect(ListForm(), &TScheduleViewAncestorElementForm::DetailsDoubleClicked, this,
          [this](TScheduleElement* element) { ShowPage(detailsTarget_, element); });
}

// --- The five pages ---

using S = TSectionId;

// The zones page has no details target and binds no block. Its BindDisplayers only forwards to the
// base.
TConfigScheduleZonesFrame::TConfigScheduleZonesFrame(TParameters* parameters, QWidget* parent)
    : TConfigScheduleAncestorFrame(parameters, S::ScheduleZones, parent) {
  setObjectName(QStringLiteral("TConfigScheduleZonesFrame"));
  SetListForm(TScheduleViewAncestorElementForm::Create<TScheduleViewZonesForm>(false));
}

void TConfigScheduleZonesFrame::BindDisplayers() { TConfigScheduleAncestorFrame::BindDisplayers(); }

// Days page: double-clicking details leads to the zones page, and it binds the day-pattern block.
TConfigScheduleDaysFrame::TConfigScheduleDaysFrame(TParameters* parameters, QWidget* parent)
    : TConfigScheduleAncestorWithDetailsEventFrame(parameters, S::ScheduleDays, S::ScheduleZones, parent) {
  setObjectName(QStringLiteral("TConfigScheduleDaysFrame"));
  SetListForm(TScheduleViewAncestorElementForm::Create<TScheduleViewDaysForm>(false));
  ConnectDetails();
}

void TConfigScheduleDaysFrame::BindDisplayers() {
  TConfigScheduleAncestorWithDetailsEventFrame::BindDisplayers();
  BindBlock(pi::ScheduleDays, sbDays);
}

// Weeks page: details lead to the day-pattern page, and it binds the week block.
TConfigScheduleWeeksFrame::TConfigScheduleWeeksFrame(TParameters* parameters, QWidget* parent)
    : TConfigScheduleAncestorWithDetailsEventFrame(parameters, S::ScheduleWeeks, S::ScheduleDays, parent) {
  setObjectName(QStringLiteral("TConfigScheduleWeeksFrame"));
  SetListForm(TScheduleViewAncestorElementForm::Create<TScheduleViewWeeksForm>(false));
  ConnectDetails();
}

void TConfigScheduleWeeksFrame::BindDisplayers() {
  TConfigScheduleAncestorWithDetailsEventFrame::BindDisplayers();
  BindBlock(pi::ScheduleWeeks, sbWeeks);
}

TConfigScheduleSeasonsFrame::TConfigScheduleSeasonsFrame(TParameters* parameters, QWidget* parent)
    : TConfigScheduleAncestorWithDetailsEventFrame(parameters, S::ScheduleSeasons, S::ScheduleWeeks, parent) {
  setObjectName(QStringLiteral("TConfigScheduleSeasonsFrame"));
  SetListForm(TScheduleViewAncestorElementForm::Create<TScheduleViewSeasonsForm>(false));
  ConnectDetails();
  // The link passes no element, so the special-days page is shown without changing its selection.
  connect(Form(), &TScheduleViewSeasonsForm::EspecialsLinkClicked, this,
          [this] { ShowPage(S::ScheduleEspecials, nullptr); });
}

void TConfigScheduleSeasonsFrame::BindDisplayers() {
  TConfigScheduleAncestorWithDetailsEventFrame::BindDisplayers();
  BindBlock(pi::ScheduleSeasons, sbSeasons);
}

TConfigScheduleEspecialsFrame::TConfigScheduleEspecialsFrame(TParameters* parameters, QWidget* parent)
    : TConfigScheduleAncestorFrame(parameters, S::ScheduleEspecials, parent) {
  setObjectName(QStringLiteral("TConfigScheduleEspecialsFrame"));
  SetListForm(TScheduleViewAncestorElementForm::Create<TScheduleViewEspecialsForm>(false));
  // A special day leads to its day pattern.
  connect(ListForm(), &TScheduleViewAncestorElementForm::ElementDoubleClicked, this,
          [this](TScheduleElement* e) {
            // Slot 0 of the special day is what gets selected on the day-pattern page. A
            // double-click on no element is ignored.
            if (e != nullptr) ShowPage(S::ScheduleDays, e->Slot(0));
          });
}

void TConfigScheduleEspecialsFrame::BindDisplayers() {
  TConfigScheduleAncestorFrame::BindDisplayers();
  BindBlock(pi::ScheduleEspecials, sbEspecials);
}
