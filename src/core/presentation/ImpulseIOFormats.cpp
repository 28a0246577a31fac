// The impulse outputs: each output's purpose, the energy it pulses for, and its conditions.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/common/Format.h"
#include "core/domain/ImpulseIO.h"
#include "core/names/IndexMarkup.h"
#include "core/names/MeasuredParams.h"
#include "core/presentation/QuantityLabels.h"
#include "core/presentation/RecordFormats.h"
#include "core/presentation/ValueText.h"

using namespace value_text;

namespace {

// Every entry of the three sections opens with this prefix, the output number and kOutputEnd;
// OutputHead writes that heading and SplitOutput reads it back, so the two must keep the same
// texts.
constexpr std::string_view kOutputPrefix = "Выход №";
constexpr std::string_view kOutputEnd = ": ";
// What the purpose section says beside an output whose stored byte has bit 7 set.
constexpr std::string_view kHighBit = "бит 7 установлен";
// The energy section's ParseChanged looks for this prefix after ", " and reads the three hex bytes
// that follow it into bytes 1 to 3 of that output's record.
constexpr std::string_view kHiddenPrefix = "Байты 1-3, неизвестные программе: ";

// Outputs are counted from 0 in code but from 1 in text: output 0 gives "Выход №1: ".
std::string OutputHead(int output) {
  return std::string(kOutputPrefix) + std::to_string(output + 1) + std::string(kOutputEnd);
}

// The output (from 0) an entry is about, and the rest of the entry.
bool SplitOutput(std::string_view entry, int& output, std::string_view& rest) {
  // The entry is trimmed first, so leading spaces are allowed, and then it must open with the
  // prefix itself.
  entry = Trimmed(entry);
  if (!entry.starts_with(kOutputPrefix)) return false;
  // The number is the text between the prefix and the first ": ". For example, "Выход №3: x" gives
  // n = 3, output 2 and rest "x". The 1..ImpulseOutCount check keeps output a valid index into the
  // per-output vectors the callers fill.
  const size_t end = entry.find(kOutputEnd);
  long long n = 0;
  if (end == std::string_view::npos ||
      !ReadInteger(entry.substr(kOutputPrefix.size(), end - kOutputPrefix.size()), n) || n < 1 ||
      n > ImpulseOutCount)
    return false;
  output = static_cast<int>(n - 1);
  rest = entry.substr(end + kOutputEnd.size());
  return true;
}

// Each entry's output and the rest of its line, every output at most once; `take` says why it
// refuses the rest, or nothing.
template <class F>
bool EachOutput(std::span<const std::string> entries, TParseProblem& problem, std::string_view what, F take) {
  // A second entry for an output already seen is refused, and the problem points at entry i. An
  // output with no entry is allowed; each caller fills it with its own default.
  std::vector<bool> seen(ImpulseOutCount, false);
  for (size_t i = 0; i < entries.size(); ++i) {
    int output = 0;
    std::string_view rest;
    if (!SplitOutput(entries[i], output, rest) || seen[static_cast<size_t>(output)])
      return EntryProblem(problem, i,
                          "ожидается \"Выход №N: " + std::string(what) + "\", каждый выход один раз");
    seen[static_cast<size_t>(output)] = true;
    // An empty string from `take` means the entry was accepted. The first non-empty reason stops
    // the loop and is reported against that entry.
    const std::string why = take(output, rest);
    if (!why.empty()) return EntryProblem(problem, i, why);
  }
  return true;
}

}  // namespace

// --- purposes -------------------------------------------------------------------------------------

std::vector<std::string> TOutputModesFormat::Entries(std::span<const uint8_t> bytes,
                                                     const TFormatContext&) const {
  // One entry per output, in output order, taken from bytes[0..ImpulseOutCount), so `bytes` must
  // hold at least that many.
  std::vector<std::string> entries;
  for (int i = 0; i < ImpulseOutCount; ++i) {
    const uint8_t stored = bytes[static_cast<size_t>(i)];
    // Only the bits under ImpulseOutModeMask choose the caption.
    std::string entry = OutputHead(i) + ports::CodeCaption(ImpulseOutModes(), stored & ImpulseOutModeMask);
    // Any set bit outside the mask adds the note, so a stored byte with such bits never shows the
    // same text as one without them.
    if ((stored & ~ImpulseOutModeMask) != 0) entry += ", " + std::string(kHighBit);
    entries.push_back(entry);
  }
  return entries;
}

// All outputs are built in a fresh vector and copied into `bytes` only when every entry reads. A
// refused entry therefore leaves `bytes` untouched.
bool TOutputModesFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                      const TFormatContext&, TParseProblem& problem) const {
  // An output without its line is the meter's.
  std::vector<uint8_t> out(ImpulseOutCount, iomMeter);
  const bool read = EachOutput(entries, problem, "назначение", [&](int output, std::string_view rest) {
    // The note is removed before the caption lookup; the 2 extra bytes are the ", " before it. Its
    // presence puts 0x80 back into the stored byte.
    const bool high = rest.ends_with(", " + std::string(kHighBit));
    if (high) rest.remove_suffix(kHighBit.size() + 2);
    int mode = 0;
    // A caption whose code is greater than the mask would spill into the bits the note stands for,
    // so it is refused.
    if (!CodeOfCaption(ImpulseOutModes(), rest, mode) || mode > ImpulseOutModeMask)
      return "допустимые значения: " + CaptionsOf(ImpulseOutModes());
    out[static_cast<size_t>(output)] = static_cast<uint8_t>(mode | (high ? 0x80 : 0));
    return std::string();
  });
  // Only the first ImpulseOutCount bytes are written.
  if (read) std::copy(out.begin(), out.end(), bytes.begin());
  return read;
}

// --- energy ---------------------------------------------------------------------------------------

std::vector<std::string> TOutputsEnergyFormat::Entries(std::span<const uint8_t> bytes,
                                                       const TFormatContext&) const {
  // The whole record is parsed once, and each output's item supplies its quantity code and any
  // extra bytes.
  TAllOutsEnergy outs;
  outs.ReadRecord(bytes.data());
  std::vector<std::string> entries;
  for (int i = 0; i < ImpulseOutCount; ++i) {
    const TOneOutEneregy& out = outs.Items(i);
    std::string entry = OutputHead(i) + ports::CodeCaption(EnergyQuantities(), out.Code);
    // The extra bytes are shown so that the text reads back to the same record.
    if (out.HasHiddenBytes()) entry += ", " + out.HiddenBytesText();
    entries.push_back(entry);
  }
  return entries;
}

bool TOutputsEnergyFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                        const TFormatContext&, TParseProblem& problem) const {
  // The record starts all zeros, so an output with no entry, or without the hidden-bytes part,
  // gets zero bytes.
  std::vector<uint8_t> out(TAllOutsEnergy::RecordSize, 0);
  const bool read = EachOutput(entries, problem, "параметр", [&](int output, std::string_view rest) {
    // Each output has a slot of TOneOutEneregy::RecordSize bytes at output × RecordSize. Byte 0
    // holds the code, and bytes 1 to 3 hold the hidden bytes.
    uint8_t* record = out.data() + TOneOutEneregy::RecordSize * output;
    // The hex after the prefix is read first; the caption is then only the text before ", ".
    const size_t hidden = rest.find(", " + std::string(kHiddenPrefix));
    if (hidden != std::string_view::npos) {
      if (!ReadSpacedHex(rest.substr(hidden + 2 + kHiddenPrefix.size()), std::span<uint8_t>(record + 1, 3)))
        return std::string("ожидаются три байта в шестнадцатеричном виде");
      rest = rest.substr(0, hidden);
    }
    int code = 0;
    if (!CodeOfCaption(EnergyQuantities(), rest, code))
      return "допустимые значения: " + CaptionsOf(EnergyQuantities());
    record[0] = static_cast<uint8_t>(code);
    return std::string();
  });
  // The whole energy record is replaced, covering every output.
  if (read) std::copy(out.begin(), out.end(), bytes.begin());
  return read;
}

// --- conditions -----------------------------------------------------------------------------------

namespace {

// The cells of a condition's grid row after its parameter, in column order, with their captions.
struct TCell {
  std::string_view Caption;
  std::string (TOneOutLogicalParam::*Text)() const;
};
constexpr TCell kCells[] = {
    {"модуль", &TOneOutLogicalParam::ModuleText},
    {"фаза", &TOneOutLogicalParam::PhaseText},
    {"состояние1", &TOneOutLogicalParam::State1Text},
    {"нижняя граница", &TOneOutLogicalParam::LowerBoundText},
    {"состояние2", &TOneOutLogicalParam::State2Text},
    {"верхняя граница", &TOneOutLogicalParam::UpperBoundText},
    {"состояние3", &TOneOutLogicalParam::State3Text},
    {"протокол изменений", &TOneOutLogicalParam::LogChangesText},
    {"признак1", &TOneOutLogicalParam::Sign1Text},
    {"признак2", &TOneOutLogicalParam::Sign2Text},
};
constexpr size_t kCellCount = std::size(kCells);

// Produces the output heading, then the parameter's name in Unicode form, then "caption value" for
// each cell, joined by JoinParts. The same text is used both to show a condition and to check a
// record given in hex.
std::string FieldsText(int output, const TOneOutLogicalParam& c) {
  std::vector<std::string> parts{IndexMarkupToUnicode(c.ParameterText())};
  for (const TCell& cell : kCells) parts.push_back(std::string(cell.Caption) + " " + (c.*cell.Text)());
  return OutputHead(output) + JoinParts(parts);
}

// The record the section writes for a condition with these fields; false when it would refuse
// them (no quantity it knows, bounds it does not accept).
bool Packed(const TOutLogicalFields& fields, uint8_t* record) {
  TOneOutLogical list;
  if (!list.AddCondition(fields).Done()) return false;
  std::array<uint8_t, TOneOutLogical::RecordSize> out{};
  list.WriteRecord(out.data());
  std::copy_n(out.begin(), TOneOutLogicalParam::RecordSize, record);
  return true;
}

// What the grid row shows of a condition; the record itself follows when the row's fields would
// not write it again as stored (a quantity unknown here, bytes the row does not show).
constexpr std::string_view kRecordPart = ", запись ";
std::string ConditionText(int output, const TOneOutLogicalParam& c, const uint8_t* stored) {
  std::string text = FieldsText(output, c);
  std::array<uint8_t, TOneOutLogicalParam::RecordSize> packed{};
  // The stored bytes are appended when the quantity is unknown, when packing refuses the fields,
  // or when repacking gives different bytes. In each case the fields alone would not rebuild the
  // stored record. The null check comes first, so Packed never sees a condition without a
  // quantity.
  if (c.Quantity == nullptr || !Packed(c, packed.data()) || !std::equal(packed.begin(), packed.end(), stored))
    text +=
        std::string(kRecordPart) + HexText(std::span<const uint8_t>(stored, TOneOutLogicalParam::RecordSize));
  return text;
}

// The condition's entries of every output, and the record entry each one was read from.
struct TShownCondition {
  int Output;
  int Entry;
  std::string Text;
};
std::vector<TShownCondition> ShownConditions(std::span<const uint8_t> bytes) {
  TAllOutsLogical outs;
  outs.ReadRecord(bytes.data());
  std::vector<TShownCondition> shown;
  for (int o = 0; o < ImpulseOutCount; ++o)
    for (int c = 0; c < outs.Items(o).Count(); ++c) {
      // Output o's list starts at o × TOneOutLogical::RecordSize, and condition c sits at c ×
      // TOneOutLogicalParam::RecordSize inside it.
      const uint8_t* stored =
          bytes.data() + TOneOutLogical::RecordSize * o + TOneOutLogicalParam::RecordSize * c;
      shown.push_back({o, c, ConditionText(o, outs.Items(o).Items(c), stored)});
    }
  return shown;
}

// Accepts only the integers 0 to 3.
bool ReadState(std::string_view text, uint8_t& state) {
  long long v = 0;
  if (!ReadInteger(text, v) || v < 0 || v > 3) return false;
  state = static_cast<uint8_t>(v);
  return true;
}

// The quantity of a condition by its grid texts; the phase the phase cell names.
bool ConditionQuantity(std::string_view parameter, std::string_view module, std::string_view phase,
                       TOutLogicalFields& fields) {
  // A negative group means the module cell names no known measurer. The group is stored before the
  // parameter search.
  const int group = MeasurerOfName(module);
  if (group < 0) return false;
  fields.Group = static_cast<uint8_t>(group);
  for (const TMeasuredParamDesc& desc : TMeasuredParamCatalogue::Instance().Group(group)) {
    // The parameter cell is matched against the Unicode form of each symbol in that group.
    if (IndexMarkupToUnicode(desc.NumberedSymbol) != parameter) continue;
    fields.Quantity = &desc;
    // Pulse inputs and quantities that are not indexed take no phase, so their phase cell must
    // read "-".
    if (group == TOneOutLogicalParam::PulseInputGroup || !desc.Indexed) {
      fields.Phase = phNone;
      return phase == "-";
    }
    for (uint8_t p = 0; p < phNone; ++p)
      if (PhaseNodeName(p) == phase) {
        fields.Phase = p;
        return true;
      }
    // Only the first symbol that matches decides. If its phase cell names no phase, later
    // quantities with the same symbol are not tried.
    return false;
  }
  return false;
}

// A condition's fields from its line after the output.
std::string ReadCondition(std::string_view text, TOutLogicalFields& f) {
  const std::vector<std::string> parts = SplitParts(text);
  // The line must split into the parameter plus kCellCount parts, 11 in all. Each part must then
  // open with its own caption and a space.
  if (parts.size() != kCellCount + 1) return "ожидаются параметр и ячейки условия через запятую";
  std::string values[kCellCount];
  for (size_t k = 0; k < kCellCount; ++k) {
    const std::string head = std::string(kCells[k].Caption) + " ";
    if (!parts[k + 1].starts_with(head)) return "ожидается \"" + std::string(kCells[k].Caption) + " ...\"";
    values[k] = std::string(Trimmed(std::string_view(parts[k + 1]).substr(head.size())));
  }
  if (!ConditionQuantity(Trimmed(parts[0]), values[0], values[1], f))
    return "Параметр не выбран. Выберите параметр из списка возможных параметров.";
  // For a pulse input, the state2 cell must be "-" and the log-changes cell must be yes or no. For
  // any other group, state2 must be 0 to 3 and the log cell must be "-".
  const bool pulse = f.Group == TOneOutLogicalParam::PulseInputGroup;
  double lower = 0, upper = 0;
  if (!ReadState(values[2], f.State1) || !ReadState(values[6], f.State3) ||
      !(pulse ? values[4] == "-" : ReadState(values[4], f.State2)))
    return "состояние: 0, 1, 2 или 3";
  // Both bounds are read as double even for a pulse input, then narrowed to float for the fields.
  if (!ReadDecimal(values[3], lower) || !ReadDecimal(values[5], upper)) return "граница: ожидается число";
  f.LowerBound = static_cast<float>(lower);
  f.UpperBound = static_cast<float>(upper);
  if (pulse) {
    if (!ReadYesNo(values[7], f.LogChanges)) return "протокол изменений: да или нет";
  } else if (values[7] != "-") {
    return "протокол изменений: \"-\" (только для импульсных входов)";
  }
  if (!ReadYesNo(values[8], f.Sign1) || !ReadYesNo(values[9], f.Sign2)) return "признак: да или нет";
  return {};
}

}  // namespace

// Conditions are listed output by output, so an output with an empty list contributes no entry.
std::vector<std::string> TOutputsConditionsFormat::Entries(std::span<const uint8_t> bytes,
                                                           const TFormatContext&) const {
  std::vector<std::string> entries;
  for (const TShownCondition& c : ShownConditions(bytes)) entries.push_back(c.Text);
  return entries;
}

// Entries are grouped by output. An output whose lines, in order, equal its shown texts keeps its
// bytes. Otherwise its list is rebuilt line by line: a shown text reuses its stored bytes, a line
// carrying a matching hex record takes that record, and any other line is read as fields. All work
// happens on the copy `out`, so any refusal leaves `bytes` as they were.
bool TOutputsConditionsFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                            const TFormatContext&, TParseProblem& problem) const {
  const std::vector<TShownCondition> shown = ShownConditions(bytes);
  TAllOutsLogical read;
  read.ReadRecord(bytes.data());
  std::vector<std::vector<size_t>> lines(ImpulseOutCount);
  for (size_t i = 0; i < entries.size(); ++i) {
    int output = 0;
    std::string_view rest;
    // Unlike EachOutput, an output may have any number of entries here; their order within the
    // output is kept.
    if (!SplitOutput(entries[i], output, rest))
      return EntryProblem(problem, i, "ожидается \"Выход №N: условие\"");
    lines[static_cast<size_t>(output)].push_back(i);
  }
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  for (int o = 0; o < ImpulseOutCount; ++o) {
    uint8_t* record = out.data() + TOneOutLogical::RecordSize * o;
    std::vector<std::string> before, now;
    for (const TShownCondition& c : shown)
      if (c.Output == o) before.push_back(c.Text);
    for (size_t i : lines[static_cast<size_t>(o)]) now.emplace_back(Trimmed(entries[i]));
    // An output whose conditions are as shown keeps its whole record.
    if (before == now) continue;
    TOneOutLogical conditions;
    for (size_t i : lines[static_cast<size_t>(o)]) {
      const std::string_view line = Trimmed(entries[i]);
      // Two lines with the same text both take the bytes of the first shown condition with that
      // text.
      const auto kept = std::find_if(shown.begin(), shown.end(), [&](const TShownCondition& c) {
        return c.Output == o && c.Text == line;
      });
      if (kept != shown.end()) {
        // A condition as shown keeps the bytes it was read with, a condition unknown here included.
        if (!conditions.CanAdd())
          return EntryProblem(problem, i, "Список условий выхода заполнен: не более 20 условий.");
        const uint8_t* entry =
            bytes.data() + TOneOutLogical::RecordSize * o + TOneOutLogicalParam::RecordSize * kept->Entry;
        conditions.Items(conditions.Add()).ReadRecord(entry);
        continue;
      }
      int output = 0;
      std::string_view rest;
      // The result is not checked, because this entry already split in the first loop. SplitOutput
      // trims again, so `rest` is the same suffix of `line`.
      SplitOutput(line, output, rest);
      // A record given with its fields as they show it is taken as it is.
      const size_t raw = rest.rfind(kRecordPart);
      if (raw != std::string_view::npos) {
        std::array<uint8_t, TOneOutLogicalParam::RecordSize> given{};
        // Because `rest` is a suffix of `line`, dropping its last rest.size() − raw bytes leaves
        // the line without the record part.
        const std::string_view fieldsText = line.substr(0, line.size() - (rest.size() - raw));
        if (ReadHex(rest.substr(raw + kRecordPart.size()), given)) {
          TOneOutLogicalParam stored;
          stored.ReadRecord(given.data());
          // The hex record is accepted only if its own fields print exactly as the line does. A
          // field edited while the hex was left in place makes the hex part dropped, and the
          // fields are read instead.
          if (FieldsText(o, stored) == fieldsText) {
            if (!conditions.CanAdd())
              return EntryProblem(problem, i, "Список условий выхода заполнен: не более 20 условий.");
            conditions.Items(conditions.Add()).ReadRecord(given.data());
            continue;
          }
        }
        // The hex could not be read, or its fields differ, so only the text before the record part
        // is parsed.
        rest = rest.substr(0, raw);
      }
      TOutLogicalFields fields;
      const std::string why = ReadCondition(rest, fields);
      if (!why.empty()) return EntryProblem(problem, i, why);
      // AddCondition applies the section's own checks, and its Message explains a refusal.
      const TConditionEdit edit = conditions.AddCondition(fields);
      if (!edit.Done()) return EntryProblem(problem, i, edit.Message);
    }
    // The rebuilt list overwrites this output's whole slot in `out`.
    conditions.WriteRecord(record);
  }
  std::copy(out.begin(), out.end(), bytes.begin());
  return true;
}
