/*
 * Builds one channel's page. The object name follows the channel, with 1 for the first and any
 * other number for the second. The description table is fetched once per frame, and a margin-free
 * layout gives the whole area to the page control.
 */
#include "gui/iec/IECFrame.h"

#include <QVBoxLayout>

#include "gui/iec/ConfigIECParamsAncestorSectionFrame.h"

TIECFrame::TIECFrame(TParameters* parameters, int channel, QWidget* parent)
    : TIxFrame(parent), channel_(channel), desc_(IECParamsDescFor(*parameters, channel)) {
  setObjectName(channel == 1 ? QStringLiteral("TIECSocket1Frame") : QStringLiteral("TIECSocket2Frame"));
  pages_ = new TIxPageControl(this);
  pages_->setObjectName(QStringLiteral("pcIEC"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_);
}

TIECFrame::~TIECFrame() = default;
