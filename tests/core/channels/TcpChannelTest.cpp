/*
 * Tests the channel layer: the table of error texts by code, the factory that picks a channel
 * class by record type, and the TCP channel. The TCP tests cover address checks, connect failures,
 * reconnects, read timeouts, lost links, the connect time limit and parameter comparison. They use
 * real loopback sockets: a port nobody listens on, a TLumPeer that answers frames, or a listener
 * with a full queue. Pauses go through a TFakeClock whose recorded sleeps are checked. The serial
 * case in the factory test gets its port from a fake line installed with SetSerialPortFactory, and
 * the factory is reset at the end so later tests get the default.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/channels/ChannelFactory.h"
#include "core/channels/PCAComPort.h"
#include "core/channels/PCAEthernetTCP.h"
#include "tests/support/FakeSerialPort.h"
#include "tests/support/LumPeer.h"

namespace {

using namespace std::chrono_literals;

// Each listed code maps to its fixed text, and code 0 maps to the empty string.
TEST(PCAErrorText, EveryCodeHasItsText) {
  struct TRow {
    int code;
    const char* text;
  };
  const std::vector<TRow> rows = {
      {0, ""},
      {1, "Действие не реализовано."},
      {2, "Не было начальной инициализации модуля."},
      {3, "Неверный Handle."},
      {4, "Неверный тип PCA."},
      {5, "Превышено время ожидания."},
      {10, "Порт занят другим приложением."},
      {11, "Com-порт не найден."},
      {12, "Ошибка записи в порт"},
      {13, "Ошибка чтения из порта"},
      {14, "Модем не найден."},
      {15, "Неверное имя порта."},
      {16, "Не удалось установить соединение с модемом."},
      {17, "Инициализация модема не прошла."},
      {18, "Ошибка при создании сокета."},
      {19, "Удаленный сервер не найден."},
      {20, "Неверные IP и порт."},
      {21, "Неверные адрес."},
      {22, "Соединение потеряно."},
      {23, "Инициализация порта выполнена с ошибкой."},
      {24, "Подключенное устройство неопределяется."},
      {25, "Нет соединения с оптической приставкой."},
  };
  for (const TRow& r : rows) EXPECT_EQ(PCAErrorText(r.code), r.text) << r.code;
  // Gaps between listed codes, codes above the last one, and negative codes all give the
  // unknown-code text.
  for (const int unknown : {6, 7, 9, 26, -1, 1000})
    EXPECT_EQ(PCAErrorText(unknown), "Неизвестный код ошибки.") << unknown;
}

// TCP parameters from an address and a port; every other field keeps its default.
TChannelParams Tcp(const std::string& address, uint16_t port) {
  TChannelParams p;
  p.ChannelType = TChannelType::Tcp;
  p.IPAddress = address;
  p.Port = port;
  return p;
}

TEST(ChannelFactory, BuildsTheChannelOfTheRecordType) {
  auto line = std::make_shared<TFakeSerialLine>();
  // Each port the factory makes comes from the shared fake line, and the line's log records the
  // opens.
  SetSerialPortFactory([line] { return line->NewPort(); });
  TFakeClock clock;
  TChannelParams serial;
  serial.ChannelType = TChannelType::Serial;
  serial.PortName = "ttyUSB0";
  serial.BaudRate = 9600;
  auto c1 = CreateChannel(serial, clock);
  EXPECT_NE(dynamic_cast<TPCAComPort*>(c1.get()), nullptr);
  EXPECT_EQ(c1->LastError(), pceOK);
  // A bare port name is opened under /dev/.
  EXPECT_EQ(line->Log().front(), "open /dev/ttyUSB0");
  auto c2 = CreateChannel(Tcp("127.0.0.1", 5000), clock);
  EXPECT_NE(dynamic_cast<TPCAEthernetTCP*>(c2.get()), nullptr);
  EXPECT_EQ(c2->LastError(), pceOK);
  // Parameters left at their defaults produce no channel at all.
  EXPECT_EQ(CreateChannel(TChannelParams{}, clock), nullptr);
  SetSerialPortFactory({});
}

// A port on the loopback interface where nobody listens.
uint16_t ClosedPort() {
  // Binding with port 0 lets the kernel choose a free port, which getsockname reads back. Closing
  // the socket then leaves that port with no listener.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

class TcpChannel : public ::testing::Test {
 protected:
  TFakeClock clock_;
};

TEST_F(TcpChannel, InvalidAddressAtConstructionAndAtOpen) {
  // An octet above 255, an empty string, a host name and addresses with three or five parts are
  // all rejected at construction. Open then refuses again, and no socket is made.
  for (const char* address : {"192.168.1.300", "", "localhost", "1.2.3", "1.2.3.4.5"}) {
    TPCAEthernetTCP channel(Tcp(address, 80), clock_);
    EXPECT_EQ(channel.LastError(), pceInvalidAddress) << address;
    EXPECT_EQ(channel.Socket(), -1);
    EXPECT_EQ(channel.Open(), -1);
    EXPECT_EQ(channel.LastErrorText(), "Неверные адрес.");
  }
  TChannelParams serial;
  serial.ChannelType = TChannelType::Serial;
  // Serial-type parameters given to the TCP channel are rejected as the wrong channel type.
  TPCAEthernetTCP wrongType(serial, clock_);
  EXPECT_EQ(wrongType.LastError(), pceInvalidPCAType);
}

TEST_F(TcpChannel, ClosedPortIsServerNotFound) {
  TPCAEthernetTCP channel(Tcp("127.0.0.1", ClosedPort()), clock_);
  EXPECT_EQ(channel.Open(), -1);
  EXPECT_EQ(PCAErrorText(channel.LastError()), "Удаленный сервер не найден.");
  // The log keeps the code's text and adds where and why.
  EXPECT_EQ(channel.LastErrorText(), "Удаленный сервер не найден. " + channel.LastErrorDetail());
  EXPECT_NE(channel.LastErrorText().find("соединение отклонено"), std::string::npos)
      << channel.LastErrorText();
  // A failed connect records only the 50 ms pause. The reconnect test shows that a successful one
  // adds a 500 ms pause as well.
  EXPECT_TRUE(clock_.Sleeps().size() == 1 && clock_.Sleeps()[0] == 50ms);
}

TEST_F(TcpChannel, ReopeningConnectsAFreshSocket) {
  // The peer answers each frame it receives with LumReplyTo of that frame. The loop below expects
  // the reply to have the frame's length.
  TLumPeer peer([](const TDevByteArray& r) { return TPeerAnswer{LumReplyTo(r, 0)}; });
  TPCAEthernetTCP channel(Tcp("127.0.0.1", peer.Port()), clock_);
  TLumHeader h;
  const TDevByteArray frame = BuildLumFrame(h);
  for (int round = 1; round <= 2; ++round) {
    ASSERT_EQ(channel.Open(), 0) << channel.LastErrorText();
    size_t n = 0;
    ASSERT_EQ(channel.Write(frame.data(), frame.size(), n), 0);
    EXPECT_EQ(n, frame.size());
    uint8_t reply[64];
    size_t got = 0, total = 0;
    // A reply may arrive in pieces, so reads accumulate until a frame's worth is in or a read
    // fails.
    while (total < frame.size() && channel.Read(reply + total, sizeof reply - total, 1000, got) == 0)
      total += got;
    EXPECT_EQ(total, frame.size());
    EXPECT_EQ(channel.Close(), 0);
    EXPECT_EQ(channel.Socket(), -1);
    // The peer counts accepted connections, so reaching round n shows that every Open made a new
    // connection after Close.
    EXPECT_EQ(peer.Connections(), round);
  }
  // The pauses around each connect go through the clock.
  EXPECT_EQ(clock_.Sleeps(), (std::vector<IClock::Duration>{50ms, 500ms, 50ms, 500ms}));
}

TEST_F(TcpChannel, SilenceReadsNothingAndAClosedPeerEndsTheStream) {
  bool closeNext = false;
  // closeNext is captured by reference. Until it is set, the peer stays silent; after that, it
  // closes the connection on the next frame.
  TLumPeer peer([&closeNext](const TDevByteArray&) { return TPeerAnswer{{}, closeNext}; });
  TPCAEthernetTCP channel(Tcp("127.0.0.1", peer.Port()), clock_);
  ASSERT_EQ(channel.Open(), 0);
  uint8_t buffer[32];
  size_t got = 99;
  const auto start = std::chrono::steady_clock::now();
  // got starts at 99 to show that a timed-out read resets it to 0. The wall-clock bounds show the
  // 100 ms timeout really waits rather than going through the fake clock.
  EXPECT_EQ(channel.Read(buffer, sizeof buffer, 100, got), -1);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 90ms);
  EXPECT_LT(waited, 1s);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(channel.LastError(), pceReadError);

  closeNext = true;
  const TDevByteArray frame = BuildLumFrame(TLumHeader{});
  size_t n = 0;
  ASSERT_EQ(channel.Write(frame.data(), frame.size(), n), 0);
  // A peer that closes is reported as pceServerNotFound, unlike silence, which is a read error.
  EXPECT_EQ(channel.Read(buffer, sizeof buffer, 1000, got), -1);
  EXPECT_EQ(channel.LastError(), pceServerNotFound);
}

TEST_F(TcpChannel, ReadAndWriteWithoutAConnectionAreALostLink) {
  // The channel is never opened, so the port number plays no part.
  TPCAEthernetTCP channel(Tcp("127.0.0.1", 1), clock_);
  uint8_t b[4] = {};
  size_t n = 0;
  EXPECT_EQ(channel.Read(b, 4, 10, n), -1);
  EXPECT_EQ(channel.LastErrorText(), "Соединение потеряно.");
  EXPECT_EQ(channel.Write(b, 4, n), -1);
  EXPECT_EQ(channel.LastError(), pceConnectionLost);
}

// A listener whose accept queue is full drops further connection attempts: the connect would
// hang without its own time limit.
TEST_F(TcpChannel, ConnectHasATimeLimit) {
  // With a backlog of 0 and four non-blocking connects, the listener's accept queue is full before
  // the channel tries to connect.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listener, 0);
  socklen_t len = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    const int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(f);
  }
  TPCAEthernetTCP channel(Tcp("127.0.0.1", ntohs(a.sin_port)), clock_);
  // With a 200 ms limit, Open must fail well within the 1500 ms bound.
  channel.SetConnectTimeoutMs(200);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(channel.Open(), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  EXPECT_EQ(channel.LastError(), pceServerNotFound);
  for (int f : fillers) ::close(f);
  ::close(listener);
}

TEST_F(TcpChannel, ParametersNameTheEndpointForGood) {
  TPCAEthernetTCP channel(Tcp("10.0.0.5", 4001), clock_);
  TChannelParams got;
  EXPECT_EQ(channel.GetParams(got), 0);
  // GetParams returns exactly the parameters the channel was built with.
  EXPECT_EQ(got, Tcp("10.0.0.5", 4001));
  EXPECT_TRUE(channel.SameParams(Tcp("10.0.0.5", 4001)));
  EXPECT_FALSE(channel.ParamsDiffer(Tcp("10.0.0.5", 4001)));
  EXPECT_TRUE(channel.ParamsDiffer(Tcp("10.0.0.5", 4002)));

  // SetParams accepts only the same endpoint. Another address fails with the invalid IP and port
  // text, and serial parameters fail as the wrong type.
  EXPECT_EQ(channel.SetParams(Tcp("10.0.0.5", 4001)), 0);
  EXPECT_EQ(channel.SetParams(Tcp("10.0.0.6", 4001)), -1);
  EXPECT_EQ(channel.LastErrorText(), "Неверные IP и порт.");
  TChannelParams serial;
  serial.ChannelType = TChannelType::Serial;
  EXPECT_EQ(channel.SetParams(serial), -1);
  EXPECT_EQ(channel.LastError(), pceInvalidPCAType);
  EXPECT_FALSE(channel.SameParams(serial));
}

}  // namespace
