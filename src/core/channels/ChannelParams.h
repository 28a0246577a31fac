#pragma once
// The parameters a channel is built from, filled from the connection the user chose. The record
// never leaves the program, so it is kept as typed fields rather than the packed byte layout; the
// capacities of the text fields are kept (longer texts are cut to them when set), except the port
// name, which holds a device name under /dev or a full path.
#include <cstdint>
#include <string>

enum class TChannelType : uint8_t { None = 0, Serial = 1, Tcp = 2 };
enum class TSerialMode : uint8_t { Direct = 0, PhoneModem = 1, RadioModem = 2, OpticalHead = 3 };

struct TChannelParams {
  static constexpr size_t kModemInitCapacity = 255;
  static constexpr size_t kPhoneNumberCapacity = 255;
  static constexpr size_t kRadioCallCapacity = 255;
  static constexpr size_t kIPAddressCapacity = 15;

  TChannelType ChannelType = TChannelType::None;

  // Serial channel.
  std::string PortName;  // "ttyS0", "ttyUSB0" (under /dev) or a full path such as "/dev/pts/3"
  uint32_t BaudRate = 0;
  TSerialMode SerialMode = TSerialMode::Direct;
  bool LineSupply = false;      // direct line and optical head: pulse and hold RTS/DTR
  std::string ModemInit;        // phone and radio modem: initialisation string
  bool DialNumber = false;      // phone modem: true = dial PhoneNumber, false = leased line
  std::string PhoneNumber;      // phone modem
  bool ToneDial = false;        // phone modem: true = tone, false = pulse
  std::string RadioCallNumber;  // radio modem

  // TCP channel.
  std::string IPAddress;  // dotted IPv4 address
  uint16_t Port = 0;

  bool operator==(const TChannelParams&) const = default;
};

// What the exchange thread opens a channel with: the parameters, the number of attempts to open
// the channel (the connection mode's MaxAttemptCountOnConnect), and the byte of the thread's
// creator.
struct TChannelParamsEx {
  TChannelParams Params;
  uint16_t MaxAttemptCountOnConnect = 1;
  uint8_t Reserved = 1;
  uint8_t CreatorByte = 0;
};
