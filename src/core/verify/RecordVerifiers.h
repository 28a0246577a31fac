#pragma once
// The record verifiers: each walks the entries of one parameter and reports the first failure with
// the entry's number.
#include <array>
#include <cstdint>
#include <string>

#include "core/verify/SimpleVerifiers.h"

// 1734 archived quantities: measurer 0 (empty, number 0) or 1-4.
class TElementVerifierArchivingSeconds : public TCustomElementVerifierArchivingSeconds {
  K_CLASS_FROM_INDEX(TElementVerifierArchivingSeconds, TCustomElementVerifierArchivingSeconds)
 public:
  using TCustomElementVerifierArchivingSeconds::TCustomElementVerifierArchivingSeconds;
  bool DoVerify(std::string& message) override;
};

// 40 displayed quantities: measurer 0 (empty), 1-12 or 17; the group's name is not checked.
class TElementVerifierDisplayOneGroup : public TCustomElementVerifierDisplayOneGroup {
  K_CLASS_FROM_INDEX(TElementVerifierDisplayOneGroup, TCustomElementVerifierDisplayOneGroup)
 public:
  using TCustomElementVerifierDisplayOneGroup::TCustomElementVerifierDisplayOneGroup;
  bool DoVerify(std::string& message) override;
};

// 20 deviation-recorder entries: measurer 0 or 1-4, and the upper limit not below the lower.
class TElementVerifierDeviations : public TCustomElementVerifierDeviations {
  K_CLASS_FROM_INDEX(TElementVerifierDeviations, TCustomElementVerifierDeviations)
 public:
  using TCustomElementVerifierDeviations::TCustomElementVerifierDeviations;
  bool DoVerify(std::string& message) override;
};

class TElementVerifierImpulseIOTypes : public TCustomElementVerifierImpulseIOTypes {
  K_CLASS_FROM_INDEX(TElementVerifierImpulseIOTypes, TCustomElementVerifierImpulseIOTypes)
 public:
  using TCustomElementVerifierImpulseIOTypes::TCustomElementVerifierImpulseIOTypes;
  bool DoVerify(std::string& message) override;
};

class TElementVerifierImpulseIOTelemetry : public TCustomElementVerifierImpulseIOTelemetry {
  K_CLASS_FROM_INDEX(TElementVerifierImpulseIOTelemetry, TCustomElementVerifierImpulseIOTelemetry)
 public:
  using TCustomElementVerifierImpulseIOTelemetry::TCustomElementVerifierImpulseIOTelemetry;
  bool DoVerify(std::string& message) override;
};

class TElementVerifierImpulseIOTelealarm : public TCustomElementVerifierImpulseIOTelealarm {
  K_CLASS_FROM_INDEX(TElementVerifierImpulseIOTelealarm, TCustomElementVerifierImpulseIOTelealarm)
 public:
  using TCustomElementVerifierImpulseIOTelealarm::TCustomElementVerifierImpulseIOTelealarm;
  bool DoVerify(std::string& message) override;
};

// One serial port's main settings: kind, equipment, baud-rate code, a zero byte, protocol.
class TElementVerifierInterfaceOnePort : public TCustomElementVerifierInterfaceOnePort {
  K_CLASS_FROM_INDEX(TElementVerifierInterfaceOnePort, TCustomElementVerifierInterfaceOnePort)
 public:
  using TCustomElementVerifierInterfaceOnePort::TCustomElementVerifierInterfaceOnePort;
  bool VerifyOnePort(std::string& message) const;
  bool DoVerify(std::string& message) override { return VerifyOnePort(message); }
  uint8_t Equipment() const { return Element().Bytes()[1]; }
  uint8_t Protocol() const { return Element().Bytes()[4]; }
};

class TElementVerifierInterfaceOnePortAdd : public TCustomElementVerifierInterfaceOnePortAdd {
  K_CLASS_FROM_INDEX(TElementVerifierInterfaceOnePortAdd, TCustomElementVerifierInterfaceOnePortAdd)
 public:
  using TCustomElementVerifierInterfaceOnePortAdd::TCustomElementVerifierInterfaceOnePortAdd;
  bool DoVerify(std::string& message) override;
};

// 48 maximum-load zones: valid times, active zones first, each starting before it ends, none
// overlapping another.
class TElementVerifierMaxLoadZones : public TCustomElementVerifierMaxLoadZones {
  K_CLASS_FROM_INDEX(TElementVerifierMaxLoadZones, TCustomElementVerifierMaxLoadZones)
 public:
  using TCustomElementVerifierMaxLoadZones::TCustomElementVerifierMaxLoadZones;
  static constexpr int ZoneCount = 48;
  bool DoVerify(std::string& message) override;

 private:
  bool Active(int zone) const { return start_[zone] != 0 || end_[zone] != 0; }
  // Minutes since midnight, derived by the last check; an end of 24:00 is taken as 23:59.
  std::array<int, ZoneCount> start_{};
  std::array<int, ZoneCount> end_{};
};
