/*
 * Builds what a link check and a restart need: the parameters a check reads, the meter's identity
 * from the connection and the values read, its texts, and the one restart command. MeterIdentityOf
 * gathers the connection's and the meter's facts into a TMeterIdentity. ModelMismatchText and
 * LinkCheckSummary then turn that identity into the warning and the summary line.
 */
#include "core/exchange/MeterActions.h"

#include <array>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/connections/Connection.h"
#include "core/connections/ConnectionTypes.h"
#include "core/connections/Protocols.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/lum/FirmwareVersion.h"
#include "core/lum/LumCommandsCatalogue.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ValueComparison.h"

const char* const kFromConnectionListText = "по списку подключений";
const char* const kFromConnectionText = "по параметрам подключения";
const char* const kFromMeterText = "по ответу прибора";
const char* const kModelMismatchWarningText = "Внимание: %s";

std::span<const int> LinkCheckParameters() {
  // Static storage, so the returned span stays valid for the whole program run.
  static constexpr int kIndexes[] = {
      pi::SoftwareVersion,   pi::DspSoftwareVersion,     pi::SoftwareBuildDate,
      pi::SoftwareBuildTime, pi::DspSoftwareBuildDate,   pi::DeviceModification,
      pi::DeviceDesign,      pi::DeviceModificationFull, pi::CurrentInput};
  return kIndexes;
}

namespace {

// One CP1251 byte becomes its character in UTF-8.
std::string CharText(uint8_t c) {
  std::string text;
  AppendUtf8(text, Cp1251ToUnicode(c));
  return text;
}

}  // namespace

std::string DeviceModificationText(std::span<const uint8_t> code, uint8_t suffix,
                                   std::span<const uint8_t> full, const std::string& modelName) {
  // A full modification wins when its first byte is non-zero; a zero first byte counts as not
  // given.
  if (!full.empty() && full[0] != 0) return CharsToString(full);
  // Both modification letters must be present and non-zero, else the result is empty.
  if (code.size() < 2 || code[0] == 0 || code[1] == 0) return {};
  std::string text = modelName.empty() ? std::string("Неизвестный прибор") : modelName;
  // E.g. model "X" with code letters A and B and suffix C gives "X-A-B-C"; with suffix 0 it gives
  // "X-A-B".
  text += Format("-%s-%s", {CharText(code[0]), CharText(code[1])});
  if (suffix != 0) text += "-" + CharText(suffix);
  return text;
}

std::string MeterModelName(const TccnConnection& connection) {
  return connection.CustomDevice ? DeviceTypeShortName(connection.CustomDevice->DeviceType()) : std::string();
}

TMeterIdentity MeterIdentityOf(const TccnConnection& connection, const TParameterValues& reported,
                               bool answered) {
  TMeterIdentity identity;
  identity.ListedModel = MeterModelName(connection);
  // A negative ConID marks a connection made on the spot rather than taken from the list.
  identity.Listed = connection.ConID >= 0;
  // A negative factory number becomes 0, which means none.
  if (connection.CustomDevice) identity.FactoryNum = std::max(connection.CustomDevice->FactoryNum, 0);
  // The address is known only for the Orbis protocol; with any other protocol it stays 0.
  if (const auto* orbis = dynamic_cast<const TccnOrbisProtocol*>(connection.CustomDeviceProtocol.get()))
    identity.Address = orbis->DeviceAddress;
  identity.Answered = answered;
  // A parameter the run did not bring gives an empty span; the spans point into `reported`, which
  // must stay unchanged while they are used.
  auto bytes = [&reported](int index) {
    const std::vector<uint8_t>* found = reported.Find(index);
    return found ? std::span<const uint8_t>(*found) : std::span<const uint8_t>();
  };
  const std::span<const uint8_t> design = bytes(pi::DeviceDesign), full = bytes(pi::DeviceModificationFull);
  identity.FullModification = !full.empty() && full[0] != 0;
  identity.ReportedModel = DeviceModificationText(bytes(pi::DeviceModification),
                                                  design.empty() ? 0 : design[0], full, identity.ListedModel);
  identity.Firmware = CharsToString(bytes(pi::SoftwareVersion));
  return identity;
}

namespace {

// What the models of the line the configurator serves are: the family their meters name first in
// their full modification, and the firmware generation the model's name gives ("v4..6").
struct TModelFamily {
  TDeviceType Type;
  const char* FamilyPrefix;
  uint8_t LowestMajor;
  uint8_t HighestMajor;
};
// A device type not listed here is never checked for a mismatch.
constexpr std::array<TModelFamily, 2> kModelFamilies = {{
    {dtTarvik880, "Tarvik-8.80", 4, 6},
    {dtVornAS, "Vorn", 4, 6},
}};

}  // namespace

std::string ModelMismatchText(const TccnConnection& connection, const TMeterIdentity& identity) {
  if (!connection.CustomDevice) return {};
  const TDeviceType type = connection.CustomDevice->DeviceType();
  const TModelFamily* family = nullptr;
  for (const TModelFamily& f : kModelFamilies)
    if (f.Type == type) family = &f;
  if (family == nullptr) return {};
  // Only the full modification names the family in the meter's own words; the short one is
  // spelled with the connection's model name.
  const bool otherFamily =
      identity.FullModification && identity.ReportedModel.rfind(family->FamilyPrefix, 0) != 0;
  TFirmwareVersion version;
  // Firmware that does not parse (an empty text, for one) is no mismatch; major 7 against the
  // range 4 to 6 is.
  const bool otherGeneration = ParseFirmwareVersion(identity.Firmware, version) &&
                               (version.Major < family->LowestMajor || version.Major > family->HighestMajor);
  if (!otherFamily && !otherGeneration) return {};
  const std::string reported =
      identity.ReportedModel.empty() ? std::string() : Format("модель \"%s\", ", {identity.ReportedModel});
  // The model part is left out when the meter reported none, so only the firmware is named.
  return Format("прибор сообщил %sВПО v%s, а в подключении указана модель \"%s\"",
                {reported, identity.Firmware, identity.ListedModel});
}

std::string LinkCheckSummary(const TMeterIdentity& identity) {
  std::string reported = identity.ReportedModel;
  // The firmware follows the model after a comma, or stands alone when no model was reported.
  if (!identity.Firmware.empty()) reported += (reported.empty() ? "ВПО v" : ", ВПО v") + identity.Firmware;
  std::string listed;
  // The listed model is named only when the meter reported none of its own.
  if (identity.ReportedModel.empty() && !identity.ListedModel.empty())
    listed = "модель " + identity.ListedModel;
  if (identity.FactoryNum > 0)
    listed += (listed.empty() ? "" : ", ") + Format("заводской №%d", {identity.FactoryNum});
  // The address is always named; it reads 0 for a protocol other than Orbis.
  std::string text = Format("Ответил прибор по адресу %d", {static_cast<int>(identity.Address)});
  if (!reported.empty()) text += Format(": %s (%s)", {reported, kFromMeterText});
  if (!listed.empty())
    text += Format("; %s (%s)", {listed, identity.Listed ? kFromConnectionListText : kFromConnectionText});
  return text;
}

void PrepareRestart(TCustomDriverCommands& commands, TParameters& parameters, TRestartTarget target) {
  TCustomDriverStorage* storage = &commands.ExchangeStorage();
  // A device target queues the device reset, any other the reset of interfaces and protocols, both
  // as a write.
  commands.PrepareOneCommand(target == TRestartTarget::Device
                                 ? NewLumCommand<TLumCommandResetDevice>(storage, &parameters)
                                 : NewLumCommand<TLumCommandResetInterfacesProtocols>(storage, &parameters),
                             cmWrite);
}
