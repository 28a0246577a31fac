#pragma once
// The stand-in meter's settings: who it is, how it guards itself, how its line behaves and which
// faults it plays. The program fills them from its command line; tests fill them directly.
#include <cstdint>
#include <string>
#include <vector>

#include "core/lum/FirmwareVersion.h"

enum class TSimModel : uint8_t { Tarvik880, VornAS };
// The device type code a model answers to (offset 10 of every frame).
inline uint16_t SimDeviceTypeCode(TSimModel model) { return model == TSimModel::VornAS ? 11 : 10; }

// Which directions need a lifted password: none; writes (level 2); reads (level 1) and writes
// (level 2). Lifting level 2 opens level 1 as well.
enum class TSimProtect : uint8_t { None, Write, All };

enum class TSimModem : uint8_t { None, Phone, Radio };

// What the meter holds when it starts without a state file: a new meter's contents, or the odd but
// valid contents a meter in the field may hold (entries the configurator's catalogue does not
// know, bits and bytes it has no control for, times off the half-hour grid), which the
// configurator must carry through untouched.
enum class TSimContent : uint8_t { Factory, Odd };

// The reply header field that the wrong-header fault spoils.
enum class TSimHeaderField : uint8_t { None, Word0, Module, Command, Address, TypeCode };

// One command answered with a fixed status (and no data) in either direction.
struct TSimCommandStatusFault {
  uint8_t Module = 10;
  uint8_t Code = 0;
  uint8_t Status = 0;
  bool operator==(const TSimCommandStatusFault&) const = default;
};

// One command, for the faults that pick commands.
struct TSimCommandRef {
  uint8_t Module = 10;
  uint8_t Code = 0;
  bool operator==(const TSimCommandRef&) const = default;
};

// The faults the meter plays. Tests change them while the meter runs (TMeterSim::SetFaults).
struct TSimFaults {
  int Busy = 0;  // the next N requests get status 7 ("busy"); counts down
  std::vector<TSimCommandStatusFault> CommandStatus;
  int StrayBytes = 0;  // bytes of noise before every reply
  TSimHeaderField WrongHeader = TSimHeaderField::None;
  int TruncateBytes = 0;     // bytes cut off the end of every reply that carries data
  bool Silent = false;       // requests are taken in and never answered
  bool BadChecksum = false;  // every reply with a wrong checksum
  int BadChecksumNext = 0;   // the next N replies with a wrong checksum; counts down
  int DropAfter = 0;         // the connection drops after answering N frames of it (0: never)
  bool DropOnce = false;     // with DropAfter: only the first connection that reaches it drops
  // Writes of these commands are acknowledged and thrown away: the meter keeps what it had.
  std::vector<TSimCommandRef> IgnoredWrites;
  bool operator==(const TSimFaults&) const = default;
};

// One of several meters on one line.
struct TSimMeter {
  uint16_t Address = 1;
  std::string StateFile;  // none: factory contents at every start
  TSimModel Model = TSimModel::Tarvik880;
  TFirmwareVersion Firmware{6, 40};
  TSimContent Content = TSimContent::Factory;
  bool operator==(const TSimMeter&) const = default;
};

struct TMeterSimOptions {
  // Where to serve (the program; tests call ListenTcp / OpenPty / OpenSerial themselves).
  bool Tcp = false;
  std::string TcpHost = "127.0.0.1";
  uint16_t TcpPort = 0;  // 0: a free port
  std::string SerialPath;
  bool Pty = false;

  // Identity.
  uint16_t Address = 1;
  TSimModel Model = TSimModel::Tarvik880;
  TFirmwareVersion Firmware{6, 40};
  TSimContent Content = TSimContent::Factory;

  // Access.
  std::string Password1;
  std::string Password2;
  TSimProtect Protect = TSimProtect::None;

  // Where the configuration is kept between runs (none: factory contents at every start).
  std::string StateFile;

  // Several meters on one line instead of the one above (Address, Model, Firmware, Content,
  // StateFile): an RS-485 line behind a serial-to-Ethernet gateway. Each answers only frames for
  // its own address and type code; one answers at a time, and every connection hears every reply,
  // as on a shared bus. The passwords, protection, line and faults are the same for all.
  std::vector<TSimMeter> Meters;

  // The line.
  uint32_t Baud = 0;  // pace replies at this rate (10 bits a byte); 0: as fast as the OS goes
  int LatencyMs = 0;  // before every reply
  TSimModem Modem = TSimModem::None;
  bool Optical = false;
  // Silence after which a frame begun but not finished is thrown away (a line receiver's reset).
  int FrameGapMs = 1000;

  // The frame log: a file, or standard error when empty (the program); tests read the records.
  std::string LogFile;

  TSimFaults Faults;
};

// The options of each meter on the line: one per entry of Meters, or the one meter.
std::vector<TMeterSimOptions> SimMeterOptions(const TMeterSimOptions& options);

// The outcome of reading the program's arguments (without the program name).
struct TSimCommandLine {
  TMeterSimOptions Options;
  bool Help = false;
  bool Version = false;
  std::string Error;  // empty when the arguments are good
};
TSimCommandLine ParseSimCommandLine(const std::vector<std::string>& args);
// The text of --help.
std::string SimHelpText();
