// The serial ports' records and the calibration coefficients.
#include <cmath>

#include "core/common/Format.h"
#include "core/domain/Calibration.h"
#include "core/domain/Interfaces.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/RecordFormats.h"
#include "core/presentation/ValueText.h"

using namespace value_text;

// --- ports ------------------------------------------------------------------------------------------

namespace {

// A field of a port record: its caption in the line, its byte and its list of values.
struct TPortField {
  std::string_view Caption;
  int Byte;
  const TCodeList& (*List)();
};
// Each entry names its caption, the byte it occupies in the port record and the list of codes that
// byte takes; the order here is the order of the parts in the shown line and in parsing.
const TPortField kPortFields[] = {{"оборудование", ports::EquipmentByte, &ports::Equipment},
                                  {"скорость", ports::BaudByte, &ports::BaudRates},
                                  {"протокол", ports::ProtocolByte, &ports::Protocols}};
const TPortField kFramingFields[] = {{"биты данных", ports::DataBitsByte, &ports::DataBits},
                                     {"четность", ports::ParityByte, &ports::Parities},
                                     {"стоп-биты", ports::StopBitsByte, &ports::StopBits}};
// Begins the text of a protocol code the port's kind does not offer, e.g. code 9 shows as
// "Неизвестный протокол (9)"; ParseChanged passes the same prefix back to CodeOfCaption.
constexpr std::string_view kUnknownProtocol = "Неизвестный протокол (";

std::span<const TPortField> Fields(bool framing) {
  return framing ? std::span<const TPortField>(kFramingFields) : std::span<const TPortField>(kPortFields);
}

// The protocols a port offers follow its kind (byte 0 of its record).
std::string FieldCaption(const TPortField& field, std::span<const uint8_t> bytes) {
  // Reads the code at the field's byte, so `bytes` must reach past every field's byte.
  const int code = bytes[static_cast<size_t>(field.Byte)];
  // The address test singles out the protocol field of the port record itself; only it takes its
  // list from the port's kind instead of field.List().
  if (field.Byte == ports::ProtocolByte && &field == &kPortFields[2]) {
    const TCodeList offered = ports::ProtocolsOfKind(bytes[ports::KindByte]);
    return ports::Contains(offered, code) ? ports::CodeCaption(offered, code)
                                          : std::string(kUnknownProtocol) + std::to_string(code) + ")";
  }
  return ports::CodeCaption(field.List(), code);
}

// The framing of a port whose protocol (at hand in `context`) does not use it, which the section
// shows as not used: "не используется (биты данных 7, ...)".
bool FramingUnused(const TFormatContext& context) {
  // Framing records pair with port records by their offset from the first of each run: the framing
  // record at PortAddFirst + 2 reads the port record at PortFirst + 2. A port record too short to
  // hold its protocol byte counts as using its framing.
  const std::span<const uint8_t> port = context.Of(pi::PortFirst + (context.Index - pi::PortAddFirst));
  return port.size() > ports::ProtocolByte && !ports::FramingUsed(port[ports::ProtocolByte]);
}

// Strips the "не используется (...)" wrapper Entries adds, so a framing line parses alike whether
// or not it was shown as not used; an entry without the wrapper is returned trimmed as it is.
std::string_view WithoutNotUsed(std::string_view entry) {
  const std::string head = std::string(ports::FramingNotUsed) + " (";
  entry = Trimmed(entry);
  if (entry.starts_with(head) && entry.ends_with(")"))
    return entry.substr(head.size(), entry.size() - head.size() - 1);
  return entry;
}

}  // namespace

// A record is always a single entry: its fields' captions and values joined, wrapped in the
// not-used form only for framing whose port's protocol does not use it.
std::vector<std::string> TPortFormat::Entries(std::span<const uint8_t> bytes,
                                              const TFormatContext& context) const {
  std::vector<std::string> parts;
  for (const TPortField& field : Fields(framing_))
    parts.push_back(std::string(field.Caption) + " " + FieldCaption(field, bytes));
  if (framing_ && FramingUnused(context))
    return {std::string(ports::FramingNotUsed) + " (" + JoinParts(parts) + ")"};
  return {JoinParts(parts)};
}

// Needs exactly one entry with exactly as many parts as fields, each part starting with its
// field's caption and a space, in the order of Fields(); any mismatch fails with the expected
// form.
bool TPortFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                               const TFormatContext&, TParseProblem& problem) const {
  const std::span<const TPortField> fields = Fields(framing_);
  std::vector<std::string> expected;
  for (const TPortField& field : fields) expected.push_back(std::string(field.Caption) + " ...");
  const std::string form = "ожидается \"" + JoinParts(expected) + "\"";
  if (entries.size() != 1) return problem.Fail(TParseProblem::Invalid, form);
  const std::vector<std::string> parts = SplitParts(framing_ ? WithoutNotUsed(entries[0]) : entries[0]);
  if (parts.size() != fields.size()) return problem.Fail(TParseProblem::Invalid, form);
  // The port's kind and the byte no field shows stay as they are.
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  for (size_t k = 0; k < fields.size(); ++k) {
    const TPortField& field = fields[k];
    const std::string head = std::string(field.Caption) + " ";
    const std::string_view part = Trimmed(parts[k]);
    if (!part.starts_with(head)) return problem.Fail(TParseProblem::Invalid, form);
    const std::string_view caption = part.substr(head.size());
    const bool protocol = !framing_ && field.Byte == ports::ProtocolByte;
    // The kind byte is never edited, so the protocols offered come from the kind already in the
    // record.
    const TCodeList offered = protocol ? ports::ProtocolsOfKind(out[ports::KindByte]) : field.List();
    int code = 0;
    if (!CodeOfCaption(offered, caption, code, protocol ? kUnknownProtocol : "Неизвестное значение ("))
      return problem.Fail(TParseProblem::Invalid,
                          std::string(field.Caption) + ": допустимые значения: " + CaptionsOf(offered));
    // The code is narrowed to one byte.
    out[static_cast<size_t>(field.Byte)] = static_cast<uint8_t>(code);
  }
  std::copy(out.begin(), out.end(), bytes.begin());
  return true;
}

// --- calibration ----------------------------------------------------------------------------------

namespace {

// Cyrillic letters: a phase line typed with Latin A, B or C does not match its head.
constexpr const char* kPhases[calibration::PhaseCount] = {"А", "В", "С"};
constexpr std::string_view kPhasePrefix = "фаза ";

// Gives "фаза А: U1 g, ..., I1 g/c, ...": voltage channels first with their gain, then current
// channels with gain and phase correction. Gain holds the voltage gains first, the current gains
// after them.
std::string PhaseText(int p, const calibration::TPhase& phase) {
  using namespace calibration;
  std::vector<std::string> channels;
  for (int v = 0; v < VoltageChannels; ++v)
    channels.push_back("U" + std::to_string(v + 1) + " " + GainText(phase.Gain[static_cast<size_t>(v)]));
  for (int i = 0; i < CurrentChannels; ++i)
    channels.push_back("I" + std::to_string(i + 1) + " " +
                       GainText(phase.Gain[static_cast<size_t>(VoltageChannels + i)]) + "/" +
                       PhaseCorrectionText(phase.PhaseCorrection[static_cast<size_t>(i)]));
  return std::string(kPhasePrefix) + kPhases[p] + ": " + JoinParts(channels);
}

// Little-endian: 16384 is written as 0x00, 0x40; a negative value keeps its low 16 bits, so -256
// becomes 0x00, 0xFF.
void PutWord(std::span<uint8_t> bytes, size_t at, int value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A gain (raw / 16384) and a phase correction (raw / 256 × 1.4) back to their words.
bool GainWord(std::string_view text, int& raw) {
  double v = 0;
  if (!ReadDecimal(text, v)) return false;
  // Rounded to the nearest word: "1" gives 16384, "0.5" gives 8192; anything from about 4.0 up, or
  // below about 0, is refused, since the word is at most 65535.
  raw = static_cast<int>(std::lround(v * 16384.0));
  return raw >= 0 && raw <= 65535;
}

bool CorrectionWord(std::string_view text, int& raw) {
  double v = 0;
  if (!ReadDecimal(text, v)) return false;
  // "1.4" gives 256 and "-0.7" gives -128; the signed word range allows about ±179.2.
  raw = static_cast<int>(std::lround(v / 1.4 * 256.0));
  return raw >= -32768 && raw <= 32767;
}

}  // namespace

// One entry per phase, in the order А, В, С, from the decoded coefficients.
std::vector<std::string> TCalibrationFormat::Entries(std::span<const uint8_t> bytes,
                                                     const TFormatContext&) const {
  const auto phases = calibration::Decode(bytes);
  std::vector<std::string> entries;
  for (int p = 0; p < calibration::PhaseCount; ++p)
    entries.push_back(PhaseText(p, phases[static_cast<size_t>(p)]));
  return entries;
}

bool TCalibrationFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                      const TFormatContext&, TParseProblem& problem) const {
  using namespace calibration;
  // Exactly one entry per phase is required, in phase order.
  if (entries.size() != PhaseCount)
    return problem.Fail(TParseProblem::Invalid, "ожидаются три фазы: А, В, С");
  // Decoded once to compare each entry with the phase as it is now shown.
  const auto phases = Decode(bytes);
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  for (int p = 0; p < PhaseCount; ++p) {
    const size_t base = static_cast<size_t>(p * PhaseBlockSize);
    const std::string_view line = Trimmed(entries[static_cast<size_t>(p)]);
    // A phase as shown keeps its words, whatever their text rounds.
    if (line == PhaseText(p, phases[static_cast<size_t>(p)])) continue;
    const std::string head = std::string(kPhasePrefix) + kPhases[p] + ": ";
    const std::vector<std::string> channels =
        line.starts_with(head) ? SplitParts(line.substr(head.size())) : std::vector<std::string>();
    if (channels.size() != static_cast<size_t>(VoltageChannels + CurrentChannels))
      return EntryProblem(problem, static_cast<size_t>(p), "ожидается \"" + head + "U1 ..., I8 .../...\"");
    for (int c = 0; c < VoltageChannels + CurrentChannels; ++c) {
      const bool voltage = c < VoltageChannels;
      // Current channels are numbered from 1 again: channel c = VoltageChannels is "I1".
      const std::string name =
          (voltage ? "U" : "I") + std::to_string(voltage ? c + 1 : c - VoltageChannels + 1) + " ";
      std::string_view item = Trimmed(channels[static_cast<size_t>(c)]);
      int gain = 0, correction = 0;
      if (!item.starts_with(name))
        return EntryProblem(problem, static_cast<size_t>(p), "ожидается \"" + name + "...\"");
      item.remove_prefix(name.size());
      const size_t slash = item.find('/');
      // A voltage channel is a bare gain; a current channel needs "gain/correction" with a slash,
      // and both halves must convert within their ranges.
      if (voltage ? !GainWord(item, gain)
                  : slash == std::string_view::npos || !GainWord(item.substr(0, slash), gain) ||
                        !CorrectionWord(item.substr(slash + 1), correction))
        return EntryProblem(problem, static_cast<size_t>(p), "коэффициент вне диапазона или не число");
      if (voltage) {
        // Each phase block starts at p × PhaseBlockSize with the voltage gains in 2-byte words,
        // followed by 4 bytes per current channel, gain then correction: current channel i (from
        // 0) sits at base + 2 × VoltageChannels + 4 × i.
        PutWord(out, base + 2 * static_cast<size_t>(c), gain);
      } else {
        const size_t at = base + 2 * VoltageChannels + 4 * static_cast<size_t>(c - VoltageChannels);
        PutWord(out, at, gain);
        PutWord(out, at + 2, correction);
      }
    }
  }
  // Written only after every phase parsed, so any failure leaves the stored bytes as they were.
  std::copy(out.begin(), out.end(), bytes.begin());
  return true;
}
