#include "domain/ChoiceNames.h"

#include "params/ParameterIndexes.h"

namespace {

constexpr TChoiceName kSeasonTimeKinds[] = {{0, "Всегда летнее"}, {1, "Всегда зимнее"}, {2, "С переходом"}};
constexpr TChoiceName kWeekDays[] = {{1, "Понедельник"}, {2, "Вторник"}, {3, "Среда"},      {4, "Четверг"},
                                     {5, "Пятница"},     {6, "Суббота"}, {0, "Воскресенье"}};
constexpr TChoiceName kTimeZones[] = {
    {0, "GMT+00 Лондон"},      {1, "GMT+01 Берлин, Париж"}, {2, "GMT+02 Калининград"}, {3, "GMT+03 Москва"},
    {4, "GMT+04 Самара"},      {5, "GMT+05 Екатеринбург"},  {6, "GMT+06 Новосибирск"}, {7, "GMT+07 Красноярск"},
    {8, "GMT+08 Иркутск"},     {9, "GMT+09 Якутск"},        {10, "GMT+10 Владивосток"}, {11, "GMT+11 Магадан"},
    {12, "GMT+12 П.-Камчатский"}};
constexpr TChoiceName kWorkModes[] = {
    {0, "Стоп"},        {1, "Пуск"},    {2, "Сброс (архивов)"}, {4, "Калибровка"},
    {5, "Поверка"},     {6, "Расчет ПКЭ"}, {7, "Инициализация (возврат к заводским настройкам)"}};

struct TChoiceEntry {
  int Index;
  std::span<const TChoiceName> Names;
};

constexpr TChoiceEntry kChoices[] = {
    {pi::SeasonTimeKind, kSeasonTimeKinds},
    {pi::WeekStartDay, kWeekDays},
    {pi::TimeZone, kTimeZones},
    {pi::WorkRegime, kWorkModes},
};

}  // namespace

std::span<const TChoiceName> ChoiceNamesOf(int index) {
  for (const TChoiceEntry& entry : kChoices)
    if (entry.Index == index) return entry.Names;
  return {};
}

std::string_view ChoiceName(int index, int value) {
  for (const TChoiceName& choice : ChoiceNamesOf(index))
    if (choice.Value == value) return choice.Name;
  return {};
}
