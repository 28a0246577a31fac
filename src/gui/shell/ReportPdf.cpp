#include "gui/shell/ReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "core/settings/KnownFolders.h"

QByteArray ReportPdf(const std::string& html, const std::string& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QString::fromUtf8(kProgramFolderName));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 14, 12, 12), QPageLayout::Millimeter));
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    QFont footerFont(QStringLiteral("DejaVu Sans"), 7);
    // The bottom of every page carries the title and "стр. N из M", as a signed record's pages do.
    const qreal footer = 3 * QFontMetricsF(footerFont, &writer).height();
    const QSizeF body(page.width(), page.height() - footer);

    QTextDocument document;
    // Laid out in the writer's resolution, so that a point is a point on the printed page.
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    document.setHtml(QString::fromStdString(html));
    // Laid out in pages of the body's size: rows are never cut, table headings repeat.
    document.setPageSize(body);
    const int pages = document.pageCount();

    QPainter painter(&writer);
    for (int n = 0; n < pages; ++n) {
      if (n > 0) writer.newPage();
      painter.save();
      painter.translate(0, -n * body.height());
      document.drawContents(&painter, QRectF(QPointF(0, n * body.height()), body));
      painter.restore();
      painter.setFont(footerFont);
      const QRectF line(0, page.height() - footer / 1.5, page.width(), footer / 1.5);
      painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(title));
      painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("стр. %1 из %2").arg(n + 1).arg(pages));
    }
  }
  buffer.close();
  return bytes;
}
