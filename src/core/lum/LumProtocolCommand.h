#pragma once
// The Lum commands: each carries one block of the configuration in a data block of its own.
//
// A command is described by a row of data (TLumCommandInfo): module, code, interval, data size,
// lowest firmware, the directions it is run in, the text that refuses the other direction, and the
// fields of its data block (offset, width, parameter). The base class moves the fields between the
// data block and the exchange storage byte for byte; a command whose block needs more than that
// (a conversion, a derived value) overrides GatherParameters or ParseParameters and calls the base.
#include <cstdint>
#include <span>

#include "core/lum/CustomDriverCommands.h"
#include "core/lum/FirmwareVersion.h"
#include "core/lum/LumFrame.h"

// The header fields of a command's requests, as the device object builds the frame from them.
struct TLumCommandDescriptor {
  uint8_t Reserved8 = 0;
  uint16_t Reserved16 = 0;
  uint16_t Length = 0;  // payload length of a write request
  uint8_t Module = 10;
  uint8_t Command = 0;  // without the write bit
  uint8_t Interval = 1;
  uint8_t FixedByte = 1;
  TLumTimeField TimeField = kLumDefaultTimeField;
  uint16_t FixedWord = 1;

  TLumRequestFields RequestFields() const;
};

enum class TLumDirections : uint8_t { Read = 1, Write = 2, ReadWrite = 3 };

// One field of a data block, copied whole to or from the parameter's storage value (so `Width` is
// the size of that value).
struct TLumField {
  uint16_t Offset;
  uint16_t Width;
  int Parameter;
};

struct TLumCommandInfo {
  uint8_t Module = 10;
  uint8_t Code = 0;
  uint8_t Interval = 1;
  uint16_t DataSize = 0;
  uint16_t BufferSize = 0;  // 0: DataSize
  TFirmwareVersion MinVersion{4, 0};
  TLumDirections Directions = TLumDirections::ReadWrite;
  // The message of the operation of the direction the command is never run in.
  const char* Refusal = nullptr;
  // In the order they are stored.
  std::span<const TLumField> Fields;
  // The command that reads this block before a partial write, when it is not this one.
  const TClassRef* ReadCompanion = nullptr;
  // Bytes no parameter carries go back as the meter holds them: every write is read first.
  bool ReadsBeforeWrite = false;
};

// A command of the catalogue: its class and, for a class the catalogue holds more than once, its
// interval (0: any).
struct TLumCommandRef {
  const TClassRef* Class = nullptr;
  uint8_t Interval = 0;
};

// Which commands carry the parameters First .. Last. Without a write command the element has one
// list for both directions (`Command`, then `AlsoCommand` when the value travels in two blocks);
// with one, `Command` reads and `WriteCommand` writes.
struct TLumRegistration {
  int First;
  int Last;
  TLumCommandRef Command;
  TLumCommandRef WriteCommand{};
  TCommandStates Allowed = kAllCommandStates;
  TLumCommandRef AlsoCommand{};
};

class TLumProtocolCommand : public TProtocolCommand {
  K_CLASS(TLumProtocolCommand, TProtocolCommand)
 public:
  // Allocates the zero-filled data block and sets the minimal version. Every field must fit the
  // block and match its parameter's storage size.
  TLumProtocolCommand(TCustomDriverStorage* storage, TParameters* parameters, const TClassRef& commandClass,
                      const TLumCommandInfo& info);

  virtual void InitMinimalVersion();
  virtual void FillRequestDescriptor(TLumCommandDescriptor& descriptor) const;
  // Bytes sent with a write, expected in a read's reply.
  virtual uint16_t DataSize() const { return info_.DataSize; }
  virtual uint16_t BufferSize() const { return info_.BufferSize ? info_.BufferSize : DataSize(); }

  void GatherParameters() override;
  void ParseParameters() override;
  bool Readable() const override { return Reads(); }
  bool ReadsBeforeWrite() const override { return info_.ReadsBeforeWrite; }

  TFirmwareVersion MinimalVersion() const { return minimalVersion_; }
  const TLumCommandInfo& Info() const { return info_; }
  bool Reads() const { return static_cast<uint8_t>(info_.Directions) & 1; }
  bool Writes() const { return static_cast<uint8_t>(info_.Directions) & 2; }

  // The data block (BufferSize bytes).
  uint8_t* Data() { return data_.data(); }
  const uint8_t* Data() const { return data_.data(); }
  const TDevByteArray& DataBlock() const { return data_; }

 protected:
  // Raises the row's refusal (or the common text) for the direction the command is never run in.
  [[noreturn]] void Refuse(bool gather) const;

  TFirmwareVersion minimalVersion_{4, 0};

 private:
  const TLumCommandInfo& info_;
  TDevByteArray data_;
};

// A Lum command class whose row is its static `Info`.
#define LUM_COMMAND(CLASS, BASE)                                \
  K_CLASS(CLASS, BASE)                                          \
 public:                                                        \
  static const TLumCommandInfo Info;                            \
  CLASS(TCustomDriverStorage* storage, TParameters* parameters) \
      : BASE(storage, parameters, ClassInfo, Info) {}           \
                                                                \
 private:

// The same for a class that others derive from: it also takes their class and row.
#define LUM_COMMAND_BASE(CLASS, BASE)                                                          \
  K_CLASS(CLASS, BASE)                                                                         \
 public:                                                                                       \
  CLASS(TCustomDriverStorage* storage, TParameters* parameters, const TClassRef& commandClass, \
        const TLumCommandInfo& info)                                                           \
      : BASE(storage, parameters, commandClass, info) {}                                       \
                                                                                               \
 private:
