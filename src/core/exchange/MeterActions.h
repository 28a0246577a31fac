#pragma once
// What the window and the command line both ask of a meter besides its values: a link check reads
// who the meter is; a restart runs one command.
#include <cstdint>
#include <span>
#include <string>

class TccnConnection;
class TCustomDriverCommands;
class TCustomDriverStorage;
class TParameters;
class TParameterValues;

// The parameters a link check reads, in this order: software versions, build dates and times,
// modification and design variant, current input.
std::span<const int> LinkCheckParameters();

// The meter's modification as the device information shows it: the full text when the meter gives
// one, else the model's name and the modification's letters; empty when the meter gave neither.
std::string DeviceModificationText(std::span<const uint8_t> code, uint8_t suffix,
                                   std::span<const uint8_t> full, const std::string& modelName);

// Where a fact about the meter comes from, as the link check and the report say it.
extern const char* const kFromConnectionListText;  // "по списку подключений"
extern const char* const kFromConnectionText;      // of a connection made on the spot, not listed
extern const char* const kFromMeterText;           // "по ответу прибора"

// The connection's device model as every list, check and report spells it ("Tarvik-8.80L1 (v4..6)");
// empty for a connection without a device.
std::string MeterModelName(const TccnConnection& connection);

// Who answered: what the connection list says of the meter and what the meter reported of itself.
struct TMeterIdentity {
  std::string ListedModel;  // the connection's device model (MeterModelName)
  int32_t FactoryNum = 0;   // the connection's; 0: none (the meter does not tell its number)
  bool Listed = true;       // the connection is one of the list, not made on the spot
  uint16_t Address = 0;     // the device address the requests went to
  bool Answered = false;    // the meter answered on that address
  // The modification the meter reported (DeviceModificationText) and its firmware version; empty:
  // not read.
  std::string ReportedModel;
  std::string Firmware;
  // The meter gave its full modification: ReportedModel is in its own words.
  bool FullModification = false;
};
// Of the values a run read (`reported`: the link check's parameters it brought) over `connection`.
TMeterIdentity MeterIdentityOf(const TccnConnection& connection, const TParameterValues& reported,
                               bool answered);

// The work log's and the command line's line on a meter that does not fit: "Внимание: %s".
extern const char* const kModelMismatchWarningText;
// Why what the meter reported does not fit the connection's device model: its firmware is not of
// the model's generation, or the full modification it gave names another family. Empty when it fits
// or when nothing read tells.
std::string ModelMismatchText(const TccnConnection& connection, const TMeterIdentity& identity);

// What answered a link check: the address it answered on, its model and firmware as it reported
// them, and what the connection list adds (the factory number), each with its source.
std::string LinkCheckSummary(const TMeterIdentity& identity);

enum class TRestartTarget { Device, Interfaces };
// Prepares the restart's one command, to be run as a write.
void PrepareRestart(TCustomDriverCommands& commands, TParameters& parameters, TRestartTarget target);
// The meter restarts instead of answering a device restart: one retry at most.
constexpr int32_t kDeviceRestartAttempts = 2;
