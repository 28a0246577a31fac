/*
 * Converts between the send modes the IEC pages show and the byte a record stores, and gives each
 * mode's text. Out-of-range bytes read as IECModeUnknown, and out-of-range modes write 0.
 */
#include "core/domain/IECSendModes.h"

const char* IECIncrementModeText(uint8_t mode) {
  switch (mode) {
    case 0:
      return "По времени";
    case 1:
      return "По приращению";
    default:
      return "";
  }
}

const char* IECLimitModeText(uint8_t mode) {
  switch (mode) {
    case 0:
      return "По времени";
    case 1:
      return "По отклонению";
    case 2:
      return "По приращению";
    default:
      return "";
  }
}

uint8_t IECLimitModeFromStored(uint8_t stored) {
  return stored < IECLimitModeCount ? stored : IECModeUnknown;
}
uint8_t IECLimitModeToStored(uint8_t mode) { return mode < IECLimitModeCount ? mode : 0; }
uint8_t IECIncrementModeFromStored(uint8_t stored) {
  // Stored 0 → mode 0 and stored 2 → mode 1; stored 1 and anything else read as unknown.
  return stored == 2 ? 1 : stored == 0 ? 0 : IECModeUnknown;
}
// Mode 0, IECModeUnknown and any other value than 1 write 0.
uint8_t IECIncrementModeToStored(uint8_t mode) { return mode == 1 ? 2 : 0; }
