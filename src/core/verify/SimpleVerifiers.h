#pragma once
// The typed verifiers of single values: what each storage class's value must satisfy, with the exact
// message of each failure. Every message names the parameter by its display name. A verifier with
// bounds gets them from the driver right after creation; they stay fixed for the program's lifetime.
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

// A setter got unusable input (reversed bounds, a missing member), a programming error:
// "<operation>. Ошибочные входные данные. Параметр с индексом %d."
[[noreturn]] void ThrowSetterError(const char* operation, int index);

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
    if (minimum > maximum) ThrowSetterError(operation, this->Index);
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

// Date-time bounds built from calendar fields (milliseconds 0).
double VerifierDateTime(int year, int month, int day, int hour, int minute, int second);
