#pragma once
// The map of the main window's content: one page per chapter (connection, configuration, the two
// IEC channels, Modbus, web interface, work log), each chapter's page control with its pages and
// the section frame on every page. The chapters' tabs are hidden: the main window switches
// chapters from its menu and tool bar.
#include <map>
#include <vector>

#include "domain/SectionCatalogue.h"
#include "ix/IxPageControl.h"
#include "sections/ConfigAncestorFrame.h"

class TProtokolFrame;

// The page of one IEC channel: a page control with the link settings and the parameter lists of
// that channel; the first tab is shown at creation.
class TIECFrame : public TIxFrame {
  Q_OBJECT
 public:
  TIECFrame(TParameters* parameters, int channel, QWidget* parent = nullptr);
  int Channel() const { return channel_; }
  TIxPageControl* PageControl() const { return pages_; }
  // Activation passes on to the section on the visible tab.
  void FrameActivation() override { pages_->PageActivation(); }

 private:
  int channel_;
  TIxPageControl* pages_;
};

class TIECSocket1Frame : public TIECFrame {
  Q_OBJECT
 public:
  explicit TIECSocket1Frame(TParameters* parameters, QWidget* parent = nullptr) : TIECFrame(parameters, 1, parent) {}
};

class TIECSocket2Frame : public TIECFrame {
  Q_OBJECT
 public:
  explicit TIECSocket2Frame(TParameters* parameters, QWidget* parent = nullptr) : TIECFrame(parameters, 2, parent) {}
};

class TSectionsMap : public TIxPageControl {
  Q_OBJECT

 public:
  explicit TSectionsMap(TParameters* parameters, QWidget* parent = nullptr);

  // Shows a chapter (0 ... 6); the section on its visible page announces itself.
  void ShowChapter(int chapter);
  int CurrentChapter() const { return currentIndex(); }

  // The page control of a chapter's pages (none for the connection and the work log).
  TIxPageControl* ChapterPages(int chapter) const;
  // The sections on a chapter's pages, in page order.
  std::vector<TConfigAncestorFrame*> ChapterSections(int chapter) const;
  // A section frame; `channel` 1 or 2 for the IEC sections. Union members are found too.
  TConfigAncestorFrame* Section(TSectionId id, int channel = 0) const;
  TIECFrame* IECFrame(int channel) const;
  TProtokolFrame* WorkLog() const { return workLog_; }

  // Every section of every page of the chapter, in page order (a read or write of the chapter).
  void GetChapterParameters(int chapter, int operation, TParametersList& list) const;

 private:
  void Register(TConfigAncestorFrame* frame, int channel);

  std::vector<TIxPageControl*> chapterPages_;
  std::vector<std::vector<TConfigAncestorFrame*>> chapterSections_;
  std::map<std::pair<TSectionId, int>, TConfigAncestorFrame*> sections_;
  std::vector<TIECFrame*> iecFrames_;
  TProtokolFrame* workLog_ = nullptr;
};
