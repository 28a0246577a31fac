#pragma once
// The names driver: every parameter slot gets a name element. The factory levels add the building
// operations that the group fills use: single elements, related sets (limit pairs, up/down sets, the
// maximum-power families) and whole IEC channel blocks.
#include <cstdint>
#include <span>
#include <string_view>

#include "core/names/CustomDriverNames.h"
#include "core/names/NameElements.h"

class TDriverNamesIndividualFactory : public TCustomDriverNames {
  K_CLASS(TDriverNamesIndividualFactory, TCustomDriverNames)
 public:
  using TCustomDriverNames::TCustomDriverNames;

 protected:
  // Each creates the element of its class in the parameter's slot, which must still be empty.
  TElementNameSimple* CreateSimpleName(int index, TNameText text);
  TElementNameWithUnion* CreateUnionName(int index, TNameText unionText, TNameText ownText);
  TElementNameIEC* CreateIECName(int index, TNameText channel, TNameText block, TNameText label,
                                 TNameText attribute);
  TElementNameParamLimNorm* CreateLimitElement(int index, uint8_t kind);
  TElementNameParamUpDown* CreateUpDownElement(int index, uint8_t kind, uint8_t direction);
  TElementNameMaxPowerParamWithProfile* CreateMaxPowerElement(int index, uint8_t profile);

 private:
  template <class E>
  E* Create(int index, const char* operation);
};

class TDriverNamesRelativeFactory : public TDriverNamesIndividualFactory {
  K_CLASS(TDriverNamesRelativeFactory, TDriverNamesIndividualFactory)
 public:
  using TDriverNamesIndividualFactory::TDriverNamesIndividualFactory;

 protected:
  // Two parameters: base + " ~п~р~е~д", base + " ~н~д"; the second borrows the first's base name.
  void SetNamesLimitPair(int first, TNameText baseName);
  // Four parameters: limits (kind 0, 1) of the downward, then of the upward deviation.
  void SetNamesUpDownSet(int first, TNameText baseName);
  // Value, time and reset flag of one maximum (elements already created); the first holds the
  // quantity symbol for all three.
  void SetNamesMaxPowerParameter(int first, int second, int third, TNameText symbol);
  // 24 parameters: the eight quantities of one interval of a profile.
  void SetNamesMaxPowerInterval(int first, uint8_t interval);
  // 48 parameters: a whole profile, intervals "за сутки" and "за РП".
  void SetNamesMaxPowerProfile(int first, uint8_t profile);
};

class TDriverNamesIECHelperFactory : public TDriverNamesRelativeFactory {
  K_CLASS(TDriverNamesIECHelperFactory, TDriverNamesRelativeFactory)
 public:
  using TDriverNamesRelativeFactory::TDriverNamesRelativeFactory;

 protected:
  // The attribute sets of one parameter of an IEC channel list.
  void SetNamesIECQuadruple(int first, TNameText channel, TNameText block, TNameText label);
  void SetNamesIECTriple(int first, TNameText channel, TNameText block, TNameText label);
  void SetNamesIECPair(int first, TNameText channel, TNameText block, TNameText label);
  // One IEC channel block (13366 parameters from `base`) and the channel's protocol settings.
  void FillIECChannelBlock(int base, TNameText channel);
  void FillIEC101Settings(int base, TNameText unionText);
  void FillIEC104Settings(int base, TNameText unionText);
};

class TDriverNames : public TDriverNamesIECHelperFactory {
  K_CLASS(TDriverNames, TDriverNamesIECHelperFactory)
 public:
  using TDriverNamesIECHelperFactory::TDriverNamesIECHelperFactory;

#define KONFIG_X(name) void Fill##name() override;
  KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X

 private:
  void FillVoltageDeviationBlock(int first, TNameText prefix);
  // Consecutive parameters from `first`, one name each.
  void SimpleNames(int first, std::span<const std::string_view> names);
  void UnionNames(int first, TNameText unionText, std::span<const std::string_view> names);
};
