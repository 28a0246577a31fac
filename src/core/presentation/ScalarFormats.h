#pragma once
// The formats of single values: numbers, choices, boxes, texts, addresses, dates and the few
// values a section shows in a way of its own (ratios, nominal voltages, the contrast, intervals,
// the IEC limits).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/domain/MeasuringIntervalSelector.h"
#include "core/presentation/ValueFormat.h"

// A whole number as a spin box or a number field shows it, `offset` added to the stored one.
class TNumberFormat : public TValueFormat {
 public:
  struct TSettings {
    double Min = 0, Max = 0;
    std::string_view Unit;
    int Step = 1;
    bool ReadOnly = false;
    bool DecimalInput = false;  // a typed decimal is rounded (the meter constant)
  };
  explicit TNumberFormat(TSettings settings) : settings_(settings) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  TSettings settings_;
};

// The indicator's contrast: shown -50..50 %, stored 0..100.
class TContrastFormat : public TValueFormat {
 public:
  KONFIG_VALUE_FORMAT_MEMBERS
};

// A real number with fixed decimals, as a limit box or a grid cell shows it.
class TDecimalFormat : public TValueFormat {
 public:
  struct TSettings {
    int Decimals = 2;
    bool PlusSign = false;
    double Min = 0, Max = 0;  // equal: no range
    std::string_view Unit;
    bool ReadOnly = false;
  };
  explicit TDecimalFormat(TSettings settings) : settings_(settings) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  TSettings settings_;
};

// One of a list of names. A stored value the list lacks is named by `UnknownPattern` with its
// number (and read back from that text), or shown as the `Otherwise` choice when the section maps
// every other value to one.
class TChoiceFormat : public TValueFormat {
 public:
  struct TSettings {
    std::vector<TChoiceName> Choices;
    std::string_view UnknownPattern = "Неизвестное значение (%d)";
    std::optional<int> Otherwise;
    // Values shown but not to be set, and the section's refusal ("%s": the choice's name).
    std::vector<int> NotSettable;
    std::string_view NotSettableText;
    bool ReadOnly = false;
  };
  explicit TChoiceFormat(TSettings settings) : settings_(std::move(settings)) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  TSettings settings_;
};

// A check box: ticked for a stored value other than 0, or for the stored 0 when inverted.
class TBoxFormat : public TValueFormat {
 public:
  explicit TBoxFormat(bool inverted = false, bool readOnly = false)
      : inverted_(inverted), readOnly_(readOnly) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  bool inverted_;
  bool readOnly_;
};

// The characters of a text field, at most `maxLength` of them (0: the whole field).
class TTextFormat : public TValueFormat {
 public:
  explicit TTextFormat(int maxLength = 0, bool readOnly = false)
      : maxLength_(maxLength), readOnly_(readOnly) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  int maxLength_;
  bool readOnly_;
};

// The build date the compiler wrote ("Mar 14 2024"), shown as a date ("14.03.2024").
class TBuildDateFormat : public TValueFormat {
 public:
  KONFIG_VALUE_FORMAT_MEMBERS
};

class TAddressFormat : public TValueFormat {
 public:
  KONFIG_VALUE_FORMAT_MEMBERS
};

// The meter's six-byte date and time; an empty one (all zero) is the empty text.
class TMeterDateTimeFormat : public TValueFormat {
 public:
  enum TMode : uint8_t {
    Full,        // date and time
    Date,        // the date picked, the time of day kept as stored
    Calculated,  // a date the meter works out itself: shown only when it is one
  };
  explicit TMeterDateTimeFormat(TMode mode) : mode_(mode) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  TMode mode_;
};

// A calendar date-time value (days since 30.12.1899) to the minute: the maximum-power times.
class TCalendarDateTimeFormat : public TValueFormat {
 public:
  KONFIG_VALUE_FORMAT_MEMBERS
};

// A transformer ratio as its box shows it: a whole number, or three decimals.
class TRatioFormat : public TValueFormat {
 public:
  KONFIG_VALUE_FORMAT_MEMBERS
};

// A nominal voltage to five significant digits.
class TNominalVoltageFormat : public TValueFormat {
 public:
  KONFIG_VALUE_FORMAT_MEMBERS
};

// A measuring interval as its selector shows it: milliseconds, minutes, or seconds and minutes.
class TIntervalFormat : public TValueFormat {
 public:
  explicit TIntervalFormat(TMeasuringIntervalKind kind) : kind_(kind) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  TMeasuringIntervalKind kind_;
};

// A number with its unit in one read-only field: the temperature "25 °C", the current input "5 A".
class TSuffixedNumberFormat : public TValueFormat {
 public:
  // `pattern` formats the value (FormatFloat); `suffix` is what follows the number.
  TSuffixedNumberFormat(std::string_view pattern, std::string_view suffix)
      : pattern_(pattern), suffix_(suffix) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  std::string_view pattern_;
  std::string_view suffix_;
};

// A maximum of power with its unit's prefix ("12,500 кВт"); nothing while its time is empty.
class TMaxPowerValueFormat : public TValueFormat {
 public:
  explicit TMaxPowerValueFormat(std::string_view unit) : unit_(unit) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  std::string_view unit_;
};

// The send mode of an IEC record by its name. A stored byte that means no mode reads as the
// first; the byte is kept while its mode is chosen again.
class TIECModeFormat : public TValueFormat {
 public:
  explicit TIECModeFormat(bool limitList) : limit_(limitList) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  bool limit_;
};

// An IEC record's limit or increment in its coding's pattern; the upper limit of a record sent
// "По приращению" is "н/д".
class TIECValueFormat : public TValueFormat {
 public:
  enum TRole : uint8_t { Lower, Upper, Increment };
  TIECValueFormat(TRole role, uint8_t sword, uint8_t scaleKind)
      : role_(role), sword_(sword), scale_(scaleKind) {}
  KONFIG_VALUE_FORMAT_MEMBERS

 private:
  TRole role_;
  uint8_t sword_;
  uint8_t scale_;
};

// Bytes the program has no control for, in hexadecimal.
class TRawFormat : public TValueFormat {
 public:
  KONFIG_VALUE_FORMAT_MEMBERS
};

// A stored integer of the parameter's storage kind (Boolean, Byte, Shortint, Word, Longword,
// VornDeviceStatus, MeterConstant) and back; false when the value does not fit the kind.
long long StoredInteger(int index, std::span<const uint8_t> bytes);
bool PutStoredInteger(int index, long long value, std::span<uint8_t> bytes);
float StoredFloat(std::span<const uint8_t> bytes);
void PutStoredFloat(float value, std::span<uint8_t> bytes);
