#pragma once
// Which device models, protocols and connection modes this program works with, and the check of a
// connection against them.
#include <string>
#include <vector>

#include "core/connections/Connection.h"

class TccnDeviceTypeOptions : public TObject {
  K_CLASS(TccnDeviceTypeOptions, TObject)
 public:
  TccnDeviceTypeOptions(TDeviceType deviceType, TDeviceProtocolTypes protocolTypes,
                        TConModeTypes conModeTypes)
      : DeviceType(deviceType), ProtocolTypes(protocolTypes), ConModeTypes(conModeTypes) {}
  TDeviceType DeviceType;
  TDeviceProtocolTypes ProtocolTypes;
  TConModeTypes ConModeTypes;
};

class TccnConnectionListUIOptions : public TObject {
  K_CLASS(TccnConnectionListUIOptions, TObject)
 public:
  // An empty protocol or mode set raises Exception (a programming error).
  void Add(TDeviceType deviceType, TDeviceProtocolTypes protocolTypes, TConModeTypes conModeTypes);
  int Count() const { return static_cast<int>(items_.size()); }
  const TccnDeviceTypeOptions& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  // The entry of a device type; null when none.
  const TccnDeviceTypeOptions* Find(TDeviceType deviceType) const;

  // Whether the program works with the connection's model, protocol and mode; message says why not.
  bool CheckConnection(const TccnConnection* connection, std::string& message) const;

 private:
  std::vector<TccnDeviceTypeOptions> items_;
};

// The entries this configurator works with: Tarvik-8.80 and Vorn A/S over Orbis, every mode.
void AddConfiguratorDeviceTypes(TccnConnectionListUIOptions& options);
