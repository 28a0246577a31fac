#pragma once
// A connection mode's settings as the connection grid shows them ("Порт: COM1, Ск-ть: 115200"), for
// the listings and the reports that name the line a meter was reached over.
#include <string>

class TccnCustomConMode;
class TccnConnection;

std::string ConModeSettingsText(const TccnCustomConMode& mode);
// The mode's kind and its settings: "Прямое TCP/IP: IP-адрес: 127.0.0.1, IP-порт: 4001".
std::string ConnectionModeText(const TccnConnection& connection);
