#include <charconv>

#include "core/common/ExtendedText.h"

bool ParseExtended(std::string_view text, long double& value) {
  long double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = v;
  return true;
}
