#pragma once
// The direction of an exchange and of each item of its execute list, and an item's outcome.
#include <cstdint>

enum TCommandMode : uint8_t { cmRead = 0, cmWrite = 1 };
enum TCommandResult : uint8_t { crNotRun = 0, crDone = 1, crFailed = 2 };
