#pragma once
// How far back an archive reaches: from the memory it has, the size of one record and the
// recording interval, a short text in days (or hours when less than a day).
#include <cstdint>
#include <string>

// "N дн." or "N час."; "0 дн." when a record is no larger than its header.
std::string StorageDepthText(uint16_t headerSize, uint32_t memory, int32_t interval, int64_t recordSize);

// The archives whose depth the sections show: header size and memory of each.
struct TArchiveMemory {
  uint16_t HeaderSize;
  uint32_t Memory;
};
inline constexpr TArchiveMemory kMonitoringArchive{10, 109838336};
inline constexpr TArchiveMemory kQualityArchive1Minute{24, 92930048};
inline constexpr TArchiveMemory kQualityArchive10Minutes{24, 16908288};
inline constexpr TArchiveMemory kQualityArchive2Hours{24, 16908288};
inline constexpr TArchiveMemory kQualityArchiveDay{24, 917504};
inline constexpr TArchiveMemory kQualityArchiveWeek{24, 655360};
