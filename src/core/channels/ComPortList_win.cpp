#include "core/channels/PCAComPort.h"
#include "core/common/Exceptions.h"
#include "core/common/Wide_win.h"

void FillCOMPortList(std::vector<std::string>* COMPortList, const std::string&, const std::string&) {
  if (!COMPortList) throw Exception("FillCOMPortList: параметр COMPortList не может быть nil");
  // The names of all devices: the buffer starts at 64 KiB and doubles while the system says it is
  // too small or less than 1 KiB of it is left free, five asks at most.
  std::vector<wchar_t> buffer(64 * 1024);
  DWORD used = 0;
  for (int ask = 0; ask < 5; ++ask) {
    used = ::QueryDosDeviceW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    const bool tooSmall = used == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    if (!tooSmall && (used == 0 || buffer.size() - used >= 1024)) break;
    if (ask + 1 < 5) buffer.resize(buffer.size() * 2);
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < used && buffer[i] != L'\0';) {
    const size_t length = wcsnlen(buffer.data() + i, used - i);
    names.push_back(Utf8(buffer.data() + i, length));
    i += length + 1;
  }
  *COMPortList = ComPortNamesInOrder(names);
}
