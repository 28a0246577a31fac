#pragma once
// An INI file held in memory and written back on demand. On disk it is cp1251 with CR LF lines,
// like every file the program writes; in memory its text is UTF-8. Sections and keys compare
// without regard to case (Latin and Cyrillic).
//
// Files other editors saved are read as what they are: a UTF-8 byte-order mark means UTF-8 (and
// the file is written back so), and CR, LF and CR LF all end a line. Writing back keeps every
// section, key, comment and line the program does not know, as read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TMemIniFile {
 public:
  // Loads the file. A missing file is an empty set of entries; a file that exists but cannot be
  // read (no permission, too large, not a file) leaves LoadError() set, and UpdateFile() then
  // refuses to write over it.
  explicit TMemIniFile(std::string fileName);
  // The entries of a file's bytes (the file name only says where UpdateFile() writes).
  static TMemIniFile FromBytes(std::string_view bytes, std::string fileName = {});

  // The largest settings file read.
  static constexpr size_t kMaxFileSize = size_t{16} << 20;

  bool Loaded() const { return loadError_.empty(); }
  const std::string& LoadError() const { return loadError_; }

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

  // The file's bytes (cp1251, or UTF-8 with its mark when it was read so) and writing them; the
  // folder is created when missing. A file that could not be read is never written over.
  std::string Text() const;
  bool UpdateFile(std::string* error = nullptr) const;

 private:
  // A key and its value, or (Verbatim) a line kept as it was read: a comment, a line without "=".
  struct TEntry {
    std::string Key;
    std::string Value;
    bool Verbatim = false;
  };
  struct TSection {
    std::string Name;
    std::vector<TEntry> Values;
  };
  std::string fileName_;
  std::string loadError_;
  bool utf8_ = false;              // read from a file with the UTF-8 mark
  std::vector<std::string> head_;  // lines before the first section, as read
  std::vector<TSection> sections_;

  TMemIniFile() = default;
  void Parse(std::string_view bytes);
  const TSection* Find(const std::string& section) const;
  TSection& FindOrAdd(const std::string& section);
  const std::string* FindValue(const std::string& section, const std::string& key) const;
};

// Comparison without regard to case of Latin and Cyrillic letters (UTF-8).
bool SameTextIgnoringCase(const std::string& a, const std::string& b);
// The same letters folded to lower case; the byte length does not change.
std::string FoldCase(const std::string& utf8);
