#pragma once
// An INI file held in memory and written back on demand. On disk it is cp1251 with CR LF lines,
// like every file the program writes; in memory its text is UTF-8. Sections and keys compare
// without regard to case (Latin and Cyrillic).
//
// Files other editors saved are read as what they are and written back in the same encoding:
// well-formed UTF-8 that holds non-ASCII text is UTF-8 (with or without its byte-order mark),
// anything else cp1251 (a byte-order mark in front of text that is not UTF-8 is kept and the text
// read as cp1251). CR, LF and CR LF all end a line. Writing back keeps every section, key, comment
// and line the program does not know, as read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/Cp1251.h"
#include "core/common/TextCase.h"

class TMemIniFile {
 public:
  // Told as every text file another program saved is told (TextEncodingOf).
  using TEncoding = TTextEncoding;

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
  TEncoding Encoding() const { return encoding_; }

  // Makes the file one that could not be read: nothing is written over it (UpdateFile refuses)
  // and LoadError() tells why.
  void Refuse(std::string error) { loadError_ = std::move(error); }
  // Whether a section header of the file reads as `section` only in the other encoding (a file
  // whose lines were saved in different encodings): what it holds cannot be reached.
  bool SectionInOtherEncoding(const std::string& section) const;

  bool SectionExists(const std::string& section) const;
  // The keys of a section in file order (none when it is missing).
  std::vector<std::string> SectionKeys(const std::string& section) const;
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

  // The file's bytes in the encoding it was read in (cp1251 for a new file) and writing them; the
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
  TEncoding encoding_ = TEncoding::Cp1251;
  std::vector<std::string> head_;  // lines before the first section, as read
  // Section names as the headers read in the encoding the file was not read in.
  std::vector<std::string> otherEncodingSections_;
  std::vector<TSection> sections_;

  TMemIniFile() = default;
  void Parse(std::string_view bytes);
  const TSection* Find(const std::string& section) const;
  TSection& FindOrAdd(const std::string& section);
  const std::string* FindValue(const std::string& section, const std::string& key) const;
};
