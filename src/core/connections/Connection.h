#pragma once
// One connection of the list: a device model, its protocol settings and the connection mode,
// under the number the list gave it.
#include "core/connections/ConModes.h"
#include "core/connections/Devices.h"
#include "core/connections/Protocols.h"

class TccnConnection : public TccnPersistent {
  CCN_CLASS(TccnConnection, TccnPersistent)
 public:
  TccnConnection() = default;
  // An exact copy (the user-interface mark is not copied).
  TccnConnection(const TccnConnection& source);
  TccnConnection& operator=(const TccnConnection&) = delete;

  int32_t ConID = -1;
  std::unique_ptr<TccnCustomDevice> CustomDevice;
  std::unique_ptr<TccnCustomDeviceProtocol> CustomDeviceProtocol;
  std::unique_ptr<TccnCustomConMode> CustomConMode;
  // The mark of the list's user interface; never stored.
  bool UIMark = false;

  // Copies ConID and replaces each object that source has with a fresh copy of the same class;
  // an object that source lacks stays as it is here.
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

// The connection in the compact stored form: what comparisons look at.
std::string ConnectionCompactForm(const TccnConnection& connection);

// True when the compact forms of copies of both are identical; without compareConID both copies
// are numbered 0 first. A missing connection is never equal.
bool ConnectionsEqual(const TccnConnection* a, const TccnConnection* b, bool compareConID);

// Holders whose streams carry one object of a connection.
class TccnCustomDeviceWrapper : public TccnPersistent {
  CCN_CLASS(TccnCustomDeviceWrapper, TccnPersistent)
 public:
  TccnCustomDevice* CustomDevice = nullptr;
  void DefineProperties(TccnFiler& filer) override { filer.Object("CustomDevice", CustomDevice); }
};

class TccnCustomDeviceProtocolWrapper : public TccnPersistent {
  CCN_CLASS(TccnCustomDeviceProtocolWrapper, TccnPersistent)
 public:
  TccnCustomDeviceProtocol* CustomDeviceProtocol = nullptr;
  void DefineProperties(TccnFiler& filer) override {
    filer.Object("CustomDeviceProtocol", CustomDeviceProtocol);
  }
};

class TccnCustomConModeWrapper : public TccnPersistent {
  CCN_CLASS(TccnCustomConModeWrapper, TccnPersistent)
 public:
  TccnCustomConMode* CustomConMode = nullptr;
  void DefineProperties(TccnFiler& filer) override { filer.Object("CustomConMode", CustomConMode); }
};
