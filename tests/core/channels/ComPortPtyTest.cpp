// The serial channel on a real terminal device: a pseudo-terminal pair, the far end played by a
// scripted meter on the master side.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/channels/PCAComPort.h"
#include "core/common/Exceptions.h"
#include "core/lum/Vorn.h"
#include "tests/support/LumPeer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The slave's path is the port the channel opens; the master is handed to the scripted meter, or
// stays unused when a test wants a silent line.
class PtyLine : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256] = {};
    // openpty writes the slave's device path into `name`, which becomes the port name.
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    path_ = name;
  }
  void TearDown() override {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  TChannelParams Params(TSerialMode mode, uint32_t baud) const {
    TChannelParams p;
    p.ChannelType = TChannelType::Serial;
    p.PortName = path_;
    p.BaudRate = baud;
    p.SerialMode = mode;
    return p;
  }
  // The master goes to the peer, which closes it.
  std::unique_ptr<TLumPeer> Meter(size_t skipLeading = 0) {
    // Setting master_ to -1 keeps TearDown from closing the descriptor the peer now owns.
    const int fd = master_;
    master_ = -1;
    // Every request gets a reply carrying 12 bytes of 7. skipLeading is how many bytes before the
    // first frame the peer keeps apart in Leading().
    return std::make_unique<TLumPeer>(
        fd, [](const TDevByteArray& r) { return TPeerAnswer{LumReplyTo(r, 0, TDevByteArray(12, 7))}; },
        skipLeading);
  }
  std::unique_ptr<TVorn> Device(const TChannelParams& params) {
    auto device = std::make_unique<TVorn>(params, clock_);
    device->SetDeviceAddress(3);
    device->SetDeviceTypeCode(11);
    // The timeouts are set short so that failing exchanges end quickly.
    device->OverrideTimeouts(500, 500);
    // The channel holds the terminal now; our own descriptor of it is no longer needed.
    ::close(slave_);
    // At -1, TearDown does not close it a second time.
    slave_ = -1;
    return device;
  }
  bool ReadSystemData(TVorn& device) {
    TLumRequestFields fields;
    fields.Command = 2;
    int length = 12;
    TDevByteArray buffer(12);
    // Command 2 with a 12-byte buffer; success needs both a good exchange and the peer's 12 bytes
    // of 7 in the buffer.
    const bool ok = device.ReadCommand(fields, length, buffer);
    return ok && buffer == TDevByteArray(12, 7);
  }

  int master_ = -1, slave_ = -1;
  std::string path_;
  TFakeClock clock_;
};

TEST_F(PtyLine, DirectLineCarriesAnExchange) {
  auto meter = Meter();
  auto device = Device(Params(TSerialMode::Direct, 9600));
  ASSERT_EQ(device->Channel()->LastError(), pceOK) << device->Channel()->LastErrorText();
  ASSERT_EQ(device->Channel()->Open(), 0);
  EXPECT_TRUE(ReadSystemData(*device)) << device->GetErrorText();
  EXPECT_TRUE(ReadSystemData(*device)) << device->GetErrorText();
  ASSERT_EQ(meter->Requests().size(), 2u);
  // The type code set in Device is read back from the header of the first request.
  EXPECT_EQ(DecodeLumHeader(meter->Requests()[0].data()).DeviceTypeCode, 11);
  EXPECT_EQ(device->Channel()->Close(), 0);
}

TEST_F(PtyLine, OpticalHeadSeesTheSpeedCodeThenTheFrame) {
  // One leading byte is kept apart for the speed code, which for 57600 baud is 17, as in
  // OpticalSpeedCode.
  auto meter = Meter(1);
  auto device = Device(Params(TSerialMode::OpticalHead, 57600));
  ASSERT_EQ(device->Channel()->LastError(), pceOK);
  ASSERT_EQ(device->Channel()->Open(), 0);
  EXPECT_TRUE(ReadSystemData(*device)) << device->GetErrorText();
  EXPECT_EQ(meter->Leading(), TDevByteArray{17});
  EXPECT_EQ(meter->Requests().size(), 1u);
}

TEST_F(PtyLine, SilentLineIsNoAnswer) {
  // No meter is made, so nothing answers on the master side.
  auto device = Device(Params(TSerialMode::Direct, 9600));
  device->OverrideTimeouts(100, 100);
  ASSERT_EQ(device->Channel()->Open(), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ReadSystemData(*device));
  // With 100 ms timeouts the failing read has to end well under a second and leave the device in
  // dsNoAnswer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(device->SignedStatus(), dsNoAnswer);
}

TEST_F(PtyLine, PortIsHeldExclusively) {
  auto first = std::make_unique<TPCAComPort>(Params(TSerialMode::Direct, 9600), clock_);
  ASSERT_EQ(first->LastError(), pceOK);
  // While the first channel holds the terminal, a second one on the same path gets pcePortBusy;
  // its text is the code's text followed by a detail naming the path.
  TPCAComPort second(Params(TSerialMode::Direct, 9600), clock_);
  EXPECT_EQ(second.LastError(), pcePortBusy);
  // The program's own text, then which port.
  EXPECT_EQ(second.LastErrorText(),
            "Порт занят другим приложением. Порт " + path_ + " занят другой программой.");

  TChannelParams missing = Params(TSerialMode::Direct, 9600);
  // A bare name with no such device is reported as not found.
  missing.PortName = "ttyNoSuchPort77";
  TPCAComPort absent(missing, clock_);
  EXPECT_EQ(absent.LastError(), pceComPortNotFound);

  first.reset();  // released: the port can be had again, but not at a rate termios lacks
  TPCAComPort oddRate(Params(TSerialMode::Direct, 12345), clock_);
  // 12345 baud is refused at set-up with pcePortInitFailed, while 9600 on the same port works.
  EXPECT_EQ(oddRate.LastError(), pcePortInitFailed);
  TPCAComPort again(Params(TSerialMode::Direct, 9600), clock_);
  EXPECT_EQ(again.LastError(), pceOK);
}

TEST(FillCOMPortList, ListsPortsWithADeviceInNumberOrder) {
  namespace fs = std::filesystem;
  // A fake tree in the shape the lister reads: a folder per tty name, a "device" subfolder for
  // ports with hardware, an optional "type" file, and a by-id folder of names.
  const TTempDir scratch("konfig_tty");
  const fs::path root = scratch.Path();
  const fs::path tty = root / "class_tty";
  const fs::path byId = root / "by-id";
  auto port = [&](const std::string& name, bool device, const char* type) {
    fs::create_directories(tty / name);
    if (device) fs::create_directories(tty / name / "device");
    if (type) std::ofstream(tty / name / "type") << type << "\n";
  };
  port("ttyS10", true, "4");
  port("ttyS2", true, "4");
  port("ttyS1", true, "0");  // a slot without a UART
  port("ttyS0", true, nullptr);
  port("ttyUSB0", true, nullptr);
  port("ttyACM3", true, nullptr);
  port("tty0", false, nullptr);  // a virtual terminal
  port("ptmx", false, nullptr);
  fs::create_directories(byId);
  std::ofstream(byId / "usb-FTDI_FT232R-if00-port0") << "";

  std::vector<std::string> list = {"stale"};
  // Ports without "device" and those whose type is 0 are left out; a port with no type file stays.
  // Names sort by prefix and then by number (ttyS2 before ttyS10), by-id entries follow as full
  // paths, and the old "stale" entry is gone.
  FillCOMPortList(&list, tty.string(), byId.string());
  EXPECT_EQ(list, (std::vector<std::string>{"ttyACM3", "ttyS0", "ttyS2", "ttyS10", "ttyUSB0",
                                            (byId / "usb-FTDI_FT232R-if00-port0").string()}));

  // Folders that do not exist give an empty list rather than an exception.
  FillCOMPortList(&list, (root / "none").string(), (root / "none").string());
  EXPECT_TRUE(list.empty());

  try {
    // A null list throws Exception with the message checked below.
    FillCOMPortList(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "FillCOMPortList: параметр COMPortList не может быть nil");
  }
}

}  // namespace
