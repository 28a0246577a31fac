// Fuzzes the text form of the component stream and the connection list read from it: any text
// gives a clean refusal or a tree whose compact form reads back, and a list that saves and loads
// back unchanged in both forms.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/connections/ComponentText.h"
#include "core/connections/ConnectionList.h"

namespace {

void Tree(std::string_view text) {
  std::string compact;
  try {
    compact = ObjectTextToBinary(text);
  } catch (const EComponentStreamError&) {
    return;
  }
  size_t consumed = 0;
  const TStreamComponent c = ReadComponentStream(compact, &consumed);
  if (consumed != compact.size()) std::abort();
  // The text written from the tree parses to the same compact form.
  if (ObjectTextToBinary(ComponentToText(c)) != compact) std::abort();
}

void List(std::string_view text, TccnStreamFormat format) {
  TccnConnectionList list;
  std::string error;
  if (!list.LoadFromBytes(text, format, &error)) {
    if (error.empty() || list.Count() != 0) std::abort();
    return;
  }
  const std::string saved = list.SaveToBytes(sfText);
  TccnConnectionList back;
  if (!back.LoadFromBytes(saved, sfText, &error)) std::abort();
  if (back.SaveToBytes(sfText) != saved) std::abort();
  if (back.SaveToBytes(sfBinary) != list.SaveToBytes(sfBinary)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Tree(text);
  List(text, sfText);
  List(text, sfAny);
  return 0;
}
