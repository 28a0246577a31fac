#pragma once
// The names of the days of the week as every list and message of the program writes them.
#include <string_view>

// 1 "Понедельник" ... 7 "Воскресенье"; any other number gives an empty text.
constexpr std::string_view WeekDayName(int day) {
  constexpr std::string_view kNames[] = {"Понедельник", "Вторник", "Среда",      "Четверг",
                                         "Пятница",     "Суббота", "Воскресенье"};
  return day >= 1 && day <= 7 ? kNames[day - 1] : std::string_view();
}
