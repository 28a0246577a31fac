/*
 * Builds a test stand around the in-process meter simulator. The constructor starts the simulator
 * on a loopback TCP port, writes or removes the program's settings profile pointing at it, and
 * creates the main window over a fresh TCommons. A test then shows a section, runs a read or write
 * through the window and waits on its result label. It then inspects the simulator's kept blocks
 * and frame log. Requests pairs each received module-10 frame with the reply after it, and Reads
 * and WritesEqualReads check writes against the reads before them. The test-case slots clear
 * queued dialog answers before each test, then remove the profile and check the dialogs
 * afterwards.
 */
#include "tests/gui/support/SimWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <algorithm>

#include "core/connections/ConModes.h"
#include "core/connections/ConnectionList.h"
#include "core/connections/Devices.h"
#include "core/connections/Protocols.h"
#include "core/lum/LumFrame.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/settings/ProgramIniFile.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/SectionsMap.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/support/ProtocolWritten.h"

// Only the common prefix is compared element by element; when it matches, differing lengths report
// the shorter length as the first difference. Example: {1,2} against {1,2,3} gives 2, and equal
// blocks give -1.
int FirstDifference(const TDevByteArray& a, const TDevByteArray& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

// Taking the read block by value lets the caller's copy be moved straight through to
// ProtocolWrittenBlock.
TDevByteArray ProtocolWritten(int code, TDevByteArray read) {
  return ProtocolWrittenBlock(code, std::move(read));
}

QString TSimWindow::ProfilePath() { return QString::fromStdString(TProgramIniFile().Path()); }

// The protocol gets `attempts` retries for each exchange, while the connect itself is tried once,
// so a closed port fails at once instead of retrying.
TccnConnection TSimWindow::TcpConnection(uint16_t port, int32_t factoryNum, int32_t attempts) {
  TccnConnection c;
  c.CustomDevice = NewDevice(dtTarvik880);
  c.CustomDevice->FactoryNum = factoryNum;
  c.CustomDeviceProtocol = NewDeviceProtocol(dptOrbis);
  // The cast relies on NewDeviceProtocol(dptOrbis) producing a TccnOrbisProtocol.
  static_cast<TccnOrbisProtocol&>(*c.CustomDeviceProtocol).MaxAttemptCount = attempts;
  auto mode = std::make_unique<TccnDirectTCPIPConMode>();
  mode->MaxAttemptCountOnConnect = 1;
  mode->TCPIP().IpAddress = "127.0.0.1";
  mode->TCPIP().IpPort = port;
  c.CustomConMode = std::move(mode);
  return c;
}

bool TSimWindow::WriteProfile(std::initializer_list<TccnConnection*> connections) {
  // The old file goes first so the new profile holds only what is written below.
  QFile::remove(ProfilePath());
  TccnConnectionList list;
  int32_t last = -1;
  // `last` ends as the ConID the list gave the final connection; with no connections it stays -1.
  for (TccnConnection* c : connections) last = list.AddConnection(*c).ConID;
  TProgramIniFile ini;
  ini.WriteConnectionList(list);
  ini.WriteLastConnection(last);
  // Both confirmations are turned off so that reads and writes run without first asking through a
  // dialog.
  ini.WriteConfirmRead(false);
  ini.WriteConfirmWrite(false);
  // Writes send only what they write; the tests of the commissioning report turn the read first on.
  ini.WriteReadBeforeWrite(false);
  return ini.UpdateFile();
}

// Listening on port 0 lets the system pick a free port; that port is what the profile's connection
// then points at.
TSimWindow::TSimWindow(const TSimWindowSetup& setup) : setup_(setup) {
  sim_ = std::make_unique<TMeterSim>(setup.Meter);
  port_ = sim_->ListenTcp(0);
  if (setup.MeterProfile) {
    TccnConnection meter = TcpConnection(port_, 880001, setup.Attempts);
    WriteProfile({&meter});
  } else {
    // Without a meter profile, a settings file left behind by earlier runs is removed so the
    // program starts with no connections.
    QFile::remove(ProfilePath());
  }
  // When Start is false, window_ and commons_ stay null until the test calls RestartProgram, so
  // Window() and Commons() must wait until then.
  if (setup.Start) RestartProgram();
}

TSimWindow::TSimWindow(const TMeterSimOptions& options)
    : TSimWindow([&options] {
        TSimWindowSetup setup;
        setup.Meter = options;
        return setup;
      }()) {}

TSimWindow::TSimWindow(TSimContent content)
    : TSimWindow([content] {
        TMeterSimOptions options;
        options.Content = content;
        return options;
      }()) {}

// The window goes before the TCommons it was built over, and both go before the simulator they
// exchange with.
TSimWindow::~TSimWindow() {
  window_.reset();
  commons_.reset();
  sim_.reset();
}

void TSimWindow::RestartProgram() {
  // The old window is destroyed before its TCommons is replaced, since it was constructed over a
  // reference to it.
  window_.reset();
  commons_ = std::make_unique<TCommons>();
  RegisterStandardDrivers(commons_->Parameters().Drivers());
  // The answer timeout from the setup fills both timeout fields; the first field stays null.
  commons_->SetExchangeOptions({nullptr, setup_.TimeoutMs, setup_.TimeoutMs});
  window_ = std::make_unique<TMainForm>(*commons_);
  // A stop that takes this long fails its test instead of holding it for a minute.
  window_->SetStopTimeout(5000);
  // Document opening is replaced by a callback that reports success without opening anything.
  window_->OpenDocument = [](const QString&) { return true; };
  // Large enough that no section is squeezed.
  window_->resize(1100, 750);
  if (setup_.Show) window_->show();
}

void TSimWindow::EndProgram() { window_.reset(); }

// Shown means the section is the current tab, or, when no tab frame is current, the current
// section page itself.
TConfigAncestorFrame* TSimWindow::ShowTab(TSectionId id) {
  window_->SelectChapter(1);
  TConfigAncestorFrame* section = window_->SectionsMap()->ShowSection(id);
  const bool shown = window_->CurrentTabFrame() == section ||
                     (window_->CurrentTabFrame() == nullptr && window_->CurrentSectionFrame() == section);
  return shown ? section : nullptr;
}

// Unlike ShowTab this only selects the chapter and looks the section up, so the result is null
// unless that chapter already opens on it.
TConfigAncestorFrame* TSimWindow::ShowSection(int chapter, TSectionId id) {
  window_->SelectChapter(chapter);
  TConfigAncestorFrame* section = window_->SectionsMap()->Section(id);
  return window_->CurrentSectionFrame() == section ? section : nullptr;
}

QString TSimWindow::Exchange(int direction) {
  // The scope follows what is visible: a current tab frame gives esTab, otherwise the whole
  // section is exchanged.
  return Exchange(direction, window_->CurrentTabFrame() != nullptr ? esTab : esSection);
}

QString TSimWindow::Exchange(int direction, TExchangeScope scope) {
  // Direction 0 reads; every other value writes.
  window_->ReadWriteScope(scope, direction == 0 ? TSectionOperation::Read : TSectionOperation::Write);
  // On a timeout the marker text is returned instead of the label, so a comparison with the
  // expected result fails readably.
  return WaitForExchangeEnd() ? window_->ResultLabel()->text() : QStringLiteral("(still running)");
}

bool TSimWindow::WaitForExchangeEnd() {
  // Both conditions must hold, so a label still showing the in-progress text keeps the wait going
  // after the running flag clears; the limit is 20 s.
  const bool ended = QTest::qWaitFor(
      [this] {
        return !window_->ExchangeRunning() &&
               window_->ResultLabel()->text() != QStringLiteral("Выполнение...");
      },
      20000);
  // One more event pass lets updates queued by the exchange's end reach the widgets before the
  // test reads them.
  QCoreApplication::processEvents();
  return ended;
}

TDevByteArray TSimWindow::Kept(uint8_t code, uint8_t module, uint8_t interval) const {
  // The engine's key orders the fields module, code, interval, unlike this method's arguments; a
  // block the meter lacks comes back empty.
  return sim_->Engine().Block({module, code, interval}).value_or(TDevByteArray{});
}

bool TSimWindow::SetKept(uint8_t code, const TDevByteArray& block, uint8_t module, uint8_t interval) {
  return sim_->Engine().SetBlock({module, code, interval}, block);
}

// Only received module-10 frames count. A write's payload is its own frame; a read's is the first
// Sent record after it, taken as the reply.
std::vector<TSimWindow::TRequest> TSimWindow::Requests(size_t from) const {
  std::vector<TRequest> out;
  const auto records = sim_->Log().Records();
  for (size_t i = from; i < records.size(); ++i) {
    const TSimFrameRecord& r = records[i];
    if (r.Kind != TSimLogKind::Received) continue;
    const TLumHeader h = DecodeLumHeader(r.Bytes.data());
    if (h.Module != 10) continue;
    const TSimFrameRecord* frame = &r;
    // A read with no Sent record after it keeps its own request frame as the payload source.
    if (!h.IsWrite())
      for (size_t j = i + 1; j < records.size(); ++j)
        if (records[j].Kind == TSimLogKind::Sent) {
          frame = &records[j];
          break;
        }
    // The payload is everything after the header except the frame's final byte.
    out.push_back({h.Code(), h.IsWrite(),
                   TDevByteArray(frame->Bytes.begin() + kLumHeaderSize, frame->Bytes.end() - 1)});
  }
  return out;
}

// Passing this size to Requests, Reads or WritesEqualReads later looks only at traffic from this
// point on.
size_t TSimWindow::LogSize() const { return sim_->Log().Records().size(); }

// A later read of the same code overwrites an earlier one, so each code maps to its last read.
std::map<int, TDevByteArray> TSimWindow::Reads(size_t from) const {
  std::map<int, TDevByteArray> read;
  for (const TRequest& r : Requests(from))
    if (!r.Write) read[r.Code] = r.Payload;
  return read;
}

// Requests are walked in log order, so each write is compared with the latest read of its code
// before it. The first mismatch found is returned.
QString TSimWindow::WritesEqualReads(size_t from, int writes, std::initializer_list<int> unread) const {
  std::map<int, TDevByteArray> read;
  int written = 0;
  for (const TRequest& r : Requests(from)) {
    if (!r.Write) {
      read[r.Code] = r.Payload;
      continue;
    }
    ++written;
    const auto before = read.find(r.Code);
    if (before == read.end()) {
      // A code listed in `unread` is still counted as a write, though it has nothing to be
      // compared with.
      if (std::find(unread.begin(), unread.end(), r.Code) == unread.end())
        return QStringLiteral("block %1 written without a read").arg(r.Code);
      continue;
    }
    // The comparison is against what an untouched write of that read would send, so bytes the
    // protocol zeroes do not count as differences.
    const int at = FirstDifference(r.Payload, ProtocolWritten(r.Code, before->second));
    if (at >= 0) return QStringLiteral("block %1 written other than read from byte %2").arg(r.Code).arg(at);
  }
  // A negative `writes` skips the count check.
  if (writes >= 0 && written != writes) return QStringLiteral("%1 writes, not %2").arg(written).arg(writes);
  return {};
}

void TSimWindowTestCase::init() { TModalSeam::ClearAnswers(); }

void TSimWindowTestCase::cleanup() {
  // The profile is removed before the checks, because a failing QVERIFY2 in CHECK_DIALOGS_DONE
  // returns from cleanup early.
  QFile::remove(TSimWindow::ProfilePath());
  CHECK_DIALOGS_DONE();
}
