/*
 * Loads an INI text into ordered sections of entries, serves typed reads and writes on it, and
 * renders it back to bytes. Parse detects the encoding and converts the text to UTF-8. It merges
 * duplicate sections and keys, and keeps comments and lines without "=" as verbatim entries so
 * Text() puts them back in place. Lookups after loading scan linearly with case-insensitive
 * comparison. Text() converts back to the detected encoding and restores a byte-order mark;
 * UpdateFile() writes only when the load succeeded.
 */
#include "core/settings/MemIniFile.h"

#include <cerrno>
#include <charconv>
#include <unordered_map>

#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/settings/KnownFolders.h"

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A text read from the file as it would read in the other encoding; empty when its bytes are not
// that encoding.
std::string OtherEncoding(const std::string& text, bool readAsUtf8) {
  // For a UTF-8 file, the name's bytes are reread as cp1251. For a cp1251 file, the name is turned
  // back into its bytes and kept only if those bytes are valid UTF-8, which is how the header
  // would read there.
  if (readAsUtf8) return Cp1251ToUtf8(text);
  std::string bytes = Utf8ToCp1251(text);
  return IsValidUtf8(bytes) ? bytes : std::string();
}

}  // namespace

TMemIniFile::TMemIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  // Only a missing file is empty; anything else that stops the read is an error to report.
  if (NothingAt(fileName_)) return;
  std::string bytes;
  // A failed read sets loadError_ and parses nothing, so UpdateFile later refuses to write.
  if (ReadFileBytes(fileName_, bytes, &loadError_, kMaxFileSize)) Parse(bytes);
}

TMemIniFile TMemIniFile::FromBytes(std::string_view bytes, std::string fileName) {
  TMemIniFile ini;
  ini.fileName_ = std::move(fileName);
  ini.Parse(bytes);
  return ini;
}

void TMemIniFile::Parse(std::string_view bytes) {
  // Plain ASCII reads the same either way; it stays cp1251, the program's own encoding.
  encoding_ = TextEncodingOf(bytes);
  const bool utf8 = encoding_ == TEncoding::Utf8 || encoding_ == TEncoding::Utf8WithMark;
  const std::string text = TextOfFileBytes(bytes);
  // Sections and keys are found through indexes while reading, so that a file of many lines
  // costs time in proportion to its size.
  std::unordered_map<std::string, size_t> sectionIndex;
  // keyIndex[i] maps a folded key to its entry position in sections_[i]; it grows in step with
  // sections_ so both share indexes.
  std::vector<std::unordered_map<std::string, size_t>> keyIndex;
  TSection* current = nullptr;
  std::unordered_map<std::string, size_t>* currentKeys = nullptr;
  // Lines that are not key=value go into the current section as verbatim entries with an empty
  // key, or into head_ before the first header.
  auto keep = [this, &current](std::string line) {
    if (current)
      current->Values.push_back({{}, std::move(line), true});
    else
      head_.push_back(std::move(line));
  };
  size_t pos = 0;
  while (pos < text.size()) {
    // CR, LF and CR LF each end a line.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    // In "a\r\nb" the CR LF is skipped as one break, while a lone CR or LF advances by one. At the
    // text's end the compare fails and pos passes the size, ending the loop.
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    // Blank lines are dropped, so Text() does not reproduce them; it writes its own blank line
    // after each section.
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string name = Trim(line.substr(1, line.size() - 2));
      // Only names that read differently in the other encoding are stored; ASCII names read the
      // same both ways and are skipped.
      if (std::string other = OtherEncoding(name, utf8); !other.empty() && other != name)
        otherEncodingSections_.push_back(std::move(other));
      // A repeated header, in any case, reopens the first section of that name: later keys join
      // it, and the first spelling of the name is kept.
      const auto [it, added] = sectionIndex.try_emplace(FoldCase(name), sections_.size());
      if (added) {
        sections_.push_back({std::move(name), {}});
        keyIndex.emplace_back();
      }
      // Both pointers are reset after every header, because push_back may have moved the vectors'
      // elements.
      current = &sections_[it->second];
      currentKeys = &keyIndex[it->second];
      continue;
    }
    const size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
    // Kept verbatim: lines before any header, lines starting with ";", lines without "=", and
    // lines with an empty key such as "=x".
    if (current == nullptr || line[0] == ';' || key.empty()) {
      keep(line);
      continue;
    }
    std::string value = Trim(line.substr(eq + 1));
    // A repeated key keeps the position and spelling of its first occurrence and takes the last
    // value: "A=1" then "a=2" leave one entry "A=2".
    const auto [it, added] = currentKeys->try_emplace(FoldCase(key), current->Values.size());
    if (added)
      current->Values.push_back({key, std::move(value)});
    else
      current->Values[it->second].Value = std::move(value);
  }
}

const TMemIniFile::TSection* TMemIniFile::Find(const std::string& section) const {
  for (const TSection& s : sections_)
    if (SameTextIgnoringCase(s.Name, section)) return &s;
  return nullptr;
}

TMemIniFile::TSection& TMemIniFile::FindOrAdd(const std::string& section) {
  for (TSection& s : sections_)
    if (SameTextIgnoringCase(s.Name, section)) return s;
  sections_.push_back({section, {}});
  return sections_.back();
}

const std::string* TMemIniFile::FindValue(const std::string& section, const std::string& key) const {
  const TSection* s = Find(section);
  if (s == nullptr) return nullptr;
  for (const auto& kv : s->Values)
    if (!kv.Verbatim && SameTextIgnoringCase(kv.Key, key)) return &kv.Value;
  return nullptr;
}

std::vector<std::string> TMemIniFile::SectionKeys(const std::string& section) const {
  std::vector<std::string> keys;
  if (const TSection* found = Find(section))
    for (const TEntry& entry : found->Values)
      if (!entry.Verbatim) keys.push_back(entry.Key);
  return keys;
}

bool TMemIniFile::SectionExists(const std::string& section) const { return Find(section) != nullptr; }

bool TMemIniFile::SectionInOtherEncoding(const std::string& section) const {
  for (const std::string& name : otherEncodingSections_)
    if (SameTextIgnoringCase(name, section)) return true;
  return false;
}

bool TMemIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindValue(section, key) != nullptr;
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& def) const {
  const std::string* v = FindValue(section, key);
  return v ? *v : def;
}

void TMemIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // A line break would split the entry on disk.
  std::string clean = value;
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';
  TSection& s = FindOrAdd(section);
  for (auto& kv : s.Values)
    if (!kv.Verbatim && SameTextIgnoringCase(kv.Key, key)) {
      kv.Value = clean;
      return;
    }
  // A new key goes at the end of its section, after any comment lines already there.
  s.Values.push_back({key, clean});
}

int64_t TMemIniFile::ReadInteger(const std::string& section, const std::string& key, int64_t def) const {
  const std::string* v = FindValue(section, key);
  if (v == nullptr || v->empty()) return def;
  std::string_view s = *v;
  bool negative = false;
  if (s[0] == '-' || s[0] == '+') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  uint64_t magnitude = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  // The whole remainder must be digits: "12abc" or an empty remainder give def. from_chars takes
  // no sign of its own, so "--5" fails too.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return def;
  // The limit allows one more when negative so INT64_MIN reads. The unsigned subtraction then
  // yields the negative value: "-$FF" gives 255, then -255.
  if (magnitude > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return def;
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

void TMemIniFile::WriteInteger(const std::string& section, const std::string& key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

bool TMemIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // Any non-zero number, such as "-1" or "$10", reads true; a value that is not a number gives
  // def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::optional<std::string> TMemIniFile::ReadBinary(const std::string& section, const std::string& key) const {
  const std::string* v = FindValue(section, key);
  // An odd length cannot hold whole byte pairs; an empty value gives an empty string, not nullopt.
  // Lowercase digits are accepted too.
  if (v == nullptr || v->size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes;
  bytes.reserve(v->size() / 2);
  for (size_t i = 0; i < v->size(); i += 2) {
    const int hi = digit((*v)[i]), lo = digit((*v)[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Example: "4A" gives 4 × 16 + 10 = 74.
    bytes.push_back(static_cast<char>(hi * 16 + lo));
  }
  return bytes;
}

void TMemIniFile::WriteBinary(const std::string& section, const std::string& key, const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    text.push_back(kHex[b >> 4]);
    // Example: byte 165 is written as "A5", the high nibble first.
    text.push_back(kHex[b & 15]);
  }
  WriteString(section, key, text);
}

void TMemIniFile::DeleteKey(const std::string& section, const std::string& key) {
  for (TSection& s : sections_)
    if (SameTextIgnoringCase(s.Name, section))
      std::erase_if(s.Values,
                    [&key](const TEntry& kv) { return !kv.Verbatim && SameTextIgnoringCase(kv.Key, key); });
}

void TMemIniFile::EraseSection(const std::string& section) {
  std::erase_if(sections_, [&section](const TSection& s) { return SameTextIgnoringCase(s.Name, section); });
}

std::string TMemIniFile::Text() const {
  std::string text;
  for (const std::string& line : head_) text += line + "\r\n";
  // A blank line separates the head lines from the first header.
  if (!head_.empty()) text += "\r\n";
  for (const TSection& s : sections_) {
    text += "[" + s.Name + "]\r\n";
    for (const TEntry& kv : s.Values) text += (kv.Verbatim ? kv.Value : kv.Key + "=" + kv.Value) + "\r\n";
    text += "\r\n";
  }
  std::string bytes = encoding_ == TEncoding::Utf8 || encoding_ == TEncoding::Utf8WithMark
                          ? std::move(text)
                          : Utf8ToCp1251(text);
  // Cp1251WithMark puts the UTF-8 mark bytes before cp1251 text, as the file had them when read.
  if (encoding_ == TEncoding::Utf8WithMark || encoding_ == TEncoding::Cp1251WithMark)
    return std::string(kUtf8Mark) + bytes;
  // A first line that begins with the mark's bytes would read back as a mark: an empty line before
  // it keeps it a line.
  if (bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) return "\r\n" + bytes;
  return bytes;
}

bool TMemIniFile::UpdateFile(std::string* error) const {
  if (!loadError_.empty()) {
    // The load error is passed on with a note that the file was left unwritten; the error pointer
    // may be null.
    if (error) *error = loadError_ + ". Файл не перезаписан, чтобы не потерять его содержимое";
    return false;
  }
  const size_t slash = fileName_.find_last_of('/');
  // slash > 0 keeps a file in the root from asking for an empty folder. The folder result is not
  // checked; the write below decides success.
  if (slash != std::string::npos && slash > 0) ForceDirectories(fileName_.substr(0, slash));
  return WriteFileReplacing(fileName_, Text(), error);
}
