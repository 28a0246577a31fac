// The device object against a scripted meter on a loopback TCP connection.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/channels/PCAEthernetTCP.h"
#include "core/lum/Vorn.h"
#include "tests/support/FakeSerialPort.h"
#include "tests/support/LumPeer.h"

namespace {

using namespace std::chrono_literals;

// Prefix of the read-error text. The wrong-length cases append the expected and received byte
// counts to it, while a peer closing mid-frame leaves it bare.
const std::string kReadErrorText =
    "ошибка чтения из порта / количество прочитанных данных несоответствует ожидаемому";

// Yields n bytes counting up from first, wrapping through the uint8_t cast; e.g. Payload(3, 0x30)
// is 0x30 0x31 0x32. Different first values let a test tell which reply's data it received.
TDevByteArray Payload(size_t n, uint8_t first = 1) {
  TDevByteArray p(n);
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(first + i);
  return p;
}

// a is taken by value, so a braced literal can be the first argument and the result is a fresh
// array holding a followed by b.
TDevByteArray Concat(TDevByteArray a, const TDevByteArray& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class VornOverTcp : public ::testing::Test {
 protected:
  // Used for both phases through OverrideTimeouts, so silent and timed-out exchanges end quickly.
  // SilenceIsNoAnswerWithinTheTimeout relies on this to finish in under a second.
  static constexpr int kTimeoutMs = 150;

  // Replaces any earlier peer and device, so a loop may call it once per case and each case starts
  // on a fresh connection. The device gets address 1 and type code 10, which the request header
  // must carry, and its channel is opened here before any exchange.
  void Start(TLumPeer::THandler handler) {
    peer_ = std::make_unique<TLumPeer>(std::move(handler));
    TChannelParams params;
    params.ChannelType = TChannelType::Tcp;
    params.IPAddress = "127.0.0.1";
    params.Port = peer_->Port();
    device_ = std::make_unique<TVorn>(params, clock_);
    device_->SetDeviceAddress(1);
    device_->SetDeviceTypeCode(10);
    device_->OverrideTimeouts(kTimeoutMs, kTimeoutMs);
    ASSERT_EQ(device_->Channel()->Open(), 0) << device_->Channel()->LastErrorText();
  }
  // Every request answered the same way.
  void StartAnswering(std::function<TDevByteArray(const TDevByteArray&)> reply) {
    // Only the answer's bytes are given; its other fields keep their defaults.
    Start([reply](const TDevByteArray& request) { return TPeerAnswer{reply(request)}; });
  }

  // expected is in and out. In these tests, zero with an empty buffer accepts a payload of any
  // length and comes back as its size. A nonzero value with a buffer of that size demands exactly
  // that many bytes.
  bool Read(uint8_t command, int& expected, TDevByteArray& buffer) {
    TLumRequestFields fields;
    fields.Command = command;
    return device_->ReadCommand(fields, expected, buffer);
  }
  // A read of a fixed length.
  bool ReadFixed(int length, int& got, TDevByteArray& buffer) {
    // Length and buffer size must agree, or ReadCommand rejects the arguments before any exchange
    // (see ReadArgumentsThatDoNotAgreeFailBeforeAnyExchange). Command 2 is the read most peers
    // here script against.
    got = length;
    buffer.assign(length, 0);
    return Read(2, got, buffer);
  }

  TFakeClock clock_;
  std::unique_ptr<TLumPeer> peer_;
  std::unique_ptr<TVorn> device_;
};

TEST_F(VornOverTcp, ReadSendsTheRequestAndReturnsThePayload) {
  StartAnswering([](const TDevByteArray& r) { return LumReplyTo(r, 0, Payload(12)); });
  int length = 0;
  TDevByteArray buffer;
  ASSERT_TRUE(ReadFixed(12, length, buffer));
  EXPECT_EQ(device_->SignedStatus(), dsOK);
  EXPECT_EQ(length, 12);
  EXPECT_EQ(buffer, Payload(12));
  ASSERT_EQ(peer_->Requests().size(), 1u);
  // A read request echoes the command, address and type code set in Start and declares no payload,
  // so Length is 0.
  const TLumHeader request = DecodeLumHeader(peer_->Requests()[0].data());
  EXPECT_EQ(request.Command, 2);
  EXPECT_EQ(request.Length, 0);
  EXPECT_EQ(request.DeviceAddress, 1);
  EXPECT_EQ(request.DeviceTypeCode, 10);
}

// Stray bytes before the reply and foreign bytes where the header is not compared.
TEST_F(VornOverTcp, ReplyIsFoundBehindStrayBytesAndDespiteUncomparedFields) {
  struct TCase {
    const char* name;
    std::function<TDevByteArray(const TDevByteArray&)> reply;
  };
  const std::vector<TCase> cases = {
      {"three stray bytes",
       [](const TDevByteArray& r) {
         return Concat({0xAA, 0x00, 0x0A}, LumReplyTo(r, 0, Payload(12)));
       }},
      {"foreign bytes at offsets 2 and 12",
       [](const TDevByteArray& r) {
         // Word2 and Interval sit at offsets the device does not compare, so a reply with other
         // values there must still be matched.
         TLumHeader h = LumReplyHeader(DecodeLumHeader(r.data()), 0, 12);
         h.Word2 = 0x3377;
         h.Interval = 0x44;
         return BuildLumFrame(h, Payload(12));
       }},
      {"a stale write reply (no write bit) before the reply",
       [](const TDevByteArray& r) {
         TLumHeader stale = DecodeLumHeader(r.data());
         // With the write bit set, the frame answers a write of command 2 rather than this read,
         // and must be passed over to reach the real reply behind it.
         stale.Command = 2 | kLumWriteBit;
         return Concat(BuildLumFrame(stale), LumReplyTo(r, 0, Payload(12)));
       }},
  };
  // Start rebuilds the peer and device, so no skipped bytes or state carry over from one case to
  // the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartAnswering(c.reply);
    int length = 0;
    TDevByteArray buffer;
    EXPECT_TRUE(ReadFixed(12, length, buffer));
    EXPECT_EQ(device_->SignedStatus(), dsOK);
    EXPECT_EQ(buffer, Payload(12));
  }
}

TEST_F(VornOverTcp, StatusOfAReplyFoundBehindStrayBytesIsTheMeters) {
  // The stray bytes are skipped, and the status 7 of the reply behind them becomes the device
  // status, reported as dsDeviceBusy with its own text.
  StartAnswering([](const TDevByteArray& r) { return Concat({1, 2, 3}, LumReplyTo(r, 7)); });
  int length = 0;
  TDevByteArray buffer;
  EXPECT_FALSE(Read(2, length, buffer));
  EXPECT_EQ(device_->SignedStatus(), dsDeviceBusy);
  EXPECT_EQ(device_->GetErrorText(), "прибор занят");
}

TEST_F(VornOverTcp, WriteReplyWithoutTheWriteBitIsNoise) {
  Start([](const TDevByteArray& r) {
    TLumHeader h = LumReplyHeader(DecodeLumHeader(r.data()), 0, 0);
    // Clearing bit 7 of the echoed command drops the write bit. The reply then matches no awaited
    // header, and the write fails with dsNoHeader rather than being taken as an acknowledgement.
    h.Command &= 0x7F;
    return TPeerAnswer{BuildLumFrame(h)};
  });
  TLumRequestFields fields;
  fields.Command = 9;
  fields.Length = 3;
  const TDevByteArray data = Payload(3);
  EXPECT_FALSE(device_->WriteCommand(fields, data.data(), data.size()));
  EXPECT_EQ(device_->SignedStatus(), dsNoHeader);
  EXPECT_EQ(device_->GetErrorText(), "был получен не заголовок посылки ответа");
}

TEST_F(VornOverTcp, PayloadOfTheWrongLengthFailsWithTheCountsInTheText) {
  struct TCase {
    size_t sent;
    std::string text;
  };
  // Both too few and too many bytes fail. length reports the count actually received, and the text
  // gives 12 as expected and the real count, e.g. 10 or 14.
  for (const TCase& c : {TCase{10, ". Ожидалось, байт: 12, Прочитано, байт: 10"},
                         TCase{14, ". Ожидалось, байт: 12, Прочитано, байт: 14"}}) {
    const size_t sent = c.sent;
    StartAnswering([sent](const TDevByteArray& r) { return LumReplyTo(r, 0, Payload(sent)); });
    int length = 0;
    TDevByteArray buffer;
    EXPECT_FALSE(ReadFixed(12, length, buffer));
    EXPECT_EQ(length, static_cast<int>(c.sent));
    EXPECT_EQ(device_->SignedStatus(), dsReadError);
    EXPECT_EQ(device_->GetErrorText(), kReadErrorText + c.text);
  }
}

// Status 26 on a wrong length must not read as success to the caller.
TEST_F(VornOverTcp, WrongLengthWithCurrentPeriodStatusIsAReadError) {
  // Status 26 lets a full-length read succeed (see the next test), but with 10 bytes of the 12
  // expected the length check decides: dsReadError.
  StartAnswering([](const TDevByteArray& r) { return LumReplyTo(r, 26, Payload(10)); });
  int length = 0;
  TDevByteArray buffer;
  EXPECT_FALSE(ReadFixed(12, length, buffer));
  EXPECT_EQ(device_->SignedStatus(), dsReadError);
}

TEST_F(VornOverTcp, FullLengthReplySucceedsOnlyWithStatus0Or26) {
  // Only 0 and 26 succeed. Every status, including the failing 7, 15 and 4, comes back unchanged
  // as SignedStatus.
  for (const int status : {0, 26, 7, 15, 4}) {
    SCOPED_TRACE(status);
    StartAnswering([status](const TDevByteArray& r) { return LumReplyTo(r, status, Payload(12)); });
    int length = 0;
    TDevByteArray buffer;
    EXPECT_EQ(ReadFixed(12, length, buffer), status == 0 || status == 26);
    EXPECT_EQ(device_->SignedStatus(), status);
  }
}

TEST_F(VornOverTcp, ReadOfAnyLengthTakesStatus0Or26AndSizesTheBuffer) {
  for (const int status : {0, 26, 7}) {
    SCOPED_TRACE(status);
    StartAnswering([status](const TDevByteArray& r) { return LumReplyTo(r, status, Payload(37)); });
    int length = 0;
    TDevByteArray buffer;
    // With length 0 the payload of any length is taken for statuses 0 and 26. length becomes 37
    // even when status 7 fails the read, but the buffer is compared only on success.
    EXPECT_EQ(Read(2, length, buffer), status != 7);
    EXPECT_EQ(length, 37);
    EXPECT_EQ(device_->SignedStatus(), status);
    if (status != 7) {
      EXPECT_EQ(buffer, Payload(37));
    }
  }
}

TEST_F(VornOverTcp, SilenceIsNoAnswerWithinTheTimeout) {
  // An empty answer makes the peer send nothing. The one-second bound shows the 150 ms override is
  // in force rather than the TCP defaults of 3000 and 5000 (see TimeoutsFollowTheChannelKind).
  Start([](const TDevByteArray&) { return TPeerAnswer{}; });
  int length = 0;
  TDevByteArray buffer;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Read(2, length, buffer));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(device_->SignedStatus(), dsNoAnswer);
  EXPECT_EQ(device_->GetErrorText(), "нет ответа от прибора");
  // No bytes arrived, so the length passed in as 0 stays 0.
  EXPECT_EQ(length, 0);
}

TEST_F(VornOverTcp, PeerClosingMidFrameIsAReadError) {
  struct TCase {
    const char* name;
    size_t cut;  // bytes of the reply sent before the close
  };
  for (const TCase c : {TCase{"in the header", 10}, TCase{"in the payload", 30}}) {
    SCOPED_TRACE(c.name);
    const size_t cut = c.cut;
    Start([cut](const TDevByteArray& r) {
      TDevByteArray reply = LumReplyTo(r, 0, Payload(12));
      reply.resize(cut);
      // The second answer field makes the peer close the connection after sending the truncated
      // reply.
      return TPeerAnswer{reply, true};
    });
    int length = 0;
    TDevByteArray buffer;
    EXPECT_FALSE(ReadFixed(12, length, buffer));
    EXPECT_EQ(device_->SignedStatus(), dsReadError);
    // A close inside either the header or the payload yields the bare read-error text, with no
    // counts appended.
    EXPECT_EQ(device_->GetErrorText(), kReadErrorText);
  }
}

// The checksum rules. A read whose reply has a wrong checksum is asked for once more: a good second
// reply is taken as it is; a second wrong one is taken too, whether or not it equals the first (a
// meter that computes the checksum its own way, over data that changes between requests). A write,
// password or restart reply is never asked for again: the first request may already have acted.
TEST_F(VornOverTcp, WrongChecksumRules) {
  enum class TSpoil { First, Always };
  enum class TOp { Read, Write, Password };
  const struct {
    const char* what;
    TOp op;
    TSpoil spoil;
    // In a read case, the first payload byte becomes the call number, so the first and second
    // replies carry different data.
    bool changing;  // each reply carries other data
    // requests is how many requests the peer sees; accepted is the expected ChecksumAccepted
    // result.
    size_t requests;
    bool accepted;
  } cases[] = {
      {"one-off on a read is recovered", TOp::Read, TSpoil::First, false, 2, false},
      {"steady on a read, same data", TOp::Read, TSpoil::Always, false, 2, true},
      {"steady on a read, changing data", TOp::Read, TSpoil::Always, true, 2, true},
      {"one-off on a write", TOp::Write, TSpoil::First, false, 1, true},
      {"steady on a write", TOp::Write, TSpoil::Always, false, 1, true},
      {"on a password", TOp::Password, TSpoil::Always, false, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    Start([&calls, &c](const TDevByteArray& r) {
      ++calls;
      // A read reply carries 12 payload bytes; a write or password reply carries none.
      TDevByteArray reply = c.op == TOp::Read
                                ? LumReplyTo(r, 0, Payload(12, static_cast<uint8_t>(c.changing ? calls : 1)))
                                : LumReplyTo(r, 0);
      // Flipping the low bit of the last byte spoils the checksum. First spoils only the first
      // reply; Always spoils every reply.
      if (c.spoil == TSpoil::Always || calls == 1) reply.back() ^= 0x01;
      return TPeerAnswer{reply};
    });
    int length = 0;
    TDevByteArray buffer;
    TLumRequestFields fields;
    fields.Command = 9;
    bool ok = false;
    switch (c.op) {
      case TOp::Read:
        ok = ReadFixed(12, length, buffer);
        break;
      case TOp::Write:
        ok = device_->WriteCommand(fields, nullptr, 0);
        break;
      case TOp::Password:
        // Password kind 0 with a valid three-character password; its reply is spoiled like the
        // others.
        ok = device_->UnlockPassword(0, "Ab3");
        break;
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(device_->SignedStatus(), dsOK);
    // ChecksumAccepted is true when the reply taken had a wrong checksum. It is false only for the
    // read whose second reply was good. ok is true in every case.
    EXPECT_EQ(device_->ChecksumAccepted(), c.accepted);
    // Any request sent again went out before the reply that was taken.
    EXPECT_EQ(peer_->Requests().size(), c.requests);
    // The data is that of the reply taken: the second one.
    if (c.op == TOp::Read) {
      EXPECT_EQ(buffer, Payload(12, static_cast<uint8_t>(c.changing ? 2 : 1)));
    }
  }
}

// A slow meter's reply to a request that timed out arrives while the next request's answer is
// awaited: it is recognised by its header and skipped whole, not read as that answer, even when its
// payload holds bytes that look like the awaited header.
TEST_F(VornOverTcp, ALateReplyToATimedOutRequestIsSkippedWhole) {
  TDevByteArray late;
  // late is captured by reference: built while answering the first request, then sent ahead of the
  // second request's own reply.
  Start([&late](const TDevByteArray& r) {
    const TLumHeader request = DecodeLumHeader(r.data());
    if (request.Command == 2) {
      // No answer in time; it comes with the next request's, and its payload carries what looks
      // like the header of a reply to command 3 with other data.
      TLumHeader decoy = LumReplyHeader(request, 0, 12);
      decoy.Command = 3;
      const TDevByteArray decoyFrame = BuildLumFrame(decoy, Payload(12, 0x70));
      late = LumReplyTo(r, 0, TDevByteArray(decoyFrame.begin(), decoyFrame.begin() + 30));
      return TPeerAnswer{};
    }
    return TPeerAnswer{Concat(late, LumReplyTo(r, 0, Payload(12)))};
  });
  int length = 0;
  TDevByteArray buffer;
  // Thirty bytes are asked for to match the late payload. Nothing arrives in time, so the read
  // ends with dsNoAnswer and no late reply has been counted yet.
  EXPECT_FALSE(ReadFixed(30, length, buffer));
  EXPECT_EQ(device_->SignedStatus(), dsNoAnswer);
  EXPECT_EQ(device_->LateReplies(), 0);

  length = 12;
  buffer.assign(12, 0);
  // The peer sends the late frame, then the real reply. Only skipping the late frame by its
  // declared length reaches the real 12-byte payload instead of the decoy's bytes starting at
  // 0x70.
  ASSERT_TRUE(Read(3, length, buffer));
  EXPECT_EQ(buffer, Payload(12));
  // LateReplies counts the last exchange's late replies and falls back to 0 after an exchange
  // without one (see the next test). LateRepliesTotal keeps accumulating. Two requests show
  // nothing was sent again.
  EXPECT_EQ(device_->LateReplies(), 1);
  EXPECT_EQ(device_->LateRepliesTotal(), 1);
  EXPECT_EQ(peer_->Requests().size(), 2u);
}

// Without a request that timed out, a reply to another request is noise as ever; a late reply
// alone, with nothing after it, leaves the awaited answer missing.
TEST_F(VornOverTcp, OnlyRequestsThatTimedOutMakeAReplyLate) {
  int calls = 0;
  // The first request gets silence. The second gets only a reply to command 2. The third gets
  // another reply to command 2 and then its own 4-byte reply.
  Start([&calls](const TDevByteArray& r) {
    ++calls;
    TLumHeader other = DecodeLumHeader(r.data());
    // Whatever the request, this header claims to answer command 2, the read that timed out first.
    other.Command = 2;
    if (calls == 1) return TPeerAnswer{};
    if (calls == 2) return TPeerAnswer{BuildLumFrame(LumReplyHeader(other, 0, 0))};
    return TPeerAnswer{Concat(BuildLumFrame(LumReplyHeader(other, 0, 0)), LumReplyTo(r, 0, Payload(4)))};
  });
  int length = 0;
  TDevByteArray buffer;
  EXPECT_FALSE(ReadFixed(4, length, buffer));  // command 2: no answer
  auto readCommand3 = [&] {
    length = 4;
    buffer.assign(4, 0);
    return Read(3, length, buffer);
  };
  // The first reply to command 2 is recognised as late and skipped; nothing follows, so the read
  // of command 3 ends with dsNoAnswer.
  EXPECT_FALSE(readCommand3());  // command 2's late reply, then nothing
  EXPECT_EQ(device_->SignedStatus(), dsNoAnswer);
  EXPECT_EQ(device_->LateReplies(), 1);
  // Once its late reply has arrived, command 2 is no longer a timed-out request. The second reply
  // to it is skipped as plain noise, and LateReplies drops to 0 while the total stays 1.
  EXPECT_TRUE(readCommand3());  // another reply to command 2, no longer awaited: noise
  EXPECT_EQ(buffer, Payload(4));
  EXPECT_EQ(device_->LateReplies(), 0);
  EXPECT_EQ(device_->LateRepliesTotal(), 1);
}

TEST_F(VornOverTcp, ResynchronisationGivesUpAfter64KiBOfNoise) {
  StartAnswering([](const TDevByteArray& r) {
    // The noise before the reply is longer than kMaxResyncSkip, so the search gives up before
    // reaching the reply and reports dsNoHeader.
    return Concat(TDevByteArray(TVorn::kMaxResyncSkip + 100, 0xEE), LumReplyTo(r, 0));
  });
  int length = 0;
  TDevByteArray buffer;
  EXPECT_FALSE(Read(2, length, buffer));
  EXPECT_EQ(device_->SignedStatus(), dsNoHeader);
}

TEST_F(VornOverTcp, PendingStopEndsTheSearchForAHeader) {
  StartAnswering([](const TDevByteArray& r) { return Concat({9, 9}, LumReplyTo(r, 0)); });
  // The two stray bytes force a search for the header. The stop callback, always true here, ends
  // that search before the real reply is reached.
  device_->SetStopRequested([] { return true; });
  int length = 0;
  TDevByteArray buffer;
  EXPECT_FALSE(Read(2, length, buffer));
  EXPECT_EQ(device_->SignedStatus(), dsNoHeader);
}

TEST_F(VornOverTcp, WriteSendsHeaderDataAndChecksumAndWantsAnEmptyReply) {
  int replyLength = 0;
  int replyStatus = 0;
  // replyLength and replyStatus are captured by reference, so later steps change the answer
  // without restarting the peer.
  StartAnswering([&](const TDevByteArray& r) {
    return LumReplyTo(r, static_cast<uint8_t>(replyStatus), Payload(replyLength));
  });
  TLumRequestFields fields;
  fields.Command = 21;
  fields.Length = 5;
  const TDevByteArray data = Payload(5, 0x30);
  ASSERT_TRUE(device_->WriteCommand(fields, data.data(), data.size()));
  const TDevByteArray request = peer_->Requests().back();
  const TLumFrameParse parse = ParseLumFrame(request);
  EXPECT_EQ(parse.Kind, TLumFrameParse::TKind::Complete);
  // A write request sets the write bit on the command, declares the data's length and carries the
  // data as its payload.
  EXPECT_EQ(parse.Header.Command, 21 | kLumWriteBit);
  EXPECT_EQ(parse.Header.Length, 5);
  EXPECT_EQ(TDevByteArray(parse.Payload, parse.Payload + 5), data);

  replyLength = 4;  // a reply that carries data is no acknowledgement
  EXPECT_FALSE(device_->WriteCommand(fields, data.data(), data.size()));
  // The reply's four bytes are reported against an expected 0.
  EXPECT_EQ(device_->GetErrorText(), kReadErrorText + ". Ожидалось, байт: 0, Прочитано, байт: 4");

  replyLength = 0;
  replyStatus = 18;
  // An empty reply with status 18 fails, and its status is passed through unchanged.
  EXPECT_FALSE(device_->WriteCommand(fields, data.data(), data.size()));
  EXPECT_EQ(device_->SignedStatus(), 18);
}

TEST_F(VornOverTcp, PasswordFramesByKind) {
  StartAnswering([](const TDevByteArray& r) { return LumReplyTo(r, 0); });
  // Command code per password kind, indexed by kind 0 to 4.
  const int codes[] = {5, 43, 44, 6, 45};
  for (int kind = 0; kind <= 4; ++kind) {
    ASSERT_TRUE(device_->UnlockPassword(kind, "Ab3"));
    const TDevByteArray request = peer_->Requests().back();
    ASSERT_EQ(request.size(), 29u);  // 26 + the password's length
    const TLumFrameParse parse = ParseLumFrame(request);
    EXPECT_EQ(parse.Kind, TLumFrameParse::TKind::Complete);
    EXPECT_EQ(parse.Header.Module, 10);
    EXPECT_EQ(parse.Header.Command, codes[kind] | kLumWriteBit);
    EXPECT_EQ(parse.Header.Length, 4);
    // The payload is the password followed by a 0 byte, so "Ab3" gives Length 4.
    EXPECT_EQ(TDevByteArray(parse.Payload, parse.Payload + 4), (TDevByteArray{'A', 'b', '3', 0}));
  }
  ASSERT_TRUE(device_->UnlockPassword(0, ""));  // empty passes: just the 0 byte
  EXPECT_EQ(peer_->Requests().back().size(), 26u);
}

TEST_F(VornOverTcp, WrongPasswordAndRefusedPasswordsThatNeverLeave) {
  // Every reply carries status 17, which the device reports as dsWrongPassword.
  StartAnswering([](const TDevByteArray& r) { return LumReplyTo(r, 17); });
  EXPECT_FALSE(device_->UnlockPassword(0, "12345678"));
  EXPECT_EQ(device_->SignedStatus(), dsWrongPassword);
  EXPECT_EQ(device_->GetErrorText(), "неверный пароль");
  // Taken after the one password that went out; the refused ones below must not add to it.
  const size_t sent = peer_->Requests().size();

  struct TCase {
    std::string password;
    int status;
    std::string text;
  };
  // Nine characters exceed the limit of eight. A hyphen, Cyrillic letters or a space count as
  // invalid characters. Each case is refused before anything is sent.
  for (const TCase& c : {TCase{"123456789", dsPasswordTooLong, "пароль должен содержать максимум 8 символов"},
                         TCase{"abc-12", dsPasswordInvalidChars, "недопустимые символы в пароле"},
                         TCase{"пароль", dsPasswordInvalidChars, "недопустимые символы в пароле"},
                         TCase{"a b", dsPasswordInvalidChars, "недопустимые символы в пароле"}}) {
    EXPECT_FALSE(device_->UnlockPassword(1, c.password));
    EXPECT_EQ(device_->SignedStatus(), c.status) << c.password;
    EXPECT_EQ(device_->GetErrorText(), c.text);
  }
  // The link keeps order: had a refused password gone out, it would arrive before this read.
  int length = 0;
  TDevByteArray buffer;
  // The result is ignored; only the request it sends matters.
  Read(2, length, buffer);
  EXPECT_EQ(peer_->Requests().size(), sent + 1);
  EXPECT_EQ(DecodeLumHeader(peer_->Requests().back().data()).Command, 2);
}

TEST(Vorn, ReadArgumentsThatDoNotAgreeFailBeforeAnyExchange) {
  // A device built without a channel, so any exchange it attempted would fail.
  TVorn device(std::unique_ptr<TPCACustom>{});
  TLumRequestFields fields;
  int expected = 0;
  TDevByteArray buffer(4);
  EXPECT_FALSE(device.ReadCommand(fields, expected, buffer));  // a buffer without a length
  EXPECT_EQ(device.SignedStatus(), dsReadArgumentsInvalid);
  EXPECT_EQ(device.GetErrorText(), "ошибка при задании параметров функции чтения данных");
  expected = 4;
  buffer.clear();
  EXPECT_FALSE(device.ReadCommand(fields, expected, buffer));  // a length without a buffer
  EXPECT_EQ(device.SignedStatus(), dsReadArgumentsInvalid);
  // Rejected arguments also reset expected to 0.
  EXPECT_EQ(expected, 0);
}

TEST(Vorn, NoChannelFailsTheWrite) {
  TVorn device(std::unique_ptr<TPCACustom>{});
  int expected = 0;
  TDevByteArray buffer;
  // Default fields with matching zero length and empty buffer pass the argument check. The missing
  // channel then fails the sending of the request, reported as a write error.
  EXPECT_FALSE(device.ReadCommand({}, expected, buffer));
  EXPECT_EQ(device.SignedStatus(), dsWriteError);
  EXPECT_EQ(device.GetErrorText(), "ошибка записи в порт / записаны не все необходимые данные");
}

TEST(Vorn, TimeoutsFollowTheChannelKind) {
  auto line = std::make_shared<TFakeSerialLine>();
  // Serial channels are built on the fake line, so serial devices construct without a real port.
  // The factory is reset at the end of the test.
  SetSerialPortFactory([line] { return line->NewPort(); });
  TFakeClock clock;
  struct TCase {
    const char* name;
    TChannelParams params;
    int phase0, phase1;
  };
  auto serial = [](TSerialMode mode) {
    TChannelParams p;
    p.ChannelType = TChannelType::Serial;
    p.PortName = "ttyS0";
    p.BaudRate = 9600;
    p.SerialMode = mode;
    return p;
  };
  TChannelParams tcp;
  tcp.ChannelType = TChannelType::Tcp;
  tcp.IPAddress = "127.0.0.1";
  tcp.Port = 1;
  // Phase 0 and phase 1 timeouts for each channel kind. Direct and optical serial share one pair,
  // phone and radio modems get longer ones, and a device without a channel gets the direct pair.
  const std::vector<TCase> cases = {
      {"direct", serial(TSerialMode::Direct), 1000, 5000},
      {"optical", serial(TSerialMode::OpticalHead), 1000, 5000},
      {"phone", serial(TSerialMode::PhoneModem), 2000, 10000},
      {"radio", serial(TSerialMode::RadioModem), 15000, 30000},
      {"tcp", tcp, 3000, 5000},
      {"no channel", TChannelParams{}, 1000, 5000},
  };
  for (const TCase& c : cases) {
    TVorn device(c.params, clock);
    // A channel exists exactly when a channel type other than None is given.
    EXPECT_EQ(device.Channel() != nullptr, c.params.ChannelType != TChannelType::None) << c.name;
    EXPECT_EQ(device.GetTimeout(0), c.phase0) << c.name;
    EXPECT_EQ(device.GetTimeout(1), c.phase1) << c.name;
  }
  SetSerialPortFactory({});
}

}  // namespace
