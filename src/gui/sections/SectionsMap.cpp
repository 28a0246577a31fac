#include "gui/sections/SectionsMap.h"

#include <QTabBar>

#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/quality/ConfigAnharmonicityFrame.h"
#include "gui/sections/quality/ConfigQualityArchiveFrame.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/worklog/ProtokolFrame.h"

TSectionsMap::TSectionsMap(TParameters* parameters, QWidget* parent) : TIxPageControl(parent) {
  setObjectName(QStringLiteral("pcMain"));
  tabBar()->hide();
  setDocumentMode(true);
  chapterPages_.assign(ChapterCount, nullptr);
  chapterSections_.assign(ChapterCount, {});
  for (int c = 0; c < ChapterCount; ++c) {
    const TChapterDesc& chapter = Chapters()[c];
    QWidget* content = nullptr;
    if (c == 6) {
      workLog_ = new TProtokolFrame;
      content = workLog_;
    } else if (c == 0) {
      TConfigAncestorFrame* section = CreateSectionFrame(chapter.Pages[0].Section, parameters);
      chapterSections_[c].push_back(section);
      Register(section, 0);
      content = section;
    } else {
      // An IEC channel's pages sit in its frame, which holds the channel's description table.
      TIxPageControl* pages = nullptr;
      if (chapter.IECChannel != 0) {
        auto* iec = chapter.IECChannel == 1 ? static_cast<TIECFrame*>(new TIECSocket1Frame(parameters))
                                            : static_cast<TIECFrame*>(new TIECSocket2Frame(parameters));
        iecFrames_.push_back(iec);
        pages = iec->PageControl();
        content = iec;
      } else {
        pages = new TIxPageControl;
        pages->setObjectName(QStringLiteral("pcChapter") + QString::number(c));
        content = pages;
      }
      chapterPages_[c] = pages;
      for (const TSectionPage& page : chapter.Pages) {
        TConfigAncestorFrame* section = CreateSectionFrame(page.Section, parameters, chapter.IECChannel);
        chapterSections_[c].push_back(section);
        Register(section, chapter.IECChannel);
        pages->AddQuietPage(section, QStringLiteral("tab") + section->objectName(), QStr(page.Caption));
      }
    }
    AddQuietPage(content, QStringLiteral("tsChapter") + QString::number(c), QStr(chapter.Caption));
  }
  // Sections that listen to others register once every section exists.
  auto* inputs = qobject_cast<TConfigMeasuringEntriesFrame*>(Section(TSectionId::MeasuringEntries));
  auto* harmonics = qobject_cast<TConfigAnharmonicityFrame*>(Section(TSectionId::Anharmonicity));
  if (inputs && harmonics) harmonics->ListenTo(*inputs);
  auto* archive = qobject_cast<TConfigQualityArchiveFrame*>(Section(TSectionId::QualityArchive));
  if (inputs && archive) archive->ListenTo(*inputs);
}

void TSectionsMap::Register(TConfigAncestorFrame* frame, int channel) {
  for (const TSectionDesc& desc : Sections())
    if (QStr(desc.ClassName) == frame->ClassName()) sections_[{desc.Id, channel}] = frame;
  if (auto* u = qobject_cast<TConfigAncestorSectionUnionFrame*>(frame))
    for (TConfigAncestorSeparateFrame* member : u->Members()) Register(member, channel);
}

void TSectionsMap::ShowChapter(int chapter) {
  if (chapter == currentIndex())
    PageActivation();
  else
    setCurrentIndex(chapter);
}

TIxPageControl* TSectionsMap::ChapterPages(int chapter) const { return chapterPages_.at(chapter); }

std::vector<TConfigAncestorFrame*> TSectionsMap::ChapterSections(int chapter) const {
  return chapterSections_.at(chapter);
}

TConfigAncestorFrame* TSectionsMap::Section(TSectionId id, int channel) const {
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
  for (TIECFrame* frame : iecFrames_)
    if (frame->Channel() == channel) return frame;
  return nullptr;
}

void TSectionsMap::GetChapterParameters(int chapter, TSectionOperation operation,
                                        TParametersList& list) const {
  list.Clear();
  if (!Chapters()[chapter].ExchangeScope) return;
  TParametersList sectionList;
  for (TConfigAncestorFrame* section : chapterSections_.at(chapter)) {
    section->GetParameters(sectionList, operation);
    list.AddParams(sectionList);
  }
}
