/*
 * Moves an element's value bytes in and out and converts character arrays to and from text.
 * WriteValue, ReadValue and Assign each copy exactly ValueSize bytes after checking their
 * arguments. Assign also requires the source to be of this element's class or a descendant.
 * CharsToString and StringToCharsArray convert between UTF-8 text and the cp1251 bytes held in an
 * array, and StorageClassOf maps a layout kind to its element class.
 */
#include "core/params/ElementStorage.h"

#include <algorithm>

#include "core/common/Cp1251.h"
#include "core/common/Exceptions.h"
#include "core/common/Format.h"

void TDriverElementStorage::WriteValue(const void* buffer) {
  if (buffer == nullptr)
    throw Exception(
        Format("TDriverElementStorage.WriteValue. Ошибочные входные данные. Класс %s.", {ClassName()}));
  // Only the buffer's address is passed, so the caller must supply at least ValueSize bytes.
  std::memcpy(Bytes().data(), buffer, ValueSize());
}

void TDriverElementStorage::ReadValue(void* buffer) const {
  if (buffer == nullptr)
    throw Exception(
        Format("TDriverElementStorage.ReadValue. Ошибочные входные данные. Класс %s.", {ClassName()}));
  std::memcpy(buffer, Bytes().data(), ValueSize());
}

void TDriverElementStorage::Assign(const TDriverElementStorage* source) {
  if (source == nullptr)
    throw Exception(
        Format("TDriverElementStorage.Assign. Ошибочные входные данные. Класс %s.", {ClassName()}));
  // A source of a parent class is refused, while a descendant is accepted.
  if (!source->InheritsFrom(ClassType()))
    throw Exception(Format("TDriverElementStorage.Assign. Ожидается объект класса %s вместо %s.",
                           {ClassName(), source->ClassName()}));
  WriteValue(source->Bytes().data());
}

std::string CharsToString(std::span<const uint8_t> chars) {
  size_t n = 0;
  while (n < chars.size() && chars[n] != 0) ++n;
  return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(chars.data()), n));
}

void StringToCharsArray(const std::string& text, std::span<uint8_t> chars) {
  const std::string bytes = Utf8ToCp1251(text);
  // The length is checked in cp1251 bytes after conversion, so a Cyrillic letter counts as one
  // byte even though it takes two in UTF-8.
  if (bytes.size() > chars.size())
    throw Exception(Format("%s. Предусловия не выполнены.", {"StringToCharsArray"}));
  // Zeroing first leaves every byte after the new text zero, so a shorter text keeps nothing of
  // the old one.
  std::fill(chars.begin(), chars.end(), 0);
  std::memcpy(chars.data(), bytes.data(), bytes.size());
  if (std::memcmp(bytes.data(), chars.data(), bytes.size()) != 0)
    throw Exception(Format("%s. Постусловия не выполнены.", {"StringToCharsArray"}));
}

const TClassRef& StorageClassOf(TStorageKind kind) {
  static const TClassRef* const kClasses[] = {
#define KONFIG_X(name) &TElementStorage##name::ClassInfo,
      KONFIG_STORAGE_KINDS(KONFIG_X)
#undef KONFIG_X
  };
  // The array is indexed by the kind's enum value, so TStorageKind must list the kinds in
  // KONFIG_STORAGE_KINDS order.
  return *kClasses[static_cast<int>(kind)];
}
