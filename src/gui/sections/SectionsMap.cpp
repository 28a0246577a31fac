#include "gui/sections/SectionsMap.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/quality/ConfigAnharmonicityFrame.h"
#include "gui/sections/quality/ConfigQualityArchiveFrame.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/shell/ProtokolFrame.h"

namespace {

// A page holding one widget that fills it.
QWidget* PageWith(QWidget* content, const QString& name) {
  auto* page = Named(new QWidget, name);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  content->setParent(page);
  layout->addWidget(content);
  return page;
}

// Pages built while nobody listens announce nothing.
void AddQuietTab(QTabWidget* tabs, QWidget* page, const QString& caption) {
  const QSignalBlocker quiet(tabs);
  tabs->addTab(page, caption);
  tabs->setCurrentIndex(0);
}

}  // namespace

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
    } else if (chapter.IECChannel != 0) {
      auto* iec = chapter.IECChannel == 1 ? static_cast<TIECFrame*>(new TIECSocket1Frame(parameters))
                                          : static_cast<TIECFrame*>(new TIECSocket2Frame(parameters));
      iecFrames_.push_back(iec);
      chapterPages_[c] = iec->PageControl();
      for (int p = 0; p < iec->PageControl()->count(); ++p) {
        auto* section = qobject_cast<TConfigAncestorFrame*>(
            TIxPageControl::ActivationTarget(iec->PageControl()->widget(p)));
        chapterSections_[c].push_back(section);
        Register(section, chapter.IECChannel);
      }
      content = iec;
    } else if (c == 0) {
      TConfigAncestorFrame* section = CreateSectionFrame(chapter.Pages[0].Section, parameters);
      chapterSections_[c].push_back(section);
      Register(section, 0);
      content = section;
    } else {
      auto* pages = new TIxPageControl;
      pages->setObjectName(QStringLiteral("pcChapter") + QString::number(c));
      chapterPages_[c] = pages;
      for (const TSectionPage& page : chapter.Pages) {
        TConfigAncestorFrame* section = CreateSectionFrame(page.Section, parameters);
        chapterSections_[c].push_back(section);
        Register(section, 0);
        AddQuietTab(pages, PageWith(section, QStringLiteral("tab") + section->objectName()),
                    QStr(page.Caption));
      }
      content = pages;
    }
    AddQuietTab(this, PageWith(content, QStringLiteral("tsChapter") + QString::number(c)),
                QStr(chapter.Caption));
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
  std::vector<std::pair<QTabWidget*, int>> pages;  // the innermost first
  for (QWidget* up = widget ? widget->parentWidget() : nullptr; up && !qobject_cast<TSectionsMap*>(up);
       up = up->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(up))
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i) == widget || tabs->widget(i)->isAncestorOf(widget)) pages.emplace_back(tabs, i);
  for (auto page = pages.rbegin(); page != pages.rend(); ++page) page->first->setCurrentIndex(page->second);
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
