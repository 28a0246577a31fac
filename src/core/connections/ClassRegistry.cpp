// Every class a connection-list stream can name, so that a class name read from a stream can be
// turned into an object.
#include "core/connections/ConnectionList.h"

namespace {

template <class T>
TccnRegisteredClass Entry() {
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
    return {&T::ClassInfo, nullptr};
  } else {
    return {&T::ClassInfo, []() -> std::unique_ptr<TccnPersistent> { return std::make_unique<T>(); }};
  }
}

// Bases that a stream may name but that have no objects of their own.
template <class T>
TccnRegisteredClass BaseEntry() {
  return {&T::ClassInfo, nullptr};
}

}  // namespace

const std::vector<TccnRegisteredClass>& RegisteredClasses() {
  static const std::vector<TccnRegisteredClass> classes = {
      // Devices.
      Entry<TccnCustomDevice>(),
      Entry<TccnOrbisDevice>(),
      Entry<TccnTarvikFamilyDev>(),
      Entry<TccnSelinDev>(),
      Entry<TccnTarvikDev>(),
      Entry<TccnTarvikMDev>(),
      Entry<TccnTarvikCDev>(),
      Entry<TccnTarvikADev>(),
      Entry<TccnTarvikAMDev>(),
      Entry<TccnTarvikACDev>(),
      Entry<TccnIrta1xDev>(),
      Entry<TccnIrta2xDev>(),
      Entry<TccnIrta17Dev>(),
      Entry<TccnVornDev>(),
      Entry<TccnVornASDev>(),
      Entry<TccnVornAS2020Dev>(),
      Entry<TccnTarvik880Dev>(),
      Entry<TccnTarvik880L12020Dev>(),
      Entry<TccnTarvik880L22020Dev>(),
      Entry<TccnTarvik880VirsDev>(),
      Entry<TccnZhelDev>(),
      Entry<TccnF7Dev>(),
      Entry<TccnClDev>(),
      Entry<TccnConverterOlmDev>(),
      // Protocol settings.
      Entry<TccnCustomDeviceProtocol>(),
      Entry<TccnOrbisProtocol>(),
      Entry<TccnIEC101Protocol>(),
      Entry<TccnIEC104Protocol>(),
      Entry<TccnModbusProtocol>(),
      Entry<TccnModbusRTUProtocol>(),
      Entry<TccnModbusTCPProtocol>(),
      // Interfaces and hardware.
      BaseEntry<TccnCustomCommInterface>(),
      Entry<TccnComPortInterface>(),
      Entry<TccnTCPIPInterface>(),
      BaseEntry<TccnCustomCommHardware>(),
      BaseEntry<TccnCustomModem>(),
      Entry<TccnPhoneModem>(),
      Entry<TccnRadioModem>(),
      Entry<TccnLumOptoAttach>(),
      // Connection modes.
      Entry<TccnCustomConMode>(),
      Entry<TccnDirect232ConMode>(),
      Entry<TccnPhoneModem232ConMode>(),
      Entry<TccnRadioModem232ConMode>(),
      Entry<TccnDirectTCPIPConMode>(),
      Entry<TccnLumOptoAttach232ConMode>(),
      // The connection and the list.
      Entry<TccnConnection>(),
      Entry<TccnConnectionList>(),
      Entry<TVersionInfo>(),
      Entry<TccnConnectionListUIParams>(),
      Entry<TccnDeviceTreeViewParams>(),
      Entry<TccnConnectionGridParams>(),
      // Holders.
      Entry<TccnConnectionListWrapper>(),
      Entry<TccnCustomDeviceWrapper>(),
      Entry<TccnCustomDeviceProtocolWrapper>(),
      Entry<TccnCustomConModeWrapper>(),
  };
  return classes;
}
