/*
 * Decodes the raw calibration block into per-phase arrays of 16-bit words, then formats single
 * gains and phase corrections as scaled decimal text.
 */
#include "core/domain/Calibration.h"

#include "core/common/Format.h"

namespace calibration {

namespace {

uint16_t Word(std::span<const uint8_t> block, size_t at) {
  // The low byte comes first, so bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(block[at] | (block[at + 1] << 8));
}

}  // namespace

std::array<TPhase, PhaseCount> Decode(std::span<const uint8_t> block) {
  std::array<TPhase, PhaseCount> phases{};
  // Anything shorter than 108 bytes (3 × 36) gives all zeros. Bytes after the third phase are
  // never read.
  if (block.size() < static_cast<size_t>(PhaseCount * PhaseBlockSize)) return phases;
  for (int p = 0; p < PhaseCount; ++p) {
    // PhaseBlockSize is 36. Within a phase, voltage gains sit at offsets 0 and 2, and current
    // channel i takes 4 + 4i for its gain and 6 + 4i for its correction, so channel 7 ends at
    // offset 35.
    const size_t base = static_cast<size_t>(p * PhaseBlockSize);
    TPhase& phase = phases[static_cast<size_t>(p)];
    for (int v = 0; v < VoltageChannels; ++v) phase.Gain[static_cast<size_t>(v)] = Word(block, base + 2 * v);
    for (int i = 0; i < CurrentChannels; ++i) {
      const size_t at = base + 2 * VoltageChannels + 4 * static_cast<size_t>(i);
      phase.Gain[static_cast<size_t>(VoltageChannels + i)] = Word(block, at);
      // The word is reinterpreted as signed, so 0xFFFF becomes -1.
      phase.PhaseCorrection[static_cast<size_t>(i)] = static_cast<int16_t>(Word(block, at + 2));
    }
  }
  return phases;
}

// 16384 gives 1 and 8192 gives 0.5.
std::string GainText(uint16_t raw) { return FormatFloat("0.0000", raw / 16384.0); }

// 256 gives 1.4, and -128 gives -0.7.
std::string PhaseCorrectionText(int16_t raw) { return FormatFloat("0.00", raw / 256.0 * 1.4); }

}  // namespace calibration
