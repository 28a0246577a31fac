#pragma once
// Numbers and network addresses as a user types them on a command line: the configurator's and
// the stand-in meter's options are read through these, so both take the same texts.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

// The whole of `text` as a decimal integer from `lo` to `hi`: digits only, with a leading '-' only
// where `lo` is negative (no blanks, no '+'). False for anything else, an overflow included.
bool ParseInteger(std::string_view text, long long lo, long long hi, long long& value);

// The same into an integer type, by default over that type's whole range.
template <class T>
bool ParseInteger(std::string_view text, T& value, long long lo = std::numeric_limits<T>::min(),
                  long long hi = static_cast<long long>(std::numeric_limits<T>::max())) {
  static_assert(std::is_integral_v<T> && (std::is_signed_v<T> || sizeof(T) < sizeof(long long)));
  long long v = 0;
  if (!ParseInteger(text, lo, hi, v) || v < static_cast<long long>(std::numeric_limits<T>::min()) ||
      v > static_cast<long long>(std::numeric_limits<T>::max()))
    return false;
  value = static_cast<T>(v);
  return true;
}

// A TCP address written "HOST:PORT" or as a bare "PORT" (split at the last ':').
struct THostPort {
  std::string Host;  // empty for a bare port
  uint16_t Port = 0;
};
enum class THostPortFault { None, EmptyHost, BadPort };
// EmptyHost: a ':' with nothing before it; BadPort: the port is not a number from 0 to 65535.
THostPortFault ParseHostPort(std::string_view text, THostPort& address);
