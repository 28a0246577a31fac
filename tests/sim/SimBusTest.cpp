// Several meters on one line behind one listening point, as on an RS-485 line behind a
// serial-to-Ethernet gateway: each answers only its own address and model, one at a time, and every
// connection hears every reply.
#include <gtest/gtest.h>

#include "sim/SimCommandTable.h"
#include "tests/sim/SimTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

// The simulator's own entry for a command: how many bytes its read brings.
const auto& Command(uint8_t module, uint8_t code) { return *FindSimCommand(module, code); }

class SimBus : public ::testing::Test {
 protected:
  void SetUp() override {
    TMeterSimOptions options = QuickOptions();
    options.Meters = {{1, folder_ / "m1.state", TSimModel::Tarvik880, {6, 40}, TSimContent::Factory},
                      {2, "", TSimModel::VornAS, {5, 0}, TSimContent::Factory},
                      {7, "", TSimModel::Tarvik880, {4, 25}, TSimContent::Odd}};
    options.Password2 = "Adm1";
    options.Protect = TSimProtect::Write;
    sim_ = std::make_unique<TMeterSim>(options, simClock_);
    ASSERT_TRUE(sim_->Ok()) << sim_->Error();
    port_ = sim_->ListenTcp(0);
    ASSERT_NE(port_, 0) << sim_->Error();
  }

  TTempDir folder_{"sim-bus"};
  TFakeClock simClock_;
  TFakeClock clock_;
  std::unique_ptr<TMeterSim> sim_;
  uint16_t port_ = 0;
};

// Each address is its own meter: its identity, its contents, its state file.
TEST_F(SimBus, EachAddressAnswersAsItsOwnMeter) {
  const struct {
    uint16_t address;
    uint8_t typeCode;
  } meters[] = {{1, 10}, {2, 11}, {7, 10}};
  std::vector<TDevByteArray> systemData;
  for (const auto& m : meters) {
    SCOPED_TRACE(m.address);
    ASSERT_NE(sim_->Meter(m.address), nullptr);
    auto client = TcpClient(port_, clock_, m.address, m.typeCode);
    for (const auto& [module, code] : {std::pair{10, 2}, {10, 42}, {10, 49}, {10, 7}}) {
      TDevByteArray data;
      ASSERT_TRUE(ReadFrom(*client, static_cast<uint8_t>(module), static_cast<uint8_t>(code), 1,
                           Command(static_cast<uint8_t>(module), static_cast<uint8_t>(code)).ReadSize, data))
          << module << "/" << code << ": " << client->GetErrorText();
      EXPECT_EQ(data,
                sim_->Meter(m.address)->ReadBlock(static_cast<uint8_t>(module), static_cast<uint8_t>(code)));
      if (code == 2) systemData.push_back(data);
    }
  }
  // Models and firmware differ, and so does what the meters report.
  EXPECT_NE(systemData[0], systemData[1]);
  EXPECT_NE(systemData[0], systemData[2]);

  // A write reaches its meter only, and its state file keeps it.
  auto first = TcpClient(port_, clock_, 1, 10);
  ASSERT_TRUE(first->UnlockPassword(1, "Adm1"));
  const TDevByteArray before2 = *sim_->Meter(2)->Block({10, 49, 0});
  ASSERT_TRUE(WriteTo(*first, 10, 49, 1, {5, 2, 3})) << first->GetErrorText();
  EXPECT_EQ(*sim_->Meter(1)->Block({10, 49, 0}), (TDevByteArray{5, 2, 3}));
  EXPECT_EQ(*sim_->Meter(2)->Block({10, 49, 0}), before2);
  TMeterSimOptions again = QuickOptions();
  again.Address = 1;
  again.StateFile = folder_ / "m1.state";
  TMeterEngine reloaded(again, simClock_);
  std::string error;
  ASSERT_TRUE(reloaded.LoadState(error)) << error;
  EXPECT_EQ(*reloaded.Block({10, 49, 0}), (TDevByteArray{5, 2, 3}));
}

// A frame for an address no meter has, or for a meter's address with another model's type code,
// gets no answer at all; the meters go on answering their own.
TEST_F(SimBus, FramesForNoMeterAreLeftUnanswered) {
  for (const auto& [address, typeCode] : {std::pair<uint16_t, uint8_t>{5, 10}, {2, 10}}) {
    SCOPED_TRACE(address);
    auto client = TcpClient(port_, clock_, address, typeCode, kNoAnswerTimeoutMs);
    TDevByteArray data;
    EXPECT_FALSE(ReadFrom(*client, 10, 2, 1, Command(10, 2).ReadSize, data));
    EXPECT_EQ(client->SignedStatus(), dsNoAnswer);
    EXPECT_EQ(sim_->Log().Summary().OtherDevice, address == 5 ? 1 : 2);
  }
  auto client = TcpClient(port_, clock_, 2, 11);
  TDevByteArray data;
  EXPECT_TRUE(ReadFrom(*client, 10, 2, 1, Command(10, 2).ReadSize, data)) << client->GetErrorText();
}

// The line is shared: a reply goes to every connection, and a device that overhears another
// meter's reply skips it while it waits for its own.
TEST_F(SimBus, EveryConnectionHearsEveryReply) {
  TRawConnection listener(port_);
  ASSERT_TRUE(listener.Connected());
  auto first = TcpClient(port_, clock_, 1, 10);
  auto second = TcpClient(port_, clock_, 2, 11);
  TDevByteArray data;
  ASSERT_TRUE(ReadFrom(*first, 10, 2, 1, Command(10, 2).ReadSize, data)) << first->GetErrorText();
  const TDevByteArray heard = first->ReplyFrame();
  EXPECT_EQ(listener.Receive(heard.size()), heard);
  // The second connection holds meter 1's reply unread; its own comes after it.
  ASSERT_TRUE(ReadFrom(*second, 10, 2, 1, Command(10, 2).ReadSize, data)) << second->GetErrorText();
  EXPECT_EQ(data, sim_->Meter(2)->ReadBlock(10, 2));
  EXPECT_EQ(listener.Receive(second->ReplyFrame().size()), second->ReplyFrame());
}

// What a connection has lifted it has lifted at one meter: another address on the same connection
// still asks for its password.
TEST_F(SimBus, PasswordsAreLiftedPerMeter) {
  auto client = TcpClient(port_, clock_, 1, 10);
  ASSERT_TRUE(client->UnlockPassword(1, "Adm1"));
  ASSERT_TRUE(WriteTo(*client, 10, 49, 1, {4, 1, 1})) << client->GetErrorText();
  client->SetDeviceAddress(7);
  EXPECT_FALSE(WriteTo(*client, 10, 49, 1, {4, 1, 1}));
  EXPECT_EQ(client->SignedStatus(), dsPasswordNotLifted);
}

}  // namespace
