#pragma once
// The interface commands: the four serial ports with their additional settings, Ethernet, PPP,
// Modbus, the web-page descriptions, the address in the native network protocol and the IEC-101/104
// link settings of both IEC channels. Each copies its fields as they are.
#include <span>

#include "core/lum/LumProtocolCommand.h"

// Code 9: the settings of RS-485(1), RS-485(2), RS-232 and IrDA, 5 bytes each.
class TLumCommandInterfaceThreePorts : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandInterfaceThreePorts, TLumProtocolCommand)
};

// Code 36: data bits, parity and stop bits of the same four ports.
class TLumCommandInterfaceThreePortsAdd : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandInterfaceThreePortsAdd, TLumProtocolCommand)
};

// Code 51: address, gateway, mask (the gateway before the mask on the wire).
class TLumCommandInterfaceEthernet : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandInterfaceEthernet, TLumProtocolCommand)
};

// Code 37: PPP dial-up settings.
class TLumCommandPPP : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandPPP, TLumProtocolCommand)
};

// Code 38: Modbus mode and address.
class TLumCommandModbus : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandModbus, TLumProtocolCommand)
};

// Code 35: the six web-page descriptions.
class TLumCommandWebPages : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandWebPages, TLumProtocolCommand)
};

// Code 42: the meter's address in the Orbis protocol.
class TLumCommandOrbiz : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandOrbiz, TLumProtocolCommand)
};

// Code 24: the IEC-101 and IEC-104 link settings of both channels, packed.
class TLumCommandIECSettings : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandIECSettings, TLumProtocolCommand)
};

// The parameters these commands carry.
std::span<const TLumRegistration> InterfaceCommandsRegistrations();
