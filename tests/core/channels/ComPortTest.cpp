// The serial channel against a scripted line: construction, line-supply pulse, optical head,
// modem dialogues, carrier checks and parameter changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/channels/PCAComPort.h"
#include "core/channels/SerialPort.h"
#include "tests/support/FakeSerialPort.h"

namespace {

using TLog = std::vector<std::string>;

// The line-supply pulse: RTS and DTR raised, dropped and raised again, with the sleeps between
// them as the clock logs them.
const TLog kPulse = {"RTS 1", "sleep 5",  "DTR 1", "sleep 25", "RTS 0", "sleep 5",
                     "DTR 0", "sleep 25", "RTS 1", "sleep 5",  "DTR 1", "sleep 10"};

TLog Join(TLog a, const TLog& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Only the entries that start with one of the prefixes.
TLog Only(const TLog& log, const std::vector<std::string>& prefixes) {
  TLog out;
  for (const auto& e : log)
    for (const auto& p : prefixes)
      if (e.rfind(p, 0) == 0) {
        out.push_back(e);
        break;
      }
  return out;
}

class ComPort : public ::testing::Test {
 protected:
  static TChannelParams Params(TSerialMode mode, uint32_t baud = 9600) {
    TChannelParams p;
    p.ChannelType = TChannelType::Serial;
    p.PortName = "ttyS1";
    p.BaudRate = baud;
    p.SerialMode = mode;
    return p;
  }
  std::unique_ptr<TPCAComPort> Make(const TChannelParams& p) {
    // Every channel gets a new port on the same fake line, so the line's state and log carry over
    // between the channels of one test.
    return std::make_unique<TPCAComPort>(p, clock_, line_->NewPort());
  }
  // A channel built and with the construction's log entries cleared.
  std::unique_ptr<TPCAComPort> Ready(const TChannelParams& p) {
    auto channel = Make(p);
    EXPECT_EQ(channel->LastError(), pceOK) << channel->LastErrorText();
    // Construction logs its own steps; clearing them lets a test see only what Open, Close or
    // SetParams does.
    line_->ClearLog();
    return channel;
  }
  TLog Writes() const { return Only(line_->Log(), {"write"}); }

  // line_ is declared before clock_, so it is built first; clock_ is made from it, which is why
  // sleeps show up in the line's log.
  std::shared_ptr<TFakeSerialLine> line_ = std::make_shared<TFakeSerialLine>();
  TFakeLineClock clock_{line_};
};

TEST_F(ComPort, ConstructionOpensAndConfiguresThePortByMode) {
  struct TCase {
    TSerialMode mode;
    TLog log;
  };
  // The port opened by this system's device path for its name (/dev/ttyS1, \\.\ttyS1).
  const std::string opening = "open " + SerialPortPath("ttyS1");
  // Every mode ends with a 250 ms sleep. Direct drops both lines, the optical head raises both,
  // and the phone modem drops then raises them.
  const std::vector<TCase> cases = {
      {TSerialMode::Direct, {opening, "baud 9600", "DTR 0", "RTS 0", "sleep 250"}},
      {TSerialMode::OpticalHead, {opening, "baud 9600", "DTR 1", "RTS 1", "sleep 250"}},
      {TSerialMode::PhoneModem, {opening, "baud 9600", "DTR 0", "RTS 0", "DTR 1", "RTS 1", "sleep 250"}},
  };
  for (const TCase& c : cases) {
    line_->ClearLog();
    auto channel = Make(Params(c.mode));
    EXPECT_EQ(channel->LastError(), pceOK);
    EXPECT_EQ(line_->Log(), c.log);
  }
  TChannelParams full = Params(TSerialMode::Direct);
  // A full device path is opened as given, not turned into a system path.
  full.PortName = "/dev/pts/7";
  line_->ClearLog();
  Make(full);
  EXPECT_EQ(line_->Log().front(), "open /dev/pts/7");
}

TEST_F(ComPort, ConstructionFailuresLeaveTheCodeAndNoPort) {
  struct TCase {
    const char* name;
    std::function<void(TFakeSerialLine&)> setup;
    TSerialMode mode;
    int error;
    const char* text;
    const char* cause;  // in the cause that follows the code's text; null: none
  };
  // Each open result maps to a code, and its detail has to contain the cause; an unknown open
  // failure also gives pceComPortNotFound. Missing CTS in radio mode gives pceModemNotFound with
  // no detail.
  const std::vector<TCase> cases = {
      {"busy", [](TFakeSerialLine& l) { l.OpenResult = ISerialPort::TOpenResult::Busy; }, TSerialMode::Direct,
       pcePortBusy, "Порт занят другим приложением.", "занят другой программой"},
      {"no right", [](TFakeSerialLine& l) { l.OpenResult = ISerialPort::TOpenResult::NoPermission; },
       TSerialMode::Direct, pcePortInitFailed, "Инициализация порта выполнена с ошибкой.",
       "Нет прав на порт"},
      {"missing", [](TFakeSerialLine& l) { l.OpenResult = ISerialPort::TOpenResult::NotFound; },
       TSerialMode::Direct, pceComPortNotFound, "Com-порт не найден.", "нет в системе"},
      {"other", [](TFakeSerialLine& l) { l.OpenResult = ISerialPort::TOpenResult::Failed; },
       TSerialMode::Direct, pceComPortNotFound, "Com-порт не найден.", "не открывается"},
      {"settings", [](TFakeSerialLine& l) { l.ConfigureOk = false; }, TSerialMode::Direct, pcePortInitFailed,
       "Инициализация порта выполнена с ошибкой.", "не удалось установить скорость 9600 бод"},
      {"no modem", [](TFakeSerialLine& l) { l.CTS = false; }, TSerialMode::RadioModem, pceModemNotFound,
       "Модем не найден.", nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh line per case keeps one case's setup out of the next.
    line_ = std::make_shared<TFakeSerialLine>();
    c.setup(*line_);
    auto channel = Make(Params(c.mode));
    EXPECT_EQ(channel->LastError(), c.error);
    EXPECT_EQ(PCAErrorText(channel->LastError()), c.text);
    if (c.cause) {
      EXPECT_NE(channel->LastErrorDetail().find(c.cause), std::string::npos) << channel->LastErrorDetail();
      // With a detail, the full text is the code's text, a space, then the detail.
      EXPECT_EQ(channel->LastErrorText(), std::string(c.text) + " " + channel->LastErrorDetail());
    } else {
      EXPECT_EQ(channel->LastErrorText(), c.text);
    }
    EXPECT_FALSE(channel->PortOpen());
    // Open keeps the reason rather than dialling on a port that is not there.
    EXPECT_EQ(channel->Open(), -1);
    EXPECT_EQ(channel->LastError(), c.error);
  }
  // A channel made with TCP parameters refuses them with pceInvalidPCAType.
  TPCAComPort tcp(
      [] {
        TChannelParams p;
        p.ChannelType = TChannelType::Tcp;
        return p;
      }(),
      clock_, line_->NewPort());
  EXPECT_EQ(tcp.LastError(), pceInvalidPCAType);
}

TEST_F(ComPort, DirectLinePulsesTheSupplyOnlyWhenAsked) {
  TChannelParams p = Params(TSerialMode::Direct);
  auto plain = Ready(p);
  // Without LineSupply, a direct line's Open leaves RTS and DTR untouched and logs nothing.
  EXPECT_EQ(plain->Open(), 0);
  EXPECT_TRUE(line_->Log().empty());  // RTS and DTR untouched

  p.LineSupply = true;
  auto powered = Ready(p);
  EXPECT_EQ(powered->Open(), 0);
  // With LineSupply, Open logs exactly the pulse and leaves both lines up.
  EXPECT_EQ(line_->Log(), kPulse);
  EXPECT_TRUE(line_->RTS && line_->DTR);

  line_->ClearLog();
  EXPECT_EQ(powered->Close(), 0);
  // Close then drops DTR and RTS and waits 250 ms.
  EXPECT_EQ(line_->Log(), (TLog{"DTR 0", "RTS 0", "sleep 250"}));
}

TEST_F(ComPort, OpticalHeadGetsItsSpeedCodeAt9600) {
  auto channel = Ready(Params(TSerialMode::OpticalHead, 57600));
  EXPECT_EQ(channel->Open(), 0);
  // After the pulse the port drops to 9600, lowers RTS, writes the speed code for 57600 (0x11,
  // 17), raises RTS and only then takes the working rate.
  EXPECT_EQ(line_->Log(), Join(kPulse, {"baud 9600", "RTS 0", "sleep 100", "write \\x11", "sleep 100",
                                        "RTS 1", "sleep 100", "baud 57600"}));
  EXPECT_EQ(line_->BaudRate, 57600u);

  struct TCase {
    uint32_t baud;
    uint8_t code;
  };
  // Rates not in the table, such as 38400 and 4800, get 22, the same code as 9600.
  for (const TCase c :
       {TCase{2400, 26}, {9600, 22}, {19200, 19}, {57600, 17}, {115200, 16}, {38400, 22}, {4800, 22}})
    EXPECT_EQ(OpticalSpeedCode(c.baud), c.code) << c.baud;
}

TEST(PhoneModemReplies, FirstCommandAndInitialisationRules) {
  struct TCase {
    std::string reply;
    bool answered, initAccepted;
  };
  // The two checks differ case by case. "0" with no line end counts as an accepted initialisation
  // but not as an answer; "O\r\n" is an answer but not an accepted initialisation. "ATV0E" fails
  // as an answer, while "ATV0E0" passes both. A bare line end, "ERROR\r", "4\r" and an empty reply
  // fail both.
  const std::vector<TCase> cases = {
      {"0\r", true, true},     {"0", false, true},        {"\r\n", false, false}, {"\r\nOK\r\n", true, true},
      {"OK", true, true},      {"O\r\n", true, false},    {"ATV0E", false, true}, {"ATV0E0", true, true},
      {"\r\n0\r", true, true}, {"ERROR\r", false, false}, {"", false, false},     {"4\r", false, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PhoneModemAnswered(c.reply), c.answered) << TFakeSerialLine::Printable(c.reply);
    EXPECT_EQ(PhoneModemInitAccepted(c.reply), c.initAccepted) << TFakeSerialLine::Printable(c.reply);
  }
}

class PhoneModem : public ComPort {
 protected:
  // The number is fixed. `dial` chooses between dialling it and a plain ATd, and `tone` between
  // ATdt and ATdp.
  TChannelParams Phone(const std::string& init, bool dial, bool tone) {
    TChannelParams p = Params(TSerialMode::PhoneModem);
    p.ModemInit = init;
    p.DialNumber = dial;
    p.PhoneNumber = "84951234567";
    p.ToneDial = tone;
    return p;
  }
  // DCD up stands for a carrier on the line.
  void CarrierOn() { line_->DCD = true; }
};

TEST_F(PhoneModem, DialoguesThatConnect) {
  struct TCase {
    const char* name;
    std::string init;
    bool dial, tone;
    std::string firstReply;
    TLog writes;
  };
  // Every dialogue begins with the same first command. The initialisation string is sent with a CR
  // only when it is not empty, and a leased line sends ATd with no number; there, an echo of the
  // first command before "0\r" is still an answer.
  const std::vector<TCase> cases = {
      {"tone dial",
       "ATZ",
       true,
       true,
       "0\r",
       {"write ATV0E0Q0&C1&D2\\r", "write ATZ\\r", "write ATdt84951234567\\r"}},
      {"pulse dial, OK reply",
       "ATZ",
       true,
       false,
       "\r\nOK\r\n",
       {"write ATV0E0Q0&C1&D2\\r", "write ATZ\\r", "write ATdp84951234567\\r"}},
      {"leased line, no initialisation",
       "",
       false,
       true,
       "ATV0E0Q0&C1&D2\r0\r",
       {"write ATV0E0Q0&C1&D2\\r", "write ATd\\r"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    line_ = std::make_shared<TFakeSerialLine>();
    auto channel = Ready(Phone(c.init, c.dial, c.tone));
    // OnWrite scripts the reply to an exact write; the third argument runs when that write
    // happens, here raising the carrier along with CONNECT.
    line_->OnWrite("ATV0E0Q0&C1&D2\r", c.firstReply);
    if (!c.init.empty()) line_->OnWrite(c.init + "\r", "0\r");
    const std::string dial =
        c.dial ? std::string(c.tone ? "ATdt" : "ATdp") + "84951234567\r" : std::string("ATd\r");
    line_->OnWrite(dial, "CONNECT 9600\r", [this] { CarrierOn(); });
    EXPECT_EQ(channel->Open(), 0) << channel->LastErrorText();
    EXPECT_EQ(Writes(), c.writes);
    const TLog reads = Only(line_->Log(), {"read"});
    // Read entries log count/timeout/gap: the first command waits 2500 ms for its reply and
    // dialling 45000 ms, both with the phone mode's 500 ms byte gap.
    EXPECT_EQ(reads.back(), "read 255/45000/500");
    EXPECT_EQ(reads.front(), "read 255/2500/500");
  }
}

TEST_F(PhoneModem, DialoguesThatFail) {
  struct TCase {
    const char* name;
    std::function<void(TFakeSerialLine&)> script;
    int error;
    TLog writes;
  };
  // With no reply, or only a line end, the dialogue stops after the first command. A refused
  // initialisation stops after ATZ. "3\r" to the dial gives pceModemConnectFailed after +++ is
  // written. Without CTS nothing is written at all.
  const std::vector<TCase> cases = {
      {"no answer", [](TFakeSerialLine&) {}, pceModemInitFailed, {"write ATV0E0Q0&C1&D2\\r"}},
      {"only a line end",
       [](TFakeSerialLine& l) { l.OnWrite("ATV0E0Q0&C1&D2\r", "\r\n"); },
       pceModemInitFailed,
       {"write ATV0E0Q0&C1&D2\\r"}},
      {"initialisation refused",
       [](TFakeSerialLine& l) {
         l.OnWrite("ATV0E0Q0&C1&D2\r", "0\r");
         l.OnWrite("ATZ\r", "4\r");
       },
       pceModemInitFailed,
       {"write ATV0E0Q0&C1&D2\\r", "write ATZ\\r"}},
      {"no carrier",
       [](TFakeSerialLine& l) {
         l.OnWrite("ATV0E0Q0&C1&D2\r", "0\r");
         l.OnWrite("ATZ\r", "0\r");
         l.OnWrite("ATdt84951234567\r", "3\r");
       },
       pceModemConnectFailed,
       {"write ATV0E0Q0&C1&D2\\r", "write ATZ\\r", "write ATdt84951234567\\r", "write +++"}},
      {"CTS dropped", [](TFakeSerialLine& l) { l.CTS = false; }, pceModemNotFound, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    line_ = std::make_shared<TFakeSerialLine>();
    auto channel = Ready(Phone("ATZ", true, true));
    c.script(*line_);
    EXPECT_EQ(channel->Open(), -1);
    EXPECT_EQ(channel->LastError(), c.error);
    EXPECT_EQ(Writes(), c.writes);
  }
  EXPECT_EQ(PCAErrorText(pceModemConnectFailed), "Не удалось установить соединение с модемом.");
  EXPECT_EQ(PCAErrorText(pceModemInitFailed), "Инициализация модема не прошла.");
}

TEST_F(PhoneModem, CarrierAlreadyUpNeedsNoDialogue) {
  auto channel = Ready(Phone("ATZ", true, true));
  // With the carrier already up, Open skips the whole dialogue and writes nothing.
  line_->DCD = true;
  EXPECT_EQ(channel->Open(), 0);
  EXPECT_TRUE(line_->Log().empty());
}

TEST_F(PhoneModem, HangUpAndLostCarrier) {
  auto channel = Ready(Phone("", false, true));
  line_->DCD = true;
  ASSERT_EQ(channel->Open(), 0);
  const uint8_t frame[25] = {};
  size_t n = 0;
  EXPECT_EQ(channel->Write(frame, sizeof frame, n), 0);
  // The write timeout is 20 ms per byte plus 2000 ms: 25 bytes give 2500.
  EXPECT_EQ(line_->LastWriteTimeoutMs, 20 * 25 + 2000);  // long frames at low rates get time

  line_->DCD = false;  // the carrier drops
  const std::string before = line_->Written();
  // Without a carrier, Write fails before anything is sent and Read fails with pceConnectionLost.
  EXPECT_EQ(channel->Write(frame, sizeof frame, n), -1);
  EXPECT_EQ(channel->LastErrorText(), "Соединение потеряно.");
  EXPECT_EQ(line_->Written(), before);  // nothing went out
  uint8_t buffer[8];
  EXPECT_EQ(channel->Read(buffer, sizeof buffer, 100, n), -1);
  EXPECT_EQ(channel->LastError(), pceConnectionLost);

  line_->ClearLog();
  EXPECT_EQ(channel->Close(), 0);
  // A phone modem's Close writes +++, waits up to 1000 ms for a reply, cancels and purges, then
  // drops DTR and RTS.
  EXPECT_EQ(line_->Log(), (TLog{"write +++", "read 255/1000/500", "cancel", "purge", "DTR 0", "RTS 0"}));
}

class RadioModem : public ComPort {
 protected:
  TChannelParams Radio(const std::string& init) {
    TChannelParams p = Params(TSerialMode::RadioModem);
    p.ModemInit = init;
    p.RadioCallNumber = "42";
    return p;
  }
};

TEST_F(RadioModem, PromptCallAndHangUp) {
  auto channel = Ready(Radio("+++"));
  // The "+++" initialisation is answered with a prompt, then the call "c 42" is answered with the
  // carrier. The reads wait 5000 and 45000 ms with the radio mode's 1000 ms gap.
  line_->OnWrite("+++\r", "\r\ncmd:");
  line_->OnWrite("c 42\r", "CONNECTED\r", [this] { line_->DCD = true; });
  EXPECT_EQ(channel->Open(), 0);
  EXPECT_EQ(Writes(), (TLog{"write +++\\r", "write c 42\\r"}));
  EXPECT_EQ(Only(line_->Log(), {"read"}), (TLog{"read 255/5000/1000", "read 255/45000/1000"}));

  line_->ClearLog();
  EXPECT_EQ(channel->Close(), 0);
  // Hanging up writes three 0x03 bytes and "D\r" and leaves DTR and RTS both down.
  EXPECT_EQ(Writes(), (TLog{"write \\x03\\x03\\x03", "write D\\r"}));
  EXPECT_FALSE(line_->DTR || line_->RTS);
}

TEST_F(RadioModem, FailuresAndAnEmptyInitialisation) {
  {
    auto channel = Ready(Radio("X"));
    // An "ERR" reply to the initialisation ends Open with pceModemInitFailed after that single
    // write.
    line_->OnWrite("X\r", "ERR\r");
    EXPECT_EQ(channel->Open(), -1);
    EXPECT_EQ(channel->LastError(), pceModemInitFailed);
    EXPECT_EQ(Writes(), (TLog{"write X\\r"}));
  }
  line_ = std::make_shared<TFakeSerialLine>();
  // An empty initialisation string skips straight to the call; with no carrier the hang-up bytes
  // are still written.
  auto channel = Ready(Radio(""));
  EXPECT_EQ(channel->Open(), -1);  // the call finds no carrier
  EXPECT_EQ(channel->LastError(), pceModemConnectFailed);
  EXPECT_EQ(Writes(), (TLog{"write c 42\\r", "write \\x03\\x03\\x03", "write D\\r"}));
}

TEST_F(ComPort, ReadsUseTheByteGapOfTheModeAndTimeOutEmpty) {
  struct TCase {
    TSerialMode mode;
    std::string read;
  };
  // The byte gap in each read entry depends on the mode: 25 ms for direct and optical, 500 for a
  // phone modem, 1000 for a radio modem.
  for (const TCase& c :
       {TCase{TSerialMode::Direct, "read 8/300/25"}, TCase{TSerialMode::OpticalHead, "read 8/300/25"},
        TCase{TSerialMode::PhoneModem, "read 8/300/500"},
        TCase{TSerialMode::RadioModem, "read 8/300/1000"}}) {
    line_ = std::make_shared<TFakeSerialLine>();
    line_->DCD = true;
    auto channel = Ready(Params(c.mode));
    uint8_t buffer[8];
    // n starts at 9 to show that a timed-out read sets it to 0; the failure also logs a cancel and
    // a purge.
    size_t n = 9;
    EXPECT_EQ(channel->Read(buffer, 8, 300, n), -1);  // nothing waiting
    EXPECT_EQ(channel->LastError(), pceReadError);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(line_->Log(), (TLog{c.read, "cancel", "purge"}));

    // Three fed bytes, fewer than the eight asked for, are returned with 0 and n = 3.
    line_->Feed("abc");
    EXPECT_EQ(channel->Read(buffer, 8, 300, n), 0);
    EXPECT_EQ(n, 3u);
  }
}

TEST_F(ComPort, WriteDiscardsWhatWaitsFirst) {
  auto channel = Ready(Params(TSerialMode::Direct));
  line_->Feed("stale");
  const uint8_t data[3] = {1, 2, 3};
  size_t n = 0;
  EXPECT_EQ(channel->Write(data, 3, n), 0);
  EXPECT_EQ(n, 3u);
  // Input is purged before the write, so the stale bytes cannot be read back afterwards.
  EXPECT_EQ(line_->Log(), (TLog{"purge", "write \\x01\\x02\\x03"}));
  uint8_t buffer[8];
  EXPECT_EQ(channel->Read(buffer, 8, 10, n), -1);  // the stale bytes are gone
}

TEST_F(ComPort, ParametersAndTheirChanges) {
  TChannelParams phone = Params(TSerialMode::PhoneModem);
  phone.DialNumber = true;
  phone.PhoneNumber = "123";
  auto channel = Ready(phone);
  TChannelParams got;
  EXPECT_EQ(channel->GetParams(got), 0);
  EXPECT_EQ(got, phone);

  struct TCase {
    const char* name;
    std::function<void(TChannelParams&)> change;
    bool same, differ;
  };
  // SameParams is false only for another port or channel type. ParamsDiffer is true for the rate,
  // mode, number and dial flag. A new initialisation string counts as neither.
  const std::vector<TCase> cases = {
      {"unchanged", [](TChannelParams&) {}, true, false},
      {"rate", [](TChannelParams& p) { p.BaudRate = 19200; }, true, true},
      {"mode", [](TChannelParams& p) { p.SerialMode = TSerialMode::Direct; }, true, true},
      {"number", [](TChannelParams& p) { p.PhoneNumber = "456"; }, true, true},
      {"connect type", [](TChannelParams& p) { p.DialNumber = false; }, true, true},
      {"init string", [](TChannelParams& p) { p.ModemInit = "ATZ"; }, true, false},
      {"other port", [](TChannelParams& p) { p.PortName = "ttyS2"; }, false, false},
      {"other type", [](TChannelParams& p) { p.ChannelType = TChannelType::Tcp; }, false, false},
  };
  for (const TCase& c : cases) {
    TChannelParams p = phone;
    c.change(p);
    EXPECT_EQ(channel->SameParams(p), c.same) << c.name;
    EXPECT_EQ(channel->ParamsDiffer(p), c.differ) << c.name;
  }

  TChannelParams other = phone;
  other.PortName = "ttyS2";
  // Another port is refused with a text, and another channel type with pceInvalidPCAType.
  EXPECT_EQ(channel->SetParams(other), -1);
  EXPECT_EQ(channel->LastErrorText(), "Неверное имя порта.");
  other = phone;
  other.ChannelType = TChannelType::Tcp;
  EXPECT_EQ(channel->SetParams(other), -1);
  EXPECT_EQ(channel->LastError(), pceInvalidPCAType);

  // A new number drops the line; a new rate goes to the port at once.
  TChannelParams next = phone;
  next.PhoneNumber = "456";
  next.BaudRate = 19200;
  line_->ClearLog();
  EXPECT_EQ(channel->SetParams(next), 0);
  // The new rate is logged first, then both lines drop for the new number.
  EXPECT_EQ(line_->Log(), (TLog{"baud 19200", "DTR 0", "RTS 0"}));
  EXPECT_EQ(channel->GetParams(got), 0);
  EXPECT_EQ(got, next);

  // Switching to a direct line sets both lines to its supply flag.
  next.SerialMode = TSerialMode::Direct;
  next.LineSupply = true;
  line_->ClearLog();
  EXPECT_EQ(channel->SetParams(next), 0);
  // Both lines are dropped and then raised, since LineSupply is set.
  EXPECT_EQ(line_->Log(), (TLog{"DTR 0", "RTS 0", "DTR 1", "RTS 1"}));
}

TEST_F(ComPort, LineStateFollowsDSRAndDestructionClosesThePort) {
  auto channel = Ready(Params(TSerialMode::Direct));
  // LineState is 0 while DSR is up, and pceDeviceUndefined when it drops.
  EXPECT_EQ(channel->LineState(), 0);
  line_->DSR = false;
  EXPECT_EQ(channel->LineState(), pceDeviceUndefined);
  EXPECT_EQ(PCAErrorText(channel->LineState()), "Подключенное устройство неопределяется.");
  channel.reset();
  // Destruction logs the same steps as a direct line's Close, then closes the port, which ends up
  // marked not open.
  EXPECT_EQ(line_->Log(), (TLog{"DTR 0", "RTS 0", "sleep 250", "close"}));
  EXPECT_FALSE(line_->Open);
}

}  // namespace

TEST(ComPortNames, OnlyComAndANumberAboveZeroInNumberOrder) {
  struct TCase {
    std::vector<std::string> Devices;
    std::vector<std::string> Listed;
  };
  const TCase cases[] = {
      {{"COM10", "COM3", "COM1"}, {"COM1", "COM3", "COM10"}},
      {{"COM0", "COMX", "COM", "COM-1", "LPT1", "COM2A", "NUL"}, {}},
      {{"com5", "Com2", "COM12", "COM03"}, {"Com2", "COM03", "com5", "COM12"}},
      {{"PhysicalDrive0", "COM7", "GLOBALROOT", "COM7"}, {"COM7", "COM7"}},
      {{}, {}},
  };
  // A name counts when it is "COM" in any letter case followed only by digits giving a number
  // above zero; a leading zero is allowed ("COM03" is 3). Names keep their spelling, sort by
  // number, and duplicates stay.
  for (const TCase& c : cases) EXPECT_EQ(ComPortNamesInOrder(c.Devices), c.Listed);
}
