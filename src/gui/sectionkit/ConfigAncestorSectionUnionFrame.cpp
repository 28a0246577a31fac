/*
 * Builds a union frame whose controls panel holds only a page control of member tabs, with the
 * base margins hidden. AfterCreate prepares the members list before RegisterMembers fills it, and
 * BeforeDestroy drops the list after the base step. Activation is passed on to the page control,
 * and parameter requests are merged from every member in registration order.
 */
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

TConfigAncestorSectionUnionFrame::TConfigAncestorSectionUnionFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorFrame(parameters, parent) {
  // The member page control fills the frame; the margins are hidden.
  pnlLeftSeparator_->hide();
  pnlRightSeparator_->hide();
  pnlTopSeparator_->hide();
  pnlBottomSeparator_->hide();
  pageControl_ = new TIxPageControl(pnlControls_);
  pageControl_->setObjectName(QStringLiteral("pcMembers"));
  auto* layout = new QVBoxLayout(pnlControls_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pageControl_);
}

void TConfigAncestorSectionUnionFrame::AfterCreate() {
  TConfigAncestorFrame::AfterCreate();
  // The list exists before RegisterMembers runs, as AddMember pushes into it without a check.
  members_ = std::make_unique<TFramesList>();
  RegisterMembers();
  // The first tab is chosen only after the members have been registered, so a union that added no
  // tab chooses none.
  if (pageControl_->count() > 0) {
    // Choosing the first tab while building announces nothing.
    const QSignalBlocker quiet(pageControl_);
    pageControl_->setCurrentIndex(0);
  }
}

void TConfigAncestorSectionUnionFrame::BeforeDestroy() {
  TConfigAncestorFrame::BeforeDestroy();
  members_.reset();
}

void TConfigAncestorSectionUnionFrame::NotifyActivated() {
  TConfigAncestorFrame::NotifyActivated();
  pageControl_->PageActivation();
}

void TConfigAncestorSectionUnionFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorFrame::GetParameters(list, operation);
  TParametersList memberList;
  for (TConfigAncestorSeparateFrame* member : *members_) {
    // The same memberList is passed to each member in turn, and AddParams merges each result into
    // the union's list.
    member->GetParameters(memberList, operation);
    list.AddParams(memberList);
  }
}

void TConfigAncestorSectionUnionFrame::AddMember(TConfigAncestorSeparateFrame* member) {
  if (member) members_->push_back(member);
}

void TConfigAncestorSectionUnionFrame::AddMemberPage(TConfigAncestorSeparateFrame* member,
                                                     const QString& caption) {
  auto* page = new QWidget;
  // Tabs are named tab0, tab1 and so on from the tab count before the new one is added.
  page->setObjectName(QStringLiteral("tab") + QString::number(pageControl_->count()));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // Reparenting gives the page ownership of the member, so the member is deleted with its tab.
  member->setParent(page);
  layout->addWidget(member);
  // Blocked so that adding a tab while building announces no page change.
  const QSignalBlocker quiet(pageControl_);
  pageControl_->addTab(page, caption);
}
