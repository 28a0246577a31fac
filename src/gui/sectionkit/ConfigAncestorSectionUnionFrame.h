#pragma once
// A union of sections: several separate sections as the tabs of one page, answering for its
// members.
#include <memory>
#include <vector>

#include "gui/sectionkit/ConfigAncestorFrame.h"

// The members of a union in registration order; the union does not own them (they are its
// children).
using TFramesList = std::vector<TConfigAncestorSeparateFrame*>;

// Several separate sections as the tabs of one page control.
class TConfigAncestorSectionUnionFrame : public TConfigAncestorFrame {
  Q_OBJECT

 public:
  explicit TConfigAncestorSectionUnionFrame(TParameters* parameters, QWidget* parent = nullptr);

  void InitKind() override { SetKind(TSectionKind::Union); }
  // The base step, then the first tab active, the members list and RegisterMembers.
  void AfterCreate() override;
  void BeforeDestroy() override;
  // The base step, then the member on the visible tab is activated too.
  void NotifyActivated() override;
  // The members' lists in registration order, duplicates skipped.
  void GetParameters(TParametersList& list, TSectionOperation operation) override;
  // Every union registers its members, once each, in registration order.
  virtual void RegisterMembers() = 0;

  // Appends a member (a null one is ignored).
  void AddMember(TConfigAncestorSeparateFrame* member);
  const TFramesList& Members() const { return *members_; }
  TIxPageControl* MemberPageControl() const { return pageControl_; }
  // Places a member on a new tab of the member page control.
  void AddMemberPage(TConfigAncestorSeparateFrame* member, const QString& caption);

 private:
  TIxPageControl* pageControl_;
  std::unique_ptr<TFramesList> members_;
};
