/*
 * Holds the shared job texts; the declarations in the header expose them to both front ends.
 */
#include "core/job/JobTexts.h"

const char* const kNothingToExchangeText =
    "Обмен с прибором не выполнен.\r\nВыберите хотя бы один параметр для конфигурирования.";
const char* const kProtocolNotSupportedText = "Выбранный протокол обмена не поддерживается";
const char* const kUnknownPasswordLevelText =
    "Неизвестный уровень пароля. Невозможно создать список параметров";
const char* const kVerificationFailedPrefix = "Не пройдена верификация: ";
// OutcomeText returns these three for a succeeded, failed and stopped job.
const char* const kJobSucceededText = "Успешно";
const char* const kJobFailedText = "Ошибки";
const char* const kJobStoppedText = "Прервано";
