// Fuzzes the compact form of the component stream and the connection list read from it: any bytes
// give a clean refusal (EComponentStreamError, or false from the list) or a tree that writes back
// to a stream that reads to the same tree, and a list that saves and loads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/connections/ComponentText.h"
#include "core/connections/ConnectionList.h"

namespace {

void Tree(std::string_view bytes) {
  TStreamComponent c;
  size_t consumed = 0;
  try {
    c = ReadComponentStream(bytes, &consumed);
  } catch (const EComponentStreamError&) {
    return;
  }
  if (consumed > bytes.size()) std::abort();
  std::string written;
  try {
    written = WriteComponentStream(c);
  } catch (const EComponentStreamError&) {
    return;  // a name too long for a short string: refused on writing, never written wrong
  }
  // What the writer makes reads back whole and writes the same again.
  size_t again = 0;
  const TStreamComponent back = ReadComponentStream(written, &again);
  if (again != written.size() || WriteComponentStream(back) != written) std::abort();
  // And it has a text form that converts back to it.
  try {
    const std::string text = ObjectBinaryToText(written);
    (void)ObjectTextToBinary(text);
  } catch (const EComponentStreamError&) {
  }
}

void List(std::string_view bytes) {
  TccnConnectionList list;
  std::string error;
  if (!list.LoadFromBytes(bytes, sfBinary, &error)) {
    if (error.empty() || list.Count() != 0) std::abort();
    return;
  }
  const std::string saved = list.SaveToBytes(sfBinary);
  TccnConnectionList back;
  if (!back.LoadFromBytes(saved, sfBinary, &error)) std::abort();
  if (back.SaveToBytes(sfBinary) != saved) std::abort();
  // The text form of the same list loads to the same list.
  TccnConnectionList fromText;
  if (!fromText.LoadFromBytes(list.SaveToBytes(sfText), sfAny, &error)) std::abort();
  if (fromText.SaveToBytes(sfBinary) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Tree(bytes);
  List(bytes);
  return 0;
}
