#pragma once
// Every parameter as the window shows it, in one place: its name as plain text, its unit, the text
// of its value exactly as the section's control shows it, and the reverse, a text in that form back
// into the stored bytes, checked as the section checks what the user types. The command line, the
// comparisons, the read-back lines and the messages that name a parameter all speak through here,
// so that a value has one meaning wherever it is shown.
//
//   choices        by name ("GMT+03 Москва"); a stored value the list lacks as
//                  "Неизвестное значение (N)" (which reads back to N)
//   boxes          "да" ticked, "нет" not, in the section's own sense (#324 ticked is the stored 0)
//   numbers        in the section's units, with the decimal comma ("+10,00", "57,735"; the
//                  contrast -50 .. 50)
//   dates, times   "dd.mm.yyyy hh:mm:ss", "dd.mm.yyyy"; an empty meter date is ""
//   records        entries, one line each (see RecordFormats.h); on one line separated by "; "
//
// Reading a text back: a text equal to the value's own keeps every byte of it (what the control
// does not show included), as the sections write back a value nobody changed.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/presentation/ValueShape.h"

class TCustomDriverNames;
class TCustomDriverStorage;
struct TParseProblem;

class TPresentation {
 public:
  // The names come from `names`; without it a parameter is named by its number ("#41").
  explicit TPresentation(const TCustomDriverNames* names);

  // The display name in plain text: indexes and Greek letters as Unicode characters.
  std::string DisplayName(int index) const;
  // The unit the section writes beside the value ("с", "%", "В"); empty for none.
  std::string_view Unit(int index) const;
  // The control's kind, range, decimals and choices, for a section that binds it.
  TValueShape Shape(int index) const;
  bool IsRecord(int index) const;

  // The value as one line. `others` gives the other parameters' values of the same set (a
  // storage, a file) for the few values shown together with another one.
  std::string Present(int index, std::span<const uint8_t> bytes, const TStoredBytesOf& others = {}) const;
  // The value with the bytes its text does not show, for two values that differ only there: a
  // text with the bytes after its end ("user (за концом текста: 61 64 6D)"), any other value with
  // all its bytes ("да (байты: 02)").
  std::string PresentWithHiddenBytes(int index, std::span<const uint8_t> bytes,
                                     const TStoredBytesOf& others = {}) const;
  // A record's entries, one line each; any other value as its one line.
  std::vector<std::string> PresentEntries(int index, std::span<const uint8_t> bytes,
                                          const TStoredBytesOf& others = {}) const;

  // `text` into `bytes`, which hold the value it replaces: parts the text does not show keep
  // their bytes. The section's checks apply (the range in its units, its own refusals); false with
  // the message naming the parameter, `bytes` untouched. The parameter's verifier runs where the
  // values are written (the drivers manager), as for a value the user typed.
  bool Parse(int index, std::string_view text, std::span<uint8_t> bytes, std::string& error,
             const TStoredBytesOf& others = {}) const;
  // The same from a record's entries, one line each.
  bool ParseEntries(int index, std::span<const std::string> entries, std::span<uint8_t> bytes,
                    std::string& error, const TStoredBytesOf& others = {}) const;

 private:
  std::string Message(int index, const TParseProblem& problem) const;
  const TCustomDriverNames* names_;
};

// The values of a storage, for `others`.
TStoredBytesOf StoredBytesOf(const TCustomDriverStorage& storage);

// Values that the meter measures or keeps by itself rather than holds as its configuration: its
// clock, its temperature, the maximum-power values and their times. "diff" leaves them out.
bool MeasuredByMeter(int index);
