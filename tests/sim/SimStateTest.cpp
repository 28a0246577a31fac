// The state file: the configuration written to the meter survives a restart of the meter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/sim/SimTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// SetUp points the state file into the test's own fresh folder, so no state carries over from
// another test.
class SimState : public ::testing::Test {
 protected:
  void SetUp() override {
    options_ = QuickOptions();
    options_.StateFile = folder_ / "meter.state";
  }
  // Lists the bare names of the folder's entries, showing which files the simulator has left
  // there.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename());
    return names;
  }

  TTempDir folder_{"lum-meter-sim"};
  TMeterSimOptions options_;
  TFakeClock clock_;
};

TEST_F(SimState, WrittenConfigurationSurvivesARestart) {
  // 1520 bytes of 0x21 fill block 10/7; block 10/47 is read before any write so the restart can be
  // compared against it.
  const TDevByteArray groups(1520, 0x21);
  TDevByteArray factoryConstant;
  {
    TMeterSim sim(options_);
    ASSERT_TRUE(sim.Ok()) << sim.Error();
    factoryConstant = sim.Engine().ReadBlock(10, 47);
    // Before any write there is no state file, so merely starting a simulator creates nothing.
    EXPECT_TRUE(Files().empty());  // nothing changed yet
    auto client = TcpClient(sim.ListenTcp(0), clock_);
    ASSERT_TRUE(WriteTo(*client, 10, 7, 1, groups)) << client->GetErrorText();
    // The five bytes written to block 10/6 come back as password 1, and the zero in block 10/10 as
    // work mode 0, after the restart.
    ASSERT_TRUE(WriteTo(*client, 10, 6, 1, {'N', 'e', 'w', '1', 0}));
    ASSERT_TRUE(WriteTo(*client, 10, 10, 1, {0}));
  }
  // Replaced whole, with no temporary file left behind.
  EXPECT_EQ(Files(), std::vector<std::string>{"meter.state"});

  options_.Password1 = "Old1";  // a password set over the line wins over the option
  TMeterSim sim(options_);
  ASSERT_TRUE(sim.Ok()) << sim.Error();
  auto client = TcpClient(sim.ListenTcp(0), clock_);
  TDevByteArray back;
  ASSERT_TRUE(ReadFrom(*client, 10, 7, 1, 1520, back));
  EXPECT_EQ(back, groups);
  EXPECT_EQ(sim.Engine().WorkMode(), 0);
  EXPECT_EQ(sim.Engine().Password(1), "New1");
  // Block 10/47 reads the same after the restart as before the writes.
  EXPECT_EQ(sim.Engine().ReadBlock(10, 47), factoryConstant);
}

TEST_F(SimState, OptionPasswordsHoldUntilOneIsSet) {
  {
    TMeterSim sim(options_);
    // SetBlock writes block 10/8 straight through the engine. The first simulator ends with its
    // scope before the second one starts.
    ASSERT_TRUE(sim.Engine().SetBlock({10, 8, 0}, {1, 2, 3}));
  }
  options_.Password2 = "Opt2";
  TMeterSim sim(options_);
  // The option's password 2 holds because no password was written, while the block 10/8 stored by
  // the first run still comes back.
  EXPECT_EQ(sim.Engine().Password(2), "Opt2");
  EXPECT_EQ(sim.Engine().ReadBlock(10, 8), (TDevByteArray{1, 2, 3}));
}

TEST_F(SimState, DamagedFileIsRefusedAndLeftAlone) {
  const std::string good = "lum-meter-sim state 1\nclock-offset 0\n";
  const std::pair<std::string, std::string> cases[] = {
      {"something else\n", "not a lum-meter-sim state file"},
      {good + "block 10 7 0 00\n", "line 3: block 10/7 has the wrong size"},
      {good + "block 10 99 0 00\n", "line 3: no such block"},
      {good + "password1 2d2d\n", "line 3: bad password"},
      {good + "colour blue\n", "line 3: unknown entry \"colour\""},
  };
  for (const auto& [content, message] : cases) {
    { std::ofstream(options_.StateFile, std::ios::binary) << content; }
    TMeterSim sim(options_);
    EXPECT_FALSE(sim.Ok()) << content;
    EXPECT_NE(sim.Error().find(options_.StateFile + ": " + message), std::string::npos) << sim.Error();
    // A refused state also leaves the simulator unable to listen, so ListenTcp returns 0.
    EXPECT_EQ(sim.ListenTcp(0), 0);
    std::ifstream in(options_.StateFile, std::ios::binary);
    // The damaged file must come back byte for byte: a refused load neither rewrites nor removes
    // it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
  }
}

}  // namespace
