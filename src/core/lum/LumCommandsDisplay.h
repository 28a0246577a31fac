#pragma once
// The display, indicator, impulse-output and password commands. All but the passwords copy whole
// parameter values, so whatever the meter keeps in them (entries this program does not know
// included) goes back to it unchanged.
#include <span>

#include "core/lum/LumProtocolCommand.h"

// Code 7: the eight display groups, 190 bytes each.
class TLumCommandDisplayGroups : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandDisplayGroups, TLumProtocolCommand)
};

// Code 8: show time, contrast, backlight.
class TLumCommandIndicator : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandIndicator, TLumProtocolCommand)
};

// Code 46: the contrast applied at once and kept until the meter is switched off.
class TLumCommandIndicatorContrastTemp : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandIndicatorContrastTemp, TLumProtocolCommand)
};

// Code 11: the kind of each of the eight impulse outputs.
class TLumCommandImpulseIOAllOutsTypes : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandImpulseIOAllOutsTypes, TLumProtocolCommand)
};

// Code 12: the energy records of the eight outputs.
class TLumCommandImpulseIOEnergyAllOuts : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandImpulseIOEnergyAllOuts, TLumProtocolCommand)
};

// Code 13: the condition records of the eight outputs.
class TLumCommandImpulseIOLogicalAllOuts : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandImpulseIOLogicalAllOuts, TLumProtocolCommand)
};

// Setting a password, write only: the password's characters and one 0 byte, so the block is as
// long as the password plus one (at most 9 bytes).
class TLumCommandPasswordsAncestor : public TLumProtocolCommand {
  LUM_COMMAND_BASE(TLumCommandPasswordsAncestor, TLumProtocolCommand)
 public:
  static constexpr int kPasswordLength = 8;
  uint16_t DataSize() const override;
};

// Code 6: "Установить пароль Первого уровня".
class TLumCommandPasswordFirstSet : public TLumCommandPasswordsAncestor {
  LUM_COMMAND(TLumCommandPasswordFirstSet, TLumCommandPasswordsAncestor)
};

// Code 45: "Установить пароль Второго уровня".
class TLumCommandPasswordSecondSet : public TLumCommandPasswordsAncestor {
  LUM_COMMAND(TLumCommandPasswordSecondSet, TLumCommandPasswordsAncestor)
};

// The parameters these commands carry.
std::span<const TLumRegistration> DisplayCommandsRegistrations();
