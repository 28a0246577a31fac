#pragma once
// The meter's calibration coefficients (112 bytes) as the "Сведения" section and the command line
// show them: for each phase (A, B, C, 36 bytes each) the gains of the two voltage channels, then
// the gain and the phase correction of each of the eight current channels, all 16-bit; the last
// four bytes are not shown.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace calibration {

constexpr int PhaseCount = 3;
constexpr int VoltageChannels = 2;
constexpr int CurrentChannels = 8;
constexpr int PhaseBlockSize = 2 * (VoltageChannels + 2 * CurrentChannels);

struct TPhase {
  // Voltage channels first, then the current channels.
  std::array<uint16_t, VoltageChannels + CurrentChannels> Gain{};
  std::array<int16_t, CurrentChannels> PhaseCorrection{};
};

// The coefficients of phase A, B and C; a block shorter than three phases gives zeros.
std::array<TPhase, PhaseCount> Decode(std::span<const uint8_t> block);

// A gain: the raw value / 16384 as "0,0000"; a phase correction: raw / 256 × 1.4 as "0,00".
std::string GainText(uint16_t raw);
std::string PhaseCorrectionText(int16_t raw);

}  // namespace calibration
