#pragma once
// What the meter's data-block fields can carry. Several floating-point parameters travel as 16-bit
// words scaled by 100 or 1000; a value whose scaled form does not fit its word cannot be sent as it
// is, so the verifiers refuse it before a write rather than let it wrap.
#include <cstdint>
#include <span>

// How a floating-point value is sent as a 16-bit word.
struct TScaledWord {
  int Scale = 100;      // 100 or 1000
  bool Signed = false;  // read back as a signed word
};

// value × scale rounded to the nearest integer, halves to even (the rounding of the meter's data
// blocks). False when the result does not fit the word (or the value is not a number).
bool TryScaleToWord(double value, TScaledWord form, uint16_t& word);
inline bool ScaledWordFits(double value, TScaledWord form) {
  uint16_t unused;
  return TryScaleToWord(value, form, unused);
}
// The word read back as a value.
double WordToScaled(uint16_t word, TScaledWord form);
// The smallest and largest value a word can carry.
double ScaledWordMinimum(TScaledWord form);
double ScaledWordMaximum(TScaledWord form);

// IEC channel lists: the records whose two limits travel as 16-bit words, in wire order (the other
// records of the same sub-block travel as floats).
// 10–500 ms sub-block (55 records): 15 records, all scaled by 100, signed.
std::span<const int> IECMSecWordRecords();
// 1 s – 2 h sub-block (1741 records): 1088 records.
std::span<const int> IECSecWordRecords();
// The 1 s – 2 h records with their own word form; every other word record is scaled by 100, signed.
constexpr int IECSecUnsignedMilliRecord = 1576;  // scale 1000, unsigned
constexpr int IECSecSignedMilliRecord = 1577;    // scale 1000, signed
TScaledWord IECSecWordForm(int record);
constexpr TScaledWord IECMSecWordForm{100, true};
