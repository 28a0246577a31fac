#pragma once
// An INI file held in memory and written back on demand. On disk it is cp1251 with CR LF lines,
// like every file the program writes; in memory its text is UTF-8. Sections and keys compare
// without regard to case (Latin and Cyrillic).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TMemIniFile {
 public:
  // Loads the file; a missing or unreadable file is an empty set of entries.
  explicit TMemIniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // A value that is not a number (decimal, or hexadecimal after "$" or "0x") gives def.
  int64_t ReadInteger(const std::string& section, const std::string& key, int64_t def) const;
  void WriteInteger(const std::string& section, const std::string& key, int64_t value);
  // Written as "1" and "0"; read as a number that is not 0.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // Bytes as text with two uppercase hexadecimal digits per byte. Null when the value is absent or
  // is not such a text.
  std::optional<std::string> ReadBinary(const std::string& section, const std::string& key) const;
  void WriteBinary(const std::string& section, const std::string& key, const std::string& bytes);

  void DeleteKey(const std::string& section, const std::string& key);
  void EraseSection(const std::string& section);

  // The file's text (cp1251) and writing it; the folder is created when missing.
  std::string Text() const;
  bool UpdateFile(std::string* error = nullptr) const;

 private:
  struct TSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Values;
  };
  std::string fileName_;
  std::vector<TSection> sections_;

  void Parse(const std::string& utf8);
  const TSection* Find(const std::string& section) const;
  TSection& FindOrAdd(const std::string& section);
  const std::string* FindValue(const std::string& section, const std::string& key) const;
};

// Comparison without regard to case of Latin and Cyrillic letters (UTF-8).
bool SameTextIgnoringCase(const std::string& a, const std::string& b);
// The same letters folded to lower case; the byte length does not change.
std::string FoldCase(const std::string& utf8);
