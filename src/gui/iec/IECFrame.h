#pragma once
// The page of one IEC channel: a page control for the link settings and the parameter lists of
// that channel (the sections map adds them). The page holds the channel's description table while
// it lives, so its list sections share one.
#include <memory>

#include "gui/ix/IxPageControl.h"

class TIECParamsDesc;
class TParameters;

class TIECFrame : public TIxFrame {
  Q_OBJECT
 public:
  TIECFrame(TParameters* parameters, int channel, QWidget* parent = nullptr);
  ~TIECFrame() override;
  int Channel() const { return channel_; }
  TIxPageControl* PageControl() const { return pages_; }
  const TIECParamsDesc& ParamsDesc() const { return *desc_; }
  // Activation passes on to the section on the visible tab.
  void FrameActivation() override { pages_->PageActivation(); }

 private:
  int channel_;
  std::shared_ptr<const TIECParamsDesc> desc_;
  TIxPageControl* pages_;
};

class TIECSocket1Frame : public TIECFrame {
  Q_OBJECT
 public:
  explicit TIECSocket1Frame(TParameters* parameters, QWidget* parent = nullptr)
      : TIECFrame(parameters, 1, parent) {}
};

class TIECSocket2Frame : public TIECFrame {
  Q_OBJECT
 public:
  explicit TIECSocket2Frame(TParameters* parameters, QWidget* parent = nullptr)
      : TIECFrame(parameters, 2, parent) {}
};
