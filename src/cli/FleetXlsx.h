#pragma once
// The fleet's report as a spreadsheet people open: the CSV's columns and rows, with numbers as
// number cells (so that a spreadsheet program set to Russian shows them with its decimal comma and
// sorts them as numbers) and everything else as text.
#include <string>
#include <vector>

#include "cli/Fleet.h"

// Whether the report is asked for as a spreadsheet: its name ends in ".xlsx" (any case).
bool IsXlsxReportPath(const std::string& path);

// Writes the report, replacing the file only once it is complete; false with the message.
bool WriteFleetReportXlsx(const std::string& path, const std::vector<TFleetRow>& rows,
                          const std::vector<int>& valueColumns, std::string& error);
