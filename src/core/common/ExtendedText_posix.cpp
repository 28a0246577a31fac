/*
 * Succeeds only when std::from_chars reports no error and reads the whole text.
 */
#include <charconv>

#include "core/common/ExtendedText.h"

bool extendedtext::SystemRead(const std::string& text, long double& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}
