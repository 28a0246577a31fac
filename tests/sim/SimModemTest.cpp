// The modem and optical-head fronts: their dialogues on their own, and the configurator's serial
// channel dialling, talking and hanging up through them on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "sim/ModemFront.h"
#include "sim/SimLinesSerialPort.h"
#include "tests/sim/SimTestSupport.h"

namespace {

// Feeds a string to the modem as command-mode bytes and returns its reply; the events text is
// dropped.
std::string Take(TModemFront& modem, const std::string& bytes) {
  std::string events;
  return modem.TakeCommandBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), events);
}

TEST(ModemFront, PhoneDialogue) {
  TModemFront modem(TSimModem::Phone);
  // Echo and words until the configurator's first command turns both off.
  EXPECT_EQ(Take(modem, "AT\r"), "AT\r\r\nOK\r\n");
  // This line is still echoed, and its result comes back as the digit "0\r". The settings it
  // carries take effect only for the lines after it.
  EXPECT_EQ(Take(modem, "ATV0E0Q0&C1&D2\r"), "ATV0E0Q0&C1&D2\r0\r");
  EXPECT_EQ(Take(modem, "AT&F S7=60\r"), "0\r");
  // A line without AT gets no reply, but anything in front of an AT (next line) is skipped.
  EXPECT_EQ(Take(modem, "hello\r"), "");  // not a command
  EXPECT_EQ(Take(modem, "xxAT\r"), "0\r");
  EXPECT_FALSE(modem.Carrier());
  // A lowercase dt dials. The numeric result 1 comes with the carrier up and bytes passing through
  // to the meter.
  EXPECT_EQ(Take(modem, "ATdt5551234\r"), "1\r");
  EXPECT_TRUE(modem.Carrier());
  EXPECT_TRUE(modem.Passing());

  TDevByteArray rx = {'+', '+'};
  std::string reply, events;
  // Two '+' bytes may still become an escape, so TakeEscape holds them until the third arrives.
  EXPECT_TRUE(modem.MayBeEscape(rx));
  EXPECT_FALSE(modem.TakeEscape(rx, reply, events));  // waits for the third
  rx.push_back('+');
  // Once taken, the escape is consumed from rx, answered with "0\r" and hangs up.
  EXPECT_TRUE(modem.TakeEscape(rx, reply, events));
  EXPECT_EQ(reply, "0\r");
  EXPECT_TRUE(rx.empty());
  EXPECT_FALSE(modem.Carrier());
  // A frame's zero bytes are no escape.
  EXPECT_FALSE(modem.MayBeEscape({0, 0, 0, 0}));
}

TEST(ModemFront, RadioDialogue) {
  TModemFront modem(TSimModem::Radio);
  // The radio modem answers with a text prompt holding "cmd:" instead of result codes.
  EXPECT_NE(Take(modem, "ATS0\r").find("cmd:"), std::string::npos);
  EXPECT_FALSE(modem.Carrier());
  // "c 17" opens a link. Three 0x03 bytes return to the prompt, and "D" ends the link.
  Take(modem, "c 17\r");
  EXPECT_TRUE(modem.Passing());

  TDevByteArray rx = {3, 3, 3};
  std::string reply, events;
  ASSERT_TRUE(modem.TakeEscape(rx, reply, events));
  EXPECT_NE(reply.find("cmd:"), std::string::npos);
  EXPECT_TRUE(modem.Carrier());  // back at the prompt, the link still up
  EXPECT_FALSE(modem.Passing());
  Take(modem, "D\r");
  EXPECT_FALSE(modem.Carrier());
}

// The configurator's end of a pseudo-terminal, opened by hand.
class RawTerminal {
 public:
  // Non-blocking and without becoming the controlling terminal. fd_ stays -1 if the open fails,
  // and the destructor closes only a valid descriptor.
  explicit RawTerminal(const std::string& path)
      : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
  ~RawTerminal() {
    if (fd_ >= 0) ::close(fd_);
  }
  void Send(const TDevByteArray& bytes) {
    // The count written is not checked.
    [[maybe_unused]] const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
  }
  void Send(const std::string& text) { Send(TDevByteArray(text.begin(), text.end())); }
  // Waits up to timeoutMs for the first bytes, then gathers more until a 50 ms silence, end of
  // file or an error. An empty result means nothing came within timeoutMs.
  TDevByteArray Receive(int timeoutMs = kNoAnswerTimeoutMs) {
    TDevByteArray got;
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0) {
      uint8_t chunk[4096];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) break;
      got.insert(got.end(), chunk, chunk + n);
      timeoutMs = 50;  // the rest follows closely
    }
    return got;
  }

 private:
  int fd_;
};

// True once any log record contains the text, waiting as long as WaitFor allows.
bool Logged(const TMeterSim& sim, const std::string& text) {
  return sim.Log().WaitFor([&](const auto& records) {
    return std::any_of(records.begin(), records.end(),
                       [&](const TSimFrameRecord& r) { return r.Text.find(text) != std::string::npos; });
  });
}

// Start must run first in each test. It builds a simulator with the chosen modem and optical head,
// opens its pseudo-terminal, and installs a serial port factory bound to this simulator for the
// configurator's serial channels.
class SimFront : public ::testing::Test {
 protected:
  void Start(TSimModem modem, bool optical) {
    TMeterSimOptions o = QuickOptions();
    o.Modem = modem;
    o.Optical = optical;
    sim_ = std::make_unique<TMeterSim>(o);
    path_ = sim_->OpenPty();
    ASSERT_FALSE(path_.empty()) << sim_->Error();
    SetSerialPortFactory(SimLinesPortFactory(*sim_));
  }
  // The factory setting is global, so it is reset to an empty factory for the tests that follow.
  void TearDown() override { SetSerialPortFactory({}); }

  TFakeClock clock_;
  std::unique_ptr<TMeterSim> sim_;
  std::string path_;
};

TEST_F(SimFront, PhoneModemDialsCarriesFramesAndHangsUp) {
  Start(TSimModem::Phone, false);
  {
    // Before a call the meter hears nothing: the modem echoes what it gets.
    RawTerminal terminal(path_);
    const TDevByteArray request = SimRequest(10, 8, false);
    terminal.Send(request);
    EXPECT_EQ(terminal.Receive(), request);
  }
  // No frame reached the meter: the modem only echoed it back.
  EXPECT_EQ(sim_->Log().Summary().Received, 0);

  TChannelParams params;
  params.ChannelType = TChannelType::Serial;
  params.PortName = path_;
  params.BaudRate = 9600;
  params.SerialMode = TSerialMode::PhoneModem;
  params.DialNumber = true;
  params.ToneDial = true;
  params.PhoneNumber = "5551234";
  TVorn device(params, clock_);
  device.SetDeviceAddress(1);
  device.SetDeviceTypeCode(10);
  // Both timeouts use kAnswerTimeoutMs so each exchange through the modem has time to finish.
  device.OverrideTimeouts(kAnswerTimeoutMs, kAnswerTimeoutMs);
  // A bad parameter set already shows as a channel error, before Open is tried.
  ASSERT_EQ(device.Channel()->LastError(), pceOK) << device.Channel()->LastErrorText();
  // Opening the channel dials the number, so the carrier is up and the dial is logged before any
  // frame is sent.
  ASSERT_EQ(device.Channel()->Open(), 0) << device.Channel()->LastErrorText();
  EXPECT_TRUE(sim_->ModemLines().DCD);
  EXPECT_TRUE(Logged(*sim_, "\"ATdt5551234\" -> \"1\\r\", carrier on"));

  TDevByteArray data;
  EXPECT_TRUE(ReadFrom(device, 10, 8, 1, 3, data)) << device.GetErrorText();
  // Closing the channel hangs up, so the carrier goes down.
  EXPECT_EQ(device.Channel()->Close(), 0);
  EXPECT_FALSE(sim_->ModemLines().DCD);
  EXPECT_TRUE(Logged(*sim_, "carrier off"));
}

TEST_F(SimFront, RadioModemPassesFramesOnlyDuringACall) {
  Start(TSimModem::Radio, false);
  RawTerminal terminal(path_);
  terminal.Send("c 42\r");
  EXPECT_NE(terminal.Receive().size(), 0u);
  EXPECT_TRUE(sim_->ModemLines().DCD);
  terminal.Send(SimRequest(10, 8, false));
  // During the call the meter answers the request with its 28-byte reply.
  EXPECT_EQ(terminal.Receive().size(), 28u);

  // The escape returns to the prompt. The request sent next is taken as prompt input, so the
  // meter's received count stays at the one frame sent in the call.
  terminal.Send(TDevByteArray{3, 3, 3});
  terminal.Receive();
  terminal.Send(SimRequest(10, 8, false));  // the prompt takes it, the meter does not
  terminal.Send("\r");
  terminal.Receive();
  terminal.Send("D\r");
  terminal.Receive();
  EXPECT_FALSE(sim_->ModemLines().DCD);
  EXPECT_EQ(sim_->Log().Summary().Received, 1);
}

TEST_F(SimFront, DropFaultDropsTheCarrier) {
  Start(TSimModem::Radio, false);
  TSimFaults f;
  // After one answered frame the radio modem drops its carrier, not just the connection.
  f.DropAfter = 1;
  sim_->SetFaults(f);
  RawTerminal terminal(path_);
  terminal.Send("c 42\r");
  terminal.Receive();
  terminal.Send(SimRequest(10, 8, false));
  EXPECT_EQ(terminal.Receive().size(), 28u);
  EXPECT_TRUE(Logged(*sim_, "carrier dropped after 1 frames"));
  EXPECT_FALSE(sim_->ModemLines().DCD);
}

TEST_F(SimFront, OpticalHeadWaitsForTheSpeedCode) {
  Start(TSimModem::None, true);
  {
    RawTerminal terminal(path_);
    terminal.Send(SimRequest(10, 8, false));
    // Until the configurator sends the speed code, the optical head passes nothing to the meter.
    EXPECT_TRUE(terminal.Receive().empty());
  }
  // Opening in optical-head mode at 57600 baud sends the speed code, which the log reports as 17.
  auto device = SerialClient(path_, clock_, TSerialMode::OpticalHead, 57600);
  ASSERT_EQ(device->Channel()->Open(), 0) << device->Channel()->LastErrorText();
  TDevByteArray data;
  EXPECT_TRUE(ReadFrom(*device, 10, 8, 1, 3, data)) << device->GetErrorText();
  EXPECT_TRUE(Logged(*sim_, "optical head: speed code 17, 57600 baud"));
}

TEST_F(SimFront, DirectLineGoesDeafAfterTheDropUntilTheFaultsChange) {
  Start(TSimModem::None, false);
  TSimFaults f;
  f.DropAfter = 1;
  sim_->SetFaults(f);
  RawTerminal terminal(path_);
  terminal.Send(SimRequest(10, 8, false));
  EXPECT_EQ(terminal.Receive().size(), 28u);
  terminal.Send(SimRequest(10, 8, false));
  // After the drop the direct line stays deaf to any request, until new faults are set.
  EXPECT_TRUE(terminal.Receive().empty());
  sim_->SetFaults({});
  terminal.Send(SimRequest(10, 8, false));
  // The longer answer timeout gives the line time to come back after the faults change.
  EXPECT_EQ(terminal.Receive(kAnswerTimeoutMs).size(), 28u);
}

}  // namespace
