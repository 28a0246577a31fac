#pragma once
// The check of a write by reading it back: what the meter gives back for the written parameters is
// compared with what was sent. Some values the meter moves by itself, or never gives back; those
// are left out, each with the reason the work log states.
#include <span>
#include <string>
#include <vector>

#include "core/presentation/DifferenceText.h"

class TCustomDriverNames;

// Why the parameter is left out of the comparison after `sent` was written; null when it is
// compared.
const char* ReadBackExclusion(int index, std::span<const uint8_t> sent);

// Why the meter's value of the parameter differs from any kept value by itself (its clock, the
// maxima it records); null for a setting.
const char* MovedByTheMeter(int index);

// The program's or a file's values against what the meter holds, as the user is shown them: every
// value a write would change, byte for byte; the values the meter moves by itself are left out,
// since they always differ.
std::vector<TValueDifference> CompareWithMeterValues(const TParameterValues& ours,
                                                     const TParameterValues& meter);

struct TReadBackOutcome {
  std::vector<TValueDifference> Differences;  // A: what was sent, B: what the meter gave back
  struct TLeftOut {
    int Index;
    const char* Reason;
  };
  std::vector<TLeftOut> LeftOut;
  // How many values were compared (those left out are not).
  int Compared = 0;
};

// Compares the values sent with those read back, over the parameters sent.
TReadBackOutcome CompareReadBack(const TParameterValues& sent, const TParameterValues& read);

// The work-log texts of the outcome: an error line per difference, an event line per parameter
// left out, each naming the parameter by its display name in plain text.
std::string ReadBackDifferenceLine(const TDifferenceText& difference);
std::string ReadBackLeftOutLine(const std::string& name, const char* reason);

extern const char* const kReadBackHeading;
extern const char* const kReadBackFailedText;
