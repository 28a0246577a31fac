// The interface commands: hand-built blocks of each, parsed into their parameters and gathered
// back, with the packed IEC records and the gateway before the mask.
#include "core/lum/LumCommandsInterfaces.h"
#include "core/params/ParameterIndexes.h"
#include "tests/core/lum/CommandsFixture.h"

namespace {

class InterfaceCommandsTest : public CommandsFixture {
 protected:
  // The value bytes of a parameter in the exchange storage.
  TDevByteArray Value(int parameter) {
    // These are the raw value bytes of the parameter as the exchange storage holds them; the cases
    // below compare them with the block bytes at each field's offset.
    const auto bytes = exchange()->ElementAt(parameter)->Bytes();
    return TDevByteArray(bytes.begin(), bytes.end());
  }
};

TEST_F(InterfaceCommandsTest, EthernetSendsTheGatewayBeforeTheMask) {
  // The address is kept with its first octet in the lowest byte, so 0x0200A8C0 goes out as C0 A8
  // 00 02.
  typed().IPAddress(pi::EthernetIPAddress).SetValue(0x0200A8C0);  // 192.168.0.2, first octet lowest
  typed().IPAddress(pi::EthernetGateway).SetValue(0x0100A8C0);
  typed().IPAddress(pi::EthernetSubnetMask).SetValue(0x00FFFFFF);
  auto command = Make<TLumCommandInterfaceEthernet>();
  command->GatherParameters();
  // The block order is address, gateway, mask: 4 bytes each, 12 in all.
  EXPECT_EQ(command->DataBlock(),
            (TDevByteArray{0xC0, 0xA8, 0x00, 0x02, 0xC0, 0xA8, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x00}));

  const TDevByteArray reply = {10, 0, 0, 7, 10, 0, 0, 1, 255, 255, 0, 0};
  EXPECT_EQ(ParseAndGather(*command, reply), reply);
  // Parsing puts the bytes back with the first octet lowest: the gateway bytes 10, 0, 0, 1 become
  // 0x0100000A.
  EXPECT_EQ(typed().IPAddress(pi::EthernetGateway).Value(), 0x0100000Au);
  EXPECT_EQ(typed().IPAddress(pi::EthernetSubnetMask).Value(), 0x0000FFFFu);
}

TEST_F(InterfaceCommandsTest, IECSettingsRecordsArePacked) {
  // The 54-byte block holds two 8-byte IEC-101 records, at bytes 0 and 8, and two 19-byte IEC-104
  // records, at bytes 16 and 35.
  TDevByteArray block(54, 0);
  // IEC-101, channel 1 and 2: address field, station (word), ASDU field, object field, cause field,
  // base address (word).
  const TDevByteArray iec101[2] = {{1, 0x2C, 0x01, 2, 3, 1, 0x34, 0x12}, {2, 7, 0, 1, 3, 2, 0xF6, 0xFF}};
  std::copy(iec101[0].begin(), iec101[0].end(), block.begin());
  std::copy(iec101[1].begin(), iec101[1].end(), block.begin() + 8);
  // IEC-104 channel 1: t1 = 15, t2 = 10, t3 = 20, k = 12, w = 8.
  const TDevByteArray iec104 = {2, 0x01, 0x00, 15, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 12, 0, 8, 0};
  std::copy(iec104.begin(), iec104.end(), block.begin() + 16);
  // Channel 2 of IEC-104 gets a rising byte ramp, so the position of each field shows in its
  // value.
  for (int k = 0; k < 19; ++k) block[35 + k] = static_cast<uint8_t>(0xA0 + k);

  auto command = Make<TLumCommandIECSettings>();
  EXPECT_EQ(ParseAndGather(*command, block), block);
  EXPECT_EQ(typed().Byte(pi::IEC101Channel1First).Value(), 1);
  // The station word 0x2C, 0x01 is little-endian, which gives 0x012C, that is 300.
  EXPECT_EQ(typed().Word(pi::IEC101Channel1First + 1).Value(), 300);
  EXPECT_EQ(typed().Byte(pi::IEC101Channel1First + 4).Value(), 1);
  EXPECT_EQ(typed().Word(pi::IEC101Channel1First + 5).Value(), 0x1234);
  // The base address bytes F6 FF read as the unsigned word 0xFFF6, that is 65526.
  EXPECT_EQ(typed().Word(pi::IEC101Channel2First + 5).Value(), 65526);
  EXPECT_EQ(typed().Byte(pi::IEC104Channel1First).Value(), 2);
  EXPECT_EQ(typed().Word(pi::IEC104Channel1First + 1).Value(), 1);
  EXPECT_EQ(typed().Longword(pi::IEC104Channel1First + 2).Value(), 15u);
  EXPECT_EQ(typed().Longword(pi::IEC104Channel1First + 3).Value(), 10u);
  EXPECT_EQ(typed().Longword(pi::IEC104Channel1First + 4).Value(), 20u);
  EXPECT_EQ(typed().Word(pi::IEC104Channel1First + 5).Value(), 12);
  EXPECT_EQ(typed().Word(pi::IEC104Channel1First + 6).Value(), 8);
  EXPECT_EQ(typed().Byte(pi::IEC104Channel2First).Value(), 0xA0);
  EXPECT_EQ(typed().Word(pi::IEC104Channel2First + 1).Value(), 0xA2A1);
  // The t3 field takes bytes 11 to 14 of the record, which hold 0xAB to 0xAE, so its value is
  // 0xAEADACAB.
  EXPECT_EQ(typed().Longword(pi::IEC104Channel2First + 4).Value(), 0xAEADACABu);
  EXPECT_EQ(typed().Word(pi::IEC104Channel2First + 6).Value(), 0xB2B1);
}

TEST_F(InterfaceCommandsTest, PortsPppModbusWebPagesAndOrbisAddress) {
  struct TField {
    int parameter;
    size_t offset;
  };
  struct TCase {
    std::unique_ptr<TLumProtocolCommand> command;
    uint8_t code;
    std::vector<TField> fields;
  };
  TCase cases[] = {
      {Make<TLumCommandInterfaceThreePorts>(), 9, {{44, 0}, {45, 5}, {46, 10}, {47, 15}}},
      {Make<TLumCommandInterfaceThreePortsAdd>(), 36, {{27203, 0}, {27204, 3}, {27205, 6}, {27206, 9}}},
      {Make<TLumCommandPPP>(),
       37,
       {{27207, 0}, {27208, 9}, {27209, 18}, {27210, 82}, {27211, 146}, {27212, 162}}},
      {Make<TLumCommandModbus>(), 38, {{27213, 0}, {27214, 1}}},
      {Make<TLumCommandWebPages>(),
       35,
       {{27194, 0}, {27195, 64}, {27196, 128}, {27197, 192}, {27198, 256}, {27199, 320}}},
      {Make<TLumCommandOrbiz>(), 42, {{27238, 0}}},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.command->ClassName());
    const TDevByteArray block = Pattern(c.command->DataSize(), c.code);
    EXPECT_EQ(ParseAndGather(*c.command, block), block);
    size_t covered = 0;
    std::set<int> expected;
    for (const TField& f : c.fields) {
      const TDevByteArray v = Value(f.parameter);
      EXPECT_EQ(v, TDevByteArray(block.begin() + f.offset, block.begin() + f.offset + v.size()))
          << f.parameter;
      // The fields must tile the block: their sizes add up to the block size, and each field
      // matches the block bytes at its offset.
      covered += v.size();
      expected.insert(f.parameter);
    }
    EXPECT_EQ(covered, block.size());  // no byte of these blocks is left out
    // The command registered in the driver's catalogue carries exactly these parameters, no more
    // and no fewer.
    EXPECT_EQ(RegisteredWith(*driver().Catalogue().Find({&c.command->ClassType(), 0})), expected);
    TLumCommandDescriptor d;
    c.command->FillRequestDescriptor(d);
    EXPECT_EQ(d.Command, c.code);
  }
  // The Ethernet and IEC settings blocks were checked byte by byte above, so here only the
  // parameters they register are compared.
  EXPECT_EQ(RegisteredWith(*driver().Catalogue().Get<TLumCommandInterfaceEthernet>()), Range(27200, 27202));
  EXPECT_EQ(RegisteredWith(*driver().Catalogue().Get<TLumCommandIECSettings>()), Range(27072, 27097));
}

// Writing one PPP field reads the block first, so that the others go back as the meter holds them.
TEST_F(InterfaceCommandsTest, PartialPppWriteReadsTheBlockFirst) {
  TParametersList list;
  list.Add(parameters[pi::PppPhoneNumber]);
  driver().PrepareWrite(&list);
  // The plan has two items: the read of the whole PPP block, then the write.
  auto& items = driver().ExecuteList();
  ASSERT_EQ(items.Count(), 2);
  EXPECT_STREQ(items.Items(0).Command->ClassName(), "TLumCommandPPP");
  EXPECT_EQ(items.Items(0).Mode, cmRead);
  EXPECT_EQ(items.Items(1).Mode, cmWrite);
  // The write points back to its read, so it sends the block as read, with only the phone number
  // changed.
  EXPECT_EQ(items.Items(1).ReadBefore, &items.Items(0));
}

}  // namespace
