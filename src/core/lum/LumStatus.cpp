/*
 * Turns statuses and commands into readable Russian text. StatusBaseText holds one text per known
 * status. LumStatusText adds details for a few statuses, and otherwise formats the number of an
 * unknown one. Module10Name and the two interval-word helpers give command names. LumCommandName
 * picks among these by module and always adds the module and code, so even an unknown command can
 * be identified.
 */
#include "core/lum/LumStatus.h"

#include "core/common/Format.h"

namespace {

// The codes 0 to 28 and 100 have texts about the meter's answers, such as device busy, wrong
// password or wrong data format. The codes -1 to -8 have texts about port reads and writes, a
// missing answer, a reply that is not a header, and password input. Any other code gives nullptr,
// which LumStatusText turns into a message with the number.
const char* StatusBaseText(int status) {
  switch (status) {
    case 0:
      return "ошибки нет";
    case 1:
      return "данные не готовы";
    case 2:
      return "неверно поле Cmd";
    case 3:
      return "неверно поле Cmd1";
    case 4:
      return "нет данных";
    case 5:
      return "протокол провалов и перенапряжений пуст";
    case 6:
      return "неверное время начала (больше текущего времени прибора)";
    case 7:
      return "прибор занят";
    case 8:
      return "нет данных с запрашиваемым интервалом усреднения";
    case 9:
      return "карта данных не соответствует команде (интервалу)";
    case 10:
      return "карта фаз не соответствует команде (интервалу)";
    case 11:
      return "запись коэффициентов возможна только после установки прибора в режим \"Калибровка\"";
    case 12:
      return "в данных о протоколе содержится последнее сообщение";
    case 13:
      return "данных в протоколе за запрашиваемый интервал нет";
    case 14:
      return "в ответе последние данные из протокола";
    case 15:
      return "пароль не снят, посылка отклонена";
    case 16:
      return "неверный формат данных";
    case 17:
      return "неверный пароль";
    case 18:
      return "запись данных возможна только после установки режима \"Стоп\"";
    case 19:
      return "прибор уже запущен";
    case 20:
      return "неверный номер модуля";
    case 21:
      return "запрашиваемые данные не соответствуют версии прибора";
    case 22:
      return "недопустимый интервал времени";
    case 23:
      return "посылка содержит последние данные";
    case 24:
      return "данные не найдены";
    case 25:
      return "данных в архиве с полученного времени нет";
    case 26:
      return "данные за текущий период";
    case 27:
      return "недопустимая смена режима работы";
    case 28:
      return "повторная коррекция времени в текущих сутках недопустима";
    case 100:
      return "нарушение логики работы прибора";
    case -1:
      return "ошибка чтения из порта / количество прочитанных данных несоответствует ожидаемому";
    case -2:
      return "ошибка записи в порт / записаны не все необходимые данные";
    case -3:
      return "нет ответа от прибора";
    case -4:
      return "был получен не заголовок посылки ответа";
    case -5:
      // This text ends with a trailing space and no number of its own.
      return "пароль должен содержать максимум ";
    case -6:
      return "недопустимые символы в пароле";
    case -7:
      return "ошибка при задании параметров функции чтения данных";
    case -8:
      return "Отмена ввода пароля";
    default:
      return nullptr;
  }
}

// Codes 1 to 67 of module 10, with gaps at 53, 55 and 63. Those gaps, 0 and anything above 67 give
// nullptr, which LumCommandName reports as an unknown command.
const char* Module10Name(uint8_t code) {
  switch (code) {
    case 1:
      return "Настройка даты/времени автоматического пуска/останова";
    case 2:
      return "Системные данные";
    case 3:
      return "Флаги архивирования";
    case 4:
      return "Калибровочные коэффициенты";
    case 5:
      return "Снять пароль Первого уровня";
    case 6:
      return "Установить пароль Первого уровня";
    case 7:
      return "Данные выводимые на индикатор: Группа 1-8";
    case 8:
      return "Настройки индикатора";
    case 9:
      return "Настройки портов";
    case 10:
      return "Режим работы";
    case 11:
      return "Режим работы импульсных выходов";
    case 12:
      return "Настройки импульсных выходов для генерации энергии";
    case 13:
      return "Настройки импульсных выходов для анализа превышений";
    case 14:
      return "Конфигурация регистратора отклонений";
    case 15:
      return "Настройки измеряемых параметров";
    case 16:
      return "Настройка длительности  интервалов усреднения мощности, тока и напряжения.";
    case 17:
      return "Суточные расписания работы прибора";
    case 18:
      return "Недельное расписания работы прибора";
    case 19:
      return "Сезонные расписания работы прибора";
    case 20:
      return "Расписание особых дней";
    case 21:
      return "Настройка интервалов максимальных нагрузок";
    // This name names neither period; LumCommandName appends the interval word for this code.
    case 22:
      return "Сброс максимальной мощности за сутки или расчетный период";
    case 23:
      return "Коррекция времени";
    case 24:
      return "Настройки протоколов МЭК: 101(1), 101(2), 104(1), 104(2)";
    case 25:
      return "Настройка передачи данных за интервал от 10 до 500 мс, сектор MMEB: Канал(1), Канал(2)";
    case 26:
      return "Настройка передачи данных за интервал от 10 до 500 мс, сектор MMEC: Канал(1), Канал(2)";
    case 27:
      return "Настройка передачи данных за интервал 1с-2ч, сектор MMEB: Канал(1)";
    case 28:
      return "Настройка передачи данных за интервал 1с-2ч, сектор MMEC: Канал(1)";
    case 29:
      return "Настройка передачи данных  по энергии MMEC: Канал(1), Канал(2)";
    case 30:
      return "Настройка передачи данных  по мощности профиля А MMEC: Канал(1), Канал(2)";
    case 31:
      return "Настройка передачи данных  по мощности профиля B MMEC: Канал(1), Канал(2)";
    case 32:
      return "Настройка передачи данных  статистики MMEB: Канал(1)";
    case 33:
      return "Настройка передачи данных  по провалам, перенапряжениям, прерываниям MMEB: Канал(1), Канал(2)";
    case 34:
      return "Настройка передачи данных  по провалам, перенапряжениям, прерываниям MMEC: Канал(1), Канал(2)";
    case 35:
      return "Описание web - страниц";
    case 36:
      return "Дополнительные настройки портов";
    case 37:
      return "Настройки PPP";
    case 38:
      return "Настройки протокола Modbus";
    case 39:
      return "Настройка передачи кратковременной дозы Фликера, сектор MMEB: Канал(1), Канал(2)";
    case 40:
      return "Настройка передачи длительной дозы Фликера, сектор MMEB: Канал(1), Канал(2)";
    case 41:
      return "Дополнительные параметры измерения/расчета";
    case 42:
      return "Настройки протокола Орбис";
    case 43:
      return "Снять пароль Второго уровня";
    case 44:
      return "Снять пароль Третьего уровня";
    case 45:
      return "Установить пароль Второго уровня";
    case 46:
      return "Контрастность индикатора до выключения прибора";
    case 47:
      return "Постоянная счетчика";
    case 48:
      return "Переход на сезонное время";
    case 49:
      return "Начало интервалов измерения";
    case 50:
      return "Дата/Время, часовой пояс";
    case 51:
      return "Настройки Ethernet";
    case 52:
      return "Настройка передачи данных за интервал 1с-2ч, сектор MMEB: Канал(2)";
    case 54:
      return "Настройка передачи данных  статистики MMEB: Канал(2)";
    case 56:
      return "Настройка передачи данных за интервал 1с-2ч, сектор MMEC: Канал(2)";
    case 57:
      return "Настройка передачи величины коррекции энергии, сектор MMEC: Канал(1), Канал(2)";
    case 58:
      return "Настройка передачи данных статистики MMEC: Канал(1), Канал(2)";
    case 59:
      return "Флаг запрета калибровки";
    case 60:
      return "Настройки протокола NTP";
    case 61:
      return "Флаги архивирования 1с-2ч. Часть 1";
    case 62:
      return "Флаги архивирования 1с-2ч. Часть 2";
    case 64:
      return "Температура внутри корпуса прибора";
    case 65:
      return "Перезагрузка прибора";
    case 66:
      return "Перезагрузка коммуникационных интерфейсов и протоколов";
    case 67:
      return "Полная модификация прибора";
    default:
      return nullptr;
  }
}

// The interval words of the maximum-power commands.
const char* MaxPowerIntervalWord(uint8_t interval) {
  // Used after a name that already ends in a full stop and a space. Header codes 5 and 6 are the
  // day and billing-period maximum-power commands; any other code yields a fallback text instead
  // of nullptr.
  switch (interval) {
    case 5:
      return "Сутки";
    case 6:
      return "Месяц";
    default:
      return "Неизвестный интервал времени.";
  }
}

// Unlike the word above, this one brings its own leading space and full stop, because it is
// appended straight to the module-10 name of code 22.
const char* MaxPowerResetIntervalWord(uint8_t interval) {
  switch (interval) {
    case 5:
      return " Сутки.";
    case 6:
      return " Месяц.";
    default:
      return "Неизвестный интервал времени.";
  }
}

}  // namespace

std::string LumStatusText(int status, int expectedBytes, int receivedBytes, bool checksumWrong) {
  const char* base = StatusBaseText(status);
  // An unknown code keeps its number; for example, 42 gives the unknown-error text followed by
  // "(42)".
  if (!base) return "неизвестная ошибка (" + std::to_string(status) + ")";
  std::string text = base;
  // Only this status gets the length limit and a word appended to its base text.
  if (status == dsPasswordTooLong) text += std::to_string(kMaxPasswordLength) + " символов";
  if (status == dsReadError) {
    // The byte counts are added only when at least one is nonzero, so a read error with no counts
    // keeps its bare text.
    if (expectedBytes != 0 || receivedBytes != 0)
      text += Format(". Ожидалось, байт: %d, Прочитано, байт: %d", {expectedBytes, receivedBytes});
    // The checksum note is independent of the counts, but it is only ever added to the read-error
    // text.
    if (checksumWrong) text += ". Неверная контрольная сумма ответа";
  }
  return text;
}

// The interval matters only for module 1 code 7 and module 10 code 22; for every other command it
// is ignored.
std::string LumCommandName(uint8_t module, uint8_t code, uint8_t interval) {
  std::string name;
  switch (module) {
    case 0:
      // Module 0 knows only code 1; every other code in it is reported as an unknown command.
      name = code == 1 ? "Доп. инф-ия о модификации прибора" : "\"Неизвестная команда!!!\"";
      break;
    case 1:
      // For example, module 1, code 7, interval 5 gives the profile A and B name, then the day
      // word, then "[1, 7]".
      if (code == 7)
        name = std::string("Максимальная мощность по профилям A и B. ") + MaxPowerIntervalWord(interval);
      else
        name = "\"Неизвестная команда!!!\"";
      break;
    case 10:
      if (const char* n = Module10Name(code)) {
        name = n;
        // For example, code 22 with interval 6 becomes the reset name followed by " Месяц.", and
        // an unknown interval appends the fallback text instead.
        if (code == 22) name += MaxPowerResetIntervalWord(interval);
      } else {
        name = "\"Неизвестная команда!!!\"";
      }
      break;
    default:
      name = "\"Неизвестный модуль!!!\"";
      break;
  }
  // The bracketed module and code are added in every case, including the unknown-module and
  // unknown-command names.
  return name + Format(" [%d, %d]", {module, code});
}
