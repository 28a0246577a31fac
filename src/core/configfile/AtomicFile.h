#pragma once
// Replacing a file without ever leaving it half-written: the new content goes to a temporary file
// in the same folder, is flushed to the disk and only then renamed over the target, so a failed
// save (full disk, lost permission, crash) keeps the old file intact.
#include <cstdint>
#include <span>
#include <string>

// False when the content could not be stored; the target is then untouched and no temporary file
// remains. An existing target keeps its permission bits.
bool WriteFileAtomically(const std::string& fileName, std::span<const uint8_t> content);
