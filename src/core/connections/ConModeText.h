#pragma once
// A connection mode's settings as the connection grid shows them ("Порт: COM1, Ск-ть: 115200"), for
// the grid, the listings and the reports that name the line a meter was reached over.
#include <string>
#include <vector>

class TccnCustomConMode;
class TccnConnection;

// One setting: its caption with the colon ("Порт:") and its value as stored.
struct TConModeSetting {
  std::string Name;
  std::string Value;
};
// The port or address first, then the modem's number or call sign where it has one.
std::vector<TConModeSetting> ConModeSettings(const TccnCustomConMode& mode);
// The settings on one line: "Порт: COM1, Ск-ть: 115200" (control characters become spaces).
std::string ConModeSettingsText(const TccnCustomConMode& mode);
// The mode's kind and its settings: "Прямое TCP/IP: IP-адрес: 127.0.0.1, IP-порт: 4001".
std::string ConnectionModeText(const TccnConnection& connection);
