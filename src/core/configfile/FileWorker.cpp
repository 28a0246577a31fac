#include "core/configfile/FileWorker.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "core/common/Cp1251.h"
#include "core/common/DbC.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"

const char* const kConfigurationFileTooLargeText =
    "файл конфигурации занял бы %s байт, а программа открывает файлы не больше %s байт";

int32_t FileCheckSum(std::span<const uint8_t> bytes) {
  // The sum was defined on signed 32-bit integers whose overflow wraps; unsigned arithmetic gives
  // the same bits without undefined behaviour. Only the comparison is signed.
  uint32_t s = 1000;
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint32_t b = bytes[i];
    if (i % 3 == 0) {
      s -= b;
    } else {
      uint32_t d = 0x7FFFFFFFu - s;
      if (static_cast<int32_t>(b) < static_cast<int32_t>(d))
        s += b;
      else
        s = b - d;
    }
  }
  return static_cast<int32_t>(s - static_cast<uint32_t>(bytes.size()));
}

TCustomFileWorker::TCustomFileWorker(TFileSections* sections) : sections_(sections) {
  CheckPreConditions(sections != nullptr, "TCustomFileWorker.Create");
}

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Patch32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

void PutString(std::vector<uint8_t>& out, const std::string& utf8) {
  std::string bytes = Utf8ToCp1251(utf8);
  Put32(out, static_cast<uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads fields within [position, end) of an image; any field that would cross `end` fails.
class TCursor {
 public:
  TCursor(std::span<const uint8_t> image, size_t position, size_t end)
      : image_(image), position_(position), end_(end) {}

  size_t Position() const { return position_; }
  size_t Remaining() const { return end_ - position_; }

  bool Int(int32_t& v) {
    if (Remaining() < 4) return false;
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= uint32_t{image_[position_ + k]} << (8 * k);
    v = static_cast<int32_t>(u);
    position_ += 4;
    return true;
  }
  bool Word(uint32_t& v) {
    int32_t i;
    if (!Int(i)) return false;
    v = static_cast<uint32_t>(i);
    return true;
  }
  bool Bytes(size_t count, std::span<const uint8_t>& bytes) {
    if (Remaining() < count) return false;
    bytes = image_.subspan(position_, count);
    position_ += count;
    return true;
  }
  bool String(std::span<const uint8_t>& bytes) {
    int32_t length;
    return Int(length) && length >= 0 && Bytes(static_cast<size_t>(length), bytes);
  }

 private:
  std::span<const uint8_t> image_;
  size_t position_;
  size_t end_;
};

// The extent of one section: where its content starts and ends.
struct TSectionExtent {
  size_t ContentStart = 0;
  size_t End = 0;
};

// The three sections must follow one another in order, each ending within the file, and the
// third must end exactly at the end of the file. `header(position, id, length)` reads the
// eight header bytes at a position.
template <class ReadHeader>
bool CheckStructure(uint64_t size, ReadHeader header, TSectionExtent (&sections)[3]) {
  uint64_t position = 0;
  for (int32_t expected = kTitleSectionID; expected <= kDataSectionID; ++expected) {
    int32_t id, length;
    if (size - position < 8 || !header(position, id, length)) return false;
    if (id != expected || length < 0) return false;
    uint64_t end = position + 8 + static_cast<uint64_t>(length);
    if (end > size) return false;
    sections[expected - 1] = {static_cast<size_t>(position + 8), static_cast<size_t>(end)};
    position = end;
  }
  return position == size;
}

bool ImageHeader(std::span<const uint8_t> image, uint64_t position, int32_t& id, int32_t& length) {
  TCursor cursor(image, static_cast<size_t>(position), image.size());
  return cursor.Int(id) && cursor.Int(length);
}

bool SameBytes(std::span<const uint8_t> bytes, const std::string& expected) {
  return bytes.size() == expected.size() && std::memcmp(bytes.data(), expected.data(), bytes.size()) == 0;
}

}  // namespace

std::vector<uint8_t> ConfigurationFileBytes(const TConfigurationImage& image) {
  std::vector<uint8_t> out;
  size_t valueBytes = 0;
  for (const TFileParameter& p : image.Records) valueBytes += p.Value.size();
  out.reserve(256 + image.Connection.size() + 12 * image.Records.size() + valueBytes);

  Put32(out, kTitleSectionID);
  Put32(out, 0);  // length
  Put32(out, 0);  // checksum
  PutString(out, kFormatTitle);
  Put32(out, static_cast<uint32_t>(image.FormatVersion));
  Put32(out, image.ProgramVersionMS);
  Put32(out, image.ProgramVersionLS);
  PutString(out, image.Description);
  out.insert(out.end(), image.TitleUnused.begin(), image.TitleUnused.end());
  Patch32(out, 4, static_cast<uint32_t>(out.size() - 8));

  Put32(out, kConnectionSectionID);
  Put32(out, static_cast<uint32_t>(image.Connection.size()));
  out.insert(out.end(), image.Connection.begin(), image.Connection.end());

  Put32(out, kDataSectionID);
  size_t lengthAt = out.size();
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(image.Records.size()));
  for (const TFileParameter& p : image.Records) {
    Put32(out, static_cast<uint32_t>(p.ParameterID));
    Put32(out, static_cast<uint32_t>(p.ParameterIndex));
    Put32(out, static_cast<uint32_t>(p.ValueSize()));
    out.insert(out.end(), p.Value.begin(), p.Value.end());
  }
  out.insert(out.end(), image.DataUnused.begin(), image.DataUnused.end());
  Patch32(out, lengthAt, static_cast<uint32_t>(out.size() - lengthAt - 4));

  Patch32(out, 8, static_cast<uint32_t>(FileCheckSum(std::span(out).subspan(kCheckSumStart))));
  return out;
}

uint64_t ConfigurationFileSize(const TConfigurationImage& image) {
  // The title's header, checksum, format title, version, program version and description; the
  // connection section's header; the data section's header, count and each record's three fields.
  uint64_t size = 12 + 4 + Utf8ToCp1251(kFormatTitle).size() + 4 + 8 + 4 +
                  Utf8ToCp1251(image.Description).size() + image.TitleUnused.size() + 8 +
                  image.Connection.size() + 12 + image.DataUnused.size();
  for (const TFileParameter& p : image.Records) size += 12 + p.Value.size();
  return size;
}

std::vector<uint8_t> TCustomFileWriter::Image() const {
  const TAllFileParameters& all = Sections().GetData()->Parameters();
  CheckPreConditions(all.Count == static_cast<int32_t>(all.Parameters.size()),
                     "TCustomFileWriter.WriteDataOfDataSection");
  TConfigurationImage image;
  image.Description = Sections().GetTitle()->GetDescription();
  image.Records = all.Parameters;
  return ConfigurationFileBytes(image);
}

bool TCustomFileWriter::WriteFile(const std::string& fileName) const {
  std::vector<uint8_t> image = Image();
  // A file the program would refuse to open is not made.
  if (image.size() > kMaxConfigurationFileSize) {
    SetFileWriteFailureCause(
        Format(kConfigurationFileTooLargeText,
               {std::to_string(image.size()), std::to_string(kMaxConfigurationFileSize)}));
    return false;
  }
  return WriteFileReplacing(fileName,
                            std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

bool TCustomFileReader::ReadImage(std::span<const uint8_t> image) { return Read(image, false); }

bool TCustomFileReader::ReadTitleImage(std::span<const uint8_t> image) { return Read(image, true); }

namespace {

// The fields of an image, checked as a whole; with `titleOnly` the data section is left unread.
bool ParseImage(std::span<const uint8_t> image, bool titleOnly, TConfigurationImage& out) {
  TSectionExtent sections[3];
  auto header = [&](uint64_t position, int32_t& id, int32_t& length) {
    return ImageHeader(image, position, id, length);
  };
  if (!CheckStructure(image.size(), header, sections)) return false;

  // Title: every field within the section; what follows the description is not used.
  TCursor title(image, sections[0].ContentStart, sections[0].End);
  int32_t storedCheckSum, version;
  uint32_t programMS, programLS;
  std::span<const uint8_t> formatTitle, description, titleUnused;
  if (!title.Int(storedCheckSum) || !title.String(formatTitle) || !title.Int(version) ||
      !title.Word(programMS) || !title.Word(programLS) || !title.String(description) ||
      !title.Bytes(title.Remaining(), titleUnused))
    return false;
  if (!SameBytes(formatTitle, Utf8ToCp1251(kFormatTitle))) return false;
  if (version < kOldestFormatVersion || version > kFormatVersion) return false;
  if (FileCheckSum(image.subspan(kCheckSumStart)) != storedCheckSum) return false;
  out.FormatVersion = version;
  out.ProgramVersionMS = programMS;
  out.ProgramVersionLS = programLS;
  out.Description = Cp1251ToUtf8({reinterpret_cast<const char*>(description.data()), description.size()});
  out.TitleUnused.assign(titleUnused.begin(), titleUnused.end());
  if (titleOnly) return true;

  // The connection section carries nothing the program uses; its content is kept as it is.
  out.Connection.assign(image.begin() + static_cast<std::ptrdiff_t>(sections[1].ContentStart),
                        image.begin() + static_cast<std::ptrdiff_t>(sections[1].End));
  // Data: the count must fit the bytes present before anything is allocated for it; what follows
  // the counted records is not used.
  TCursor data(image, sections[2].ContentStart, sections[2].End);
  int32_t count;
  if (!data.Int(count) || count < 0 || static_cast<size_t>(count) > data.Remaining() / 12) return false;
  out.Records.resize(static_cast<size_t>(count));
  for (TFileParameter& record : out.Records) {
    int32_t size;
    std::span<const uint8_t> value;
    if (!data.Int(record.ParameterID) || !data.Int(record.ParameterIndex) || !data.Int(size) || size < 0 ||
        !data.Bytes(static_cast<size_t>(size), value))
      return false;
    record.Value.assign(value.begin(), value.end());
  }
  std::span<const uint8_t> dataUnused;
  data.Bytes(data.Remaining(), dataUnused);
  out.DataUnused.assign(dataUnused.begin(), dataUnused.end());
  return true;
}

}  // namespace

bool ReadConfigurationImage(std::span<const uint8_t> bytes, TConfigurationImage& image) {
  TConfigurationImage read;
  if (!ParseImage(bytes, false, read)) return false;
  image = std::move(read);
  return true;
}

bool TCustomFileReader::Read(std::span<const uint8_t> image, bool titleOnly) {
  TConfigurationImage read;
  if (!ParseImage(image, titleOnly, read)) return false;
  Sections().GetTitle()->SetDescription(read.Description);
  if (titleOnly) return true;
  Sections().Unused() = {read.TitleUnused.size(), read.DataUnused.size()};
  TAllFileParameters all;
  all.Count = static_cast<int32_t>(read.Records.size());
  all.Parameters = std::move(read.Records);
  Sections().GetData()->Parameters() = std::move(all);
  return true;
}

bool TCustomFileReader::ReadFile(const std::string& fileName) { return ReadFromFile(fileName, false); }

bool TCustomFileReader::ReadTitleOnly(const std::string& fileName) { return ReadFromFile(fileName, true); }

bool TCustomFileReader::ReadFromFile(const std::string& fileName, bool titleOnly) {
  TFileReader file(fileName);
  if (!file.IsRegularFile()) return false;
  const uint64_t size = file.Size();
  // A file far larger than any configuration is refused before a byte of it is loaded.
  if (size > kMaxConfigurationFileSize) return false;

  // The section headers are checked on the disk first, so that a file of another kind is refused
  // without being loaded, whatever its size.
  TSectionExtent sections[3];
  auto header = [&](uint64_t position, int32_t& id, int32_t& length) {
    uint8_t bytes[8];
    if (!file.ReadAt(position, bytes, 8)) return false;
    return ImageHeader(bytes, 0, id, length);
  };
  if (!CheckStructure(size, header, sections)) return false;

  try {
    std::vector<uint8_t> image(static_cast<size_t>(size));
    if (!file.ReadAt(0, image.data(), image.size())) return false;
    uint8_t extra;
    if (file.ReadUpTo(size, &extra, 1) != 0) return false;  // still growing
    return Read(image, titleOnly);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
