/*
 * Reads bounded integers and host:port texts strictly, with no blanks or signs beyond what
 * std::from_chars accepts.
 */
#include "core/common/TextParsing.h"

#include <charconv>

bool ParseInteger(std::string_view text, long long lo, long long hi, long long& value) {
  // Refuses a leading '-' when negatives are out of range, so "-0" fails too. value is written
  // only on success.
  if (text.empty() || (text.front() == '-' && lo >= 0)) return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  value = v;
  return true;
}

// Splits at the last ':'; a colon at the start means an empty host, and no colon makes the whole
// text the port. address is set only on success.
THostPortFault ParseHostPort(std::string_view text, THostPort& address) {
  THostPort parsed;
  std::string_view port = text;
  if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    if (colon == 0) return THostPortFault::EmptyHost;
    parsed.Host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (!ParseInteger(port, parsed.Port, 0, 65535)) return THostPortFault::BadPort;
  address = parsed;
  return THostPortFault::None;
}
