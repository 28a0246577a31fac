#pragma once
// The group verifiers: a host with its members, each member's own rule first, then the relation
// between them.
#include <array>
#include <string>

#include "core/verify/RecordVerifiers.h"
#include "core/verify/SimpleVerifiers.h"

// A normally permissible and a maximally permissible limit. The host is the maximal limit; with
// the direction flag true the maximal limit may not be below the normal one, with false (the limits
// of a downward deviation) the normal limit may not be below the maximal one.
class TElementVerifierParamLimAndNorm : public TElementVerifierFloat {
  K_CLASS_FROM_INDEX(TElementVerifierParamLimAndNorm, TElementVerifierFloat)
 public:
  using TElementVerifierFloat::TElementVerifierFloat;
  void SetElementLim(TElementVerifierFloat* element);
  void SetElementNorm(TElementVerifierFloat* element);
  TElementVerifierFloat* ElementLim() const { return lim_; }
  TElementVerifierFloat* ElementNorm() const { return norm_; }
  bool Direction() const { return direction_; }
  void SetDirection(bool direction) { direction_ = direction; }

  // Both range checks, then the relation.
  bool VerifyParamLimAndNorm(std::string& message) const;
  bool DoVerify(std::string& message) override { return VerifyParamLimAndNorm(message); }

 protected:
  void AddGroupMembers(TElementVerifiersList& list) override;

 private:
  TElementVerifierFloat* lim_ = nullptr;
  TElementVerifierFloat* norm_ = nullptr;
  bool direction_ = true;
};

// "%0:s = %1:f. %2:s = %3:f. Значение параметра %0:s не должно превышать значения параметра %2:s."
std::string LimitRelationMessage(const std::string& lowerName, double lowerValue,
                                 const std::string& upperName, double upperValue);
// The same of two limits, each named as the field that shows it names it, with its unit
// ("Фазное: @dU^I~п~р~е~д ~н = -10,00 %"), where a limit field shows it.
std::string LimitRelationMessage(const TElementVerifierFloat& lower, const TElementVerifierFloat& upper);

// The four limits of an up/down deviation: the host (p0, p1) is the downward pair, p2 the upward
// pair; the upward normal limit may not be below the downward normal limit.
class TElementVerifierParamUpAndDown : public TElementVerifierParamLimAndNorm {
  K_CLASS_FROM_INDEX(TElementVerifierParamUpAndDown, TElementVerifierParamLimAndNorm)
 public:
  using TElementVerifierParamLimAndNorm::TElementVerifierParamLimAndNorm;
  void SetElementDown(TElementVerifierParamLimAndNorm* element);
  void SetElementUp(TElementVerifierParamLimAndNorm* element);
  bool DoVerify(std::string& message) override;

 protected:
  void AddGroupMembers(TElementVerifiersList& list) override;

 private:
  TElementVerifierParamLimAndNorm* down_ = nullptr;
  TElementVerifierParamLimAndNorm* up_ = nullptr;
};

// One IEC measurand record: enabled flag (the host), transfer mode, lower and upper limit. Unless
// the mode is 2 (increments) the upper limit may not be below the lower one.
class TElementVerifierIECMsdLimits : public TElementVerifierBoolean {
  K_CLASS_FROM_INDEX(TElementVerifierIECMsdLimits, TElementVerifierBoolean)
 public:
  using TElementVerifierBoolean::TElementVerifierBoolean;
  void SetEnabled(TElementVerifierBoolean* element);
  void SetMode(TElementVerifierByte* element);
  void SetDownLimit(TElementVerifierFloat* element);
  void SetUpLimit(TElementVerifierFloat* element);
  bool DoVerify(std::string& message) override;

 protected:
  void AddGroupMembers(TElementVerifiersList& list) override;

 private:
  std::string RelationMessage() const;
  TElementVerifierBoolean* enabled_ = nullptr;
  TElementVerifierByte* mode_ = nullptr;
  TElementVerifierFloat* down_ = nullptr;
  TElementVerifierFloat* up_ = nullptr;
};

// The Ethernet addresses: IP address (the host), subnet mask, gateway.
class TElementVerifierInterfaceEthernet : public TElementVerifierIPAddress {
  K_CLASS_FROM_INDEX(TElementVerifierInterfaceEthernet, TElementVerifierIPAddress)
 public:
  using TElementVerifierIPAddress::TElementVerifierIPAddress;
  void SetIPAddress(TElementVerifierIPAddress* element);
  void SetSubnetMask(TElementVerifierSubnetMask* element);
  void SetGateway(TElementVerifierIPAddress* element);
  bool DoVerify(std::string& message) override;

 protected:
  void AddGroupMembers(TElementVerifiersList& list) override;

 private:
  TElementVerifierIPAddress* ip_ = nullptr;
  TElementVerifierSubnetMask* mask_ = nullptr;
  TElementVerifierIPAddress* gateway_ = nullptr;
};

// The four serial ports (host at the first): each port's own check, then GPS equipment and the two
// IEC-101 protocols on one port at most.
class TElementVerifierInterfacePorts : public TElementVerifierInterfaceOnePort {
  K_CLASS_FROM_INDEX(TElementVerifierInterfacePorts, TElementVerifierInterfaceOnePort)
 public:
  using TElementVerifierInterfaceOnePort::TElementVerifierInterfaceOnePort;
  static constexpr int PortCount = 4;
  TElementVerifierInterfaceOnePort* GetElementPort(int position) const;
  void SetElementPort(int position, TElementVerifierInterfaceOnePort* element);
  bool DoVerify(std::string& message) override;

 protected:
  void AddGroupMembers(TElementVerifiersList& list) override;

 private:
  std::array<TElementVerifierInterfaceOnePort*, PortCount> ports_{};
};
