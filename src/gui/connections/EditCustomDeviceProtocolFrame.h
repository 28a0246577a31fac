#pragma once
// What every editor of a connection's protocol settings does; the factory binds the object after
// construction.
#include "core/connections/Protocols.h"
#include "gui/connections/EditFrame.h"

class TccnEditCustomDeviceProtocolFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  explicit TccnEditCustomDeviceProtocolFrame(QWidget* owner);
  virtual void SetObject(TccnCustomDeviceProtocol* object) { object_ = object; }
  virtual void Apply() {}
  virtual bool Validate() { return true; }
  TccnCustomDeviceProtocol* Object() const { return object_; }

 protected:
  TccnCustomDeviceProtocol* object_ = nullptr;
};

// The editor of protocol settings (by their class), bound to the object.
TccnEditCustomDeviceProtocolFrame* CreateProtocolEditFrame(QWidget* owner,
                                                           TccnCustomDeviceProtocol* protocol);
