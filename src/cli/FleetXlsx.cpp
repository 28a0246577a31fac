/*
 * Decides whether a report path asks for a spreadsheet by comparing its last five characters,
 * ignoring case, with ".xlsx".
 */
#include "cli/FleetXlsx.h"

#include <algorithm>
#include <cctype>

bool IsXlsxReportPath(const std::string& path) {
  // A name of exactly five characters, ".xlsx" itself, still counts.
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 5);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".xlsx";
}
