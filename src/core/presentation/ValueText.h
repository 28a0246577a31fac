#pragma once
// The small pieces every value's text is made of: numbers with the decimal comma, dates as the
// sections write them, yes and no, quoted names, and records written as a list of entries on one
// line. Reading accepts what a user types into the same controls: a decimal point as well as the
// comma, blanks around the text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Decimal.h"

namespace value_text {

// Blanks (spaces and tabs) cut off both ends.
std::string_view Trimmed(std::string_view text);

// A whole number: an optional sign, then digits only.
bool ReadInteger(std::string_view text, long long& value);
// Decimal numbers: a comma or a point typed, the comma written.
using ::DecimalText;
using ::ReadDecimal;
// The number as a range boundary is written: the shortest of the decimals given, no sign added.
std::string BoundText(double value, int decimals);

inline constexpr std::string_view kYes = "да";
inline constexpr std::string_view kNo = "нет";
// "да" or "нет"; reading takes exactly those.
std::string_view YesNo(bool value);
bool ReadYesNo(std::string_view text, bool& value);

// What a date field shows in its place while its meter date-time holds no date (all zeros), whose
// text is empty.
inline constexpr std::string_view kDateNotSet = "не задано";

// A calendar date and time of day.
struct TDateTimeParts {
  int Day = 1, Month = 1, Year = 2000, Hour = 0, Minute = 0, Second = 0;
};
// "dd.mm.yyyy", "dd.mm.yyyy hh:mm" and "dd.mm.yyyy hh:mm:ss" (what is not given is 0); false for a
// text of another form or a date or time that does not exist.
bool ReadDateTime(std::string_view text, TDateTimeParts& parts);
bool IsValidDate(int day, int month, int year);
std::string DateText(const TDateTimeParts& parts);             // dd.mm.yyyy
std::string DateTimeText(const TDateTimeParts& parts);         // dd.mm.yyyy hh:mm:ss
std::string DateTimeMinutesText(const TDateTimeParts& parts);  // dd.mm.yyyy hh:mm
std::string TimeText(int hour, int minute);                    // hh:mm
// "hh:mm" with the hour 0..24 and the minute 0..59.
bool ReadTime(std::string_view text, int& hour, int& minute);

// Days since 30.12.1899 (the fraction the time of day) and back, to the second.
bool DaysToParts(double days, TDateTimeParts& parts);
double PartsToDays(const TDateTimeParts& parts);

// Bytes as hexadecimal digits ("01AB"); reading takes exactly two digits a byte.
std::string HexText(std::span<const uint8_t> bytes);
bool ReadHex(std::string_view text, std::span<uint8_t> bytes);
// Bytes as spaced pairs ("10 20 00") and back.
std::string SpacedHexText(std::span<const uint8_t> bytes);
bool ReadSpacedHex(std::string_view text, std::span<uint8_t> bytes);

// A name in double quotes, a quote inside doubled: "Группа ""А""".
std::string Quoted(std::string_view text);
// The text of a quoted name; false when `text` is not exactly one.
bool Unquoted(std::string_view text, std::string& out);

// A record's entries on one line, separated by "; " (a quoted name may hold the separator).
inline constexpr std::string_view kEntrySeparator = "; ";
std::string JoinEntries(const std::vector<std::string>& entries);
std::vector<std::string> SplitEntries(std::string_view line);
// The same for the parts of one entry, separated by ", ".
std::string JoinParts(const std::vector<std::string>& parts);
std::vector<std::string> SplitParts(std::string_view entry);

// Characters of a text field up to its first zero byte (cp1251 in, UTF-8 out), and a text into the
// field: false when it is longer than `room` characters. The rest of the field becomes zero.
std::string FieldText(std::span<const uint8_t> field);
bool PutFieldText(std::string_view text, std::span<uint8_t> field, size_t room);
// Whether a typed text can be held as the meter and the file hold texts, in cp1251; false with the
// problem naming the first character that cannot (it would otherwise be stored as "?").
bool Cp1251Only(std::string_view text, std::string& problem);

}  // namespace value_text
