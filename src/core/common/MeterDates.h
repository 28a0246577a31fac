#pragma once
// Dates the meter's firmware reports as its compiler wrote them ("Mar 14 2024", the day padded with
// a blank below 10), in the program's date format ("14.03.2024").
#include <string>
#include <string_view>

// The date as dd.mm.yyyy; any text that is not such a date is given back as it is.
std::string MeterDateText(std::string_view text);
