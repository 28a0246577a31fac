#pragma once
// The text form of the component stream: "object TClass", one "Name = value" line per property,
// "end"; lines end with CR LF and indent by two blanks per level. It is a byte text: texts of the
// tags vaWString and vaUTF8String are written with "#code" for every character above 127, so
// only texts read with the single-byte tags can put bytes above 127 (cp1251) into it.
#include <string>
#include <string_view>

#include "core/connections/ComponentStream.h"

// The text of a component tree.
std::string ComponentToText(const TStreamComponent& component);
// Parses a text form (keywords in any case, CR LF or LF lines); a fault is an
// EComponentStreamError "... в строке N". Only blanks and line ends may follow the component's
// final "end".
TStreamComponent ParseComponentText(std::string_view text);

// Conversions between the two forms of a whole stream.
std::string ObjectBinaryToText(std::string_view compact);
std::string ObjectTextToBinary(std::string_view text);
