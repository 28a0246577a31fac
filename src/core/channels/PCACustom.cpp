/*
 * Gives each channel error code its text and the base channel its defaults. Operations a transport
 * does not override fail with code 1. Read and Write turn the outcome of the transport's DoRead or
 * DoWrite into a 0 or -1 result, a last-error code and a running byte count. Both clear the last
 * error first, so a success leaves code 0.
 */
#include "core/channels/PCACustom.h"

// Codes 6 to 9 have no case of their own and fall to the default text.
std::string PCAErrorText(int code) {
  switch (code) {
    case 0:
      return "";
    case 1:
      return "Действие не реализовано.";
    case 2:
      return "Не было начальной инициализации модуля.";
    case 3:
      return "Неверный Handle.";
    case 4:
      return "Неверный тип PCA.";
    case 5:
      return "Превышено время ожидания.";
    case 10:
      return "Порт занят другим приложением.";
    case 11:
      return "Com-порт не найден.";
    case 12:
      return "Ошибка записи в порт";
    case 13:
      return "Ошибка чтения из порта";
    case 14:
      return "Модем не найден.";
    case 15:
      return "Неверное имя порта.";
    case 16:
      return "Не удалось установить соединение с модемом.";
    case 17:
      return "Инициализация модема не прошла.";
    case 18:
      return "Ошибка при создании сокета.";
    case 19:
      return "Удаленный сервер не найден.";
    case 20:
      return "Неверные IP и порт.";
    case 21:
      return "Неверные адрес.";
    case 22:
      return "Соединение потеряно.";
    case 23:
      return "Инициализация порта выполнена с ошибкой.";
    case 24:
      return "Подключенное устройство неопределяется.";
    case 25:
      return "Нет соединения с оптической приставкой.";
    default:
      return "Неизвестный код ошибки.";
  }
}

int TPCACustom::Open() {
  SetLastError(pceNotImplemented);
  return -1;
}

// With these defaults no record matches the channel and every record differs from it.
bool TPCACustom::SameParams(const TChannelParams&) const { return false; }

bool TPCACustom::ParamsDiffer(const TChannelParams&) const { return true; }

int TPCACustom::Close() {
  SetLastError(pceNotImplemented);
  return -1;
}

int TPCACustom::GetParams(TChannelParams&) {
  SetLastError(pceNotImplemented);
  return -1;
}

int TPCACustom::SetParams(const TChannelParams&) {
  SetLastError(pceNotImplemented);
  return -1;
}

// A timed-out DoRead gives -1 with code 13 after CancelIo drops what is pending. A broken link
// gives 22, and an ended stream or a Done with zero bytes gives 19.
int TPCACustom::Read(uint8_t* buffer, size_t count, int timeoutMs, size_t& readCount) {
  readCount = 0;
  SetLastError(pceOK);
  size_t got = 0;
  switch (DoRead(buffer, count, timeoutMs, got)) {
    case TIoOutcome::Done:
      if (got == 0) break;  // a transport that reports success without data: the stream ended
      readCount = got;
      bytesMoved_ += static_cast<int64_t>(got);
      return 0;
    case TIoOutcome::TimedOut:
      CancelIo();
      SetLastError(pceReadError);
      return -1;
    case TIoOutcome::EndOfStream:
      break;
    case TIoOutcome::StartFailed:
      SetLastError(pceConnectionLost);
      return -1;
    case TIoOutcome::Failed:
      SetLastError(pceReadError);
      return -1;
  }
  SetLastError(pceServerNotFound);
  return -1;
}

int TPCACustom::Write(const uint8_t* data, size_t count, size_t& written) {
  written = 0;
  SetLastError(pceOK);
  // The wait comes from WriteWaitMs, so a transport sets its own limit by overriding it: for 100
  // bytes the serial channel allows 20 × 100 + 2000 = 4000 ms.
  const TIoOutcome outcome = DoWrite(data, count, WriteWaitMs(count), written);
  // This is counted before the outcome is examined, so bytes that went out before a failure or
  // timeout still add to BytesMoved.
  bytesMoved_ += static_cast<int64_t>(written);
  switch (outcome) {
    case TIoOutcome::Done:
      return 0;
    case TIoOutcome::TimedOut:
      CancelIo();
      SetLastError(pceWriteError);
      return -1;
    case TIoOutcome::StartFailed:
      SetLastError(pceConnectionLost);
      return -1;
    case TIoOutcome::EndOfStream:
    case TIoOutcome::Failed:
      break;
  }
  // EndOfStream and Failed both end here with code 12.
  SetLastError(pceWriteError);
  return -1;
}

int TPCACustom::LineState() { return pceDeviceUndefined; }
