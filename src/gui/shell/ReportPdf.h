#pragma once
// The commissioning report as a PDF: the same HTML page laid out on A4 by Qt's own text document
// and PDF writer, so that the printed record and the HTML file say the same.
#include <QByteArray>
#include <string>

// The PDF file's bytes of the report page `html` (UTF-8), titled `title`.
QByteArray ReportPdf(const std::string& html, const std::string& title);
