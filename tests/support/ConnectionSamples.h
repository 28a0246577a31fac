#pragma once
// Connection lists for the tests of the connection list and the settings file.
#include <string>

#include "core/connections/ConnectionList.h"

// Every device model, every protocol and every connection mode, each property away from its
// default, texts that take each text tag (ASCII, long ASCII, Cyrillic only, Cyrillic with blanks,
// apostrophes, line breaks, a character outside the BMP), a connection without objects, one with
// a device only, a gap in the numbering and widths away from their defaults.
void FillSampleConnectionList(TccnConnectionList& list);

// A connection of a device model, an Orbis protocol and a TCP/IP mode.
TccnConnection SampleConnection(TDeviceType type, int32_t factoryNum);

// True when both lists store the same (compact forms are identical); why says what differs.
bool SameStoredLists(const TccnConnectionList& a, const TccnConnectionList& b, std::string* why = nullptr);
