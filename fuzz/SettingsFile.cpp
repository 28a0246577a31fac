// Fuzzes the settings-file reader: any bytes give a set of entries that writes back to a file that
// reads to the same entries (nothing read is lost on a save), and the stored connection list either
// loads or is refused with a message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/connections/ConnectionList.h"
#include "core/settings/MemIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TMemIniFile ini = TMemIniFile::FromBytes(bytes);
  const std::string text = ini.Text();
  // Written back and read again, the file is the same.
  TMemIniFile again = TMemIniFile::FromBytes(text);
  if (again.Text() != text) std::abort();

  // The program's own entries read as values or their defaults, never a fault.
  (void)ini.ReadInteger("Подключения", "Выбрано", -1);
  (void)ini.ReadBool("Подтверждения", "ЧтениеИзПрибора", false);
  if (const auto stored = ini.ReadBinary("Подключения", "Список")) {
    TccnConnectionList list;
    std::string error;
    if (!list.LoadFromBytes(*stored, sfBinary, &error) && error.empty()) std::abort();
    // A save keeps every other entry: only the list's value changes.
    ini.WriteBinary("Подключения", "Список", list.SaveToBytes(sfBinary));
    TMemIniFile saved = TMemIniFile::FromBytes(ini.Text());
    if (saved.ReadBinary("Подключения", "Список") != list.SaveToBytes(sfBinary)) std::abort();
    if (saved.ReadString("Подтверждения", "ЗаписьВПрибор", "-") !=
        again.ReadString("Подтверждения", "ЗаписьВПрибор", "-"))
      std::abort();
  }
  // Whatever the reader made of the foreign lines, what the program writes reads back, in a file
  // that reads to itself.
  ini.WriteString("Подключения", "Выбрано", "7");
  ini.WriteBool("Подтверждения", "ЗаписьВПрибор", true);
  const TMemIniFile written = TMemIniFile::FromBytes(ini.Text());
  if (written.ReadInteger("Подключения", "Выбрано", -1) != 7) std::abort();
  if (!written.ReadBool("Подтверждения", "ЗаписьВПрибор", false)) std::abort();
  if (written.Text() != ini.Text() || written.Encoding() != ini.Encoding()) std::abort();
  return 0;
}
