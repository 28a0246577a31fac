#pragma once
// The typed verifiers: what each storage class's value must satisfy, with the exact message of each
// failure. Every message names the parameter by its display name. A verifier with bounds gets them
// from the driver right after creation; they stay fixed for the program's lifetime.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/domain/WireFields.h"
#include "core/verify/CustomDriverVerifier.h"

// The base verifier of each storage class: its storage class and typed access to the element.
template <class S>
class TCustomElementVerifierOf : public TDriverElementVerifier {
 public:
  using TStorage = S;
  using TDriverElementVerifier::TDriverElementVerifier;
  const TClassRef& StorageElementClass() const override { return S::ClassInfo; }
  S& Element() const { return static_cast<S&>(*StorageElement()); }
};

#define KONFIG_X(NAME)                                                                          \
  class TCustomElementVerifier##NAME : public TCustomElementVerifierOf<TElementStorage##NAME> { \
    K_CLASS(TCustomElementVerifier##NAME, TDriverElementVerifier)                               \
   public:                                                                                      \
    using TCustomElementVerifierOf<TElementStorage##NAME>::TCustomElementVerifierOf;            \
  };
KONFIG_STORAGE_KINDS(KONFIG_X)
#undef KONFIG_X

// Verifiers whose values are always accepted.
#define KONFIG_PASS_VERIFIER(NAME, KIND)                                     \
  class TElementVerifier##NAME : public TCustomElementVerifier##KIND {       \
    K_CLASS_FROM_INDEX(TElementVerifier##NAME, TCustomElementVerifier##KIND) \
   public:                                                                   \
    using TCustomElementVerifier##KIND::TCustomElementVerifier##KIND;        \
    bool DoVerify(std::string&) override { return true; }                    \
  };
KONFIG_PASS_VERIFIER(Boolean, Boolean)
KONFIG_PASS_VERIFIER(Char, Char)
KONFIG_PASS_VERIFIER(Chars2, Chars2)
KONFIG_PASS_VERIFIER(Chars5, Chars5)
KONFIG_PASS_VERIFIER(Chars8, Chars8)
KONFIG_PASS_VERIFIER(Chars9, Chars9)
KONFIG_PASS_VERIFIER(Chars11, Chars11)
KONFIG_PASS_VERIFIER(Chars16, Chars16)
KONFIG_PASS_VERIFIER(Chars64, Chars64)
KONFIG_PASS_VERIFIER(VornDeviceStatus, VornDeviceStatus)
KONFIG_PASS_VERIFIER(ArchivingMinPkeHistograms, ArchivingMinPkeHistograms)
KONFIG_PASS_VERIFIER(CalibrationCoefficients, CalibrationCoefficients)
KONFIG_PASS_VERIFIER(IPAddress, IPAddress)
KONFIG_PASS_VERIFIER(SubnetMask, IPAddress)
#undef KONFIG_PASS_VERIFIER

// "Параметр "%s". Значение = %d. Допустимый диапазон: от %d до %d."
std::string IntRangeMessage(const std::string& name, int64_t value, int64_t minimum, int64_t maximum);
// The same with %f.
std::string FloatRangeMessage(const std::string& name, double value, double minimum, double maximum);

// "<operation>. Ошибочные входные данные. Параметр с индексом %d."
[[noreturn]] void ThrowBoundsError(const char* operation, int index);

// Integer range verifiers: minimum <= value <= maximum, bounds inclusive.
template <class Base, class T>
class TElementVerifierIntRange : public Base {
 public:
  using Base::Base;
  T Minimum() const { return min_; }
  T Maximum() const { return max_; }
  // Checks the value alone; hosts call it for their members.
  bool VerifyRange(std::string& message) const {
    const T v = this->Element().Value();
    if (v >= min_ && v <= max_) return true;
    message = IntRangeMessage(this->Name(), v, min_, max_);
    return false;
  }
  bool DoVerify(std::string& message) override { return VerifyRange(message); }

 protected:
  void StoreBounds(T minimum, T maximum, const char* operation) {
    if (minimum > maximum) ThrowBoundsError(operation, this->Index);
    min_ = minimum;
    max_ = maximum;
  }

 private:
  T min_{};
  T max_{};
};

#define KONFIG_INT_RANGE_VERIFIER(NAME, T)                                                          \
  class TElementVerifier##NAME : public TElementVerifierIntRange<TCustomElementVerifier##NAME, T> { \
    K_CLASS_FROM_INDEX(TElementVerifier##NAME, TCustomElementVerifier##NAME)                        \
   public:                                                                                          \
    using TElementVerifierIntRange<TCustomElementVerifier##NAME, T>::TElementVerifierIntRange;      \
    /* minimum > maximum is a programming error */                                                  \
    void SetBounds(T minimum, T maximum) {                                                          \
      this->StoreBounds(minimum, maximum, "TElementVerifier" #NAME ".SetBounds");                   \
    }                                                                                               \
  };
KONFIG_INT_RANGE_VERIFIER(Byte, uint8_t)
KONFIG_INT_RANGE_VERIFIER(Word, uint16_t)
KONFIG_INT_RANGE_VERIFIER(Longword, uint32_t)
KONFIG_INT_RANGE_VERIFIER(Shortint, int8_t)
#undef KONFIG_INT_RANGE_VERIFIER

class TElementVerifierFloat : public TCustomElementVerifierFloat {
  K_CLASS_FROM_INDEX(TElementVerifierFloat, TCustomElementVerifierFloat)
 public:
  using TCustomElementVerifierFloat::TCustomElementVerifierFloat;
  // The bounds must differ: minimum >= maximum is a programming error.
  void SetBounds(float minimum, float maximum);
  float Minimum() const { return min_; }
  float Maximum() const { return max_; }
  // The value also travels as a scaled 16-bit word: a value within the bounds that the word cannot
  // carry is refused too, with the range that can really be sent.
  void SetWireWord(TScaledWord form) { wire_ = form; }
  std::optional<TScaledWord> WireWord() const { return wire_; }

  float Value() const { return Element().Value(); }
  // The range (and word) check of this value alone; hosts call it for their members.
  bool VerifyRange(std::string& message) const;
  bool DoVerify(std::string& message) override { return VerifyRange(message); }

 private:
  float min_ = 0;
  float max_ = 0;
  std::optional<TScaledWord> wire_;
};

// Date-times: the day count of TElementStorageDateTime, 0.0 meaning no date.
class TElementVerifierDateTime : public TCustomElementVerifierDateTime {
  K_CLASS_FROM_INDEX(TElementVerifierDateTime, TCustomElementVerifierDateTime)
 public:
  using TCustomElementVerifierDateTime::TCustomElementVerifierDateTime;
  void SetBounds(double minimum, double maximum);
  bool DoVerify(std::string& message) override;

 private:
  double min_ = 0;
  double max_ = 0;
};

// The meter's six-byte date-time; all zero means no date.
class TElementVerifierDeviceDateTime : public TCustomElementVerifierDeviceDateTime {
  K_CLASS_FROM_INDEX(TElementVerifierDeviceDateTime, TCustomElementVerifierDeviceDateTime)
 public:
  using TCustomElementVerifierDeviceDateTime::TCustomElementVerifierDeviceDateTime;
  void SetBounds(double minimum, double maximum);
  bool DoVerify(std::string& message) override;

 private:
  double min_ = 0;
  double max_ = 0;
};

class TElementVerifierMeterConstant : public TCustomElementVerifierMeterConstant {
  K_CLASS_FROM_INDEX(TElementVerifierMeterConstant, TCustomElementVerifierMeterConstant)
 public:
  using TCustomElementVerifierMeterConstant::TCustomElementVerifierMeterConstant;
  static constexpr uint32_t Minimum = 1000;
  static constexpr uint32_t Maximum = 500000;
  bool DoVerify(std::string& message) override;
};

// The rated secondary current: 1 or 5 amperes.
class TElementVerifierCurrentEntry : public TCustomElementVerifierByte {
  K_CLASS_FROM_INDEX(TElementVerifierCurrentEntry, TCustomElementVerifierByte)
 public:
  using TCustomElementVerifierByte::TCustomElementVerifierByte;
  bool DoVerify(std::string& message) override;
};

// The transfer mode of an IEC increment record: 0 or 2.
class TElementVerifierIECMsdIncrementMode : public TCustomElementVerifierByte {
  K_CLASS_FROM_INDEX(TElementVerifierIECMsdIncrementMode, TCustomElementVerifierByte)
 public:
  using TCustomElementVerifierByte::TCustomElementVerifierByte;
  bool DoVerify(std::string& message) override;
};

// Averaging intervals: the value must be one of a fixed set.
class TElementVerifierCalcIntervalsMillisec : public TCustomElementVerifierByte {
  K_CLASS_FROM_INDEX(TElementVerifierCalcIntervalsMillisec, TCustomElementVerifierByte)
 public:
  using TCustomElementVerifierByte::TCustomElementVerifierByte;
  bool DoVerify(std::string& message) override;
};

class TElementVerifierCalcIntervalsNotMillisec : public TCustomElementVerifierByte {
  K_CLASS_FROM_INDEX(TElementVerifierCalcIntervalsNotMillisec, TCustomElementVerifierByte)
 public:
  using TCustomElementVerifierByte::TCustomElementVerifierByte;
  bool DoVerify(std::string& message) override;
};

// Bits 0-6 the count, bit 7 set for minutes, clear for seconds.
class TElementVerifierCalcIntervalsSecondMinute : public TCustomElementVerifierByte {
  K_CLASS_FROM_INDEX(TElementVerifierCalcIntervalsSecondMinute, TCustomElementVerifierByte)
 public:
  using TCustomElementVerifierByte::TCustomElementVerifierByte;
  bool DoVerify(std::string& message) override;
};

// Eight bytes, each 0, a digit or a Latin letter.
class TElementVerifierPassword : public TCustomElementVerifierPassword {
  K_CLASS_FROM_INDEX(TElementVerifierPassword, TCustomElementVerifierPassword)
 public:
  using TCustomElementVerifierPassword::TCustomElementVerifierPassword;
  bool DoVerify(std::string& message) override;
};

// A web-page description must not contain "$", "%", "<" or ">".
class TElementVerifierWebPage : public TCustomElementVerifierChars64 {
  K_CLASS_FROM_INDEX(TElementVerifierWebPage, TCustomElementVerifierChars64)
 public:
  using TCustomElementVerifierChars64::TCustomElementVerifierChars64;
  bool DoVerify(std::string& message) override;
};

// --- records ---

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

class TElementVerifierScheduleDays : public TCustomElementVerifierScheduleDays {
  K_CLASS_FROM_INDEX(TElementVerifierScheduleDays, TCustomElementVerifierScheduleDays)
 public:
  using TCustomElementVerifierScheduleDays::TCustomElementVerifierScheduleDays;
  bool VerifyDays(std::string& message) const;
  bool DoVerify(std::string& message) override { return VerifyDays(message); }
};

class TElementVerifierScheduleWeeks : public TCustomElementVerifierScheduleWeeks {
  K_CLASS_FROM_INDEX(TElementVerifierScheduleWeeks, TCustomElementVerifierScheduleWeeks)
 public:
  using TCustomElementVerifierScheduleWeeks::TCustomElementVerifierScheduleWeeks;
  bool DoVerify(std::string& message) override;
};

class TElementVerifierScheduleSeasons : public TCustomElementVerifierScheduleSeasons {
  K_CLASS_FROM_INDEX(TElementVerifierScheduleSeasons, TCustomElementVerifierScheduleSeasons)
 public:
  using TCustomElementVerifierScheduleSeasons::TCustomElementVerifierScheduleSeasons;
  bool DoVerify(std::string& message) override;
};

class TElementVerifierScheduleEspecials : public TCustomElementVerifierScheduleEspecials {
  K_CLASS_FROM_INDEX(TElementVerifierScheduleEspecials, TCustomElementVerifierScheduleEspecials)
 public:
  using TCustomElementVerifierScheduleEspecials::TCustomElementVerifierScheduleEspecials;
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

// --- groups ---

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

// The whole tariff schedule (host at the day templates): each part's own check, then every
// reference of a week, season or special day to a template that exists.
class TElementVerifierAllSchedule : public TElementVerifierScheduleDays {
  K_CLASS_FROM_INDEX(TElementVerifierAllSchedule, TElementVerifierScheduleDays)
 public:
  using TElementVerifierScheduleDays::TElementVerifierScheduleDays;
  void SetElementDays(TElementVerifierScheduleDays* element);
  void SetElementWeeks(TElementVerifierScheduleWeeks* element);
  void SetElementSeason(TElementVerifierScheduleSeasons* element);
  void SetElementEspecials(TElementVerifierScheduleEspecials* element);
  bool DoVerify(std::string& message) override;

 protected:
  void AddGroupMembers(TElementVerifiersList& list) override;

 private:
  TElementVerifierScheduleDays* days_ = nullptr;
  TElementVerifierScheduleWeeks* weeks_ = nullptr;
  TElementVerifierScheduleSeasons* seasons_ = nullptr;
  TElementVerifierScheduleEspecials* especials_ = nullptr;
};

// Date-time bounds built from calendar fields (milliseconds 0).
double VerifierDateTime(int year, int month, int day, int hour, int minute, int second);
