/*
 * Protocol classes keep their settings as typed integer fields and give them out in three ways:
 * Assign copies them between two objects of the same protocol, DefineProperties names them for the
 * filer, and DescriptionLines puts them into grid lines. NewDeviceProtocol builds a fresh object
 * with defaults for a protocol type. In each class, Assign and DefineProperties cover the same
 * fields. A field added to a class must be added to both, or copies and streams will silently lose
 * it.
 */
#include "core/connections/Protocols.h"

namespace {
const std::string kAddressLine = "Адрес: =";
}

// The caption is followed directly by the number, so DeviceAddress 1 gives the caption with "1"
// after it.
std::vector<std::string> TccnOrbisProtocol::DescriptionLines() const {
  return {kAddressLine + std::to_string(DeviceAddress)};
}

void TccnOrbisProtocol::Assign(const TccnPersistent& source) {
  // AssignSource throws EInvalidCast before any field is copied, so a source of another protocol
  // leaves this object unchanged.
  const auto& s = AssignSource<TccnOrbisProtocol>(source);
  DeviceAddress = s.DeviceAddress;
  MaxAttemptCount = s.MaxAttemptCount;
  MaxDataCount = s.MaxDataCount;
}

// The same calls serve writing and reading, so this order is the stored order. Each property's
// read range comes from its field type, so a stored DeviceAddress of 70000 is refused rather than
// wrapped, because the field is uint16_t (0..65535).
void TccnOrbisProtocol::DefineProperties(TccnFiler& filer) {
  filer.Integer("DeviceAddress", DeviceAddress);
  filer.Integer("MaxAttemptCount", MaxAttemptCount);
  filer.Integer("MaxDataCount", MaxDataCount);
}

std::vector<std::string> TccnIEC101Protocol::DescriptionLines() const {
  return {kAddressLine + std::to_string(LinkAddress)};
}

void TccnIEC101Protocol::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnIEC101Protocol>(source);
  LinkAddress = s.LinkAddress;
  LinkAddressLength = s.LinkAddressLength;
  ASDUAddress = s.ASDUAddress;
  ASDUAddressLength = s.ASDUAddressLength;
  TransReasonLength = s.TransReasonLength;
  AOILength = s.AOILength;
  MaxFrameLength = s.MaxFrameLength;
}

void TccnIEC101Protocol::DefineProperties(TccnFiler& filer) {
  filer.Integer("LinkAddress", LinkAddress);
  // The uint8_t fields go through Integer as numbers, not characters, with a read range of 0..255.
  filer.Integer("LinkAddressLength", LinkAddressLength);
  filer.Integer("ASDUAddress", ASDUAddress);
  filer.Integer("ASDUAddressLength", ASDUAddressLength);
  filer.Integer("TransReasonLength", TransReasonLength);
  filer.Integer("AOILength", AOILength);
  filer.Integer("MaxFrameLength", MaxFrameLength);
}

// TccnIEC104Protocol has no DescriptionLines of its own, so its grid entry comes from the base and
// is empty.
void TccnIEC104Protocol::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnIEC104Protocol>(source);
  ASDUAddress = s.ASDUAddress;
  K = s.K;
  W = s.W;
  t1 = s.t1;
  t2 = s.t2;
  t3 = s.t3;
  t4 = s.t4;
  MaxFrameLength = s.MaxFrameLength;
}

void TccnIEC104Protocol::DefineProperties(TccnFiler& filer) {
  filer.Integer("ASDUAddress", ASDUAddress);
  filer.Integer("K", K);
  filer.Integer("W", W);
  filer.Integer("t1", t1);
  filer.Integer("t2", t2);
  filer.Integer("t3", t3);
  filer.Integer("t4", t4);
  filer.Integer("MaxFrameLength", MaxFrameLength);
}

std::vector<std::string> TccnModbusProtocol::DescriptionLines() const {
  return {kAddressLine + std::to_string(DevAddress)};
}

void TccnModbusProtocol::Assign(const TccnPersistent& source) {
  // The cast target is the shared Modbus base, so an RTU object can be assigned from a TCP object
  // and the other way round. Only the two settings are copied, and each object keeps its own
  // protocol type.
  const auto& s = AssignSource<TccnModbusProtocol>(source);
  DevAddress = s.DevAddress;
  MaxAttemptCount = s.MaxAttemptCount;
}

void TccnModbusProtocol::DefineProperties(TccnFiler& filer) {
  filer.Integer("DevAddress", DevAddress);
  filer.Integer("MaxAttemptCount", MaxAttemptCount);
}

std::unique_ptr<TccnCustomDeviceProtocol> NewDeviceProtocol(TDeviceProtocolType type) {
  // The switch has no default. An enum value outside the five listed cases falls through to the
  // throw below.
  switch (type) {
    case dptOrbis:
      return std::make_unique<TccnOrbisProtocol>();
    case dptIEC101:
      return std::make_unique<TccnIEC101Protocol>();
    case dptIEC104:
      return std::make_unique<TccnIEC104Protocol>();
    case dptModbusRTU:
      return std::make_unique<TccnModbusRTUProtocol>();
    case dptModbusTCP:
      return std::make_unique<TccnModbusTCPProtocol>();
  }
  throw ECaseOutOfBounds("NewDeviceProtocol");
}
