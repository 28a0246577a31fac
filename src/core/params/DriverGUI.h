#pragma once
// The GUI driver: every parameter's list of displayers, adapters that a section creates to bind
// one working-storage element to its control with two handlers (take the value from the control,
// put it into the control). The driver knows nothing about controls.
#include <functional>
#include <memory>
#include <vector>

#include "core/params/ElementStorage.h"

class TGUIDisplayer;

class TDriverElementGUI : public TDriverElement {
  K_CLASS_FROM_INDEX(TDriverElementGUI, TDriverElement)
 public:
  using TDriverElement::TDriverElement;

  // Each registered displayer's take-value handler, in registration order.
  void TakeValuesFromControls();
  // Each registered displayer's put-value handler, in registration order.
  void PutValuesIntoControls();

  const std::vector<TGUIDisplayer*>& Displayers() const { return displayers_; }
  // Adding nothing or a displayer already present changes nothing.
  void AddDisplayer(TGUIDisplayer* displayer);
  void RemoveDisplayer(TGUIDisplayer* displayer);

 private:
  std::vector<TGUIDisplayer*> displayers_;
};

using TGUIDisplayerHandler = std::function<void(TGUIDisplayer&)>;

class TGUIDisplayer : public TObject {
  K_CLASS(TGUIDisplayer, TObject)
 public:
  ~TGUIDisplayer() override;
  TGUIDisplayer(const TGUIDisplayer&) = delete;
  TGUIDisplayer& operator=(const TGUIDisplayer&) = delete;

  // The storage class this displayer accepts.
  virtual const TClassRef& StorageElementClass() const = 0;

  TDriverElementGUI* GUIElement() const { return guiElement_; }
  TDriverElementStorage* StorageElement() const { return storage_; }

  // What the section binds: its control (or the section itself when one control shows several
  // parameters) and the two handlers.
  void* Control = nullptr;
  TGUIDisplayerHandler OnTakeValue;
  TGUIDisplayerHandler OnPutValue;
  // Where one control shows several parameters (a grid's cells, a tree's items, a list of a
  // record's entries): brings this parameter's own place into view and gives it the focus, once
  // the control's page is shown. Empty for a control of its own.
  TGUIDisplayerHandler OnReveal;

  // Checks both elements, binds the storage element and registers with the GUI element. Run once
  // by the factory right after construction.
  void Bind(TDriverElementGUI* guiElement, TDriverElementStorage* storage);

 protected:
  TGUIDisplayer() = default;

 private:
  TDriverElementGUI* guiElement_ = nullptr;
  TDriverElementStorage* storage_ = nullptr;
};

// A displayer of storage class S with typed access to its element.
template <class S>
class TGUIDisplayerOf : public TGUIDisplayer {
 public:
  using Storage = S;
  const TClassRef& StorageElementClass() const override { return S::ClassInfo; }
  S& Value() const { return static_cast<S&>(*StorageElement()); }
};

// clang-format off
#define KONFIG_DISPLAYER_KINDS(X)                                                               \
  X(Boolean) X(Byte) X(Word) X(Shortint) X(Float) X(Char) X(Chars2) X(Chars5) X(Chars8)       \
  X(Chars9) X(Chars11) X(Chars16) X(Chars64) X(VornDeviceStatus) X(DeviceDateTime)            \
  X(ArchivingSeconds) X(ArchivingMinPkeHistograms) X(CalibrationCoefficients) X(Password)     \
  X(InterfaceOnePort) X(InterfaceOnePortAdd) X(IPAddress) X(ImpulseIOTypes)                   \
  X(ImpulseIOTelemetry) X(ImpulseIOTelealarm) X(MeterConstant) X(Deviations)                  \
  X(ScheduleDays) X(ScheduleWeeks) X(ScheduleSeasons) X(ScheduleEspecials) X(MaxLoadZones)    \
  X(Longword) X(DateTime)
// clang-format on

// Longword and DateTime have displayers too: the IEC-104 timers and the maximum-power dates are
// shown like every other value.
#define KONFIG_X(name)                                                        \
  class TGUIDisplayer##name : public TGUIDisplayerOf<TElementStorage##name> { \
    K_CLASS(TGUIDisplayer##name, TGUIDisplayer)                               \
  };
KONFIG_DISPLAYER_KINDS(KONFIG_X)
#undef KONFIG_X

// Displayers with a position that the section sets and its handlers use.
class TGUIDisplayerDisplayOneGroup : public TGUIDisplayerOf<TElementStorageDisplayOneGroup> {
  K_CLASS(TGUIDisplayerDisplayOneGroup, TGUIDisplayer)
 public:
  int Position = 0;
};
// The harmonic (2-50) or interharmonic (1-49) number of the limit.
class TGUIDisplayerAnharmonicityOneHarmonic : public TGUIDisplayerFloat {
  K_CLASS(TGUIDisplayerAnharmonicityOneHarmonic, TGUIDisplayerFloat)
 public:
  int Position = 0;
};
// The position of the value in the section's table.
class TGUIDisplayerMaxPower : public TGUIDisplayerFloat {
  K_CLASS(TGUIDisplayerMaxPower, TGUIDisplayerFloat)
 public:
  int Position = 0;
};
// The position of the flag in the section's table, counted from 1.
class TGUIDisplayerMaxPowerReset : public TGUIDisplayerBoolean {
  K_CLASS(TGUIDisplayerMaxPowerReset, TGUIDisplayerBoolean)
 public:
  int Position = 0;
};

// Each section owns one: the displayers it created live as long as the section and are freed in
// creation order.
class TGUIDisplayersFactory {
 public:
  TGUIDisplayersFactory() = default;
  ~TGUIDisplayersFactory();
  TGUIDisplayersFactory(const TGUIDisplayersFactory&) = delete;
  TGUIDisplayersFactory& operator=(const TGUIDisplayersFactory&) = delete;

  template <class D>
  D* Create(TDriverElementGUI* guiElement, TDriverElementStorage* storage) {
    auto displayer = std::make_unique<D>();
    displayer->Bind(guiElement, storage);
    D* raw = displayer.get();
    displayers_.push_back(std::move(displayer));
    return raw;
  }
  int Count() const { return static_cast<int>(displayers_.size()); }

 private:
  std::vector<std::unique_ptr<TGUIDisplayer>> displayers_;
};

class TCustomDriverGUI : public TExternalFilledDriver {
  K_CLASS(TCustomDriverGUI, TExternalFilledDriver)
 public:
  using TExternalFilledDriver::TExternalFilledDriver;
  const TClassRef& ElementClass() const override { return TDriverElementGUI::ClassInfo; }
  void FillElements() override;

  void GetValuesFromControls(const TParametersList* list);
  void SetValuesIntoControls(const TParametersList* list);

  TDriverElementGUI* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementGUI*>(ElementOf(parameter, "TCustomDriverGUI"));
  }
};

class TDriverGUI : public TCustomDriverGUI {
  K_CLASS(TDriverGUI, TCustomDriverGUI)
 public:
  using TCustomDriverGUI::TCustomDriverGUI;
};
