/*
 * Lays out the interface configuration commands: ports and their additional settings, Ethernet
 * addresses, PPP, Modbus, web pages, a two-byte address, and the IEC-101/104 link settings. Each
 * Info names a data size and a field table mapping byte ranges of the block to parameters.
 * kRegistrations binds parameter ranges to the command class that carries them.
 */
#include "core/lum/LumCommandsInterfaces.h"

#include "core/params/ParameterIndexes.h"

namespace {

using D = TLumDirections;

// Four 5-byte entries fill the 20-byte block; parameter PortFirst + n starts at byte 5n.
constexpr TLumField kThreePortsFields[] = {
    {0, 5, pi::PortFirst + 0},
    {5, 5, pi::PortFirst + 1},
    {10, 5, pi::PortFirst + 2},
    {15, 5, pi::PortFirst + 3},
};

// Four 3-byte entries fill the 12-byte block.
constexpr TLumField kThreePortsAddFields[] = {
    {0, 3, pi::PortAddFirst + 0},
    {3, 3, pi::PortAddFirst + 1},
    {6, 3, pi::PortAddFirst + 2},
    {9, 3, pi::PortAddFirst + 3},
};

// Addresses first octet first, as the storage keeps them.
constexpr TLumField kEthernetFields[] = {
    {0, 4, pi::EthernetIPAddress},
    {4, 4, pi::EthernetGateway},
    {8, 4, pi::EthernetSubnetMask},
};

// Each field starts where the previous ends: 9 + 9 + 64 + 64 + 16 + 2 = 164, the block size in
// TLumCommandPPP::Info.
constexpr TLumField kPppFields[] = {
    {0, 9, pi::PppLogin},          {9, 9, pi::PppPassword},       {18, 64, pi::PppModemInit},
    {82, 64, pi::PppModemInitAdd}, {146, 16, pi::PppPhoneNumber}, {162, 2, pi::PppConnectTime},
};

// Two one-byte fields for the 2-byte block.
constexpr TLumField kModbusFields[] = {
    {0, 1, pi::ModbusMode},
    {1, 1, pi::ModbusAddress},
};

// Six 64-byte pages make the 384-byte block.
constexpr TLumField kWebPagesFields[] = {
    {0, 64, pi::WebPageFirst + 0},   {64, 64, pi::WebPageFirst + 1},  {128, 64, pi::WebPageFirst + 2},
    {192, 64, pi::WebPageFirst + 3}, {256, 64, pi::WebPageFirst + 4}, {320, 64, pi::WebPageFirst + 5},
};

// One field spans the whole 2-byte block.
constexpr TLumField kOrbizFields[] = {{0, 2, pi::OrbizAddress}};

// IEC-101 record (8 bytes): address field in the link, station number, ASDU address field,
// information-object address field, cause-of-transmission field, ASDU base address.
// IEC-104 record (19 bytes): cause-of-transmission field, ASDU base address, t1, t2, t3, k, w.
#define KONFIG_IEC101_RECORD(at, b)                                                                     \
  {at + 0, 1, b + 0}, {at + 1, 2, b + 1}, {at + 3, 1, b + 2}, {at + 4, 1, b + 3}, {at + 5, 1, b + 4}, { \
    at + 6, 2, b + 5                                                                                    \
  }
// Offsets run 0, 1, 3, 7, 11, 15, 17, and the last field ends at 19; the 101 record above ends at
// 8. Parameters within a record follow the channel's first one consecutively.
#define KONFIG_IEC104_RECORD(at, b)                                                                    \
  {at + 0, 1, b + 0}, {at + 1, 2, b + 1}, {at + 3, 4, b + 2}, {at + 7, 4, b + 3}, {at + 11, 4, b + 4}, \
      {at + 15, 2, b + 5}, {                                                                           \
    at + 17, 2, b + 6                                                                                  \
  }

// 8 + 8 + 19 + 19 = 54, the data size of TLumCommandIECSettings, with the records starting at
// bytes 0, 8, 16 and 35.
constexpr TLumField kIECSettingsFields[] = {
    KONFIG_IEC101_RECORD(0, pi::IEC101Channel1First),
    KONFIG_IEC101_RECORD(8, pi::IEC101Channel2First),
    KONFIG_IEC104_RECORD(16, pi::IEC104Channel1First),
    KONFIG_IEC104_RECORD(35, pi::IEC104Channel2First),
};

#undef KONFIG_IEC101_RECORD
#undef KONFIG_IEC104_RECORD

}  // namespace

// Module, code, interval, data size, buffer size, lowest firmware, directions, refusal, fields.
const TLumCommandInfo TLumCommandInterfaceThreePorts::Info{
    10, 9, 1, 20, 0, {4, 0}, D::ReadWrite, nullptr, kThreePortsFields};
const TLumCommandInfo TLumCommandInterfaceThreePortsAdd::Info{
    10, 36, 1, 12, 0, {4, 0}, D::ReadWrite, nullptr, kThreePortsAddFields};
const TLumCommandInfo TLumCommandInterfaceEthernet::Info{
    10, 51, 1, 12, 0, {4, 0}, D::ReadWrite, nullptr, kEthernetFields};
const TLumCommandInfo TLumCommandPPP::Info{10, 37, 1, 164, 0, {4, 0}, D::ReadWrite, nullptr, kPppFields};
const TLumCommandInfo TLumCommandModbus::Info{10, 38, 1, 2, 0, {4, 0}, D::ReadWrite, nullptr, kModbusFields};
const TLumCommandInfo TLumCommandWebPages::Info{
    10, 35, 1, 384, 0, {4, 0}, D::ReadWrite, nullptr, kWebPagesFields};
const TLumCommandInfo TLumCommandOrbiz::Info{10, 42, 1, 2, 0, {4, 0}, D::ReadWrite, nullptr, kOrbizFields};
const TLumCommandInfo TLumCommandIECSettings::Info{
    10, 24, 1, 54, 0, {4, 0}, D::ReadWrite, nullptr, kIECSettingsFields};

namespace {
constexpr TLumCommandRef Ref(const TClassRef& cls) { return {&cls, 0}; }

// Ranges are inclusive; the last row runs up to the seventh parameter (b + 6) of the second
// IEC-104 record.
const TLumRegistration kRegistrations[] = {
    {pi::PortFirst, pi::PortFirst + pi::PortCount - 1, Ref(TLumCommandInterfaceThreePorts::ClassInfo)},
    {pi::PortAddFirst, pi::PortAddFirst + pi::PortCount - 1,
     Ref(TLumCommandInterfaceThreePortsAdd::ClassInfo)},
    {pi::EthernetIPAddress, pi::EthernetGateway, Ref(TLumCommandInterfaceEthernet::ClassInfo)},
    {pi::PppLogin, pi::PppConnectTime, Ref(TLumCommandPPP::ClassInfo)},
    {pi::ModbusMode, pi::ModbusAddress, Ref(TLumCommandModbus::ClassInfo)},
    {pi::WebPageFirst, pi::WebPageFirst + pi::WebPageCount - 1, Ref(TLumCommandWebPages::ClassInfo)},
    {pi::OrbizAddress, pi::OrbizAddress, Ref(TLumCommandOrbiz::ClassInfo)},
    {pi::IEC101Channel1First, pi::IEC104Channel2First + 6, Ref(TLumCommandIECSettings::ClassInfo)},
};
}  // namespace

// The table has static storage, so the span stays valid for the program's life.
std::span<const TLumRegistration> InterfaceCommandsRegistrations() { return kRegistrations; }
