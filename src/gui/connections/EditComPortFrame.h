#pragma once
// The COM port part of a connection mode editor, and the ports and speeds it offers.
#include <cstdint>
#include <string>
#include <vector>

#include "core/connections/ConModes.h"
#include "gui/connections/EditFrame.h"

class QComboBox;

// The speeds the editable list offers and the fixed list of the optical head.
const std::vector<uint32_t>& EditableBaudrates();
const std::vector<uint32_t>& OpticalHeadBaudrates();

// The serial ports present (FillCOMPortList); none when they cannot be listed.
std::vector<std::string> SystemComPorts();
// What a new serial connection starts with: the first port present, else "ttyS0".
std::string DefaultComPortName();

class TccnEditComPortFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  TccnEditComPortFrame(QWidget* owner, bool fixedSpeeds);
  // Fills "Com-порт" with the ports present.
  void PrepareLists();
  void SetObject(TccnComPortInterface* object);
  void Apply();
  bool Validate();

  QComboBox* PortBox() const { return cbxPortName_; }
  QComboBox* BaudrateBox() const { return cbxBaudrate_; }

 private:
  bool fixedSpeeds_;
  TccnComPortInterface* object_ = nullptr;
  QComboBox* cbxPortName_;
  QComboBox* cbxBaudrate_;
};
