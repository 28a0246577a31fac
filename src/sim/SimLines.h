#pragma once
// The system's side of the stand-in meter's lines (SimLines_posix.cpp, SimLines_win.cpp): TCP
// listeners and connections, the wake-up the serving thread waits on beside them, and, where the
// system has them, pseudo-terminals and serial devices. A handle is the system's own (a descriptor
// or a socket); kNoSimHandle is none. Every handle is non-blocking and not inherited by children.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/channels/SerialPort.h"

using TSimHandle = intptr_t;
constexpr TSimHandle kNoSimHandle = -1;

// What a read or a write on a line did: bytes moved (> 0), or one of these.
constexpr long kSimLineWouldBlock = -1;  // nothing now
constexpr long kSimLineEnded = 0;        // a read: the peer closed the connection
constexpr long kSimLineFailed = -2;

// A pair of connected handles: a byte written to wake[1] makes wake[0] readable.
bool OpenSimWake(TSimHandle wake[2]);
void SignalSimWake(TSimHandle writeEnd);
void DrainSimWake(TSimHandle readEnd);

// Listens on host:port (0: a free port); `bound` gets the port. kNoSimHandle with `error` set.
TSimHandle ListenSimTcp(const std::string& host, uint16_t port, uint16_t& bound, std::string& error);
// A connection waiting on the listener, with Nagle's delay off; `peer` gets "ADDRESS:PORT".
// kNoSimHandle when none is waiting.
TSimHandle AcceptSimTcp(TSimHandle listener, std::string& peer);

long ReadSimLine(TSimHandle handle, bool tcp, uint8_t* buffer, size_t size);
long WriteSimLine(TSimHandle handle, bool tcp, const uint8_t* data, size_t size);
// Waits up to timeoutMs for room to write; false when none came or the wait failed.
bool WaitSimWritable(TSimHandle handle, int timeoutMs);
void CloseSimHandle(TSimHandle handle, bool tcp);
// Waits until any of the handles has something to read (or a hang-up), at most timeoutMs
// (negative: no limit); `ready` tells which. False when the wait itself failed.
bool WaitSimReadable(const std::vector<TSimHandle>& handles, int timeoutMs, std::vector<bool>& ready);

// A new pseudo-terminal pair, raw: `master` is the meter's end, `hold` its own handle on the far
// end (it keeps the pair alive between the configurator's opens), `path` the far end's name.
bool OpenSimPty(TSimHandle& master, TSimHandle& hold, std::string& path, std::string& error);
// A serial device's port for the meter, and the handle its thread waits on.
std::unique_ptr<ISerialPort> NewSimSerialPort();
TSimHandle SimSerialHandle(const ISerialPort& port);
