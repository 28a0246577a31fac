#pragma once
// What the report is made of, taken from a write run: the written parameters with their values
// before, written and read back, where a failed run stopped, the meter and the clock, and who wrote.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/params/ValueComparison.h"
#include "core/presentation/ValueShape.h"
#include "core/report/CommissioningReport.h"

class TExecuteCommandsList;
class TCustomDriverStorage;
class TPresentation;
class TccnConnection;

// The parameters the run's writes carried, each once, in run order: the value before (from `before`,
// when it holds one), the value written (the working storage's, which each write sent), and the
// read-back (the exchange storage's value after the read-back item of its write) compared as the
// run's check compares it; a parameter two blocks carry takes the worse outcome of the two. Call
// right after the run, before anything else uses the exchange storage.
std::vector<TReportParameter> WrittenParameterRows(const TExecuteCommandsList& executed,
                                                   const TCustomDriverStorage& working,
                                                   const TCustomDriverStorage& exchange,
                                                   const TParameterValues& before,
                                                   const TPresentation& presentation, bool readBackAsked);

// Where the run stopped: the first command that failed ("Запись: <команда>: <причина>"; a read made
// only for the report does not count, as it holds no write back), else the first write that never
// ran; empty when every command ran.
std::string WriteStopPoint(const TExecuteCommandsList& executed);

// The rows grouped by the configuration sections in catalogue order (chapters, pages, tabs), each
// section's rows in its own order; a parameter no section writes goes under "Прочие параметры".
std::vector<TReportSection> GroupBySections(std::vector<TReportParameter> rows);

// The parameter's name as the command line shows it, with its unit.
std::string ReportParameterName(const TPresentation& presentation, int index);
// The value as the window shows it; a record's entries one per line. Passwords are not shown.
std::string ReportValueText(const TPresentation& presentation, int index, std::span<const uint8_t> bytes,
                            const TStoredBytesOf& others);

// How far the meter's clock (local time, six bytes) is ahead of the computer's at `now`, in whole
// seconds (negative: behind); none when the bytes are not a date.
std::optional<int64_t> MeterClockOffset(std::span<const uint8_t> meterDateTime,
                                        std::chrono::system_clock::time_point now);
// The report's line on the values before the write: read, read in part or not at all (`failure` says
// why: the read's final message), or not asked for (the window's setting is off).
std::string BeforeValuesNote(bool asked, bool anyRead, const std::optional<std::string>& failure);
// Whether every read of a write run that brings the values before its writes (not a read back, not
// the meter's identity or clock) completed.
bool ReadsBeforeWriteDone(const TExecuteCommandsList& executed);
// "спешит на 1 мин 05 с", "отстаёт на 3 с", "нет (менее 1 с)".
std::string ClockOffsetText(int64_t seconds);

// The meter as the report names it: the model, firmware and build date as `identity` (what the
// run read of the meter) holds them, the connection's model, factory number, device address and
// line, whether the meter `answered`, and whether what it reported fits the connection's model.
TReportMeter ReportMeterFacts(const TccnConnection& connection, const TParameterValues& identity,
                              const TPresentation& presentation, std::optional<int64_t> clockOffset,
                              bool answered);

// The login name of the user running the program and the computer's name.
std::string ReportOperatorName();
std::string ReportComputerName();
// "Конфигуратор Tarvik-8.80L(Vorn), версия 1.2.3".
std::string ReportProgramText();
