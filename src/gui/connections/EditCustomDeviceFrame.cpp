/*
 * Supplies the device editor base and its factory, which gives every device the Orbis device
 * editor bound to it.
 */
#include "gui/connections/EditCustomDeviceFrame.h"

#include "gui/connections/EditOrbisDeviceFrame.h"

TccnEditCustomDeviceFrame::TccnEditCustomDeviceFrame(QWidget* owner) : TccnEditFrame(owner) {}

TccnEditCustomDeviceFrame* CreateDeviceEditFrame(QWidget* owner, TccnCustomDevice* device) {
  auto* frame = new TccnEditOrbisDeviceFrame(owner);
  frame->SetObject(device);
  return frame;
}
