#pragma once
// The editor of a connection's device. Like every sub-editor of a connection it is bound to one
// object: SetObject shows the object's values, Apply puts the fields back into it, Validate checks
// the fields (on false it has shown its message). Create it through the factory, which binds the
// object after construction.
#include "core/connections/Devices.h"
#include "gui/connections/EditFrame.h"

class TccnEditCustomDeviceFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  explicit TccnEditCustomDeviceFrame(QWidget* owner);
  virtual void SetObject(TccnCustomDevice* object) { object_ = object; }
  virtual void Apply() {}
  virtual bool Validate() { return true; }
  TccnCustomDevice* Object() const { return object_; }

 protected:
  TccnCustomDevice* object_ = nullptr;
};

// The editor of a device (every model has the same one),
// bound to the object.
TccnEditCustomDeviceFrame* CreateDeviceEditFrame(QWidget* owner, TccnCustomDevice* device);
