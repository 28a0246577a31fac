// Numbers and TCP addresses as the command lines take them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/common/TextParsing.h"

// Each text is parsed against its own range. value starts at 12345 so that a refused text can be
// shown to leave it untouched.
TEST(TextParsing, WholeDecimalIntegersWithinTheirRange) {
  const struct {
    const char* text;
    long long lo, hi;
    bool ok;
    long long value;
  } cases[] = {
      {"0", 0, 255, true, 0},
      {"255", 0, 255, true, 255},
      {"007", 0, 255, true, 7},
      {"256", 0, 255, false, 0},
      {"-5", -10, 10, true, -5},
      {"-11", -10, 10, false, 0},
      // A sign only where the range has negative numbers; never a '+'.
      {"-1", 0, 255, false, 0},
      {"-0", 0, 255, false, 0},
      {"+5", 0, 255, false, 0},
      {"", 0, 255, false, 0},
      {" 5", 0, 255, false, 0},
      {"5 ", 0, 255, false, 0},
      {"5x", 0, 255, false, 0},
      {"0x10", 0, 255, false, 0},
      {"1.5", 0, 255, false, 0},
      {"99999999999999999999", LLONG_MIN, LLONG_MAX, false, 0},
      {"-9223372036854775808", LLONG_MIN, LLONG_MAX, true, LLONG_MIN},
  };
  for (const auto& c : cases) {
    long long value = 12345;
    EXPECT_EQ(ParseInteger(c.text, c.lo, c.hi, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 12345) << c.text;
  }
}

// The overload that takes a typed reference checks the text against that type's range.
TEST(TextParsing, IntegersIntoATypeKeepToItsRange) {
  uint8_t byte = 7;
  EXPECT_FALSE(ParseInteger("256", byte));
  EXPECT_FALSE(ParseInteger("-1", byte));
  EXPECT_TRUE(ParseInteger("255", byte));
  EXPECT_EQ(byte, 255);
  // A range wider than the type is still bounded by the type.
  uint16_t port = 0;
  // 70000 lies inside 0..100000 but above 65535, the largest uint16_t, so it is refused.
  EXPECT_FALSE(ParseInteger("70000", port, 0, 100000));
  int32_t id = 0;
  EXPECT_TRUE(ParseInteger("-2147483648", id));
  EXPECT_EQ(id, INT32_MIN);
  EXPECT_FALSE(ParseInteger("2147483648", id));
}

// Only the last colon separates the port, so "[::1]:5" keeps its inner colons in the host. A text
// with no colon is all port with an empty host.
TEST(TextParsing, HostAndPortSplitAtTheLastColon) {
  const struct {
    const char* text;
    THostPortFault fault;
    const char* host;
    uint16_t port;
  } cases[] = {
      {"127.0.0.1:8080", THostPortFault::None, "127.0.0.1", 8080},
      {"8080", THostPortFault::None, "", 8080},
      {"0", THostPortFault::None, "", 0},
      {"localhost:65535", THostPortFault::None, "localhost", 65535},
      {"[::1]:5", THostPortFault::None, "[::1]", 5},
      {":80", THostPortFault::EmptyHost, "", 0},
      {":", THostPortFault::EmptyHost, "", 0},
      {"host:", THostPortFault::BadPort, "", 0},
      {"host:65536", THostPortFault::BadPort, "", 0},
      {"host:-1", THostPortFault::BadPort, "", 0},
      {"host:port", THostPortFault::BadPort, "", 0},
      {"", THostPortFault::BadPort, "", 0},
  };
  for (const auto& c : cases) {
    // Preset to {"kept", 1} so that a fault can be shown to leave the host as it was.
    THostPort address{"kept", 1};
    EXPECT_EQ(ParseHostPort(c.text, address), c.fault) << c.text;
    if (c.fault == THostPortFault::None) {
      EXPECT_EQ(address.Host, c.host) << c.text;
      EXPECT_EQ(address.Port, c.port) << c.text;
    } else {
      EXPECT_EQ(address.Host, "kept") << c.text;
    }
  }
}
