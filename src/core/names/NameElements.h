#pragma once
// The name elements: each class decides how its parameter's name is composed. Families of related
// parameters share their parts through host chains: a dependent element refers to its host (an
// element of the same driver, not owned) and reads the base name, interval or profile from the end
// of the chain, so a base symbol is held once and every companion follows a change of it.
#include <array>
#include <cstdint>
#include <string>

#include "core/names/CustomDriverNames.h"
#include "core/names/NameText.h"

// A fixed text.
class TElementNameSimple : public TDriverElementNames {
  K_CLASS_FROM_INDEX(TElementNameSimple, TDriverElementNames)
 public:
  using TDriverElementNames::TDriverElementNames;
  std::string GetName() const override { return Text().Str(); }
  TNameText Text() const { return text_; }
  void SetText(TNameText text) { text_ = text; }

 private:
  TNameText text_;
};

// "union text.own text": a setting named within its group ("Modbus.Режим работы").
class TElementNameWithUnion : public TDriverElementNames {
  K_CLASS_FROM_INDEX(TElementNameWithUnion, TDriverElementNames)
 public:
  using TDriverElementNames::TDriverElementNames;
  std::string GetName() const override;
  TNameText UnionText() const { return unionText_; }
  TNameText OwnText() const { return ownText_; }
  void SetTexts(TNameText unionText, TNameText ownText);

 private:
  TNameText unionText_;
  TNameText ownText_;
};

// "channel.block.label.attribute": one attribute of a parameter of an IEC channel list.
class TElementNameIEC : public TDriverElementNames {
  K_CLASS_FROM_INDEX(TElementNameIEC, TDriverElementNames)
 public:
  using TDriverElementNames::TDriverElementNames;
  std::string GetName() const override;
  void SetParts(TNameText channel, TNameText block, TNameText label, TNameText attribute);
  TNameText Channel() const { return parts_[0]; }
  TNameText Block() const { return parts_[1]; }
  TNameText Label() const { return parts_[2]; }
  TNameText Attribute() const { return parts_[3]; }

 private:
  std::array<TNameText, 4> parts_;
};

// A limit of a quantity: base name + " ~п~р~е~д" (kind 0, maximally permissible) or " ~н~д" (kind 1,
// normally permissible). The base name comes from the end of the host chain.
class TElementNameParamLimNorm : public TDriverElementNames {
  K_CLASS_FROM_INDEX(TElementNameParamLimNorm, TDriverElementNames)
 public:
  using TDriverElementNames::TDriverElementNames;
  std::string GetName() const override;

  // A null host, or one whose chain leads back to this element, is refused.
  void SetHostParamName(TElementNameParamLimNorm* host);
  TElementNameParamLimNorm* HostParamName() const { return host_; }
  uint8_t LimitKind() const { return limitKind_; }
  void SetLimitKind(uint8_t kind);
  // Read from, and written into, the end of the host chain.
  TNameText BaseName() const;
  void SetBaseName(TNameText name);

 private:
  TElementNameParamLimNorm* ChainEnd() const;
  TElementNameParamLimNorm* host_ = nullptr;
  uint8_t limitKind_ = 0;
  TNameText baseName_;
};

// A limit of an upward (direction 0, " ~в") or downward (1, " ~н") deviation.
class TElementNameParamUpDown : public TElementNameParamLimNorm {
  K_CLASS_FROM_INDEX(TElementNameParamUpDown, TElementNameParamLimNorm)
 public:
  using TElementNameParamLimNorm::TElementNameParamLimNorm;
  std::string GetName() const override;
  uint8_t Direction() const { return direction_; }
  void SetDirection(uint8_t direction);

 private:
  uint8_t direction_ = 0;
};

// One of the three values of a maximum of power: base name (the quantity symbol, from the host
// chain) + ". " + "значение максимума" / "время максимума" / "флаг сброса".
class TElementNameOneMaxPowerAttribute : public TDriverElementNames {
  K_CLASS_FROM_INDEX(TElementNameOneMaxPowerAttribute, TDriverElementNames)
 public:
  using TDriverElementNames::TDriverElementNames;
  std::string GetName() const override;

  void SetHostParamName(TElementNameOneMaxPowerAttribute* host);
  TElementNameOneMaxPowerAttribute* HostParamName() const { return host_; }
  uint8_t Attribute() const { return attribute_; }
  void SetAttribute(uint8_t attribute);
  TNameText BaseName() const;
  void SetBaseName(TNameText name);

 protected:
  std::string AttributeName() const;

 private:
  TElementNameOneMaxPowerAttribute* ChainEnd() const;
  TElementNameOneMaxPowerAttribute* host_ = nullptr;
  uint8_t attribute_ = 0;
  TNameText baseName_;
};

// Interval text ("за сутки", "за РП", from the interval host chain) + ". " + the attribute name.
class TElementNameMaxPowerParamWithInterval : public TElementNameOneMaxPowerAttribute {
  K_CLASS_FROM_INDEX(TElementNameMaxPowerParamWithInterval, TElementNameOneMaxPowerAttribute)
 public:
  using TElementNameOneMaxPowerAttribute::TElementNameOneMaxPowerAttribute;
  std::string GetName() const override;

  void SetHostInterval(TElementNameMaxPowerParamWithInterval* host);
  TElementNameMaxPowerParamWithInterval* HostInterval() const { return intervalHost_; }
  uint8_t Interval() const;
  void SetInterval(uint8_t interval);

 protected:
  std::string IntervalName() const;

 private:
  TElementNameMaxPowerParamWithInterval* IntervalChainEnd() const;
  TElementNameMaxPowerParamWithInterval* intervalHost_ = nullptr;
  uint8_t interval_ = 0;
};

// "Максимумы мощности. " + profile text ("профиль А", "профиль Б", from the profile host chain) +
// ". " + the interval name.
class TElementNameMaxPowerParamWithProfile : public TElementNameMaxPowerParamWithInterval {
  K_CLASS_FROM_INDEX(TElementNameMaxPowerParamWithProfile, TElementNameMaxPowerParamWithInterval)
 public:
  using TElementNameMaxPowerParamWithInterval::TElementNameMaxPowerParamWithInterval;
  std::string GetName() const override;

  void SetHostProfile(TElementNameMaxPowerParamWithProfile* host);
  TElementNameMaxPowerParamWithProfile* HostProfile() const { return profileHost_; }
  uint8_t Profile() const;
  void SetProfile(uint8_t profile);

 private:
  TElementNameMaxPowerParamWithProfile* ProfileChainEnd() const;
  TElementNameMaxPowerParamWithProfile* profileHost_ = nullptr;
  uint8_t profile_ = 0;
};
