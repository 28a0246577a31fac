#pragma once
// The modem part of a connection mode editor: what every modem part does, and the optical head's,
// which has nothing to edit.
#include "core/connections/ConModes.h"
#include "gui/connections/EditFrame.h"

class QLineEdit;

class TccnEditCustomModemFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  explicit TccnEditCustomModemFrame(QWidget* owner);
  virtual void PrepareLists() {}
  virtual void SetObject(TccnCustomCommHardware* object);
  virtual void Apply();
  virtual bool Validate() { return true; }

 protected:
  TccnCustomCommHardware* object_ = nullptr;
  QLineEdit* edtInitString_ = nullptr;
};

// The optical head has nothing to edit and is always valid.
class TCcnEditLumOptoAttachFrame : public TccnEditCustomModemFrame {
  Q_OBJECT
 public:
  explicit TCcnEditLumOptoAttachFrame(QWidget* owner);
  void SetObject(TccnCustomCommHardware* object) override { object_ = object; }
  void Apply() override {}
};
