#pragma once
// Why a serial port would not open, said so that the user can act on it: no right to the device
// (and how to gain it), a port another program holds, a port that is not there (and the ports that
// are).
#include <string>
#include <vector>

#include "core/channels/SerialPort.h"

// The explanation for an open of `path` that ended with `result`; empty for Ok.
std::string SerialOpenProblemText(const std::string& path, ISerialPort::TOpenResult result);

// The serial ports of this system, sorted: on Linux the device paths of USB and ACM adapters,
// on-board UARTs that have hardware behind them, Bluetooth serial links; on Windows the COM ports.
std::vector<std::string> SerialPortsPresent();

// Why this user may not open the port, and how to gain the right.
std::string SerialNoPermissionText(const std::string& path);
