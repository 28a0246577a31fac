#include "core/exchange/MeterActions.h"

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/connections/Connection.h"
#include "core/connections/ConnectionTypes.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/lum/LumCommandsCatalogue.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"

std::span<const int> LinkCheckParameters() {
  static constexpr int kIndexes[] = {
      pi::SoftwareVersion,   pi::DspSoftwareVersion,     pi::SoftwareBuildDate,
      pi::SoftwareBuildTime, pi::DspSoftwareBuildDate,   pi::DeviceModification,
      pi::DeviceDesign,      pi::DeviceModificationFull, pi::CurrentInput};
  return kIndexes;
}

namespace {

std::string CharText(uint8_t c) {
  std::string text;
  AppendUtf8(text, Cp1251ToUnicode(c));
  return text;
}

}  // namespace

std::string DeviceModificationText(std::span<const uint8_t> code, uint8_t suffix,
                                   std::span<const uint8_t> full, const std::string& modelName) {
  if (!full.empty() && full[0] != 0) return CharsToString(full);
  if (code.size() < 2 || code[0] == 0 || code[1] == 0) return {};
  std::string text = modelName.empty() ? std::string("Неизвестный прибор") : modelName;
  text += Format("-%s-%s", {CharText(code[0]), CharText(code[1])});
  if (suffix != 0) text += "-" + CharText(suffix);
  return text;
}

std::string LinkCheckSummary(const TCustomDriverStorage& storage, const TccnConnection& connection) {
  const std::string model =
      connection.CustomDevice ? DeviceTypeShortName(connection.CustomDevice->DeviceType()) : std::string();
  std::string modification = DeviceModificationText(
      storage.ElementAt(pi::DeviceModification)->Bytes(), storage.ElementAt(pi::DeviceDesign)->Bytes()[0],
      storage.ElementAt(pi::DeviceModificationFull)->Bytes(), model);
  if (modification.empty()) modification = model;
  const int32_t number = connection.CustomDevice ? connection.CustomDevice->FactoryNum : 0;
  const std::string version = CharsToString(storage.ElementAt(pi::SoftwareVersion)->Bytes());
  // The meter does not tell its number: the connection's is named when it has one.
  const std::string numberText = number > 0 ? Format(", заводской №%d", {number}) : std::string();
  return Format("Ответил прибор: %s%s, ВПО v%s", {modification, numberText, version});
}

void PrepareRestart(TCustomDriverCommands& commands, TParameters& parameters, TRestartTarget target) {
  TCustomDriverStorage* storage = &commands.ExchangeStorage();
  commands.PrepareOneCommand(target == TRestartTarget::Device
                                 ? NewLumCommand<TLumCommandResetDevice>(storage, &parameters)
                                 : NewLumCommand<TLumCommandResetInterfacesProtocols>(storage, &parameters),
                             cmWrite);
}
