/*
 * Picks a protocol editor from the object's dynamic class and binds it to the object.
 */
#include "gui/connections/EditCustomDeviceProtocolFrame.h"

#include "core/common/Exceptions.h"
#include "gui/connections/EditIEC101ProtocolFrame.h"
#include "gui/connections/EditIEC104ProtocolFrame.h"
#include "gui/connections/EditModbusProtocolFrame.h"
#include "gui/connections/EditOrbisProtocolFrame.h"

TccnEditCustomDeviceProtocolFrame::TccnEditCustomDeviceProtocolFrame(QWidget* owner) : TccnEditFrame(owner) {}

TccnEditCustomDeviceProtocolFrame* CreateProtocolEditFrame(QWidget* owner,
                                                           TccnCustomDeviceProtocol* protocol) {
  TccnEditCustomDeviceProtocolFrame* frame = nullptr;
  // The classes are tried in this order, so an object matching more than one class gets the first
  // editor that fits. An unknown class throws.
  if (dynamic_cast<TccnOrbisProtocol*>(protocol))
    frame = new TccnEditOrbisProtocolFrame(owner);
  else if (dynamic_cast<TccnIEC101Protocol*>(protocol))
    frame = new TccnEditIEC101ProtocolFrame(owner);
  else if (dynamic_cast<TccnIEC104Protocol*>(protocol))
    frame = new TCcnEditIEC104ProtocolFrame(owner);
  else if (dynamic_cast<TccnModbusProtocol*>(protocol))
    frame = new TccnEditModbusProtocolFrame(owner);
  else
    throw ECaseOutOfBounds("CreateProtocolEditFrame");
  // Bound after construction, once the subclass's fields exist.
  frame->SetObject(protocol);
  return frame;
}
