#pragma once
// The value of a parameter as one line of text, for the comparisons and the read-back: numbers in the
// program's number format, texts as they are, dates and addresses as the sections write them, and the records
// that the sections edit field by field as their bytes in hexadecimal.
#include <span>
#include <string>

#include "core/params/ParameterLayout.h"

std::string StorageValueText(TStorageKind kind, std::span<const uint8_t> bytes);
