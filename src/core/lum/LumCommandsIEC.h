#pragma once
// The IEC parameter-list commands: each moves one list of an IEC channel block (activity, send mode
// and limits or increment of every record) to and from the meter. A command picks the records of
// its list out of one channel's block, or of both (channel 1's elements first), in the meter's
// fixed order, and packs each into a small element:
//   state byte: active in bit 0, send mode in bits 1-7;
//   16-bit limits (5 bytes): state, lower and upper limit as scaled words;
//   float limits (9 bytes): state, lower and upper limit as floats;
//   increment (5 bytes): state, increment as a float;
//   simple (1 byte): state.
#include <span>
#include <vector>

#include "core/iec/IECWireOrders.h"
#include "core/lum/LumProtocolCommand.h"

enum class TIECElementKind : uint8_t { WordLimits, FloatLimits, Increment, Simple };
int IECElementSize(TIECElementKind kind);

// One list: the sub-block, its records in wire order, the element each becomes, and the text that
// reports a list of the wrong length.
struct TIECWireList {
  TIECSubBlock SubBlock;
  std::span<const int> (*Records)();
  TIECElementKind Element;
  const char* CountError;
};

class TLumCommandIECCustomParams : public TLumProtocolCommand {
  LUM_COMMAND_BASE(TLumCommandIECCustomParams, TLumProtocolCommand)
 public:
  virtual const TIECWireList& WireList() const = 0;
  // Where the channel block of a per-channel command begins (#340 or #13706); -1 for a command
  // that packs both channels.
  virtual int SocketBase() const { return -1; }
  // The channel blocks packed, in data-block order.
  std::vector<int> ChannelBases() const;
  // The first parameter of the record of every element, in data-block order. A list that does not
  // fill the data block exactly is a design error (the list's text).
  std::vector<int> ElementRecords() const;

  // A send mode or limit that its field cannot carry is refused (a design error: the verifiers
  // keep such values from a write), never wrapped.
  void GatherParameters() override;
  void ParseParameters() override;
};

class TLumCommandIECParamsMSecSWord : public TLumCommandIECCustomParams {
  LUM_COMMAND(TLumCommandIECParamsMSecSWord, TLumCommandIECCustomParams)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsMSecFloat : public TLumCommandIECCustomParams {
  LUM_COMMAND(TLumCommandIECParamsMSecFloat, TLumCommandIECCustomParams)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsSecSWord : public TLumCommandIECCustomParams {
  LUM_COMMAND_BASE(TLumCommandIECParamsSecSWord, TLumCommandIECCustomParams)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECSocket1ParamsSecSWord : public TLumCommandIECParamsSecSWord {
  LUM_COMMAND(TLumCommandIECSocket1ParamsSecSWord, TLumCommandIECParamsSecSWord)
 public:
  int SocketBase() const override;
};

class TLumCommandIECSocket2ParamsSecSWord : public TLumCommandIECParamsSecSWord {
  LUM_COMMAND(TLumCommandIECSocket2ParamsSecSWord, TLumCommandIECParamsSecSWord)
 public:
  int SocketBase() const override;
};

class TLumCommandIECParamsSecFloat : public TLumCommandIECCustomParams {
  LUM_COMMAND_BASE(TLumCommandIECParamsSecFloat, TLumCommandIECCustomParams)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECSocket1ParamsSecFloat : public TLumCommandIECParamsSecFloat {
  LUM_COMMAND(TLumCommandIECSocket1ParamsSecFloat, TLumCommandIECParamsSecFloat)
 public:
  int SocketBase() const override;
};

class TLumCommandIECSocket2ParamsSecFloat : public TLumCommandIECParamsSecFloat {
  LUM_COMMAND(TLumCommandIECSocket2ParamsSecFloat, TLumCommandIECParamsSecFloat)
 public:
  int SocketBase() const override;
};

class TLumCommandIECParamsCustomEnergyFloat : public TLumCommandIECCustomParams {
  LUM_COMMAND_BASE(TLumCommandIECParamsCustomEnergyFloat, TLumCommandIECCustomParams)
};

class TLumCommandIECParamsEnergyFloat : public TLumCommandIECParamsCustomEnergyFloat {
  LUM_COMMAND(TLumCommandIECParamsEnergyFloat, TLumCommandIECParamsCustomEnergyFloat)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsEnergyCorrectionFloat : public TLumCommandIECParamsCustomEnergyFloat {
  LUM_COMMAND(TLumCommandIECParamsEnergyCorrectionFloat, TLumCommandIECParamsCustomEnergyFloat)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsPowerFloat : public TLumCommandIECCustomParams {
  LUM_COMMAND_BASE(TLumCommandIECParamsPowerFloat, TLumCommandIECCustomParams)
};

class TLumCommandIECParamsPowerAFloat : public TLumCommandIECParamsPowerFloat {
  LUM_COMMAND(TLumCommandIECParamsPowerAFloat, TLumCommandIECParamsPowerFloat)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsPowerBFloat : public TLumCommandIECParamsPowerFloat {
  LUM_COMMAND(TLumCommandIECParamsPowerBFloat, TLumCommandIECParamsPowerFloat)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsDaySWord : public TLumCommandIECCustomParams {
  LUM_COMMAND_BASE(TLumCommandIECParamsDaySWord, TLumCommandIECCustomParams)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECSocket1ParamsDaySWord : public TLumCommandIECParamsDaySWord {
  LUM_COMMAND(TLumCommandIECSocket1ParamsDaySWord, TLumCommandIECParamsDaySWord)
 public:
  int SocketBase() const override;
};

class TLumCommandIECSocket2ParamsDaySWord : public TLumCommandIECParamsDaySWord {
  LUM_COMMAND(TLumCommandIECSocket2ParamsDaySWord, TLumCommandIECParamsDaySWord)
 public:
  int SocketBase() const override;
};

class TLumCommandIECParamsDayFloat : public TLumCommandIECCustomParams {
  LUM_COMMAND(TLumCommandIECParamsDayFloat, TLumCommandIECCustomParams)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsSurgeSWord : public TLumCommandIECCustomParams {
  LUM_COMMAND(TLumCommandIECParamsSurgeSWord, TLumCommandIECCustomParams)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsSurgeFloat : public TLumCommandIECCustomParams {
  LUM_COMMAND(TLumCommandIECParamsSurgeFloat, TLumCommandIECCustomParams)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsFlicker : public TLumCommandIECCustomParams {
  LUM_COMMAND_BASE(TLumCommandIECParamsFlicker, TLumCommandIECCustomParams)
};

class TLumCommandIECParamsShortTermFlicker : public TLumCommandIECParamsFlicker {
  LUM_COMMAND(TLumCommandIECParamsShortTermFlicker, TLumCommandIECParamsFlicker)
 public:
  const TIECWireList& WireList() const override;
};

class TLumCommandIECParamsLongTermFlicker : public TLumCommandIECParamsFlicker {
  LUM_COMMAND(TLumCommandIECParamsLongTermFlicker, TLumCommandIECParamsFlicker)
 public:
  const TIECWireList& WireList() const override;
};

// One IEC list command of the catalogue, as a row: its class, list and channel (-1 both).
struct TIECCommandRow {
  const TClassRef* Class;
  const TIECWireList* List;
  int SocketBase;
};
// The seventeen, in the catalogue's order.
std::span<const TIECCommandRow> IECCommandRows();

// Every parameter of both channel blocks with the one command whose list holds its record.
std::span<const TLumRegistration> IECCommandsRegistrations();
