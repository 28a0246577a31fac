#pragma once
// The byte-level work on a configuration file. Layout (all integers 32-bit little-endian; a string
// is a 32-bit length and that many cp1251 bytes):
//   title section      1, length, checksum, format title, format version, program version (two
//                      words), description
//   connection section 2, length (0: no content)
//   data section       3, length, count, records (identifier, index, size, value bytes)
// A section's length counts the bytes after its length field; the checksum covers every byte from
// offset 12 to the end of the file. A reader takes the title's fields and the counted records and
// stops there: bytes another writer left after the description or after the last record are not
// used, and kept as they are.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/configfile/FileSections.h"

// The checksum of the bytes from offset 12 to the end of the file. The sum runs in 32-bit
// two's-complement arithmetic that wraps around, as the files written so far were summed.
int32_t FileCheckSum(std::span<const uint8_t> fromOffset12);

// A whole file as it lies on the disk, every field the format has: what the text form of a file
// keeps so that the file can be made again byte for byte.
struct TConfigurationImage {
  int32_t FormatVersion = kFormatVersion;
  uint32_t ProgramVersionMS = ::ProgramVersionMS();
  uint32_t ProgramVersionLS = ::ProgramVersionLS();
  std::string Description;              // UTF-8
  std::vector<uint8_t> Connection;      // the connection section's content (none when written here)
  std::vector<TFileParameter> Records;  // in file order
  // Bytes the program does not use (none when written here): after the description in the title
  // section, after the last record in the data section.
  std::vector<uint8_t> TitleUnused;
  std::vector<uint8_t> DataUnused;
};

// The bytes of a file holding `image`: section lengths and the checksum made to fit.
std::vector<uint8_t> ConfigurationFileBytes(const TConfigurationImage& image);
// The size of the file ConfigurationFileBytes makes of the image, without making it.
uint64_t ConfigurationFileSize(const TConfigurationImage& image);
// The fields of a sound file (structure, title, version, checksum, records as the reader checks
// them); false for anything else.
bool ReadConfigurationImage(std::span<const uint8_t> bytes, TConfigurationImage& image);

// The largest configuration file read, and so the largest written: what the program writes it
// opens again. A full configuration takes well under a megabyte.
constexpr uint64_t kMaxConfigurationFileSize = uint64_t{16} << 20;
// Why a file larger than that is not written (%s: its size and the limit, in bytes).
extern const char* const kConfigurationFileTooLargeText;

class TCustomFileWorker : public TObject {
  K_CLASS(TCustomFileWorker, TObject)
 public:
  explicit TCustomFileWorker(TFileSections* sections);
  TFileSections& Sections() const { return *sections_; }

 private:
  TFileSections* sections_;
};

class TCustomFileWriter : public TCustomFileWorker {
  K_CLASS(TCustomFileWriter, TCustomFileWorker)
 public:
  using TCustomFileWorker::TCustomFileWorker;
  // The whole file as it is written.
  std::vector<uint8_t> Image() const;
  // Replaces the file only once the new one is complete; false if it could not be written.
  bool WriteFile(const std::string& fileName) const;
};

class TCustomFileReader : public TCustomFileWorker {
  K_CLASS(TCustomFileReader, TCustomFileWorker)
 public:
  using TCustomFileWorker::TCustomFileWorker;
  // Checks the whole image (structure, title, version, checksum, every record against the bytes
  // present) and only then takes it into the sections. False, with the sections untouched, for
  // anything that is not a sound file.
  bool ReadImage(std::span<const uint8_t> image);
  // The same up to and including the title: the description is taken, the data left as it is.
  bool ReadTitleImage(std::span<const uint8_t> image);

  bool ReadFile(const std::string& fileName);
  bool ReadTitleOnly(const std::string& fileName);

 private:
  bool Read(std::span<const uint8_t> image, bool titleOnly);
  bool ReadFromFile(const std::string& fileName, bool titleOnly);
};
