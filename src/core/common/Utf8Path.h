#pragma once
// Paths are UTF-8 text inside the program. std::filesystem takes a narrow string in the system's
// own code page, which on Windows is not UTF-8: these go through char8_t on every system.
#include <filesystem>
#include <string>

inline std::filesystem::path Utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The path as UTF-8 text with "/" between its parts.
inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}
