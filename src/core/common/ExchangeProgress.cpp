/*
 * Estimates the time left from the speed seen at the last report, and formats the progress line,
 * with the command count put in front of the bytes-and-time part.
 */
#include "core/common/ExchangeProgress.h"

#include <algorithm>
#include <cstdio>

int64_t TExchangeProgress::RemainingMs(int64_t elapsedMs) const {
  // With nothing moved or no time measured there is no speed, and -1 tells the text to show
  // "--:--".
  if (BytesMoved <= 0 || ElapsedMs <= 0) return -1;
  const int64_t left = std::max<int64_t>(0, BytesExpected - BytesMoved);
  const double msPerByte = static_cast<double>(ElapsedMs) / static_cast<double>(BytesMoved);
  // Time that passed since the report is already spent of what was left then.
  const int64_t since = std::max<int64_t>(0, elapsedMs - ElapsedMs);
  // For 1536 of 8200 bytes moved in 5000 ms: 6664 left × 3.2552 ms per byte gives 21693 ms, and at
  // elapsedMs 7000 the 2000 ms since the report leave 19693.
  return std::max<int64_t>(0, static_cast<int64_t>(static_cast<double>(left) * msPerByte + 0.5) - since);
}

std::string DurationText(int64_t ms) {
  const long long seconds = std::max<int64_t>(0, ms) / 1000;
  char text[32];
  // From an hour on, the hours carry no leading zero: 3725 s gives "1:02:05".
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

std::string ExchangeProgressBytesAndTime(const TExchangeProgress& p, int64_t elapsedMs) {
  // Before the first report the channel is still being opened.
  if (p.CommandsTotal == 0) return "Подключение к прибору, время: " + DurationText(elapsedMs);
  const int64_t remaining = p.RemainingMs(elapsedMs);
  return "байт: " + std::to_string(p.BytesMoved) + " из " + std::to_string(p.BytesExpected) +
         ", время: " + DurationText(elapsedMs) +
         ", осталось: " + (remaining < 0 ? "--:--" : DurationText(remaining));
}

std::string ExchangeProgressText(const TExchangeProgress& p, int64_t elapsedMs) {
  if (p.CommandsTotal == 0) return ExchangeProgressBytesAndTime(p, elapsedMs);
  return "Команды: " + std::to_string(p.CommandsDone) + " из " + std::to_string(p.CommandsTotal) + ", " +
         ExchangeProgressBytesAndTime(p, elapsedMs);
}
