// Dotted IPv4 texts: what is a valid address, the nearest address to one that is not, and where
// blanks may stand.
#include <gtest/gtest.h>

#include "core/common/IPv4Text.h"

TEST(IPv4Text, ValidTextsAndTheNearestAddressToOthers) {
  using enum TIPv4Blanks;
  const struct {
    const char* text;
    TIPv4Blanks blanks;
    bool valid;
    const char* nearest;
  } cases[] = {
      {"192.168.0.2", Refused, true, "192.168.0.2"},
      {"0.0.0.0", Refused, true, "0.0.0.0"},
      {"255.255.255.255", Refused, true, "255.255.255.255"},
      {"010.001.000.009", Refused, true, "10.1.0.9"},
      // Blanks: dropped where the edit pads its parts, else no address.
      {" 10. 0.0 .1", Ignored, true, "10.0.0.1"},
      {"1 0.0.0.1", Ignored, true, "10.0.0.1"},
      {" 10. 0.0 .1", Refused, false, "0.0.0.1"},
      {"10.0.0.1 ", Refused, false, "10.0.0.0"},
      {"10.0. .1", Ignored, false, "10.0.0.1"},
      // Too large, too few or too many parts, parts that are no numbers.
      {"10.0.0.300", Refused, false, "10.0.0.255"},
      {"99999999999.1.1.1", Ignored, false, "255.1.1.1"},
      {"10.0", Refused, false, "10.0.0.0"},
      {"1..2.3", Refused, false, "1.0.2.3"},
      {"1.2.3.4.5", Refused, false, "1.2.3.4"},
      {"1.2.3.4.", Refused, false, "1.2.3.4"},
      {"", Ignored, false, "0.0.0.0"},
      {"-1.2.3.4", Refused, false, "0.2.3.4"},
      {"+1.2.3.4", Refused, false, "0.2.3.4"},
      {"a.b.c.d", Refused, false, "0.0.0.0"},
  };
  for (const auto& c : cases) {
    const TIPv4Reading reading = ReadIPv4(c.text, c.blanks);
    EXPECT_EQ(reading.Valid, c.valid) << '"' << c.text << '"';
    EXPECT_EQ(IPv4Text(reading.Address), c.nearest) << '"' << c.text << '"';
    EXPECT_EQ(ParseIPv4(c.text, c.blanks).has_value(), c.valid) << '"' << c.text << '"';
  }
}

TEST(IPv4Text, TheFirstOctetIsTheLeastSignificantByte) {
  EXPECT_EQ(ParseIPv4("1.2.3.4", TIPv4Blanks::Refused), 0x04030201u);
  EXPECT_EQ(IPv4Text(0x04030201u), "1.2.3.4");
  EXPECT_EQ(IPv4Text(0xFFFFFFFFu), "255.255.255.255");
}

// The address of a meter's connection: the editor, the command line and the TCP channel take the
// same texts.
TEST(IPv4Text, AMeterIsReachedAtAValidAddressOtherThanBroadcast) {
  const std::pair<const char*, bool> cases[] = {
      {"192.168.0.1", true}, {"127.0.0.1", true},        {"0.0.0.0", true},
      {"192.168.1", false},  {"255.255.255.255", false}, {"1.2.3.x", false},
      {"", false},           {" 10.0.0.1", false},       {"meter.local", false},
  };
  for (const auto& [text, taken] : cases)
    EXPECT_EQ(ParseMeterHostAddress(text).has_value(), taken) << '"' << text << '"';
  EXPECT_EQ(ParseMeterHostAddress("1.2.3.4"), 0x04030201u);
}
