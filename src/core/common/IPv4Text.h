#pragma once
// Dotted IPv4 addresses as the meter holds them: four octets, the first in the least significant
// byte. The window's address edits and the command line's values read and write them here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether spaces inside the parts are dropped (an edit pads its parts with them) or make the text
// no address (a value typed on a command line).
enum class TIPv4Blanks { Refused, Ignored };

// What a text reads as. Valid: exactly four parts separated by '.', each one or more decimal
// digits with a value up to 255. Address is the nearest address either way: a missing or
// unreadable part counts as 0, a larger number as 255, parts past the fourth are dropped.
struct TIPv4Reading {
  uint32_t Address = 0;
  bool Valid = false;
};
TIPv4Reading ReadIPv4(std::string_view text, TIPv4Blanks blanks);

// The address of a valid text; nothing for any other.
std::optional<uint32_t> ParseIPv4(std::string_view text, TIPv4Blanks blanks);

// The address a connection reaches a meter at, as the connection editor, the command line and the
// TCP channel all take it: a valid text with no blanks, other than the broadcast address
// 255.255.255.255 (the "no address" of the platform's conversion). Names are not looked up.
std::optional<uint32_t> ParseMeterHostAddress(std::string_view text);

// "a.b.c.d".
std::string IPv4Text(uint32_t address);
