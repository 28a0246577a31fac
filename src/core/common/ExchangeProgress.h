#pragma once
// How far an exchange has gone: commands done of all, bytes moved on the line, time. The exchange
// thread reports it after every command; the window's status bar and the CLI's progress line show
// the same figures in the same words.
#include <cstdint>
#include <string>

struct TExchangeProgress {
  int CommandsDone = 0;
  int CommandsTotal = 0;
  int64_t BytesMoved = 0;     // both ways on the line, as the channel counted them
  int64_t BytesExpected = 0;  // the whole run's estimate, never below BytesMoved
  int64_t ElapsedMs = 0;      // from the start of the exchange to this report

  // Milliseconds left at `elapsedMs` (at or after the report): the bytes left at the speed seen so
  // far; -1 while nothing has moved to judge the speed by.
  int64_t RemainingMs(int64_t elapsedMs) const;
  bool operator==(const TExchangeProgress&) const = default;
};

// "00:05", or "1:02:05" from an hour on.
std::string DurationText(int64_t ms);
// "Команды: 3 из 12, байт: 1536 из 8200, время: 00:05, осталось: 00:12" at `elapsedMs`
// ("осталось: --:--" until a speed is known); "Подключение к прибору, время: 00:01" before the
// first report.
std::string ExchangeProgressText(const TExchangeProgress& progress, int64_t elapsedMs);
// The same without the commands, for a view that shows them as a bar: "байт: 1536 из 8200, ...".
std::string ExchangeProgressBytesAndTime(const TExchangeProgress& progress, int64_t elapsedMs);
