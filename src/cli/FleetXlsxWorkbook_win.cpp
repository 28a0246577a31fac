#include "cli/FleetXlsx.h"
#include "core/common/Format.h"

// Debian has no MinGW build of libxlsxwriter: the Windows CLI writes the report as CSV.
bool WriteFleetReportXlsx(const std::string& path, const std::vector<TFleetRow>&, const std::vector<int>&,
                          std::string& error) {
  error = Format("Файл \"%s\" не может быть записан: %s",
                 {path, "отчёт в формате xlsx в этой сборке для Windows не пишется, укажите файл .csv"});
  return false;
}
