/*
 * Counts the whole records that fit the memory, multiplies them by the interval, and shows that
 * time in whole days, or in whole hours when it is under a day; both are truncated.
 */
#include "core/domain/StorageDepth.h"

#include <cmath>
#include <exception>

#include "core/common/Format.h"

std::string StorageDepthText(uint16_t headerSize, uint32_t memory, int32_t interval, int64_t recordSize) {
  int64_t seconds = 0;
  if (recordSize > static_cast<int64_t>(headerSize)) {
    const int64_t records = static_cast<int64_t>(memory) / recordSize;
    seconds = records * interval;
  }
  if (seconds <= 0) return "0 дн.";
  try {
    const double days = static_cast<double>(seconds) / 86400.0;
    const double wholeDays = std::trunc(days);
    if (wholeDays > 0) return FormatFloat("0", wholeDays) + " дн.";
    // For example, 10 records at 600 s give 6000 s, which is 0 whole days and 1.67 hours, so the
    // text is "1 час.".
    return FormatFloat("0", std::trunc(days * 24)) + " час.";
  } catch (const std::exception&) {
    return "Ошибка при вычислении глубины хранения для архивируемых параметров";
  }
}
