#pragma once
// The main window over the stand-in meter in-process, for every window test: a profile with one
// TCP connection to it (or one the test writes, or none), a tab of chapter 1 shown, a read or write
// of that tab run to its end, and the meter's kept blocks and requests.
#include <QObject>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "core/connections/Connection.h"
#include "core/domain/SectionCatalogue.h"
#include "core/exchange/Commons.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"

// The first position where two blocks differ, for a readable failure; -1 when equal.
int FirstDifference(const TDevByteArray& a, const TDevByteArray& b);

// What an untouched write of a block (module 10) read as `read` sends: the bytes that the protocol
// zeroes on every write (the archiving block's first 400 bytes, the unused tail of the second
// 1 s - 2 h part, bits 12-15 of the marked-values mask) zeroed, the rest as read.
TDevByteArray ProtocolWritten(int code, TDevByteArray read);

// How a stand starts; the defaults are what the section tests want.
struct TSimWindowSetup {
  TMeterSimOptions Meter;
  // The profile holds one connection to the meter; otherwise there is no profile (until the test
  // writes one with WriteProfile).
  bool MeterProfile = true;
  // That connection's protocol attempts.
  int32_t Attempts = 5;
  // How long an exchange waits for the meter's answer.
  int TimeoutMs = 2000;
  // The window is made at once; otherwise the test's first RestartProgram makes it.
  bool Start = true;
  bool Show = true;
};

class TSimWindow {
 public:
  explicit TSimWindow(const TSimWindowSetup& setup);
  explicit TSimWindow(const TMeterSimOptions& options = {});
  // A meter holding the given contents, otherwise as the options' defaults.
  explicit TSimWindow(TSimContent content);
  ~TSimWindow();

  TMeterSim& Sim() { return *sim_; }
  // The meter's loopback port.
  uint16_t Port() const { return port_; }
  TMainForm& Window() { return *window_; }
  TCommons& Commons() { return *commons_; }
  // A new window over the same meter, as after the program was closed and started again.
  void RestartProgram();
  // The window closed for good (destroyed), the program ended.
  void EndProgram();

  // The program's settings file, which holds the profile.
  static QString ProfilePath();
  // A connection over TCP to a meter on this computer; one attempt to connect.
  static TccnConnection TcpConnection(uint16_t port, int32_t factoryNum = 880001, int32_t attempts = 5);
  // Replaces the profile: its list holds these connections, the last one chosen last, and no
  // confirmations are asked. False when the file could not be written.
  static bool WriteProfile(std::initializer_list<TccnConnection*> connections);

  // Shows the tab (of a union of chapter 1) or the page of chapter 1 holding the section; null
  // when it did not become the window's current tab or section.
  TConfigAncestorFrame* ShowTab(TSectionId id);
  template <class F>
  F* Tab(TSectionId id) {
    return static_cast<F*>(ShowTab(id));
  }
  // The chapter's section made current; null when it did not become the window's current section.
  TConfigAncestorFrame* ShowSection(int chapter, TSectionId id);
  template <class F>
  F* Section(int chapter, TSectionId id) {
    return static_cast<F*>(ShowSection(chapter, id));
  }
  // Runs the shown tab's read (0) or write (1) to its end (the section's where no tab is shown,
  // or in the scope given): the result text.
  QString Exchange(int direction);
  QString Exchange(int direction, TExchangeScope scope);
  // Waits for the exchange running to end (one a control started itself, too); false on a timeout.
  bool WaitForExchangeEnd();
  // A kept block of the meter (module 10, interval 0 unless given).
  TDevByteArray Kept(uint8_t code, uint8_t module = 10, uint8_t interval = 0) const;
  // Puts a block into the meter as if it had always held it; false when the meter refuses it.
  bool SetKept(uint8_t code, const TDevByteArray& block, uint8_t module = 10, uint8_t interval = 0);

  // A request the meter received (module 10); a read's payload is the data of its reply.
  struct TRequest {
    int Code;
    bool Write;
    TDevByteArray Payload;
  };
  // The requests from the meter's log record `from` on.
  std::vector<TRequest> Requests(size_t from = 0) const;
  size_t LogSize() const;
  // What the last read of each block from the meter's log record `from` on brought.
  std::map<int, TDevByteArray> Reads(size_t from) const;
  // Empty when every write from log record `from` on sent exactly what the read of its block
  // before it brought (but for the bytes the protocol zeroes), and there were `writes` of them (any number
  // when negative); the blocks in `unread` may be written without a read. Otherwise what went wrong, for the
  // failure message.
  QString WritesEqualReads(size_t from, int writes, std::initializer_list<int> unread = {}) const;

 private:
  TSimWindowSetup setup_;
  std::unique_ptr<TMeterSim> sim_;
  uint16_t port_ = 0;
  std::unique_ptr<TCommons> commons_;
  std::unique_ptr<TMainForm> window_;
};

// A test class of windows on the stand-in meter: each test starts with no answers waiting, and ends
// with every dialog answered and the profile it wrote gone.
class TSimWindowTestCase : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
};
