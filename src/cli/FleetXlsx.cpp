#include "cli/FleetXlsx.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"

bool IsXlsxReportPath(const std::string& path) {
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 5);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".xlsx";
}

bool ValueAsNumber(const std::string& text, double& number, int& decimals) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const size_t whole = i - digits;
  if (whole == 0 || whole > 15 || (whole > 1 && text[digits] == '0')) return false;
  decimals = 0;
  if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++decimals;
    }
    if (decimals == 0) return false;
  }
  if (i != text.size()) return false;
  std::string plain = text;
  std::replace(plain.begin(), plain.end(), ',', '.');
  number = std::strtod(plain.c_str(), nullptr);
  return true;
}
