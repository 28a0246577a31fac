#include "gui/sections/SectionsMap.h"

#include <QLayout>
#include <QTabBar>
#include <algorithm>

#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/quality/ConfigAnharmonicityFrame.h"
#include "gui/sections/quality/ConfigQualityArchiveFrame.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/worklog/ProtokolFrame.h"

TSectionsMap::TSectionsMap(TParameters* parameters, QWidget* parent)
    : TIxPageControl(parent), parameters_(parameters) {
  setObjectName(QStringLiteral("pcMain"));
  tabBar()->hide();
  setDocumentMode(true);
  chapterPages_.assign(ChapterCount, nullptr);
  chapterSections_.assign(ChapterCount, {});
  built_.assign(ChapterCount, false);
  for (int c = 0; c < ChapterCount; ++c) {
    const TChapterDesc& chapter = Chapters()[c];
    QWidget* content = nullptr;
    // Chapter 6 holds the work log and chapter 0 only the section of its first page, both made
    // now; neither sets chapterPages_, which stays null for them.
    if (c == 6) {
      workLog_ = new TProtokolFrame;
      content = workLog_;
      built_[c] = true;
    } else if (c == 0) {
      TConfigAncestorFrame* section = CreateSectionFrame(chapter.Pages[0].Section, parameters);
      chapterSections_[c].push_back(section);
      Register(section, 0);
      content = section;
      built_[c] = true;
    } else {
      // Stands in for the chapter's pages until they are built.
      content = new QWidget;
      content->setObjectName(QStringLiteral("unbuiltChapter") + QString::number(c));
    }
    // Pages are added in chapter order, so a page's index equals its chapter number, which
    // widget(c) and setCurrentIndex rely on.
    AddQuietPage(content, QStringLiteral("tsChapter") + QString::number(c), QStr(chapter.Caption));
  }
}

bool TSectionsMap::AllBuilt() const {
  return std::all_of(built_.begin(), built_.end(), [](bool b) { return b; });
}

bool TSectionsMap::BuildNextChapter() {
  // Builds the lowest-numbered unbuilt chapter and returns false once none is left.
  for (int c = 0; c < ChapterCount; ++c)
    if (!built_[c]) {
      BuildChapter(c);
      return true;
    }
  return false;
}

void TSectionsMap::BuildAll() const {
  // The const lookups build on demand, so constness is cast away here.
  auto* self = const_cast<TSectionsMap*>(this);
  while (self->BuildNextChapter()) {
  }
}

void TSectionsMap::BuildChapter(int c) {
  // Marked first because Section below calls BuildAll, which would otherwise build this chapter
  // again; as a result, building chapter 1 also builds every later unbuilt chapter.
  built_[c] = true;
  const TChapterDesc& chapter = Chapters()[c];
  QWidget* page = widget(c);
  // The stand-in goes; the pages take its place in the chapter's page.
  delete page->findChild<QWidget*>(QStringLiteral("unbuiltChapter") + QString::number(c));
  QWidget* content = nullptr;
  // An IEC channel's pages sit in its frame, which holds the channel's description table.
  TIxPageControl* pages = nullptr;
  if (chapter.IECChannel != 0) {
    // Channel 1 gets the first socket frame, and any other nonzero channel gets the second.
    auto* iec = chapter.IECChannel == 1 ? static_cast<TIECFrame*>(new TIECSocket1Frame(parameters_))
                                        : static_cast<TIECFrame*>(new TIECSocket2Frame(parameters_));
    iecFrames_.push_back(iec);
    pages = iec->PageControl();
    content = iec;
  } else {
    pages = new TIxPageControl;
    pages->setObjectName(QStringLiteral("pcChapter") + QString::number(c));
    content = pages;
  }
  chapterPages_[c] = pages;
  for (const TSectionPage& sectionPage : chapter.Pages) {
    TConfigAncestorFrame* section = CreateSectionFrame(sectionPage.Section, parameters_, chapter.IECChannel);
    chapterSections_[c].push_back(section);
    Register(section, chapter.IECChannel);
    // Each section becomes a tab named after its object name, in the chapter's page order.
    pages->AddQuietPage(section, QStringLiteral("tab") + section->objectName(), QStr(sectionPage.Caption));
  }
  content->setParent(page);
  page->layout()->addWidget(content);
  // Sections that listen to others register once both exist.
  if (c == 1) {
    auto* inputs = qobject_cast<TConfigMeasuringEntriesFrame*>(Section(TSectionId::MeasuringEntries));
    auto* harmonics = qobject_cast<TConfigAnharmonicityFrame*>(Section(TSectionId::Anharmonicity));
    if (inputs && harmonics) harmonics->ListenTo(*inputs);
    auto* archive = qobject_cast<TConfigQualityArchiveFrame*>(Section(TSectionId::QualityArchive));
    if (inputs && archive) archive->ListenTo(*inputs);
  }
  if (AllBuilt()) emit AllChaptersBuilt();
}

void TSectionsMap::Register(TConfigAncestorFrame* frame, int channel) {
  for (const TSectionDesc& desc : Sections())
    if (QStr(desc.ClassName) == frame->ClassName()) sections_[{desc.Id, channel}] = frame;
  if (auto* u = qobject_cast<TConfigAncestorSectionUnionFrame*>(frame))
    for (TConfigAncestorSeparateFrame* member : u->Members()) Register(member, channel);
}

void TSectionsMap::ShowChapter(int chapter) {
  // A chapter is shown with every other one built: what the user may change is all there.
  if (!built_.at(chapter)) BuildAll();
  // Choosing the current chapter again runs PageActivation directly instead of changing the index.
  if (chapter == currentIndex())
    PageActivation();
  else
    setCurrentIndex(chapter);
}

TIxPageControl* TSectionsMap::ChapterPages(int chapter) const {
  if (!built_.at(chapter)) BuildAll();
  return chapterPages_.at(chapter);
}

std::vector<TConfigAncestorFrame*> TSectionsMap::ChapterSections(int chapter) const {
  if (!built_.at(chapter)) BuildAll();
  return chapterSections_.at(chapter);
}

TConfigAncestorFrame* TSectionsMap::Section(TSectionId id, int channel) const {
  // ConnectionSettings is found without building the other chapters; sections not kept per IEC
  // channel are stored under channel 0, so any channel finds them.
  if (id != TSectionId::ConnectionSettings) BuildAll();
  if (!SectionDesc(id).PerIECChannel) channel = 0;
  auto it = sections_.find({id, channel});
  return it == sections_.end() ? nullptr : it->second;
}

TConfigAncestorFrame* TSectionsMap::ShowSection(TSectionId id, int channel) const {
  TConfigAncestorFrame* section = Section(id, channel);
  ShowPagesOf(section);
  return section;
}

void TSectionsMap::ShowPagesOf(QWidget* widget) {
  const QWidget* map = widget;
  while (map != nullptr && !qobject_cast<const TSectionsMap*>(map)) map = map->parentWidget();
  TIxPageControl::ShowPagesOf(widget, map);
}

TIECFrame* TSectionsMap::IECFrame(int channel) const {
  BuildAll();
  for (TIECFrame* frame : iecFrames_)
    if (frame->Channel() == channel) return frame;
  return nullptr;
}

void TSectionsMap::GetChapterParameters(int chapter, TSectionOperation operation,
                                        TParametersList& list) const {
  list.Clear();
  // The list is cleared first, so a chapter without ExchangeScope yields an empty list; otherwise
  // each section's parameters are appended in page order.
  if (!Chapters()[chapter].ExchangeScope) return;
  if (!built_.at(chapter)) BuildAll();
  TParametersList sectionList;
  for (TConfigAncestorFrame* section : chapterSections_.at(chapter)) {
    section->GetParameters(sectionList, operation);
    list.AddParams(sectionList);
  }
}
