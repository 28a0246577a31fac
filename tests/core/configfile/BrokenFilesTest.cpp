// Files written elsewhere (tests/data/configfile/make_fixtures.py): a sound one, variants that must
// be read, and broken ones that must be refused without changing anything.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/configfile/FileWorker.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "tests/core/configfile/ConfigFileFixture.h"

namespace {

std::string Fixture(const std::string& name) {
  return std::string(KONFIG_TEST_DATA_DIR) + "/configfile/" + name + ".tarvik880c";
}

class FixtureFilesTest : public ConfigFileTest {
 protected:
  const TTypedStorageElements& typed() { return static_cast<TDriverStorage&>(storage()).Typed(); }
};

TEST_F(FixtureFilesTest, SoundFilesAreRead) {
  // Format version 5, a connection section with content, records of identifiers that no parameter
  // has, and bytes another writer left after the description or after the last record are all
  // read; the program version words are not looked at. The bytes not used are counted, and the
  // file stays as it was.
  const struct {
    const char* name;
    TUnusedFileBytes unused;
  } cases[] = {{"valid", {}},         {"version5", {}},        {"connection_content", {}},
               {"unknown_ids", {}},   {"title_slack", {5, 0}}, {"data_slack", {0, 4}},
               {"both_slack", {2, 5}}};
  for (const auto& [name, unused] : cases) {
    SCOPED_TRACE(name);
    FillStorage(5);
    TParametersList read;
    std::string description;
    const std::vector<uint8_t> bytes = ReadBytes(Fixture(name));
    TUnusedFileBytes found{99, 99};
    ASSERT_TRUE(manager().ReadDataFromFile(Fixture(name), &read, description, &found));
    EXPECT_EQ(found, unused);
    EXPECT_EQ(ReadBytes(Fixture(name)), bytes);
    // Its image gives the file back byte for byte, the bytes not used included.
    TConfigurationImage image;
    ASSERT_TRUE(ReadConfigurationImage(bytes, image));
    EXPECT_EQ(image.TitleUnused.size(), unused.AfterDescription);
    EXPECT_EQ(image.DataUnused.size(), unused.AfterRecords);
    EXPECT_EQ(ConfigurationFileBytes(image), bytes);
    EXPECT_EQ(description, "Все параметры");
    EXPECT_EQ(Indexes(read),
              (std::vector<int>{pi::NominalFrequency, pi::DeviceDesign, pi::TimeZone, pi::Password1}));
    EXPECT_EQ(typed().Float(pi::NominalFrequency).Value(), 50.0f);
    EXPECT_EQ(typed().Char(pi::DeviceDesign).Value(), 'A');
    EXPECT_EQ(typed().Shortint(pi::TimeZone).Value(), -3);
    EXPECT_EQ(typed().Password(pi::Password1).Text(), "secret");
  }
}

TEST_F(FixtureFilesTest, BrokenFilesChangeNothing) {
  struct Case {
    const char* name;
    bool titleReadable;  // the title-only read stops before the data section
  } cases[] = {
      {"empty", false},
      {"truncated_title", false},
      {"truncated_connection", false},
      {"truncated_data", false},
      {"truncated_record", true},  // lengths and checksum agree; the record count does not
      {"byte_changed", false},
      {"checksum_changed", false},
      {"fourth_section", false},
      {"trailing_bytes", false},
      {"version4", false},
      {"version10", false},
      {"wrong_title", false},
      {"wrong_size_record", true},
      {"huge_count", true},
      {"negative_count", true},
      {"negative_record_size", true},
      {"huge_description_length", false},
  };
  FillStorage(9);
  const std::vector<uint8_t> before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(std::filesystem::exists(Fixture(c.name)));
    TParametersList read = List({7, 8});
    std::string description = "kept";
    EXPECT_FALSE(manager().ReadDataFromFile(Fixture(c.name), &read, description));
    EXPECT_EQ(description, "kept");
    EXPECT_EQ(Indexes(read), (std::vector<int>{7, 8}));
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(manager().ReadFileDescription(Fixture(c.name), description), c.titleReadable);
  }
}

// Every single byte after offset 11 is covered by the checksum: changing any of them (to any
// other value that keeps the structure) makes the file unreadable.
TEST_F(FixtureFilesTest, EveryByteAfterOffset11IsProtected) {
  const std::vector<uint8_t> valid = ReadBytes(Fixture("valid"));
  ASSERT_FALSE(valid.empty());
  FillStorage(4);
  const std::vector<uint8_t> before = Snapshot();
  std::string path = Path("changed.tarvik880c");
  for (size_t offset = 8; offset < valid.size(); ++offset) {
    for (uint8_t flip : {0x01, 0x80}) {
      std::vector<uint8_t> changed = valid;
      changed[offset] ^= flip;
      WriteBytes(path, changed);
      TParametersList read;
      std::string description;
      ASSERT_FALSE(manager().ReadDataFromFile(path, &read, description)) << "offset " << offset;
    }
  }
  EXPECT_TRUE(Snapshot() == before);
}

}  // namespace
