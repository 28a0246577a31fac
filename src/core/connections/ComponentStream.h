#pragma once
// The component stream: an object graph written as a tree of named properties. This header holds
// the tree and its compact form ("TPF0", then one component); ComponentText.h holds the text form.
//
// Both forms are read from files a user can hand us, so every reader here checks each length
// against the bytes that remain and bounds the nesting: a hostile stream is an EComponentStreamError
// with a clear text, never a crash or a huge allocation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Exceptions.h"

// The value tags of the compact form.
enum TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
};

// A stream that cannot be read or converted; the text says what and where.
class EComponentStreamError : public Exception {
 public:
  using Exception::Exception;
};

struct TStreamProperty;
struct TStreamCollectionItem;

// One value of the tree. Type is the tag it was read with (or the kind it is to be written as: the
// compact writer chooses the tag of integers, identifiers and texts by the writer's rules).
struct TStreamValue {
  TValueType Type = vaNull;
  int64_t Int = 0;                  // integers; currency as its raw 64-bit count of 1/10000
  long double Float = 0;            // extended, single, date
  std::string Text;                 // texts (UTF-8), identifiers, byte blocks (raw bytes)
  std::vector<TStreamValue> Items;  // list
  std::vector<std::string> Names;   // set
  std::vector<TStreamCollectionItem> Collection;

  static TStreamValue Integer(int64_t v);
  static TStreamValue Ident(std::string name);
  static TStreamValue String(std::string utf8);
  static TStreamValue Binary(std::string bytes);
  static TStreamValue List(std::vector<TStreamValue> items);

  bool IsInteger() const { return Type == vaInt8 || Type == vaInt16 || Type == vaInt32 || Type == vaInt64; }
  bool IsString() const {
    return Type == vaString || Type == vaLString || Type == vaWString || Type == vaUTF8String;
  }
  // Identifiers, including the four that have tags of their own.
  bool IsIdent() const {
    return Type == vaIdent || Type == vaFalse || Type == vaTrue || Type == vaNil || Type == vaNull;
  }
  // The identifier's name ("False", "True", "nil", "Null" for the tagged ones).
  std::string IdentName() const;
};

struct TStreamProperty {
  std::string Name;  // a dotted path such as "ConnectionList.FMaxID"
  TStreamValue Value;
};

struct TStreamCollectionItem {
  bool HasIndex = false;
  int64_t Index = 0;
  std::vector<TStreamProperty> Properties;
};

enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

struct TStreamComponent {
  uint8_t Flags = 0;     // TFilerFlag bits
  int64_t Position = 0;  // with ffChildPos
  std::string ClassName;
  std::string Name;
  std::vector<TStreamProperty> Properties;
  std::vector<TStreamComponent> Children;
};

// How deep lists, collections and components may nest in one stream.
constexpr int kMaxStreamNesting = 32;

// The compact form of a component, signature included.
std::string WriteComponentStream(const TStreamComponent& component);
// Reads the signature and one component from the start of bytes; bytes after it are not examined
// here. `consumed` (when given) receives the number of bytes the component took: readers of whole
// streams check that it is all of them.
TStreamComponent ReadComponentStream(std::string_view bytes, size_t* consumed = nullptr);

// The tag the writer gives a text: vaString/vaLString for plain ASCII, else vaUTF8String when its
// UTF-8 form is shorter than two bytes per UTF-16 unit, else vaWString.
TValueType StringTagFor(std::string_view utf8);

// UTF-16 units of a UTF-8 text and back (unpaired surrogates become U+FFFD).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view units);

// The 10-byte extended float of the compact form and back.
long double ExtendedFromBytes(const uint8_t bytes[10]);
void ExtendedToBytes(long double value, uint8_t bytes[10]);
