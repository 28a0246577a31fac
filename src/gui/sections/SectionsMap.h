#pragma once
// The map of the main window's content: one page per chapter (connection, configuration, the two
// IEC channels, Modbus, web interface, work log), each chapter's page control with its pages and
// the section frame on every page. The chapters' tabs are hidden: the main window switches
// chapters from its menu and tool bar.
#include <map>
#include <vector>

#include "core/domain/SectionCatalogue.h"
#include "gui/iec/IECFrame.h"
#include "gui/ix/IxPageControl.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class TProtokolFrame;

class TSectionsMap : public TIxPageControl {
  Q_OBJECT

 public:
  // The connection and the work log are built at once; the chapters of the configuration are built
  // when something first asks for them (a section, a chapter's pages or parameters, showing one), or
  // one by one with BuildNextChapter, so that the window is up before all of them exist.
  explicit TSectionsMap(TParameters* parameters, QWidget* parent = nullptr);

  // Builds the next chapter not built yet; false when every chapter is built.
  bool BuildNextChapter();
  // Builds every chapter not built yet.
  void BuildAll() const;
  bool AllBuilt() const;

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
  // Shows a section within its chapter: the chapter's page that holds it, then its union's tab.
  // Choosing the chapter stays the main window's (TMainForm::SelectChapter). Returns the section.
  TConfigAncestorFrame* ShowSection(TSectionId id, int channel = 0) const;
  // The same for any widget: every page control around it, up to the chapter, shows the page that
  // holds it (the outermost first, so each page is shown with its inner choice already made).
  static void ShowPagesOf(QWidget* widget);
  TProtokolFrame* WorkLog() const { return workLog_; }

  // Every section of every page of the chapter, in page order (a read or write of the chapter).
  void GetChapterParameters(int chapter, TSectionOperation operation, TParametersList& list) const;

 signals:
  // Every chapter has been built (once): the sections exist and show nothing yet.
  void AllChaptersBuilt();

 private:
  void Register(TConfigAncestorFrame* frame, int channel);
  void BuildChapter(int chapter);

  TParameters* parameters_;
  std::vector<bool> built_;

  std::vector<TIxPageControl*> chapterPages_;
  std::vector<std::vector<TConfigAncestorFrame*>> chapterSections_;
  std::map<std::pair<TSectionId, int>, TConfigAncestorFrame*> sections_;
  std::vector<TIECFrame*> iecFrames_;
  TProtokolFrame* workLog_ = nullptr;
};
