/*
 * Tests the driver storages that hold parameter values as raw bytes. Each index gets an element of
 * the class and size its layout kind names, zeroed at the start, and typed views read and write
 * those bytes low byte first. Values copy from the exchange storage into the working one only for
 * the listed parameters. It also checks that Assign accepts only the element's own class or a
 * descendant, and that a password text is limited to its eight bytes. A second storage
 * registration throws without replacing either storage; the fixture registers the standard drivers
 * into a fresh catalogue, which creates both storages.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/common/Exceptions.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"

namespace {

class StorageTest : public ::testing::Test {
 protected:
  StorageTest() { RegisterStandardDrivers(parameters.Drivers()); }
  TParameters parameters;
  TCustomDriverStorage& working() { return *parameters.Drivers().WorkingStorage(); }
  TCustomDriverStorage& exchange() { return *parameters.Drivers().ExchangeStorage(); }
  const TTypedStorageElements& typed(TCustomDriverStorage& s) {
    // The cast expects the storage to be the typed class; Typed gives per-kind accessors over the
    // same bytes the elements hold.
    return static_cast<TDriverStorageWithTypedElements&>(s).Typed();
  }
};

TEST_F(StorageTest, EveryElementHasItsLayoutClassSizeAndZeroValue) {
  for (int i = 0; i < ParameterCount; ++i) {
    TDriverElementStorage* e = working().ElementAt(i);
    ASSERT_NE(e, nullptr) << i;
    ASSERT_EQ(e->Index, i);
    ASSERT_EQ(&e->ClassType(), &StorageClassOf(StorageKindOf(i))) << i;
    ASSERT_EQ(e->ValueSize(), StorageKindSize(StorageKindOf(i))) << i;
    // Every byte is zero, so a fresh storage reads as zero in any typed view, as the Temperature
    // float shows.
    for (uint8_t b : e->Bytes()) ASSERT_EQ(b, 0) << i;
  }
  EXPECT_EQ(typed(working()).Float(pi::Temperature).Value(), 0.0f);
}

TEST_F(StorageTest, TypedValuesAreLittleEndianBytes) {
  auto& t = typed(working());
  // 0x1234 is stored low byte first: 0x34, then 0x12.
  t.Word(pi::OrbizAddress).SetValue(0x1234);
  // 50.0f is 0x42480000 in IEEE 754 single precision, so its bytes low first are 00 00 48 42.
  t.Float(pi::NominalFrequency).SetValue(50.0f);
  t.IPAddress(pi::EthernetIPAddress).SetValue(0x0101A8C0);  // 192.168.1.1
  // -3 in one signed byte is 0xFD by two's complement.
  t.Shortint(pi::TimeZone).SetValue(-3);
  t.DeviceDateTime(pi::CurrentDateTime).SetValue({31, 12, 26, 23, 59, 58});
  // SetAsWord writes the word low byte first, so 0x3135 puts 0x35 then 0x31, which Text reads back
  // as the two characters 5 and 1.
  t.Chars2(pi::DeviceModification).SetAsWord(0x3135);
  auto bytes = [&](int i) {
    auto b = working().ElementAt(i)->Bytes();
    return std::vector<int>(b.begin(), b.end());
  };
  EXPECT_EQ(bytes(pi::OrbizAddress), (std::vector<int>{0x34, 0x12}));
  EXPECT_EQ(bytes(pi::NominalFrequency), (std::vector<int>{0x00, 0x00, 0x48, 0x42}));
  EXPECT_EQ(bytes(pi::EthernetIPAddress), (std::vector<int>{192, 168, 1, 1}));
  EXPECT_EQ(bytes(pi::TimeZone), (std::vector<int>{0xFD}));
  EXPECT_EQ(bytes(pi::CurrentDateTime), (std::vector<int>{31, 12, 26, 23, 59, 58}));
  EXPECT_EQ(t.Chars2(pi::DeviceModification).Text(), "51");
  // The typed accessor checks the element's class: this index holds a Word, so asking for a Float
  // throws.
  EXPECT_THROW(t.Float(pi::OrbizAddress), EInvalidCast);
}

TEST_F(StorageTest, CopyBetweenStoragesChangesExactlyTheListedParameters) {
  auto& w = typed(working());
  auto& x = typed(exchange());
  // Each exchange float is set to its own index, so a copied value is recognisable and an uncopied
  // one stays 0.
  for (int i : {pi::NominalFrequency, pi::VoltageTransformerRatio, pi::Temperature})
    x.Float(i).SetValue(static_cast<float>(i));
  x.Chars64(pi::WebPageFirst).SetText("Страница");
  // 6936 bytes is the full ArchivingSeconds size, and the pattern k * 7 cut to a byte makes any
  // shifted or missing byte show.
  std::vector<uint8_t> bigBlock(6936);
  for (size_t k = 0; k < bigBlock.size(); ++k) bigBlock[k] = static_cast<uint8_t>(k * 7);
  exchange().ElementAt(pi::ArchivingSeconds)->WriteValue(bigBlock.data());

  TParametersList list;
  for (int i : {pi::NominalFrequency, pi::WebPageFirst, pi::ArchivingSeconds}) list.Add(parameters[i]);
  // Called on the target, it pulls from the storage passed as the second argument.
  working().GetValuesFromStorage(&list, &exchange());

  EXPECT_EQ(w.Float(pi::NominalFrequency).Value(), static_cast<float>(pi::NominalFrequency));
  EXPECT_EQ(w.Chars64(pi::WebPageFirst).Text(), "Страница");
  std::vector<uint8_t> got(6936);
  working().ElementAt(pi::ArchivingSeconds)->ReadValue(got.data());
  EXPECT_EQ(got, bigBlock);
  // Not listed: unchanged.
  EXPECT_EQ(w.Float(pi::VoltageTransformerRatio).Value(), 0.0f);
  EXPECT_EQ(w.Float(pi::Temperature).Value(), 0.0f);

  TParametersList empty;
  // An empty list copies nothing and does not throw, while a null list or a null source throws.
  working().GetValuesFromStorage(&empty, &exchange());
  EXPECT_THROW(working().GetValuesFromStorage(nullptr, &exchange()), Exception);
  EXPECT_THROW(working().GetValuesFromStorage(&list, nullptr), Exception);
}

TEST_F(StorageTest, AssignAcceptsDescendantsOnly) {
  TElementStorageVornDeviceStatus status(48);
  status.SetValue(3);
  TElementStorageByte byte(4);
  // A Byte accepts a VornDeviceStatus, a descendant of its class; the other way round is refused
  // and leaves the target's value unchanged.
  byte.Assign(&status);
  EXPECT_EQ(byte.Value(), 3);
  try {
    status.Assign(&byte);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "TDriverElementStorage.Assign. Ожидается объект класса "
                 "TElementStorageVornDeviceStatus вместо TElementStorageByte.");
  }
  EXPECT_EQ(status.Value(), 3);
  try {
    byte.Assign(nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "TDriverElementStorage.Assign. Ошибочные входные данные. Класс TElementStorageByte.");
  }
  // Null buffers for WriteValue and ReadValue throw rather than being skipped.
  EXPECT_THROW(byte.WriteValue(nullptr), Exception);
  EXPECT_THROW(byte.ReadValue(nullptr), Exception);
}

TEST_F(StorageTest, PasswordTexts) {
  TElementStoragePassword password(30);
  // Eight characters fill all eight password bytes, with no room left for a terminator.
  password.SetText("12345678");
  std::vector<uint8_t> raw(password.Bytes().begin(), password.Bytes().end());
  EXPECT_EQ(raw, (std::vector<uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8'}));
  EXPECT_EQ(password.Text(), "12345678");
  // Each of the two letters takes one byte and the remaining six bytes are zeroed.
  password.SetText("аб");
  raw.assign(password.Bytes().begin(), password.Bytes().end());
  EXPECT_EQ(raw, (std::vector<uint8_t>{0xE0, 0xE1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(password.Text(), "аб");
  try {
    // Nine characters exceed the eight bytes, and the throw leaves the previous text in place.
    password.SetText("123456789");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "StringToCharsArray. Предусловия не выполнены.");
  }
  EXPECT_EQ(password.Text(), "аб");
}

TEST_F(StorageTest, SecondStorageRegistrationFailsAndKeepsBoth) {
  auto* exchangeBefore = &exchange();
  auto* workingBefore = &working();
  try {
    // The fixture has already registered the storages, so this registration throws and neither
    // existing storage is replaced.
    parameters.Drivers().RegisterStorage(TDrivers::ClassOf<TDriverStorage>());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDrivers. Недопустимая повторная инициализация драйвера хранилища.");
  }
  EXPECT_EQ(&exchange(), exchangeBefore);
  EXPECT_EQ(&working(), workingBefore);
}

}  // namespace
