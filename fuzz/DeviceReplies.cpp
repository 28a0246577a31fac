// Fuzzes the reply path of the device object: a scripted channel answers each request with what
// the input says (a well-formed reply with any status and payload, the same with a wrong
// checksum, raw bytes, stray bytes before it, silence, the stream ending, replies in small
// pieces), and the payload of every read that succeeds goes through its command's parser. Any
// input must end in a result and a status, never a fault.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "core/channels/PCACustom.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/lum/LumFrame.h"
#include "core/lum/Vorn.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"

namespace {

class TScript {
 public:
  TScript(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  TDevByteArray Bytes(size_t n) {
    n = std::min(n, size_ - std::min(pos_, size_));
    TDevByteArray out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Answers each request as the script says.
class TScriptedChannel : public TPCACustom {
 public:
  explicit TScriptedChannel(TScript& script) : script_(script) { SetLastError(pceOK); }
  void CancelIo() override {}
  // The payload length the running exchange expects (used when the script asks for it).
  uint16_t Expected = 0;

 protected:
  TIoOutcome DoWrite(const uint8_t* data, size_t count, int, size_t& written) override {
    written = count;
    pending_.clear();
    taken_ = 0;
    if (count < kLumHeaderSize) return TIoOutcome::Done;
    const uint8_t control = script_.Byte();
    chunk_ = control >> 4;
    endOfStream_ = control & 8;
    if (control & 4) {
      const TDevByteArray stray = script_.Bytes(script_.Byte());
      pending_.insert(pending_.end(), stray.begin(), stray.end());
    }
    switch (control & 3) {
      case 0:
      case 3: {
        const uint8_t status = script_.Byte();
        const uint8_t lengthCode = script_.Byte();
        const uint16_t length = lengthCode == 0xFF   ? Expected
                                : lengthCode == 0xFE ? script_.Word()
                                                     : lengthCode;
        TDevByteArray payload = script_.Bytes(length);
        payload.resize(length);
        TDevByteArray frame = BuildLumFrame(LumReplyHeader(DecodeLumHeader(data), status, length), payload);
        if ((control & 3) == 3) frame.back() ^= 0x5A;
        pending_.insert(pending_.end(), frame.begin(), frame.end());
        break;
      }
      case 1: {
        const TDevByteArray raw = script_.Bytes(script_.Word());
        pending_.insert(pending_.end(), raw.begin(), raw.end());
        break;
      }
      default:
        break;  // silence
    }
    return TIoOutcome::Done;
  }

  TIoOutcome DoRead(uint8_t* buffer, size_t count, int, size_t& got) override {
    got = 0;
    if (taken_ >= pending_.size()) return endOfStream_ ? TIoOutcome::EndOfStream : TIoOutcome::TimedOut;
    size_t n = std::min(count, pending_.size() - taken_);
    if (chunk_ != 0) n = std::min<size_t>(n, chunk_);
    std::copy_n(pending_.data() + taken_, n, buffer);
    taken_ += n;
    got = n;
    return TIoOutcome::Done;
  }

 private:
  TScript& script_;
  TDevByteArray pending_;
  size_t taken_ = 0;
  size_t chunk_ = 0;
  bool endOfStream_ = false;
};

struct TModel {
  TModel() { RegisterStandardDrivers(parameters.Drivers()); }
  TParameters parameters;
  TLumCommandsCatalogue& Catalogue() {
    return static_cast<TDriverCommandsLum&>(*parameters.Drivers().Commands()).Catalogue();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TModel model;
  TScript script(data, size);
  auto owned = std::make_unique<TScriptedChannel>(script);
  TScriptedChannel* channel = owned.get();
  TVorn device(std::move(owned));
  device.SetDeviceAddress(1);

  TLumCommandsCatalogue& catalogue = model.Catalogue();
  for (int exchange = 0; exchange < 8 && !script.Empty(); ++exchange) {
    const uint8_t op = script.Byte();
    TLumProtocolCommand& command = *catalogue.Items(script.Word() % catalogue.Count());
    TLumCommandDescriptor descriptor;
    command.FillRequestDescriptor(descriptor);
    channel->Expected = command.DataSize();
    switch (op % 4) {
      case 0: {  // a read of the command's block, parsed as the exchange parses it
        int length = command.DataSize();
        TDevByteArray reply(static_cast<size_t>(length));
        if (length > 0 && device.ReadCommand(descriptor.RequestFields(), length, reply)) {
          if (reply.size() != command.DataSize()) std::abort();
          std::copy(reply.begin(), reply.end(), command.Data());
          try {
            command.ParseParameters();
          } catch (const std::exception&) {
          }
        }
        break;
      }
      case 1: {  // a read of any length
        int length = 0;
        TDevByteArray reply;
        if (device.ReadCommand(descriptor.RequestFields(), length, reply) &&
            reply.size() != static_cast<size_t>(length))
          std::abort();
        break;
      }
      case 2: {  // a write of the command's block
        TLumRequestFields fields = descriptor.RequestFields();
        fields.Length = command.DataSize();
        device.WriteCommand(fields, command.Data(), command.DataSize());
        break;
      }
      default:
        device.UnlockPassword((op >> 2) % 5, "Admin2");
        break;
    }
    // Every outcome has its text.
    if (device.GetErrorText().empty() && device.SignedStatus() != 0) std::abort();
  }
  return 0;
}
