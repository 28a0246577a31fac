#include "gui/iec/IECFrame.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/domain/SectionCatalogue.h"
#include "gui/iec/ConfigIECParamsAncestorSectionFrame.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/ConfigSections.h"

TIECFrame::TIECFrame(TParameters* parameters, int channel, QWidget* parent)
    : TIxFrame(parent), channel_(channel), desc_(IECParamsDescFor(*parameters, channel)) {
  setObjectName(channel == 1 ? QStringLiteral("TIECSocket1Frame") : QStringLiteral("TIECSocket2Frame"));
  pages_ = new TIxPageControl(this);
  pages_->setObjectName(QStringLiteral("pcIEC"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);
  const TChapterDesc& chapter = Chapters()[channel == 1 ? 2 : 3];
  for (const TSectionPage& page : chapter.Pages) {
    TConfigAncestorFrame* section = CreateSectionFrame(page.Section, parameters, channel);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("tab") + section->objectName());
    auto* fill = new QVBoxLayout(holder);
    fill->setContentsMargins(0, 0, 0, 0);
    section->setParent(holder);
    fill->addWidget(section);
    // Pages built while nobody listens announce nothing.
    const QSignalBlocker quiet(pages_);
    pages_->addTab(holder, QStr(page.Caption));
    pages_->setCurrentIndex(0);
  }
}

TIECFrame::~TIECFrame() = default;
