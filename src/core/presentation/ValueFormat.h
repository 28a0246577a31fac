#pragma once
// One way of showing a value, shared by the parameters a section shows alike. The presentation's
// table gives every parameter its format; the formats know the controls' rules, not the names.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/presentation/ValueShape.h"

// Why a text was refused; the presentation turns it into the message that names the parameter.
struct TParseProblem {
  enum TKind : uint8_t {
    Invalid,  // no value of this kind: "Значение параметра ... некорректно."; Detail says what is taken
    OutOfRange,  // a number outside the control's range (Value, Min, Max as shown)
    Refused,     // the section's own message (Detail)
  };
  TKind Kind = Invalid;
  std::string Detail;
  std::string Value, Min, Max;

  bool Fail(TKind kind, std::string detail = {}) {
    Kind = kind;
    Detail = std::move(detail);
    return false;
  }
  bool Range(std::string value, std::string min, std::string max) {
    Kind = OutOfRange;
    Value = std::move(value);
    Min = std::move(min);
    Max = std::move(max);
    return false;
  }
};

// What a format may look at besides the value's own bytes.
struct TFormatContext {
  int Index = 0;
  const TStoredBytesOf* Others = nullptr;
  // The stored bytes of parameter `index`, empty when not at hand.
  std::span<const uint8_t> Of(int index) const {
    return Others != nullptr && *Others ? (*Others)(index) : std::span<const uint8_t>();
  }
};

class TValueFormat {
 public:
  virtual ~TValueFormat() = default;

  virtual TValueShape Shape() const = 0;
  // The value as one line.
  virtual std::string Text(std::span<const uint8_t> bytes, const TFormatContext& context) const = 0;
  // `bytes` (holding the value to change) from a text of this format. Parts the text does not
  // show stay as `bytes` hold them. False, `bytes` untouched, with the problem otherwise.
  virtual bool Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext& context,
                     TParseProblem& problem) const = 0;

  // A record's entries, one line each; any other value is its one line.
  virtual std::vector<std::string> Entries(std::span<const uint8_t> bytes,
                                           const TFormatContext& context) const {
    return {Text(bytes, context)};
  }
  virtual bool ParseEntries(std::span<const std::string> entries, std::span<uint8_t> bytes,
                            const TFormatContext& context, TParseProblem& problem) const;
};

// The members every single-value format defines.
#define KONFIG_VALUE_FORMAT_MEMBERS                                                               \
  TValueShape Shape() const override;                                                             \
  std::string Text(std::span<const uint8_t> bytes, const TFormatContext& context) const override; \
  bool Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext& context,      \
             TParseProblem& problem) const override;

// The format of each parameter (0 .. ParameterCount - 1), built once.
const TValueFormat& FormatOf(int index);
