#pragma once
// The verifier driver: every parameter slot gets its verifier. The factory levels add the building
// operations the group fills use: one verifier of a class with its bounds, the groups of related
// verifiers (host and members), and whole IEC channel blocks.
#include <optional>

#include "core/verify/GroupVerifiers.h"
#include "core/verify/RecordVerifiers.h"
#include "core/verify/ScheduleVerifiers.h"
#include "core/verify/SimpleVerifiers.h"

class TDriverVerifierIndividualFactory : public TCustomDriverVerifier {
  K_CLASS(TDriverVerifierIndividualFactory, TCustomDriverVerifier)
 public:
  using TCustomDriverVerifier::TCustomDriverVerifier;

 protected:
  // Creates a verifier of class V in the parameter's slot and binds it to the parameter's storage
  // and names elements.
  template <class V>
  V* Create(int index);

  TElementVerifierByte* CreateByte(int index, uint8_t minimum, uint8_t maximum);
  TElementVerifierWord* CreateWord(int index, uint16_t minimum, uint16_t maximum);
  TElementVerifierLongword* CreateLongword(int index, uint32_t minimum, uint32_t maximum);
  TElementVerifierShortint* CreateShortint(int index, int8_t minimum, int8_t maximum);
  TElementVerifierFloat* CreateFloat(int index, float minimum, float maximum,
                                     std::optional<TScaledWord> wire = std::nullopt);
  TElementVerifierDateTime* CreateDateTime(int index, double minimum, double maximum);
  TElementVerifierDeviceDateTime* CreateDeviceDateTime(int index, double minimum, double maximum);
};

class TDriverVerifierRelationFactory : public TDriverVerifierIndividualFactory {
  K_CLASS(TDriverVerifierRelationFactory, TDriverVerifierIndividualFactory)
 public:
  using TDriverVerifierIndividualFactory::TDriverVerifierIndividualFactory;

 protected:
  // Maximal limit at `first` (the host), normal limit at first + 1.
  TElementVerifierParamLimAndNorm* CreateLimitPair(int first, float minimum, float maximum,
                                                   std::optional<TScaledWord> wire = std::nullopt);
  // Four limits from `first`: the downward pair (the host) and the upward pair.
  TElementVerifierParamUpAndDown* CreateUpDownSet(int first, float minimum, float maximum,
                                                  std::optional<TScaledWord> wire = std::nullopt);
  // Enabled flag (the host), mode 0..2, lower and upper limit of one IEC measurand record.
  TElementVerifierIECMsdLimits* CreateIECMsdLimits(int first, std::optional<TScaledWord> wire);
  TElementVerifierInterfaceEthernet* CreateEthernetGroup(int ip, int mask, int gateway);
  // Four consecutive port records from `first` (the host).
  TElementVerifierInterfacePorts* CreatePortsGroup(int first);
  TElementVerifierAllSchedule* CreateScheduleGroup(int days, int weeks, int seasons, int especials);
};

class TDriverVerifierIECHelperFactory : public TDriverVerifierRelationFactory {
  K_CLASS(TDriverVerifierIECHelperFactory, TDriverVerifierRelationFactory)
 public:
  using TDriverVerifierRelationFactory::TDriverVerifierRelationFactory;

 protected:
  // One IEC channel block (13366 parameters from `base`).
  void FillIECChannelBlock(int base);
  void FillIEC101Settings(int base);
  void FillIEC104Settings(int base);
};

class TDriverVerifier : public TDriverVerifierIECHelperFactory {
  K_CLASS(TDriverVerifier, TDriverVerifierIECHelperFactory)
 public:
  using TDriverVerifierIECHelperFactory::TDriverVerifierIECHelperFactory;

#define KONFIG_X(name) void Fill##name() override;
  KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X

 private:
  void FillVoltageDeviationBlock(int first);
};

// Bounds shared with the code that prepares values for these parameters.
namespace verifier_bounds {
// Device date-times of the clock and calendar, and maximum-power date-times.
double MeterDateTimeMinimum();  // 01.01.2008 00:00:00
double MeterDateTimeMaximum();  // 31.12.2099 23:59:59
// The wanted start and stop date-times.
double StartStopMinimum();  // 01.01.2000 00:00:00
// Limits of IEC measurands (not symmetric: -3.4e37 .. 3.4e38).
constexpr float IECLimitMinimum = -3.4e37f;
constexpr float IECLimitMaximum = 3.4e38f;
}  // namespace verifier_bounds
