#pragma once
// The section frames: every page of settings of the main window is a frame that binds its
// parameters to controls through GUI displayers and names the parameters a read or a write of it
// carries. Kinds: the base (the connection section), a plain section, a union of sections shown as
// tabs, and a separate section on one tab of a union; a union answers for its members.
//
// Creation runs in two steps, as the frames' virtual steps must reach the concrete class:
// construct, then Construct() (AfterCreate, BindDisplayers, InitKind, then the section's controls
// report their user's edits to TBindingEdits); Create<F>(...) does both.
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/domain/SectionCatalogue.h"
#include "core/params/DriverGUI.h"
#include "core/params/Parameters.h"
#include "gui/ix/IxPageControl.h"

class TConfigAncestorFrame;
class TConfigAncestorSeparateFrame;
class TDriverElementStorage;

// What the sections tell the main window, delivered at once (the main window connects here).
class TSectionNotifications : public QObject {
  Q_OBJECT
 public:
  static TSectionNotifications& Instance();
 signals:
  // A section became visible: its kind and the section.
  void SectionActivated(TSectionKind kind, TConfigAncestorFrame* section);
  // Run an exchange at once, with this list.
  void ExchangeRequested(TSectionOperation operation, const TParametersList& list);
};

class TConfigAncestorFrame : public TIxFrame {
  Q_OBJECT

 public:
  // Constructs a frame and runs its creation steps.
  template <class F, class... A>
  static F* Create(A&&... args) {
    F* frame = new F(std::forward<A>(args)...);
    frame->Construct();
    return frame;
  }

  // `parameters` gives the GUI driver and the working storage the displayers bind to.
  explicit TConfigAncestorFrame(TParameters* parameters, QWidget* parent = nullptr);
  // Runs the base BeforeDestroy: the displayers die with the section.
  ~TConfigAncestorFrame() override;

  // The creation steps after construction: AfterCreate, BindDisplayers, InitKind, and the watch on
  // the controls' edits.
  void Construct();

  TSectionKind Kind() const { return kind_; }
  // The frame's class, as the texts of its errors name it.
  virtual QString ClassName() const { return QStringLiteral("TConfigAncestorFrame"); }

  virtual void InitKind();
  virtual QString GetSectionName() const;
  virtual void AfterCreate();
  virtual void BeforeDestroy();
  // Tells the main window that this section is now shown.
  virtual void NotifyActivated();
  virtual void BindDisplayers();
  // Clears the list; a section then adds its parameters for the operation.
  virtual void GetParameters(TParametersList& list, TSectionOperation operation);

  // The page showing the frame became active.
  void FrameActivation() override { NotifyActivated(); }

  // A displayer of class D for parameter `index`, bound to its GUI element and working-storage
  // element and owned by this section.
  template <class D>
  D* CreateDisplayer(int index) {
    return DisplayersFactory().Create<D>(GUIElement(index), StorageElement(index));
  }
  template <class D>
  D* CreateDisplayer(const TIndexedParameter* parameter) {
    return CreateDisplayer<D>(parameter ? parameter->Index : -1);
  }
  // Adds the parameters in order (duplicates are skipped by the list).
  void AddParameters(TParametersList& list, std::span<const int> indexes) const;
  void AddParameters(TParametersList& list, std::initializer_list<int> indexes) const {
    AddParameters(list, std::span<const int>(indexes.begin(), indexes.size()));
  }
  // Adds the catalogue's parameters of `id` for the operation, with the section's switches and IEC
  // channel.
  void AddCatalogueParameters(TParametersList& list, TSectionId id, TSectionOperation operation) const;
  // Asks the main window to run an exchange for this list at once.
  void RequestExchange(TSectionOperation operation, const TParametersList& list);

  // The boxes that choose what a write sends, as bits in the catalogue's order (all ticked unless
  // the section has such boxes).
  virtual TSectionSwitches WriteSwitches() const { return kAllSwitches; }

  // While one lives, the sections list their parameters as if every "Запись ..." box were ticked:
  // what they hold, of which a write with the boxes as they stand leaves some out.
  class TEveryBoxTicked {
   public:
    TEveryBoxTicked() { ++everyBoxTicked_; }
    ~TEveryBoxTicked() { --everyBoxTicked_; }
    TEveryBoxTicked(const TEveryBoxTicked&) = delete;
    TEveryBoxTicked& operator=(const TEveryBoxTicked&) = delete;
  };
  // The IEC channel (1 or 2) whose parameters the section shows; 0 for the other sections.
  int IECChannel() const { return iecChannel_; }
  void SetIECChannel(int channel) { iecChannel_ = channel; }

  TGUIDisplayersFactory& DisplayersFactory();
  TParameters& Parameters() const { return *parameters_; }
  // The panel that holds the section's own controls, inside the 8-pixel margins.
  QWidget* ControlsPanel() const { return pnlControls_; }

 protected:
  void SetKind(TSectionKind kind) { kind_ = kind; }

 private:
  static inline int everyBoxTicked_ = 0;

 protected:
  // Chains the controls' tab order in reading order, now that the layouts have placed them.
  void showEvent(QShowEvent* event) override;
  TDriverElementGUI* GUIElement(int index) const;
  TDriverElementStorage* StorageElement(int index) const;

 private:
  TParameters* parameters_;
  std::unique_ptr<TGUIDisplayersFactory> displayersFactory_;
  TSectionKind kind_ = TSectionKind::Ancestor;
  int iecChannel_ = 0;
  QWidget* pnlControls_;
  QWidget* pnlLeftSeparator_;
  QWidget* pnlRightSeparator_;
  QWidget* pnlTopSeparator_;
  QWidget* pnlBottomSeparator_;

  friend class TConfigAncestorSectionUnionFrame;
};

// A plain section that stands alone on a page.
class TConfigAncestorSectionFrame : public TConfigAncestorFrame {
  Q_OBJECT
 public:
  using TConfigAncestorFrame::TConfigAncestorFrame;
  void InitKind() override { SetKind(TSectionKind::Section); }
};

// A section on one tab of a union.
class TConfigAncestorSeparateFrame : public TConfigAncestorFrame {
  Q_OBJECT
 public:
  using TConfigAncestorFrame::TConfigAncestorFrame;
  void InitKind() override { SetKind(TSectionKind::Separate); }
};
