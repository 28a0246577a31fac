/*
 * Holds every text fragment that parameter names are built from, as constexpr string_view tables
 * in namespace name_text. A table's position in the array is the index that name elements store,
 * so reordering entries changes the names that existing indices produce. Entries marked with %s or
 * %d are printf-style formats that take exactly as many arguments as they have placeholders. The
 * run prefixes end in "(" and get a number and kIECRunClose appended. The error texts at the end
 * are the messages thrown when a host setter refuses a host.
 */
#pragma once
// The texts from which the display names of the parameters are composed. They are kept byte for
// byte: Cyrillic and Latin look-alike letters are mixed on purpose ("K~U" with a Latin K next to
// "К~0~u" with a Cyrillic К) and must not be "corrected". UTF-8.
#include <array>
#include <string_view>

namespace name_text {
using S = std::string_view;

// Suffixes and texts of the composite name elements.
// Maximally, normally permissible.
inline constexpr std::array<S, 2> kLimitKindSuffixes = {" ~п~р~е~д", " ~н~д"};
// Upward, downward.
inline constexpr std::array<S, 2> kDirectionSuffixes = {" ~в", " ~н"};
// Indexed by the stored attribute of a maximum-power element, so SetAttribute accepts only 0 to 2.
// Each quantity therefore yields three names.
inline constexpr std::array<S, 3> kMaxPowerAttributes = {
    "значение максимума",
    "время максимума",
    "флаг сброса",
};
// Index 0 is the daily interval and index 1 the billing-period one. The index lives at the end of
// the interval host chain.
inline constexpr std::array<S, 2> kMaxPowerIntervals = {"за сутки", "за РП"};
// The profile index 0 or 1 is read from the end of the profile host chain. It comes after
// kMaxPowerPrefix with no separator between them.
inline constexpr std::array<S, 2> kMaxPowerProfiles = {"профиль А", "профиль Б"};
// Ends in ". " so that the profile text can follow it directly in the profile name.
inline constexpr S kMaxPowerPrefix = "Максимумы мощности. ";
// Separates every level of a maximum-power name: profile, interval, symbol and attribute.
inline constexpr S kMaxPowerSeparator = ". ";
// The quantities of one maximum-power interval, in parameter order.
inline constexpr std::array<S, 8> kMaxPowerQuantities = {
    "P~+", "P~-", "Q(1) [1]", "Q(1) [2]", "Q(1) [3]", "Q(1) [4]", "S~+", "S~-",
};

// Attributes of the parameters of an IEC channel list.
inline constexpr std::array<S, 4> kIECQuadrupleAttributes = {
    "Активность",
    "Режим передачи",
    "Нижний лимит",
    "Верхний лимит",
};
// The first two entries match those of the quadruple and pair tables, so attribute indices 0 and 1
// mean the same thing in all three.
inline constexpr std::array<S, 3> kIECTripleAttributes = {"Активность", "Режим передачи", "Приращение"};
inline constexpr std::array<S, 2> kIECPairAttributes = {"Активность", "Режим передачи"};

// Limit pairs and up/down sets.
inline constexpr S kAnharmonicityName = "K~U";
// Holds one %s, so formatting it takes exactly one string, the harmonic number text.
inline constexpr S kAnharmonicityHarmonicFormat = "K~(%s~)";
// Also holds a single %s, here for the interharmonic order.
inline constexpr S kAnharmonicityInterharmonicFormat = "K ig ~(%s~)";
// Two symbols, indexed 0 and 1, used as base names of limit pairs.
inline constexpr std::array<S, 2> kAsymmetryNames = {"К~0~u", "К~2~u"};
// Two flicker names, short-term at index 0 and long-term at index 1.
inline constexpr std::array<S, 2> kFlickerNames = {"Кратковременная доза Фликера", "Длительная доза Фликера"};
inline constexpr S kNominalFrequencyName = "F~н~о~м";
inline constexpr S kFrequencyDeviationName = "@DF";
// Phase voltages, line voltages.
inline constexpr std::array<S, 2> kVoltageDeviationPrefixes = {"Фазное: ", "Междуфазное: "};
// Four voltage quantities. Each can be combined with one of the two prefixes and one of the two
// superscripts below.
inline constexpr std::array<S, 4> kVoltageDeviationQuantities = {"U", "Uуст", "U+", "U-"};
// Two entries, so a superscript index is 0 or 1.
inline constexpr std::array<S, 2> kVoltageDeviationSuperscripts = {"^I^I", "^I"};
inline constexpr std::array<S, 3> kVoltageDeviationLevels = {
    "Уровень провала напряжения",
    "Уровень перенапряжения",
    "Уровень прерывания напряжения",
};

// Plain names of the simple groups, in index order.
inline constexpr std::array<S, 2> kStartStopNames = {
    "Желаемые дата/время пуска прибора",
    "Желаемые дата/время стопа прибора",
};
// Thirteen names in index order. Entry 2 ends with a space that belongs to the name and must be
// kept.
inline constexpr std::array<S, 13> kDateTimeNames = {
    "Текущие дата/время",
    "Дата/время пуска прибора",
    "Вид сезонного времени ",
    "Время перехода на летний период",
    "Время перехода на зимний период",
    "Признак автоматического расчета времени перехода на летнее время",
    "Признак автоматического расчета времени перехода на зимнее время",
    "Час начала суток",
    "День начала недели",
    "День начала месяца",
    "Часовой пояс",
    "Время перехода на летний период рассчитанное автоматически",
    "Время перехода на зимний период рассчитанное автоматически",
};
inline constexpr std::array<S, 8> kDeviceInfoNames = {
    "Версия ПО",
    "Версия ПО DSP",
    "Время создания ПО",
    "Дата создания ПО",
    "Дата создания ПО Dsp",
    "Модификация прибора",
    "Конструктивное исполнение",
    "Модификация прибора (полная)",
};
// Five archiving intervals, each a complete name with its group prefix "Архивирование: " built in.
inline constexpr std::array<S, 5> kArchivingNames = {
    "Архивирование: Интервал 1с-2ч",           "Архивирование: Интервал 1 минута",
    "Архивирование: Интервал 10 минут",        "Архивирование: Интервал 2 часа",
    "Архивирование: Интервал 1 сутки(неделя)",
};
inline constexpr std::array<S, 2> kCalibrationNames = {
    "Калибровочные коэффициенты",
    "Флаг запрета калибровки",
};
inline constexpr std::array<S, 2> kPasswordNames = {"Пароль 1 уровня", "Пароль 2 уровня"};
// Holds one %d, so each display group number fills it to give one name per group.
inline constexpr S kDisplayGroupFormat = "Группа отображения №%d";
inline constexpr std::array<S, 4> kIndicatorNames = {
    "Время отображения параметра",
    "Контрастность",
    "Подсветка",
    "Контрастность, действующая дo выключения прибора",
};
// Main and additional settings alike.
inline constexpr std::array<S, 4> kPortNames = {
    "Порт RS-485(1)",
    "Порт RS-485(2)",
    "Порт RS-232",
    "Порт IrDA",
};
// A group text. The three entries of kEthernetNames that follow it belong to the same group.
inline constexpr S kEthernetUnion = "Интерфейс Ethernet";
inline constexpr std::array<S, 3> kEthernetNames = {"IP адрес", "Маска подсети", "Основной шлюз"};
inline constexpr S kPppUnion = "PPP";
inline constexpr std::array<S, 6> kPppNames = {
    "Логин",
    "Пароль",
    "Команды инициализации модема",
    "Команды дополнительной инициализации",
    "Телефонный номер",
    "Время на подключение",
};
inline constexpr S kWorkRegimeName = "Режим работы прибора";
inline constexpr std::array<S, 3> kImpulseIONames = {"Назначения выходов", "Телеметрия", "Телесигнализация"};
inline constexpr S kMeterConstantName = "Постоянная счетчика";
inline constexpr S kDeviationsName = "Конфигурация регистратора";
inline constexpr std::array<S, 6> kVoltageInputNames = {
    "Вход напряжения",   "Коэффициент трансформации ТН",
    "U~н~о~м ~ф",        "U~н~о~м ~м~ф",
    "Схема подключения", "Номинальное напряжение для анализа провалов и перенапряжений",
};
inline constexpr std::array<S, 3> kCurrentInputNames = {
    "Вход тока",
    "Коэффициент трансформации ТТ",
    "Входные сигналы тока",
};
inline constexpr S kTransformationUseName = "Использование коэффициентов трансформации";
inline constexpr std::array<S, 4> kCalcIntervalNames = {
    "Длительность измерений: Миллисекундный интервал",
    "Длительность измерений: Секундный/минутный интервал",
    "Длительность измерений: Минутный интервал мощности по профилю А",
    "Длительность измерений: Минутный интервал мощности по профилю В",
};
inline constexpr std::array<S, 4> kScheduleNames = {
    "Зоны: Сутки",
    "Зоны: Недели",
    "Зоны: Сезоны",
    "Зоны: Особые дни",
};
inline constexpr S kMaxLoadZonesName = "Зоны максимальных нагрузок";
inline constexpr std::array<S, 2> kTimeCorrectionNames = {
    "Автоматическая коррекция времени",
    "Программная коррекция времени",
};
// Holds a single %d for the web page number, in the same way as kDisplayGroupFormat.
inline constexpr S kWebPageFormat = "Описание web-страницы №%d";
// As a union text this gives names like "Modbus.Адрес прибора".
inline constexpr S kModbusUnion = "Modbus";
inline constexpr std::array<S, 2> kModbusNames = {"Режим работы", "Адрес прибора"};
inline constexpr std::array<S, 2> kMeasuringCalcNames = {
    "Интервал объединения для синхронизации",
    "Интервал для расчета ПКЭ",
};
inline constexpr S kStatisticsIntervalUnion = "Интeрвал для расчета статистики";
// Nine statistics quantities, all under the union text kStatisticsIntervalUnion.
inline constexpr std::array<S, 9> kStatisticsIntervalNames = {
    "@dU", "@dUу", "@dU~+~/~-", "K~U", "K~U~(~n~)", "@dU1", "К~0~u", "К~2~u", "K~U ig ~(~m~)",
};
inline constexpr S kMarkedValuesUnion = "Учет маркированных значений при расчете статистики";
// Twelve entries: the statistics quantities, then Pst, Plt and @DF.
inline constexpr std::array<S, 12> kMarkedValuesNames = {
    "@dU",   "@dUу",  "@dU~+~/~-",     "K~U", "K~U~(~n~)", "@dU1",
    "К~0~u", "К~2~u", "K~U ig ~(~m~)", "Pst", "Plt",       "@DF",
};
inline constexpr S kOrbisUnion = "Орбис";
// Equal to the second Modbus name. Because equal texts are pooled, both elements point to one
// shared string.
inline constexpr S kOrbisName = "Адрес прибора";
inline constexpr S kNtpUnion = "NTP";
inline constexpr std::array<S, 4> kNtpNames = {
    "Синхронизация по NTP разрешена",
    "IP-адрес NTP-сервера",
    "IP-порт",
    "Допустимое время работы после потери связи с сервером",
};
inline constexpr S kTemperatureUnion = "Температура";
inline constexpr S kTemperatureName = "Температура внутри корпуса прибора";

// IEC channels: channel texts, settings unions and their names.
inline constexpr std::array<S, 2> kIECChannelTexts = {"МЭК-Канал(1)", "МЭК-Канал(2)"};
// Indexed by channel 0 or 1, in the same order as kIECChannelTexts.
inline constexpr std::array<S, 2> kIEC101Unions = {
    "МЭК-101(1) Общие настройки",
    "МЭК-101(2) Общие настройки",
};
inline constexpr std::array<S, 2> kIEC104Unions = {
    "МЭК-104(1) Общие настройки",
    "МЭК-104(2) Общие настройки",
};
// Six settings of each IEC-101 channel, to be joined under one of the two unions above.
inline constexpr std::array<S, 6> kIEC101Names = {
    "Адресное поле в канале", "Номер КП",           "Адресное поле ASDU", "Адресное поле АОИ",
    "Поле причины передачи",  "Базовый адрес ASDU",
};
// Seven IEC-104 settings. The first two have the same wording as the last two IEC-101 names.
inline constexpr std::array<S, 7> kIEC104Names = {
    "Поле причины передачи", "Базовый адрес ASDU", "t1", "t2", "t3", "k", "w",
};

// IEC channel block texts.
inline constexpr S kIECBlock10T = "10T";
inline constexpr S kIECBlockSecondsToHours = "1с-2ч";
inline constexpr S kIECBlockEnergy = "Энергия";
inline constexpr S kIECBlockEnergyCorrection = "Коррекция энергии";
// Starts with a space, unlike the block texts around it.
inline constexpr S kIECEnergyCorrectionSuffix = " кор";
inline constexpr S kIECBlockPower = "Мощность.";
// Indexed by profile 0 or 1; each entry begins with a space.
inline constexpr std::array<S, 2> kIECPowerProfiles = {" Профиль А", " Профиль B"};
// Label suffixes indexed the same way as kIECPowerProfiles.
inline constexpr std::array<S, 2> kIECPowerLabelSuffixes = {" A", " B"};
inline constexpr S kIECBlockStatistics = "Статистика";
inline constexpr S kIECBlockEvents = "Динамические события";
inline constexpr S kIECBlockFlicker = "Доза фликера";
// Twelve labels: six short-term ones, then six long-term ones over the same six phase endings.
inline constexpr std::array<S, 12> kIECFlickerLabels = {
    "P~S~t~ ~a", "P~S~t~ ~в", "P~S~t~ ~c", "P~S~t~ ~a~в", "P~S~t~ ~в~c", "P~S~t~ ~с~a",
    "P~L~t~ ~a", "P~L~t~ ~в", "P~L~t~ ~c", "P~L~t~ ~a~в", "P~L~t~ ~в~c", "P~L~t~ ~с~a",
};

// 10T list.
inline constexpr std::array<S, 55> kIEC10TLabels = {
    "Маркер ~а", "U~а ~д",      "K~U~а",     "I~а ~д",      "K~I~а",    "P~а",     "Q~а",         "S~а",
    "K~P ~а",    "Маркер ~в",   "U~в ~д",    "K~U~в",       "I~в ~д",   "K~I~в",   "P~в",         "Q~в",
    "S~в",       "K~P ~в",      "Маркер ~c", "U~c ~д",      "K~U~c",    "I~c ~д",  "K~I~c",       "P~c",
    "Q~c",       "S~c",         "K~P ~c",    "Маркер ~а~в", "U~а~в ~д", "K~U~а~в", "Маркер ~в~c", "U~в~c ~д",
    "K~U~в~c",   "Маркер ~c~а", "U~c~а ~д",  "K~U~c~а",     "U~0",      "I~0",     "P~0",         "Q~0",
    "S~0",       "U~1",         "I~1",       "P~1",         "Q~1",      "S~1",     "U~2",         "I~2",
    "P~2",       "Q~2",         "S~2",       "P",           "Q",        "S",       "K~P",
};

// 1с-2ч list: single records of the phase blocks [record][A, B, C], the run prefixes of the
// phase blocks [run][A, B, C] (harmonic runs 0-5 over n = 2..50, interharmonic runs 6-7 over
// m = 1..49), the same for the line blocks [record][AB, BC, CA], then the common records and the
// prefixes of the total-harmonic runs. A run label is prefix + number + kIECRunClose.
inline constexpr std::array<std::array<S, 3>, 20> kIECPhaseRecords = {{
    {"Маркер ~а", "Маркер ~в", "Маркер ~c"},
    {"U~а ~д", "U~в ~д", "U~c ~д"},
    {"U~а", "U~в", "U~c"},
    {"@dU~а", "@dU~в", "@dU~c"},
    {"@dU~а(1)", "@dU~в(1)", "@dU~c(1)"},
    {"@dU~+ ~а", "@dU~+ ~в", "@dU~+ ~c"},
    {"@dU~- ~а", "@dU~- ~в", "@dU~- ~c"},
    {"K~U~а", "K~U~в", "K~U~c"},
    {"@j~U~а~-~в", "@j~U~в~-~с", "@j~U~c~-~а"},
    {"I~а ~д", "I~в ~д", "I~c ~д"},
    {"I~а", "I~в", "I~c"},
    {"K~I~а", "K~I~в", "K~I~c"},
    {"@j~U~I~а(1)", "@j~U~I~в(1)", "@j~U~I~c(1)"},
    {"P~а", "P~в", "P~c"},
    {"P~а(1)", "P~в(1)", "P~c(1)"},
    {"Q~а", "Q~в", "Q~c"},
    {"Q~а(1)", "Q~в(1)", "Q~c(1)"},
    {"S~а", "S~в", "S~c"},
    {"S~а(1)", "S~в(1)", "S~c(1)"},
    {"K~P ~а", "K~P ~в", "K~P ~c"},
}};
// Eight runs times three phases. Runs 0 to 5 cover n = 2..50 and runs 6 to 7 cover m = 1..49, so
// 49 labels each, 8 × 49 × 3 = 1176 in all. Example: "K~U~a(" + "2" + ")" gives "K~U~a(2)".
inline constexpr std::array<std::array<S, 3>, 8> kIECPhaseRuns = {{
    {"K~U~a(", "K~U~в(", "K~U~c("},
    {"K~I~a(", "K~I~в(", "K~I~c("},
    {"@j~U~I~a(", "@j~U~I~в(", "@j~U~I~c("},
    {"P~a(", "P~в(", "P~c("},
    {"Q~a(", "Q~в(", "Q~c("},
    {"S~a(", "S~в(", "S~c("},
    {"K~U ig ~a(", "K~U ig ~в(", "K~U ig ~c("},
    {"K~I ig ~a(", "K~I ig ~в(", "K~I ig ~c("},
}};
// Nine line records across the three line pairs AB, BC and CA, which gives 27 labels.
inline constexpr std::array<std::array<S, 3>, 9> kIECLineRecords = {{
    {"Маркер ~а~в", "Маркер ~в~c", "Маркер ~c~а"},
    {"U~а~в ~д", "U~в~c ~д", "U~c~а ~д"},
    {"U~а~в", "U~в~c", "U~c~а"},
    {"@dU~а~в", "@dU~в~c", "@dU~c~а"},
    {"@dU~а~в(1)", "@dU~в~c(1)", "@dU~c~а(1)"},
    {"@dU~+ ~а~в", "@dU~+ ~в~c", "@dU~+ ~c~а"},
    {"@dU~- ~а~в", "@dU~- ~в~c", "@dU~- ~c~а"},
    {"K~U~а~в", "K~U~в~c", "K~U~c~а"},
    {"@j~U~а~в~-~в~с", "@j~U~в~c~-~с~а", "@j~U~c~а~-~а~в"},
}};
// Two line runs times three pairs. Each prefix is closed by a number and kIECRunClose.
inline constexpr std::array<std::array<S, 3>, 2> kIECLineRuns = {{
    {"K~U~a~в(", "K~U~в~c(", "K~U~c~a("},
    {"K~U ig ~a~в(", "K~U ig ~в~c(", "K~U ig ~c~a("},
}};
// Thirty-seven records that belong to no single phase.
inline constexpr std::array<S, 37> kIECCommonRecords = {
    "U~0",  "I~0",   "@j~U~I~0", "P~0",   "Q~0",      "S~0", "U~1",    "I~1", "@j~U~I~1", "P~1",
    "Q~1",  "S~1",   "U~2",      "I~2",   "@j~U~I~2", "P~2", "Q~2",    "S~2", "Маркер F", "F",
    "@DF",  "K~0~u", "K~2~u",    "K~0~i", "K~2~i",    "P",   "P(1)",   "Q",   "Q(1)",     "S",
    "S(1)", "K~P",   "@dU1",     "Uср",   "U(1)ср",   "Iср", "I(1)ср",
};
// Total-harmonic prefixes. Like the phase runs, each takes a number and kIECRunClose after it.
inline constexpr std::array<S, 3> kIECTotalRuns = {"P(", "Q(", "S("};
// Closes every run label, since each run prefix ends in "(".
inline constexpr S kIECRunClose = ")";

// Energy list: three runs (totals, day, billing period).
inline constexpr std::array<S, 3> kIECEnergyRunSuffixes = {" с нарастанием", " за сутки", " за РП"};
// Index-aligned with kIECEnergyRunSuffixes: 0 totals, 1 day, 2 billing period.
inline constexpr std::array<S, 3> kIECEnergyLabelSuffixes = {" Итог", " Сутки", " РП"};
// Twenty-one symbols, with the loss symbol at entry 8. Leaving it out of the day and
// billing-period runs gives 21 + 20 + 20 = 61 energy labels.
inline constexpr std::array<S, 21> kIECEnergySymbols = {
    "W~а+",      "W~а-",      "W~p(1) [1]", "W~p(1) [2]", "W~p(1) [3]", "W~p(1) [4]", "W~s+",
    "W~s-",      "W~п",       "W~а(1)+",    "W~а(1)-",    "W~а~1+",     "W~а~1-",     "W~p~1 [1]",
    "W~p~1 [2]", "W~p~1 [3]", "W~p~1 [4]",  "W~p[1]",     "W~p[2]",     "W~p[3]",     "W~p[4]",
};
// Left out of the day and billing-period runs.
inline constexpr S kIECEnergyLossSymbol = "W~п";

// Power list.
inline constexpr std::array<S, 27> kIECPowerLabels = {
    "P~а+",    "P~а-",   "Q(1) [1]", "Q(1) [2]", "Q(1) [3]", "Q(1) [4]", "S+",      "S-",      "P~п ~а",
    "P~п ~в",  "P~п ~с", "P~а(1)+",  "P~а(1)-",  "P~а~1+",   "P~а~1-",   "Q~1 [1]", "Q~1 [2]", "Q~1 [3]",
    "Q~1 [4]", "Q[1]",   "Q[2]",     "Q[3]",     "Q[4]",     "Q+",       "Q-",      "Q(1)+",   "Q(1)-",
};

// Statistics list: phases of the six phase blocks, the six label formats (symbol, superscript,
// phase), the phase forms of the harmonic runs, and the texts of the groups.
inline constexpr std::array<S, 6> kIECStatPhases = {"a", "в", "c", "a~в", "в~c", "c~a"};
// Each format holds three %s: symbol, superscript and phase. Example: "%s%s~%s ~в" with "@dU",
// "^I^I" and "a" gives "@dU^I^I~a ~в".
inline constexpr std::array<S, 6> kIECStatFormats = {
    "%s%s~%s ~н~б", "%s%s~%s ~в", "%s%s~%s ~н", "%s%s~%s ~н~м", "%s%s~%s T1", "%s%s~%s T2",
};
// Each holds one %d for the harmonic number, listed in the same phase order as kIECStatPhases.
inline constexpr std::array<S, 6> kIECStatHarmonicPhaseFormats = {
    "a(%d)", "в(%d)", "с(%d)", "a~в(%d)", "в~c(%d)", "c~a(%d)",
};
inline constexpr S kIECStatDeviation = "@dU";
inline constexpr S kIECStatDeviation1 = "@dU(1)";
inline constexpr S kIECStatDeviationPlus = "@dU~(~+~)";
inline constexpr S kIECStatDeviationMinus = "@dU~(~-~)";
inline constexpr std::array<S, 2> kIECStatSuperscripts = {"^I^I", "^I"};
inline constexpr S kIECStatNonsinusoidality = "K~U";
// The trailing space is part of the text.
inline constexpr S kIECStatPst = "P~s~t ";
inline constexpr S kIECStatPlt = "P~l~t ";
// Also ends in a space, like kIECStatPst and kIECStatPlt.
inline constexpr S kIECStatInterharmonic = "K~U ig ";
// Duration labels of the first phase block; the other blocks replace its ending.
inline constexpr std::array<S, 6> kIECStatDurationLabels = {
    "@S @Dt~п^I^I~a",   "@S @Dt~п^I~a",     "@S @Dt~п~е~р^I^I~a",
    "@S @Dt~п~е~р^I~a", "@S @Dt~п~р^I^I~a", "@S @Dt~п~р^I~a",
};
// Entry 0 is the ending that the labels above carry. Replacing it with entry 4 turns "@S
// @Dt~п~р^I~a" into "@S @Dt~п~р^I~в~c".
inline constexpr std::array<S, 6> kIECStatDurationEndings = {"~a", "~в", "~c", "~a~в", "~в~c", "~c~a"};
// Holds three %s, filled in order.
inline constexpr S kIECStatMarkedFormat = "N~м~а~р~к %s%s %sсут";
inline constexpr S kIECStatMarkedVoltage = "U~";
inline constexpr S kIECStatDeviationPositive = "@dU1";
inline constexpr S kIECStatFrequencyDeviation = "@DF";
inline constexpr S kIECStatFrequencySuperscript = " ";
inline constexpr std::array<S, 2> kIECStatAsymmetry = {"K~0~u", "K~2~u"};
inline constexpr std::array<S, 4> kIECStatWorkTimes = {
    "TC^I^I~р~а~б",
    "TC^I~р~а~б",
    "TC^I^I~п~р~о~с~т",
    "TC^I~п~р~о~с~т",
};
inline constexpr S kIECStatAllPhases = "a~в~c";
inline constexpr S kIECStatFrequency = "F";
// Holds two %s, the first before the space and the second before "сут".
inline constexpr S kIECStatFaultFormat = "%s %sсут";
inline constexpr S kIECStatFaultText = "Непр-ть изм.";

// Events list: the seven phase texts and the seven label formats.
inline constexpr std::array<S, 7> kIECEventPhases = {"a", "в", "c", "a~в", "в~c", "c~a", "a~в~c"};
// Seven formats, each with one %s, over seven phases give 49 labels. Example: "@dU~%s ~п" with
// "a~в~c" gives "@dU~a~в~c ~п".
inline constexpr std::array<S, 7> kIECEventFormats = {
    "@dU~%s ~п",      "@Dt~%s ~п",        "U~о~п ~%s ~п", "K~п~е~р~U~%s",
    "@Dt~п~е~р~U~%s", "U~о~п ~%s ~п~е~р", "@Dt~%s ~п~р~",
};

// Error texts.
inline constexpr S kReturnDriverElementError =
    "TCustomDriverNames.ReturnDriverElement. Ошибочные входные данные.";
// Thrown by TElementNameParamLimNorm::SetHostParamName when it refuses a null host or a host that
// would close a loop.
inline constexpr S kLimNormHostError = "TElementNameParamLimNorm.SetHostParamName. Ошибочные входные данные.";
inline constexpr S kMaxPowerAttributeHostError =
    "TElementNameOneMaxPowerAttribute.SetHostParamName. Ошибочные входные данные.";
// The message SetHostInterval throws when it refuses a host.
inline constexpr S kMaxPowerIntervalHostError =
    "TElementNameMaxPowerInterval.SetHostInterval. Ошибочные входные данные.";
// The message SetHostProfile throws when it refuses a host.
inline constexpr S kMaxPowerProfileHostError =
    "TElementNameMaxPowerProfile.SetHostProfile Ошибочные входные данные.";
inline constexpr S kMaxPowerTripleError =
    "TDriverNamesRelativeFactory.SetNamesMaxPowerParameter. Не инициализирован необходимые элементы.";
}  // namespace name_text
