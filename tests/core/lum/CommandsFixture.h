#pragma once
// A parameter table with every standard driver, for the tests of the commands' data blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/common/Exceptions.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"

// Byte helpers of hand-built blocks (little-endian).

// A block of `size` bytes that differ from their neighbours (no field looks like another).
inline TDevByteArray Pattern(size_t size, uint8_t seed = 1) {
  TDevByteArray b(size);
  uint32_t x = 0x9E3779B9u * seed;
  for (auto& byte : b) {
    x = x * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(x >> 24);
  }
  return b;
}
inline void Put16(TDevByteArray& b, size_t at, uint16_t w) {
  b[at] = static_cast<uint8_t>(w);
  b[at + 1] = static_cast<uint8_t>(w >> 8);
}
inline uint16_t Get16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
inline void PutFloat(TDevByteArray& b, size_t at, float f) { std::memcpy(&b[at], &f, 4); }

class CommandsFixture : public ::testing::Test {
 protected:
  CommandsFixture() { RegisterStandardDrivers(parameters.Drivers()); }

  TCustomDriverStorage* exchange() { return parameters.Drivers().ExchangeStorage(); }
  const TTypedStorageElements& typed() {
    return static_cast<TDriverStorageWithTypedElements&>(*exchange()).Typed();
  }
  TDriverCommandsLum& driver() { return static_cast<TDriverCommandsLum&>(*parameters.Drivers().Commands()); }
  template <class T>
  std::unique_ptr<TLumProtocolCommand> Make() {
    return NewLumCommand<T>(exchange(), &parameters);
  }

  // Parses `block` with the command, gathers it again and returns what was gathered.
  static TDevByteArray ParseAndGather(TLumProtocolCommand& command, const TDevByteArray& block) {
    std::memcpy(command.Data(), block.data(), block.size());
    command.ParseParameters();
    command.GatherParameters();
    return TDevByteArray(command.Data(), command.Data() + command.DataSize());
  }

  // The parameters registered with the command, ascending.
  static std::set<int> RegisteredWith(const TProtocolCommand& command) {
    std::set<int> out;
    for (int i = 0; i < command.Registrar().Count(); ++i) out.insert(command.Registrar().Items(i)->Index);
    return out;
  }
  static std::set<int> Range(int first, int last) {
    std::set<int> out;
    for (int i = first; i <= last; ++i) out.insert(i);
    return out;
  }

  template <class F>
  static std::string Message(F f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.what();
    }
    return "(nothing raised)";
  }

  TParameters parameters;
};
