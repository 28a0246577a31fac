#pragma once
// The editor of a device: every model has the same one.
#include "gui/connections/EditCustomDeviceFrame.h"

class QLineEdit;

// Every device model: "Заводской номер" and "Примечание".
class TccnEditOrbisDeviceFrame : public TccnEditCustomDeviceFrame {
  Q_OBJECT
 public:
  explicit TccnEditOrbisDeviceFrame(QWidget* owner);
  void SetObject(TccnCustomDevice* object) override;
  void Apply() override;

  TccnNumberEdit* FactoryNumEdit() const { return edtFactoryNum_; }
  QLineEdit* CommentEdit() const { return edtComment_; }

 private:
  TccnNumberEdit* edtFactoryNum_;
  QLineEdit* edtComment_;
};
