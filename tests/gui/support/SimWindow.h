#pragma once
// The main window over the stand-in meter in-process, for the section tests: a profile with one
// TCP connection to it, a tab of chapter 1 shown, a read or write of that tab run to its end, and
// the meter's kept blocks.
#include <QString>
#include <memory>

#include "MeterSim.h"
#include "domain/SectionCatalogue.h"
#include "exchange/Commons.h"
#include "shell/MainForm.h"

class TSimWindow {
 public:
  explicit TSimWindow(const TMeterSimOptions& options = {});
  ~TSimWindow();

  TMeterSim& Sim() { return *sim_; }
  TMainForm& Window() { return *window_; }
  TCommons& Commons() { return *commons_; }

  // Shows the tab (of a union of chapter 1) or the page of chapter 1 holding the section; null
  // when it did not become the window's current tab or section.
  TConfigAncestorFrame* ShowTab(TSectionId id);
  template <class F>
  F* Tab(TSectionId id) {
    return static_cast<F*>(ShowTab(id));
  }
  // Runs the shown tab's read (0) or write (1) to its end (the section's where no tab is shown,
  // or in the scope given): the result text.
  QString Exchange(int direction);
  QString Exchange(int direction, TExchangeScope scope);
  // A kept block of the meter (module 10, interval 0 unless given).
  TDevByteArray Kept(uint8_t code, uint8_t module = 10, uint8_t interval = 0) const;

 private:
  std::unique_ptr<TMeterSim> sim_;
  std::unique_ptr<TCommons> commons_;
  std::unique_ptr<TMainForm> window_;
};
