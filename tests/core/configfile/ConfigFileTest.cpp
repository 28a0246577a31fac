// Writing and reading configuration files through the drivers manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "core/common/Cp1251.h"
#include "core/configfile/ConfigurationFileManager.h"
#include "core/configfile/DriverFile.h"
#include "core/configfile/FileWorker.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "tests/core/configfile/ConfigFileFixture.h"

namespace {

// The file layout, built here byte by byte: little-endian 32-bit integers, strings as a length
// and cp1251 bytes.
class TBytes {
 public:
  // Writes the low four bytes of v, least significant first. A negative v comes out in two's
  // complement, so I32(-1) gives FF FF FF FF.
  TBytes& I32(int64_t v) {
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * k)));
    return *this;
  }
  TBytes& Raw(std::span<const uint8_t> raw) {
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    return *this;
  }
  // The length prefix counts cp1251 bytes, not UTF-8 bytes. "пароль" is 12 bytes in UTF-8 but is
  // written as length 6 followed by 6 bytes.
  TBytes& Str(const std::string& utf8) {
    std::string cp = Utf8ToCp1251(utf8);
    I32(static_cast<int64_t>(cp.size()));
    bytes.insert(bytes.end(), cp.begin(), cp.end());
    return *this;
  }
  // The image built so far, in append order.
  std::vector<uint8_t> bytes;
};

// The checksum as described: signed 32-bit steps, each result wrapped to 32 bits.
int32_t ReferenceCheckSum(std::span<const uint8_t> data) {
  // Casting through uint32_t and then int32_t keeps only the low 32 bits as a signed value, which
  // is how a 32-bit two's-complement register overflows.
  auto wrap = [](int64_t v) { return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v))); };
  // Worked example for {10, 20, 30}: 1000 - 10 = 990. Then 990 + 20 = 1010 and 1010 + 30 = 1040,
  // since both bytes are below the room left. Finally 1040 - 3 = 1037.
  int64_t s = 1000;
  for (size_t i = 0; i < data.size(); ++i) {
    int64_t b = data[i];
    // Every third byte, starting with the first, is subtracted; the other two of each three are
    // added.
    if (i % 3 == 0) {
      s = wrap(s - b);
    } else {
      // d is how far s is from INT32_MAX. A byte that does not fit below it is replaced by the
      // excess b - d instead of giving s + b.
      int64_t d = wrap(2147483647 - s);
      s = b < d ? wrap(s + b) : wrap(b - d);
    }
  }
  // The length is subtracted once at the end, so an empty span gives exactly 1000.
  return static_cast<int32_t>(wrap(s - static_cast<int64_t>(data.size())));
}

// Concatenates pattern `times` times. With {255, 0, 0}, the sum drops by 255 every three bytes.
std::vector<uint8_t> Repeat(std::initializer_list<uint8_t> pattern, int times) {
  std::vector<uint8_t> out;
  for (int t = 0; t < times; ++t) out.insert(out.end(), pattern);
  return out;
}

// Each expected value is checked against both FileCheckSum and the reference, so the two
// implementations are held to the same numbers.
TEST(FileCheckSum, KnownValuesIncludingWrapAround) {
  struct Case {
    std::vector<uint8_t> data;
    int32_t expected;
  } cases[] = {
      {{}, 1000},
      {{10, 20, 30}, 1037},
      // The sum goes negative, so the "room left" term wraps and the other branch is taken.
      {[] {
         auto v = Repeat({255, 0, 0}, 4);
         v.insert(v.end(), {7, 9, 200, 1});
         return v;
       }(),
       167},
      {Repeat({255, 0, 0}, 2000), 2146968649},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileCheckSum(c.data), c.expected);
    EXPECT_EQ(ReferenceCheckSum(c.data), c.expected);
  }
  // A varied 100000-byte input and a 600000-byte run that wraps many times are compared only
  // between the two implementations, without a fixed expected value.
  std::vector<uint8_t> mixed(100000);
  for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = static_cast<uint8_t>((i * i * 37 + i / 3) >> 2);
  EXPECT_EQ(FileCheckSum(mixed), ReferenceCheckSum(mixed));
  EXPECT_EQ(FileCheckSum(Repeat({255, 0, 0}, 200000)), ReferenceCheckSum(Repeat({255, 0, 0}, 200000)));
}

TEST_F(ConfigFileTest, SmallFileHasTheExactLayout) {
  // Values are set through the typed view so that the expected bytes below can be written out by
  // hand.
  auto& typed = static_cast<TDriverStorage&>(storage()).Typed();
  typed.Float(pi::NominalFrequency).SetValue(50.0f);
  typed.Char(pi::DeviceDesign).SetValue('Z');
  typed.DeviceDateTime(pi::StartDateTimeWanted).SetValue({31, 12, 24, 23, 59, 58});
  typed.Password(pi::Password1).SetText("пароль");
  TParametersList list =
      List({pi::NominalFrequency, pi::DeviceDesign, pi::StartDateTimeWanted, pi::Password1});
  // The description passed here becomes the last string of the title section.
  ASSERT_TRUE(manager().WriteDataToFile(Path("small.tarvik880c"), &list, "Конфигурация"));

  uint8_t float50[4];
  float f = 50.0f;
  std::memcpy(float50, &f, 4);
  const uint8_t design[] = {'Z'};
  const uint8_t start[] = {31, 12, 24, 23, 59, 58};
  const uint8_t password[] = {0xEF, 0xE0, 0xF0, 0xEE, 0xEB, 0xFC, 0, 0};  // "пароль" in cp1251

  // The title content is the program name, then 9, then the version with major in the high 16 bits
  // plus minor, then patch in the high 16 bits, then the description.
  TBytes title;
  title.Str("Конфигуратор Tarvik-8.80")
      .I32(9)
      .I32((KONFIG_VERSION_MAJOR << 16) + KONFIG_VERSION_MINOR)
      .I32(KONFIG_VERSION_PATCH << 16)
      .Str("Конфигурация");
  // Each record is identifier, index, value size and value bytes. The identifiers are file
  // identifiers, not indexes. The password value is 8 bytes: six cp1251 letters padded with zeros.
  TBytes records;
  records.I32(112).I32(pi::NominalFrequency).I32(4).Raw(float50);
  records.I32(26592).I32(pi::DeviceDesign).I32(1).Raw(design);
  records.I32(0).I32(pi::StartDateTimeWanted).I32(6).Raw(start);
  records.I32(28).I32(pi::Password1).I32(8).Raw(password);
  // Section 1 holds a four-byte checksum slot followed by the title, hence its length of 4 + title
  // size. Section 2 is empty. Section 3 starts with the record count 4, hence its extra 4.
  TBytes file;
  file.I32(1).I32(4 + static_cast<int64_t>(title.bytes.size())).I32(0).Raw(title.bytes);
  file.I32(2).I32(0);
  file.I32(3).I32(4 + static_cast<int64_t>(records.bytes.size())).I32(4).Raw(records.bytes);
  // The checksum covers everything after its own slot, from offset 12 to the end; section id,
  // length and slot are 4 bytes each. It is then stored at offset 8.
  int32_t sum = ReferenceCheckSum(std::span(file.bytes).subspan(12));
  std::memcpy(file.bytes.data() + 8, &sum, 4);

  EXPECT_EQ(ReadBytes(Path("small.tarvik880c")), file.bytes);
}

TEST_F(ConfigFileTest, AllParametersRoundTrip) {
  // Seeds 17 and 99 give every byte a different value, so a read that restored nothing would fail
  // the snapshot comparison.
  FillStorage(17);
  std::vector<uint8_t> saved = Snapshot();
  TParametersList all = All();
  ASSERT_TRUE(manager().WriteDataToFile(Path("all.tarvik880c"), &all, "Все параметры"));

  FillStorage(99);
  // The list starts with unrelated entries to show that the read replaces them with the file's
  // parameters rather than appending.
  TParametersList read = List({5, 6});
  std::string description;
  ASSERT_TRUE(manager().ReadDataFromFile(Path("all.tarvik880c"), &read, description));
  EXPECT_EQ(description, "Все параметры");
  EXPECT_TRUE(Snapshot() == saved);
  EXPECT_EQ(Indexes(read), Indexes(all));

  description.clear();
  // ReadFileDescription reads only the title and must give the same text as the full read.
  ASSERT_TRUE(manager().ReadFileDescription(Path("all.tarvik880c"), description));
  EXPECT_EQ(description, "Все параметры");
}

TEST_F(ConfigFileTest, ReadTakesOnlyTheFilesParametersInFileOrder) {
  FillStorage(1);
  // The indexes are not ascending, so the expected order of the read list can only come from the
  // file.
  TParametersList some = List({27000, 3, 21, 500});
  ASSERT_TRUE(manager().WriteDataToFile(Path("some.tarvik880c"), &some, "Настройки протоколов"));
  // Seeds 1 and 2 differ in every byte, so each parameter the read restores shows up as changed.
  FillStorage(2);
  std::vector<uint8_t> before = Snapshot();

  TParametersList read;
  std::string description;
  ASSERT_TRUE(manager().ReadDataFromFile(Path("some.tarvik880c"), &read, description));
  EXPECT_EQ(Indexes(read), (std::vector<int>{27000, 3, 21, 500}));
  std::vector<uint8_t> after = Snapshot();
  int changedParameters = 0;
  // Walks the snapshot by each element's size, in the same order Snapshot concatenates them, so
  // each slice belongs to one parameter.
  size_t offset = 0;
  for (int i = 0; i < ParameterCount; ++i) {
    size_t size = storage().ElementAt(i)->Bytes().size();
    if (!std::equal(before.begin() + offset, before.begin() + offset + size, after.begin() + offset))
      ++changedParameters;
    offset += size;
  }
  // Exactly the four written parameters changed; every other one kept its seed-2 bytes.
  EXPECT_EQ(changedParameters, 4);
}

TEST_F(ConfigFileTest, EmptyListGivesAValidFileThatChangesNothing) {
  TParametersList empty;
  ASSERT_TRUE(manager().WriteDataToFile(Path("empty.tarvik880c"), &empty, "Конфигурация"));
  // Even with no parameters the data section is written, so the file ends with that section's
  // header and a zero count.
  std::vector<uint8_t> bytes = ReadBytes(Path("empty.tarvik880c"));
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 12, bytes.end()),
            (std::vector<uint8_t>{3, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));  // data section, count 0

  FillStorage(3);
  std::vector<uint8_t> before = Snapshot();
  // The list holds one parameter before the read; the read must leave it empty, as the file is.
  TParametersList read = List({1});
  std::string description;
  ASSERT_TRUE(manager().ReadDataFromFile(Path("empty.tarvik880c"), &read, description));
  EXPECT_EQ(read.Count(), 0);
  EXPECT_EQ(description, "Конфигурация");
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(ConfigFileTest, RecordsAreFoundByIdentifierNotByIndex) {
  // Two records for one identifier with stale indexes: the later value wins, the parameter is
  // listed once.
  TBytes title, records, image;
  // The title carries zero version fields, and the read below still accepts it.
  title.Str("Конфигуратор Tarvik-8.80").I32(9).I32(0).I32(0).Str("Конфигурация");
  // Both records carry identifier 112, which the layout test gives to NominalFrequency. Their
  // indexes, 5 and 9, play no part in where the values land.
  records.I32(112).I32(5).I32(4).Raw(std::vector<uint8_t>{0, 0, 0x80, 0x3F});  // 1.0
  records.I32(112).I32(9).I32(4).Raw(std::vector<uint8_t>{0, 0, 0x00, 0x40});  // 2.0
  image.I32(1).I32(4 + static_cast<int64_t>(title.bytes.size())).I32(0).Raw(title.bytes);
  // Section 3 declares a count of 2, matching the two records.
  image.I32(2).I32(0).I32(3).I32(4 + static_cast<int64_t>(records.bytes.size())).I32(2).Raw(records.bytes);
  // The checksum is computed with FileCheckSum itself, so only the lookup by identifier is under
  // test here.
  int32_t sum = FileCheckSum(std::span(image.bytes).subspan(12));
  std::memcpy(image.bytes.data() + 8, &sum, 4);
  WriteBytes(Path("dup.tarvik880c"), image.bytes);

  TParametersList read;
  std::string description;
  ASSERT_TRUE(manager().ReadDataFromFile(Path("dup.tarvik880c"), &read, description));
  EXPECT_EQ(Indexes(read), std::vector<int>{pi::NominalFrequency});
  // The second record's 2.0 overwrote the first record's 1.0.
  EXPECT_EQ(static_cast<TDriverStorage&>(storage()).Typed().Float(pi::NominalFrequency).Value(), 2.0f);
}

TEST_F(ConfigFileTest, MissingOrUnreadableFilesAreRefused) {
  // A folder carrying the file extension checks that a path naming a directory is refused.
  std::filesystem::create_directory(folder / "sub.tarvik880c");
  std::string description = "kept";
  TParametersList read = List({1});
  // The three names are a file that does not exist, a folder, and an empty path.
  for (const std::string& name : {Path("none.tarvik880c"), Path("sub.tarvik880c"), std::string("")}) {
    EXPECT_FALSE(manager().ReadDataFromFile(name, &read, description)) << name;
    EXPECT_FALSE(manager().ReadFileDescription(name, description)) << name;
  }
  // A refused call leaves both output arguments as they were.
  EXPECT_EQ(description, "kept");
  EXPECT_EQ(read.Count(), 1);
}

// Saving goes through a temporary file that replaces the target only when complete.
class SafeSaveTest : public ConfigFileTest {
 protected:
  // The names are sorted so the comparisons do not depend on directory iteration order.
  std::vector<std::string> FolderContent() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SafeSaveTest, AFailedSaveKeepsTheOldFile) {
  TParametersList some = List({1, 2, 3});
  std::string target = Path("site.tarvik880c");
  ASSERT_TRUE(manager().WriteDataToFile(target, &some, "Конфигурация"));
  std::vector<uint8_t> old = ReadBytes(target);

  // A disk that fills up in the middle of the save: writes beyond 4 KiB fail.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With that signal
  // ignored, the write fails with an error instead.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // 4096 bytes holds the earlier three-parameter file but not a file of all parameters, so the
  // save fails partway.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  TParametersList all = All();
  bool written = manager().WriteDataToFile(target, &all, "Все параметры");
  // The limit and the signal disposition are restored right after the save, so the checks and
  // later tests run normally.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(written);
  // The old bytes are intact and no temporary file remains beside the target.
  EXPECT_EQ(ReadBytes(target), old);
  EXPECT_EQ(FolderContent(), std::vector<std::string>{"site.tarvik880c"}) << "no temporary file left";
}

TEST_F(SafeSaveTest, ASaveReplacesTheFileAndKeepsItsPermissions) {
  std::string target = Path("site.tarvik880c");
  // The target holds three arbitrary bytes, so replacing it does not depend on the old content
  // being a valid configuration.
  WriteBytes(target, {1, 2, 3});
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  TParametersList some = List({1});
  ASSERT_TRUE(manager().WriteDataToFile(target, &some, "Конфигурация"));

  std::string description;
  EXPECT_TRUE(manager().ReadFileDescription(target, description));
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // 07777 masks off the file-type bits, leaving the permission, setuid, setgid and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderContent(), std::vector<std::string>{"site.tarvik880c"});

  // A folder is never replaced, and a folder that does not exist gives false.
  std::filesystem::create_directory(folder / "dir.tarvik880c");
  // Saving over a directory fails, and the directory is still there afterwards.
  EXPECT_FALSE(manager().WriteDataToFile(Path("dir.tarvik880c"), &some, "x"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.tarvik880c"));
  // A path inside a folder that does not exist fails without creating anything in the scratch
  // folder.
  EXPECT_FALSE(manager().WriteDataToFile(Path("no/such/folder.tarvik880c"), &some, "x"));
  EXPECT_EQ(FolderContent(), (std::vector<std::string>{"dir.tarvik880c", "site.tarvik880c"}));
}

TEST(ConfigFileClasses, BaseClassesArePseudoAbstract) {
  // Each default-constructed base object must throw EPseudoAbstract from every listed method. The
  // message is "Class.Method" followed by a fixed suffix.
  TConfigurationFileManager manager;
  TFileSections sections;
  TTitleSection title;
  TDataSection data;
  struct Case {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { manager.DoReadFile("f"); }, "TConfigurationFileManager.DoReadFile"},
      {[&] { manager.DoWriteFile("f"); }, "TConfigurationFileManager.DoWriteFile"},
      {[&] { manager.DoReadTitleDataOnly("f"); }, "TConfigurationFileManager.DoReadTitleDataOnly"},
      {[&] { manager.GetFileSections(); }, "TConfigurationFileManager.GetFileSections"},
      {[&] { sections.GetData(); }, "TFileSections.GetData"},
      {[&] { title.GetDescription(); }, "TTitleSection.GetDescription"},
      {[&] { data.Parameters(); }, "TDataSection.Parameters"},
  };
  // ThrowsMessage matches both the exception type and its what() text exactly.
  for (const Case& c : cases)
    EXPECT_THAT(c.call,
                ::testing::ThrowsMessage<EPseudoAbstract>(
                    std::string(c.message) + ". Абстрактный метод. Должен быть переопределен в наследниках"));
}

TEST_F(ConfigFileTest, DataSectionChecksItsInputs) {
  // A fresh section set supplies the data section whose input checks are tested.
  TCustomFileSections sections;
  TParametersList list;
  TDataSection& data = *sections.GetData();
  // A null storage is refused with EPreConditions naming TCustomDataSection.
  EXPECT_THAT([&] { data.SetDataFromDrivers(&file(), nullptr, &list); },
              ::testing::ThrowsMessage<EPreConditions>(
                  "TCustomDataSection.SetDataFromDrivers. Предусловия не выполнены."));
  // A null list is refused too, on the way from file to drivers.
  EXPECT_THAT([&] { data.GetDataToDrivers(&file(), &storage(), nullptr); },
              ::testing::ThrowsMessage<EPreConditions>(
                  "TCustomDataSection.GetDataToDrivers. Предусловия не выполнены."));
  // Taken directly (not through a file read, which checks sizes first), a record of the wrong
  // size is a broken contract.
  data.Parameters().Parameters.push_back({112, 114, {1, 2, 3}});
  // The record pushed above gives identifier 112, a four-byte float in the layout test, only three
  // bytes. Count is set by hand to agree with that single record.
  data.Parameters().Count = 1;
  // FitsDrivers reports the size mismatch as false, while GetDataToDrivers throws for the same
  // record.
  EXPECT_FALSE(data.FitsDrivers(&file(), &storage()));
  EXPECT_THAT([&] { data.GetDataToDrivers(&file(), &storage(), &list); },
              ::testing::ThrowsMessage<EPreConditions>(
                  "SetStorageElementFromOneFileParameter. Предусловия не выполнены."));
}

}  // namespace

namespace {

// A file far larger than any configuration, whose sections still add up, is refused from its size
// before anything is loaded (it used to be read whole, a gigabyte of memory, and only then
// refused).
TEST_F(ConfigFileTest, AFileFarTooLargeIsRefusedBeforeItIsRead) {
  // The file starts as a valid one-parameter save, so only the grown length makes it oversized.
  const std::string target = Path("huge.tarvik880c");
  TParametersList some = List({1});
  ASSERT_TRUE(manager().WriteDataToFile(target, &some, "Конфигурация"));
  std::vector<uint8_t> bytes = ReadBytes(target);
  // The data section comes third; its length grows by a gigabyte of zeros (a sparse file).
  auto at = [&bytes](size_t pos) {
    // Reads 32 bits at pos in host byte order; memcpy avoids an unaligned access.
    int32_t v;
    std::memcpy(&v, &bytes[pos], 4);
    return v;
  };
  // Each section is an 8-byte header (id and length) followed by length bytes. Section 2 therefore
  // starts at 8 + section 1's length, and section 3 follows section 2 the same way.
  const size_t second = 8 + static_cast<size_t>(at(4));
  const size_t third = second + 8 + static_cast<size_t>(at(second + 4));
  // Adding 1 << 30 grows the data section's declared length by one GiB.
  const int32_t grown = at(third + 4) + (1 << 30);
  std::memcpy(&bytes[third + 4], &grown, 4);
  WriteBytes(target, bytes);
  // truncate extends the file with a gigabyte of zeros. The declared lengths and the real size
  // still agree, so only the size can cause the refusal.
  ASSERT_EQ(::truncate(target.c_str(), static_cast<off_t>(bytes.size()) + (off_t{1} << 30)), 0);

  const auto start = std::chrono::steady_clock::now();
  std::string description = "kept";
  TParametersList read = List({1});
  EXPECT_FALSE(manager().ReadDataFromFile(target, &read, description));
  EXPECT_FALSE(manager().ReadFileDescription(target, description));
  // The time bound checks that the refusal does not wait for the gigabyte to be read.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  // Neither refused call touched the description.
  EXPECT_EQ(description, "kept");
}

}  // namespace
