// The stored forms of the connection list: saving, loading with the version check and the upgrade
// of old lists, the list's own files.
#include <climits>
#include <istream>
#include <ostream>
#include <set>

#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/connections/ComponentText.h"
#include "core/connections/ConnectionList.h"

namespace {

const std::string kLoadError = "Список подключений. Ошибка загрузки данных. Неверный формат.";

// Streams and files of lists are small; anything much larger is not a list.
constexpr size_t kMaxStoredListSize = size_t{64} << 20;

// The lowercase ASCII form, for file-name masks.
std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// "*" any run, "?" exactly one character.
bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask.empty()) return name.empty();
  if (mask[0] == '*') {
    for (size_t i = 0; i <= name.size(); ++i)
      if (MatchesMask(name.substr(i), mask.substr(1))) return true;
    return false;
  }
  if (name.empty()) return false;
  if (mask[0] != '?' && mask[0] != name[0]) return false;
  return MatchesMask(name.substr(1), mask.substr(1));
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

const char* const kConnectionListFileFilter = "Файлы списков подключений (*.ccnn)|*.ccnn|Все файлы (*.*)|*.*";

void TccnConnectionList::ReadCompact(std::string_view bytes) {
  // A stream without a version is taken as of the current version: the upgrade below changes
  // data and runs only when the stream says it is old.
  Version.OnLoaded = [this] {
    const TVersionInfo& current = CurrentConnectionListVersion();
    if (current < Version) {
      const TVersionInfo loaded(Version);
      Version = current;
      loadedVersion_ = current;
      throw EComponentStreamError("Текущая версия списка подключений (v" + current.Text() +
                                  ") меньше загружаемой версии (v" + loaded.Text() +
                                  "). Загрузка невозможна");
    }
    loadedVersion_ = Version;
    Version = current;
  };
  try {
    TccnConnectionListWrapper wrapper;
    wrapper.ConnectionList = this;
    LoadComponentStream(bytes, wrapper);
  } catch (...) {
    Version.OnLoaded = nullptr;
    throw;
  }
  Version.OnLoaded = nullptr;

  // Lists written before 1.0.0.13 kept the Orbis device address in the factory number.
  if (loadedVersion_ < FirstVersionWithDeviceAddress()) {
    for (auto& item : items_) {
      auto* orbis = dynamic_cast<TccnOrbisProtocol*>(item->CustomDeviceProtocol.get());
      if (orbis != nullptr && item->CustomDevice != nullptr)
        orbis->DeviceAddress =
            static_cast<uint16_t>(static_cast<uint32_t>(item->CustomDevice->FactoryNum) & 0xFFFF);
    }
  }

  // Every connection keeps a number of its own, and the next number is above all of them.
  int32_t maxID = FMaxID;
  for (const auto& item : items_) maxID = std::max(maxID, item->ConID);
  std::set<int32_t> seen;
  for (auto& item : items_) {
    if (item->ConID >= 0 && seen.insert(item->ConID).second) continue;
    if (maxID == INT32_MAX)
      throw EComponentStreamError("Неверный формат потока: номера подключений вне допустимого диапазона");
    item->ConID = ++maxID;
    seen.insert(item->ConID);
  }
  if (maxID == INT32_MAX)
    throw EComponentStreamError("Неверный формат потока: номера подключений вне допустимого диапазона");
  FMaxID = maxID;
}

std::string TccnConnectionList::SaveToBytes(TccnStreamFormat format) const {
  if (format != sfBinary && format != sfText)
    throw Exception("Список подключений. Сохранение в поток в неизвестном формате не поддерживается");
  TccnConnectionListWrapper wrapper;
  // Writing only reads the list.
  wrapper.ConnectionList = const_cast<TccnConnectionList*>(this);
  std::string compact = SaveComponentStream(wrapper);
  return format == sfText ? ObjectBinaryToText(compact) : compact;
}

bool TccnConnectionList::LoadFromBytes(std::string_view bytes, TccnStreamFormat format, std::string* error) {
  if (format != sfAny && format != sfBinary && format != sfText)
    throw ECaseOutOfBounds("TccnConnectionList.LoadFromStream");

  // Every attempt reads into a list of its own; this list changes only when one succeeds.
  auto scratch = [this] {
    auto list = std::make_unique<TccnConnectionList>();
    list->UIParams.Assign(UIParams);
    return list;
  };
  auto compact = [](std::string_view data, TccnConnectionList& target, std::string& message) {
    try {
      target.ReadCompact(data);
      return true;
    } catch (const Exception& e) {
      message = kLoadError + " " + e.what();
      return false;
    }
  };
  auto text = [&compact](std::string_view data, TccnConnectionList& target, std::string& message) {
    std::string converted;
    try {
      // An editor that saved the text as UTF-8 put its mark first: the text is UTF-8 then.
      static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
      converted = data.substr(0, kUtf8Mark.size()) == kUtf8Mark
                      ? ObjectTextToBinary(Utf8ToCp1251(data.substr(kUtf8Mark.size())))
                      : ObjectTextToBinary(data);
    } catch (const Exception& e) {
      message = kLoadError + " " + e.what();
      return false;
    }
    return compact(converted, target, message);
  };

  std::unique_ptr<TccnConnectionList> loaded = scratch();
  std::string message;
  bool ok;
  if (format == sfBinary) {
    ok = compact(bytes, *loaded, message);
  } else if (format == sfText) {
    ok = text(bytes, *loaded, message);
  } else {
    std::string binaryMessage, textMessage;
    ok = compact(bytes, *loaded, binaryMessage);
    if (!ok) {
      loaded = scratch();
      ok = text(bytes, *loaded, textMessage);
      if (!ok)
        message = kLoadError + "\r\n\r\nОшибка чтения в бинарном виде: " + binaryMessage +
                  "\r\n\r\nОшибка чтения в текстовом виде: " + textMessage;
    }
  }
  if (ok)
    Swap(*loaded);
  else if (error)
    *error = message;
  return ok;
}

bool TccnConnectionList::SaveToStream(std::ostream& stream, TccnStreamFormat format) const {
  const std::string bytes = SaveToBytes(format);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(stream);
}

bool TccnConnectionList::LoadFromStream(std::istream& stream, TccnStreamFormat format, std::string* error) {
  std::string bytes;
  char buf[65536];
  while (stream.read(buf, sizeof buf) || stream.gcount() > 0) {
    bytes.append(buf, static_cast<size_t>(stream.gcount()));
    if (bytes.size() > kMaxStoredListSize) {
      if (error) *error = kLoadError + " Данные больше 64 МБ";
      return false;
    }
  }
  return LoadFromBytes(bytes, format, error);
}

bool TccnConnectionList::SaveToFile(const std::string& path, TccnStreamFormat format,
                                    std::string* error) const {
  if (format != sfBinary && format != sfText)
    throw Exception("Сохранение в файл в неизвестном формате не поддерживается");
  return WriteFileReplacing(path, SaveToBytes(format), error);
}

bool TccnConnectionList::LoadFromFile(const std::string& path, TccnStreamFormat format, std::string* error) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes, error, kMaxStoredListSize)) return false;
  return LoadFromBytes(bytes, format, error);
}

std::string ConnectionListFileSuggestedName(std::string_view executableName) {
  std::string name(BaseName(executableName));
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return "Подключения_" + name + ".ccnn";
}

TccnStreamFormat ConnectionListFileFormat(std::string_view path) {
  return MatchesMask(LowerAscii(BaseName(path)), "*_txt.??*") ? sfText : sfBinary;
}
