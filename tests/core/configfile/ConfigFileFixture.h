#pragma once
// A parameter model with the standard drivers, a scratch folder, and snapshots of the working
// storage for the file tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "tests/support/TempDir.h"

class ConfigFileTest : public ::testing::Test {
 protected:
  ConfigFileTest() { RegisterStandardDrivers(parameters.Drivers()); }

  TDriversManager& manager() { return parameters.DriversManager(); }
  TCustomDriverStorage& storage() { return *parameters.Drivers().WorkingStorage(); }
  TCustomDriverFile& file() { return *parameters.Drivers().File(); }
  std::string Path(const std::string& name) const { return folder / name; }

  TParametersList List(std::initializer_list<int> indexes) {
    TParametersList list;
    for (int i : indexes) list.Add(parameters[i]);
    return list;
  }
  TParametersList All() {
    TParametersList list;
    for (int i = 0; i < ParameterCount; ++i) list.Add(parameters[i]);
    return list;
  }
  std::vector<int> Indexes(const TParametersList& list) {
    std::vector<int> out;
    for (const TIndexedParameter* p : list) out.push_back(p->Index);
    return out;
  }

  // Every value byte of the working storage, to show that a refused file changed nothing.
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> out;
    for (int i = 0; i < ParameterCount; ++i) {
      auto bytes = storage().ElementAt(i)->Bytes();
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
  }
  // Gives every parameter distinct, non-zero bytes that depend on `seed`.
  void FillStorage(uint8_t seed) {
    for (int i = 0; i < ParameterCount; ++i) {
      auto bytes = storage().ElementAt(i)->Bytes();
      for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<uint8_t>(1 + (i * 131 + k * 7 + seed) % 251);
    }
  }

  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  TParameters parameters;
  TTempDir folder{"konfig-configfile"};
};
