// The meter on its lines, reached by the configurator's device object: every command of the table
// over TCP and over a pseudo-terminal, frames it must ignore, the faults as the configurator meets
// them, and the pace of a real line.
#include <gtest/gtest.h>

#include <numeric>

#include "core/lum/LumCodecs.h"
#include "sim/FactoryBlocks.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using namespace std::chrono;

// Which line the parameterised fixture uses to reach the simulator: a TCP listener or a
// pseudo-terminal.
enum class TTransport { Tcp, Pty };

// Builds a fresh simulator for each test and a client for the chosen transport; the simulator and
// the client each run on their own fake clock.
class SimOverLine : public ::testing::TestWithParam<TTransport> {
 protected:
  void SetUp() override {
    sim_ = std::make_unique<TMeterSim>(QuickOptions(), simClock_);
    if (GetParam() == TTransport::Tcp) {
      // Port 0 lets the simulator pick any free port; a returned 0 means listening failed, and
      // Error() says why.
      const uint16_t port = sim_->ListenTcp(0);
      ASSERT_NE(port, 0) << sim_->Error();
      client_ = TcpClient(port, clock_);
    } else {
      // An empty path means the pseudo-terminal could not be made.
      const std::string path = sim_->OpenPty();
      ASSERT_FALSE(path.empty()) << sim_->Error();
      client_ = SerialClient(path, clock_);
      // Only the serial branch opens the channel here; any nonzero result fails the setup with the
      // channel's own error text.
      ASSERT_EQ(client_->Channel()->Open(), 0) << client_->Channel()->LastErrorText();
    }
  }

  // By-interval commands are exercised twice, once for the day and once for the month interval;
  // every other command uses interval 1. This is what lifts the count in the read test by one.
  static std::vector<uint8_t> Intervals(const TSimCommandSpec& cmd) {
    if (cmd.ByInterval) return {kSimIntervalDay, kSimIntervalMonth};
    return {1};
  }

  // What the test writes to each command, and how it shows afterwards.
  TDevByteArray Sample(const TSimCommandSpec& cmd) {
    // Each kind gets a value the simulator can be seen to store, or, for kinds with no read-back,
    // one it must accept.
    switch (cmd.Kind) {
      case TSimBlockKind::Stored: {
        // Always starts from the block stored at interval 1, even for by-interval commands. Each
        // byte is XORed with the low byte of i*31+7 (byte 0 with 7, byte 1 with 38, byte 2 with
        // 69), so a write the simulator ignored would fail the read-back.
        TDevByteArray b = *sim_->Engine().Block(SimBlockKey(cmd, 1));
        for (size_t i = 0; i < b.size(); ++i) b[i] ^= static_cast<uint8_t>(i * 31 + 7);
        return b;
      }
      case TSimBlockKind::Calibration:
        return TDevByteArray(112, 0x42);
      case TSimBlockKind::WorkMode:
        return {0};
      case TSimBlockKind::DateTime:
        return {29, 2, 24, 13, 14, 15, 3};
      case TSimBlockKind::SeasonTime:
        // Fifteen bytes. The write test compares the first 3 with bytes 0–2 and the last 12 with
        // bytes 15–26 of the 27-byte block read from 10/48.
        return {1, 0, 0, 31, 3, 24, 2, 0, 0, 27, 10, 24, 3, 0, 0};
      case TSimBlockKind::MaxPowerReset:
        // Sixteen bytes of 1. The write test checks this through the sixteen fields it zeroes in
        // the maximum power block, not by reading this command back.
        return TDevByteArray(16, 1);
      case TSimBlockKind::PasswordSet:
        // The trailing 0 ends the string; the engine then reports the password as "Ab3".
        return {'A', 'b', '3', 0};
      case TSimBlockKind::Restart:
        return {0x70, 0x4C};
      default:
        // Kinds not listed are written with no data.
        return {};
    }
  }

  // simClock_ is the simulator's clock and clock_ the client's, so the simulator's sleeps can be
  // summed apart from the client's waiting.
  TFakeClock simClock_;
  TFakeClock clock_;
  std::unique_ptr<TMeterSim> sim_;
  std::unique_ptr<TVorn> client_;
};

// Every command with a read size is read over the line and compared with what the engine itself
// returns for the same module, code and interval.
TEST_P(SimOverLine, ReadsEveryReadableCommand) {
  int commands = 0;
  for (const TSimCommandSpec& cmd : SimCommandTable()) {
    // A zero read size marks a write-only command.
    if (!cmd.ReadSize) continue;
    for (uint8_t interval : Intervals(cmd)) {
      TDevByteArray data;
      ASSERT_TRUE(ReadFrom(*client_, cmd.Module, cmd.Code, interval, cmd.ReadSize, data))
          << int(cmd.Module) << "/" << int(cmd.Code) << ": " << client_->GetErrorText();
      EXPECT_EQ(data, sim_->Engine().ReadBlock(cmd.Module, cmd.Code, interval))
          << int(cmd.Module) << "/" << int(cmd.Code);
      ++commands;
    }
  }
  EXPECT_EQ(commands, 59);  // 58 readable commands, the maximum power for two intervals
  // Status 0 must have been logged exactly once per read. at() throws if no reply with status 0
  // was logged.
  EXPECT_EQ(sim_->Log().Summary().Statuses.at(0), commands);
}

TEST_P(SimOverLine, WritesEveryWritableCommandAndKeepsIt) {
  ASSERT_TRUE(WriteTo(*client_, 10, 10, 1, {4}));  // calibration mode, for the coefficients
  for (const TSimCommandSpec& cmd : SimCommandTable()) {
    if (!cmd.WriteSize) continue;
    for (uint8_t interval : Intervals(cmd)) {
      // Built again for each interval. For stored blocks it XORs the interval-1 block each time,
      // so both intervals get the same bytes.
      const TDevByteArray data = Sample(cmd);
      const std::string what = std::to_string(cmd.Code) + "/" + std::to_string(interval);
      ASSERT_TRUE(WriteTo(*client_, cmd.Module, cmd.Code, interval, data))
          << what << ": " << client_->GetErrorText();
      TDevByteArray back;
      // Each kind is checked where its effect shows. Kinds with no case only have to be accepted.
      switch (cmd.Kind) {
        case TSimBlockKind::Stored:
        case TSimBlockKind::Calibration:
        case TSimBlockKind::WorkMode:
        case TSimBlockKind::DateTime:
          // These kinds read back byte for byte what was written.
          ASSERT_TRUE(ReadFrom(*client_, cmd.Module, cmd.Code, interval, cmd.ReadSize, back)) << what;
          EXPECT_EQ(back, data) << what;
          break;
        case TSimBlockKind::SeasonTime:
          ASSERT_TRUE(ReadFrom(*client_, 10, 48, 1, 27, back));
          EXPECT_EQ(TDevByteArray(back.begin(), back.begin() + 3),
                    TDevByteArray(data.begin(), data.begin() + 3));
          EXPECT_EQ(TDevByteArray(back.begin() + 15, back.end()),
                    TDevByteArray(data.begin() + 3, data.end()));
          break;
        case TSimBlockKind::MaxPowerReset:
          // The sixteen four-byte fields are eight at 0, 12, …, 84 and eight at 98, 110, …, 182.
          // For example, q = 9 gives 98 + 12 = 110, bytes 110–113, and the last field ends at 185,
          // inside the 196 bytes.
          ASSERT_TRUE(ReadFrom(*client_, 1, 7, interval, 196, back)) << what;
          for (int q = 0; q < 16; ++q) {
            const size_t at = (q < 8 ? 0 : 98) + 12 * (q % 8);
            EXPECT_EQ(TDevByteArray(back.begin() + at, back.begin() + at + 4), TDevByteArray(4, 0)) << what;
          }
          break;
        case TSimBlockKind::PasswordSet:
          // Code 6 sets the engine's password 1; the other set command sets password 2.
          EXPECT_EQ(sim_->Engine().Password(cmd.Code == 6 ? 1 : 2), "Ab3");
          break;
        default:
          break;
      }
    }
  }
}

// The names make the cases show as …/Tcp and …/Pty.
INSTANTIATE_TEST_SUITE_P(Transports, SimOverLine, ::testing::Values(TTransport::Tcp, TTransport::Pty),
                         [](const auto& test) { return test.param == TTransport::Tcp ? "Tcp" : "Pty"; });

// ---- faults and ignored frames, over TCP ----

class SimFaults : public ::testing::Test {
 protected:
  // The port is not checked here, so a failed listen shows up later as failed connections.
  void SetUp() override { port_ = sim_.ListenTcp(0); }
  // Each call opens a new connection, so per-connection state such as a drop count starts afresh.
  std::unique_ptr<TVorn> Client(int timeoutMs = kNoAnswerTimeoutMs) {
    return TcpClient(port_, clock_, 1, 10, timeoutMs);
  }
  // A read of the 3-byte indicator settings; the device object's signed status.
  int ReadIndicator(TVorn& client) {
    TDevByteArray data;
    return ReadFrom(client, 10, 8, 1, 3, data) ? 0 : client.SignedStatus();
  }
  // Copies the log records of one kind, so the caller can count them before and after a read.
  std::vector<TSimFrameRecord> Records(TSimLogKind kind) const {
    std::vector<TSimFrameRecord> found;
    for (const TSimFrameRecord& r : sim_.Log().Records())
      if (r.Kind == kind) found.push_back(r);
    return found;
  }

  TFakeClock clock_;
  // Built without a clock argument, unlike the parameterised fixture.
  TMeterSim sim_{QuickOptions()};
  uint16_t port_ = 0;
};

TEST_F(SimFaults, EachFaultShowsOnTheWireAndToTheConfigurator) {
  // The reply an unfaulted meter sends to a 3-byte read of 10/8: the request's header turned into
  // a reply with status 0 and length 3, followed by the engine's block.
  const TDevByteArray plain = BuildLumFrame(
      LumReplyHeader(DecodeLumHeader(SimRequest(10, 8, false).data()), 0, 3), sim_.Engine().ReadBlock(10, 8));
  struct TCase {
    const char* what;
    TSimFaults faults;
    int status;
    TDevByteArray sent;  // the reply as it went out; empty: none
  };
  // Builds a fault set with just the fields the given lambda sets.
  auto faults = [](auto set) {
    TSimFaults f;
    set(f);
    return f;
  };
  // Four 0xFF bytes ahead of a normal reply, which the configurator still reads with status 0.
  TDevByteArray stray(4, 0xFF);
  stray.insert(stray.end(), plain.begin(), plain.end());
  TDevByteArray wrongAddress = plain;
  // Byte 8 gets its low bit flipped and the checksum is recomputed over all bytes but the last, so
  // only the header is wrong. The configurator reports dsNoHeader, not a checksum error.
  wrongAddress[8] ^= 1;
  wrongAddress.back() = LumChecksum(wrongAddress.data(), wrongAddress.size() - 1);
  TDevByteArray badChecksum = plain;
  badChecksum.back() ^= 0xFF;
  const TCase cases[] = {
      {"command status", faults([](TSimFaults& f) {
         // Each entry is module, code and status: the read of 10/8 is answered with status 18 and
         // no data.
         f.CommandStatus = {{10, 8, 18}};
       }),
       18, BuildLumFrame(LumReplyHeader(DecodeLumHeader(SimRequest(10, 8, false).data()), 18, 0))},
      {"stray bytes", faults([](TSimFaults& f) { f.StrayBytes = 4; }), 0, stray},
      {"wrong header", faults([](TSimFaults& f) { f.WrongHeader = TSimHeaderField::Address; }), dsNoHeader,
       wrongAddress},
      {"truncated", faults([](TSimFaults& f) { f.TruncateBytes = 2; }), dsReadError,
       TDevByteArray(plain.begin(), plain.end() - 2)},
      {"silent", faults([](TSimFaults& f) { f.Silent = true; }), dsNoAnswer, {}},
      // The same wrong checksum twice is taken (the request goes twice).
      {"bad checksum", faults([](TSimFaults& f) { f.BadChecksum = true; }), dsOK, badChecksum},
  };
  // Each case gets its own fault set and a new connection, and only Sent records logged after the
  // case began are counted.
  for (const TCase& c : cases) {
    sim_.SetFaults(c.faults);
    auto client = Client();
    const size_t sentBefore = Records(TSimLogKind::Sent).size();
    EXPECT_EQ(ReadIndicator(*client), c.status) << c.what << ": " << client->GetErrorText();
    const auto sent = Records(TSimLogKind::Sent);
    if (c.sent.empty()) {
      EXPECT_EQ(sent.size(), sentBefore) << c.what;
    } else {
      // A bad checksum makes the request go twice, so two replies are logged; the last one is
      // compared.
      ASSERT_EQ(sent.size(), sentBefore + (c.faults.BadChecksum ? 2 : 1)) << c.what;
      EXPECT_EQ(sent.back().Bytes, c.sent) << c.what;
    }
    if (c.faults.BadChecksum) {
      EXPECT_TRUE(client->ChecksumAccepted());
    }
    // Without the fault the same meter answers normally.
    sim_.SetFaults({});
    // A fresh connection with the faults cleared proves the case left the meter usable.
    EXPECT_EQ(ReadIndicator(*Client()), 0) << c.what;
  }
}

// Busy = 2 answers the first two requests busy and then counts down to 0. The status fault on 10/2
// leaves reads of 10/8 alone.
TEST_F(SimFaults, BusyCountsDownAndCommandStatusHitsOnlyItsCommand) {
  TSimFaults f;
  f.Busy = 2;
  f.CommandStatus = {{10, 2, 21}};
  sim_.SetFaults(f);
  auto client = Client();
  EXPECT_EQ(ReadIndicator(*client), dsDeviceBusy);
  EXPECT_EQ(ReadIndicator(*client), dsDeviceBusy);
  EXPECT_EQ(ReadIndicator(*client), 0);
  EXPECT_EQ(sim_.Faults().Busy, 0);
  TDevByteArray system;
  EXPECT_FALSE(ReadFrom(*client, 10, 2, 1, 105, system));
  EXPECT_EQ(client->SignedStatus(), 21);
}

// Frames are counted per connection: the third read on one connection fails, and a new connection
// answers again.
TEST_F(SimFaults, DropEndsTheConnectionAfterItsFrames) {
  TSimFaults f;
  f.DropAfter = 2;
  sim_.SetFaults(f);
  auto client = Client();
  EXPECT_EQ(ReadIndicator(*client), 0);
  EXPECT_EQ(ReadIndicator(*client), 0);
  EXPECT_NE(ReadIndicator(*client), 0);
  // The drop is logged by the simulator on its own, so the test waits for the record instead of
  // reading the log at once.
  ASSERT_TRUE(sim_.Log().WaitFor([](const auto& records) {
    return std::any_of(records.begin(), records.end(), [](const TSimFrameRecord& r) {
      return r.Text.find("dropped after 2 frames") != std::string::npos;
    });
  }));
  // The next connection gets its two frames again.
  auto again = Client();
  EXPECT_EQ(ReadIndicator(*again), 0);
}

TEST_F(SimFaults, IgnoresDamagedFramesAndOtherMetersFrames) {
  TRawConnection raw(port_);
  ASSERT_TRUE(raw.Connected());
  TDevByteArray damaged = SimRequest(10, 2, false);
  damaged[7] = 8;  // the checksum no longer fits
  const TDevByteArray request = SimRequest(10, 8, false);
  // Noise, a damaged request and a good request all go out in one write, so the simulator must
  // find the good frame within the stream.
  TDevByteArray bytes(2, 0x37);  // noise first
  for (const TDevByteArray& part : {damaged, request}) bytes.insert(bytes.end(), part.begin(), part.end());
  raw.Send(bytes);
  const TDevByteArray reply = raw.Receive(1000, kNoAnswerTimeoutMs);
  ASSERT_EQ(reply.size(), 28u);  // only the indicator read is answered
  EXPECT_EQ(DecodeLumHeader(reply.data()).Code(), 8);

  raw.Send(SimRequest(10, 8, false, {}, 2));      // another address
  raw.Send(SimRequest(10, 8, false, {}, 1, 11));  // another model
  EXPECT_TRUE(raw.Receive(1000, kNoAnswerTimeoutMs).empty());

  // A frame begun but never finished is thrown away after a silence, and the line recovers.
  raw.Send(TDevByteArray(request.begin(), request.begin() + 10));
  ASSERT_TRUE(sim_.Log().WaitFor([](const auto& records) {
    // Only the newest record is checked, so the discard must be the last thing logged.
    return !records.empty() && records.back().Text.find("unfinished frame") != std::string::npos;
  }));
  raw.Send(request);
  EXPECT_EQ(raw.Receive(28).size(), 28u);

  // One damaged frame, the two frames for another address or model, and the two full good
  // requests, both answered. Noise and the unfinished frame count as none of these.
  const TSimSummary summary = sim_.Log().Summary();
  EXPECT_EQ(summary.BadChecksum, 1);
  EXPECT_EQ(summary.OtherDevice, 2);
  EXPECT_EQ(summary.Received, 2);
  EXPECT_EQ(summary.Answered, 2);
}

// With every command protected, even reads need level 0 lifted, and writes need level 1. Each
// level only accepts its own password: "Write2" fails at level 0 with dsWrongPassword.
TEST(SimPasswords, LiftedPerConnectionAndChangedByTheSetCommands) {
  TFakeClock clock;
  TMeterSimOptions options = QuickOptions();
  options.Password1 = "Read1";
  options.Password2 = "Write2";
  options.Protect = TSimProtect::All;
  TMeterSim sim(options);
  const uint16_t port = sim.ListenTcp(0);
  auto client = TcpClient(port, clock);
  TDevByteArray data;
  EXPECT_FALSE(ReadFrom(*client, 10, 8, 1, 3, data));
  EXPECT_EQ(client->SignedStatus(), dsPasswordNotLifted);
  EXPECT_FALSE(client->UnlockPassword(0, "Write2"));
  EXPECT_EQ(client->SignedStatus(), dsWrongPassword);
  ASSERT_TRUE(client->UnlockPassword(0, "Read1")) << client->GetErrorText();
  EXPECT_TRUE(ReadFrom(*client, 10, 8, 1, 3, data));
  EXPECT_FALSE(WriteTo(*client, 10, 8, 1, data));
  EXPECT_EQ(client->SignedStatus(), dsPasswordNotLifted);
  ASSERT_TRUE(client->UnlockPassword(1, "Write2"));
  EXPECT_TRUE(WriteTo(*client, 10, 8, 1, data));
  // Command 10/6 sets the engine's password 1, the one that lifts level 0.
  ASSERT_TRUE(WriteTo(*client, 10, 6, 1, {'N', 'e', 'w', 0}));
  EXPECT_EQ(sim.Engine().Password(1), "New");

  // A new connection starts locked, and only the new password lifts the first level.
  auto other = TcpClient(port, clock);
  EXPECT_FALSE(ReadFrom(*other, 10, 8, 1, 3, data));
  EXPECT_EQ(other->SignedStatus(), dsPasswordNotLifted);
  EXPECT_FALSE(other->UnlockPassword(0, "Read1"));
  EXPECT_TRUE(other->UnlockPassword(0, "New"));
  EXPECT_TRUE(ReadFrom(*other, 10, 8, 1, 3, data));
}

// At 9600 baud with a 40 ms latency, the sleeps on the simulator's clock must add up to the line
// time of the whole reply.
TEST(SimPace, RepliesTakeTheTimeOfARealLine) {
  TFakeClock simClock, clientClock;
  TMeterSimOptions options = QuickOptions();
  options.Baud = 9600;
  options.LatencyMs = 40;
  TMeterSim sim(options, simClock);
  auto client = TcpClient(sim.ListenTcp(0), clientClock);
  TDevByteArray groups;
  ASSERT_TRUE(ReadFrom(*client, 10, 7, 1, 1520, groups)) << client->GetErrorText();
  const auto sleeps = simClock.Sleeps();
  const auto total = std::accumulate(sleeps.begin(), sleeps.end(), IClock::Duration::zero());
  // 1545 bytes of 10 bits at 9600 baud, after the latency: 1.649 s.
  EXPECT_NEAR(duration<double>(total).count(), 0.040 + 1545 * 10 / 9600.0, 0.001);
  // Leaving out the latency, 1545 × 10 / 9600 is 1.609 s, so the bytes alone must take at least
  // 1.6 s.
  EXPECT_GE(duration<double>(total).count() - 0.040, 1.6);
}

}  // namespace
