#pragma once
// The send modes of the IEC channel pages' records, as the pages offer them and the meter stores
// them.
#include <cstdint>

// Send modes. Increment lists: 0 "По времени", 1 "По приращению"; limit lists: 0 "По времени",
// 1 "По отклонению", 2 "По приращению".
const char* IECIncrementModeText(uint8_t mode);
const char* IECLimitModeText(uint8_t mode);
constexpr int IECIncrementModeCount = 2;
constexpr int IECLimitModeCount = 3;
constexpr uint8_t IECLimitModeIncrement = 2;

// The mode of a stored byte that means none of the modes: shown as unknown with its number and
// written back as it came until the user picks a mode.
constexpr uint8_t IECModeUnknown = 0xFF;

// The send-mode byte of a record and the mode it means. Limit lists store the mode itself; the
// increment list stores 0 for "По времени" and 2 for "По приращению". A byte that means no mode
// reads as IECModeUnknown.
uint8_t IECLimitModeFromStored(uint8_t stored);
uint8_t IECLimitModeToStored(uint8_t mode);
uint8_t IECIncrementModeFromStored(uint8_t stored);
uint8_t IECIncrementModeToStored(uint8_t mode);
