/*
 * Keeps an ordered list of per-device-type entries, each naming the protocol set and
 * connection-mode set allowed for that type. Add appends entries, Find returns the first entry
 * with a matching type, and CheckConnection uses Find to judge a connection's device, then its
 * protocol, then its mode, stopping at the first failure. AddConfiguratorDeviceTypes fills a list
 * with this program's two entries.
 */
#include "core/connections/ConnectionListUIOptions.h"

void TccnConnectionListUIOptions::Add(TDeviceType deviceType, TDeviceProtocolTypes protocolTypes,
                                      TConModeTypes conModeTypes) {
  if (protocolTypes.Empty()) throw Exception("Не задан список разрешенных типов протоколов");
  if (conModeTypes.Empty()) throw Exception("Не задан список разрешенных типов подключений");
  items_.emplace_back(deviceType, protocolTypes, conModeTypes);
}

// A linear scan, so if a type is added twice the first entry added wins.
const TccnDeviceTypeOptions* TccnConnectionListUIOptions::Find(TDeviceType deviceType) const {
  for (const TccnDeviceTypeOptions& o : items_)
    if (o.DeviceType == deviceType) return &o;
  return nullptr;
}

bool TccnConnectionListUIOptions::CheckConnection(const TccnConnection* connection,
                                                  std::string& message) const {
  // Successful returns leave this text in message, so callers must look at the result, not at the
  // message.
  message = "Unknown error";
  if (connection == nullptr) {
    message = "Не задано подключение";
    return false;
  }
  // A connection without a device passes, since there is no type to look up.
  if (connection->CustomDevice == nullptr) return true;
  const TccnDeviceTypeOptions* options = Find(connection->CustomDevice->DeviceType());
  if (options == nullptr) {
    message = "Заданный тип измерителя не поддерживается";
    return false;
  }
  // A missing protocol or mode object is not checked and does not fail the connection.
  if (connection->CustomDeviceProtocol &&
      !options->ProtocolTypes.Contains(connection->CustomDeviceProtocol->ProtocolType())) {
    message = "Заданный тип протокола для данного типа измерителя не поддерживается";
    return false;
  }
  if (connection->CustomConMode &&
      !options->ConModeTypes.Contains(connection->CustomConMode->ConModeType())) {
    message = "Заданный тип подключения для данного типа измерителя не поддерживается";
    return false;
  }
  return true;
}

void AddConfiguratorDeviceTypes(TccnConnectionListUIOptions& options) {
  options.Add(dtTarvik880, {dptOrbis}, TConModeTypes::All());
  options.Add(dtVornAS, {dptOrbis}, TConModeTypes::All());
}
