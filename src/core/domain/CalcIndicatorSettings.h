#pragma once
// What the "Расчет" and "Индикатор" sections decide about their values: the choices offered for
// the calculation intervals and the statistics intervals, and how the contrast is stored.
#include <array>
#include <cstdint>
#include <string_view>

// The quantities of the nine statistics intervals, in the order of their parameters (the union
// interval's neighbours #27217-#27225): the section's captions for the quantities the parameter
// table names; its "K~0" and "K~2" have no parameter of their own beside the unbalance factors.
inline constexpr std::array<std::string_view, 9> kStatisticsIntervalQuantities = {
    "@dU", "@dUу", "@dU~+~/~-", "K~U", "K~U~(~n~)", "@dU1", "K~0~u", "K~2~u", "K~U ig"};
// The quantities of the twelve marked-values switches (#27226-#27237).
inline constexpr std::array<std::string_view, 12> kMarkedValuesQuantities = {
    "@dU", "@dUу", "@dU~+~/~-", "K~U", "K~U~(~n~)", "@dU1", "K~0", "K~2", "K~U ig", "P~s~t", "P~l~t", "@DF"};

// The statistics interval of a quantity: the three choices and their stored codes.
inline constexpr std::array<uint8_t, 3> kStatisticsIntervalCodes = {1, 3, 5};
inline constexpr std::array<std::string_view, 3> kStatisticsIntervalCaptions = {"150T", "1 минута",
                                                                                "10 минут"};
// The choice of a stored code; −1 when none offers it (0, or codes the section has no choice for).
int StatisticsIntervalChoice(uint8_t code);

// The union interval and the quality calculation interval: the choice is the stored code.
inline constexpr std::array<std::string_view, 2> kSyncUnionIntervalCaptions = {"Одна минута", "Десять минут"};
inline constexpr std::array<std::string_view, 2> kPkeCalcIntervalCaptions = {"Сутки", "Неделя"};
inline constexpr std::array<std::string_view, 2> kMarkedValuesCaptions = {"Учитывать", "Не учитывать"};
inline constexpr std::array<uint8_t, 2> kMarkedValuesCodes = {1, 0};

// The contrast is shown −50..50 and stored 0..100: the shown value rounded to a whole number plus
// 50 (values beyond the range are brought into it).
inline constexpr int kContrastShownMin = -50;
inline constexpr int kContrastShownMax = 50;
uint8_t ContrastStored(double shown);
int ContrastShown(uint8_t stored);
