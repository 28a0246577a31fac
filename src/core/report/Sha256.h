#pragma once
// SHA-256 (FIPS 180-4): the fingerprint by which a report names the configuration file it wrote, so
// that the file can later be matched against the report byte for byte.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TSha256 {
 public:
  TSha256();
  void Update(std::string_view bytes);
  // The digest of everything given; the object is spent afterwards.
  std::array<uint8_t, 32> Finish();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> buffer_{};
  size_t buffered_ = 0;
  uint64_t length_ = 0;
};

// The digest in lower-case hexadecimal (64 characters).
std::string Sha256Hex(std::string_view bytes);
