#pragma once
// What an untouched write of a block (module 10) read as `read` sends: the bytes that the protocol
// zeroes on every write (the archiving block's first 400 bytes, the unused tail of the second
// 1 s - 2 h part, bits 12-15 of the marked-values mask) zeroed, the rest as read. Written from the
// protocol's description, apart from the code under test, for the round-trip tests.
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> ProtocolWrittenBlock(int code, std::vector<uint8_t> read) {
  auto zero = [&read](size_t from, size_t to) {
    for (size_t i = from; i < to && i < read.size(); ++i) read[i] = 0;
  };
  if (code == 3) zero(0, 400);
  if (code == 62) zero(2936, 4000);
  if (code == 41 && read.size() > 13) read[13] &= 0x0F;
  return read;
}
