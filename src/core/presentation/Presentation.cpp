/*
 * Answers every per-parameter question by asking the value format that FormatOf(index) selects,
 * giving it a context of the index and the other stored values. Names come from the optional names
 * source. Parsing works on a copy of the bytes and copies it back only on success, so a refusal
 * leaves the caller's bytes unchanged and returns a message naming the parameter. Also provides
 * the storage-backed lookup used as `others` and the test for values the meter measures itself.
 */
#include "core/presentation/Presentation.h"

#include <algorithm>
#include <vector>

#include "core/common/Format.h"
#include "core/names/CustomDriverNames.h"
#include "core/names/IndexMarkup.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ValueComparison.h"
#include "core/presentation/ValueFormat.h"
#include "core/presentation/ValueText.h"

TPresentation::TPresentation(const TCustomDriverNames* names) : names_(names) {}

std::string TPresentation::DisplayName(int index) const {
  const std::string name = names_ != nullptr ? names_->Name(index) : std::string();
  // No names source, or an empty name, gives "#" and the number.
  return name.empty() ? "#" + std::to_string(index) : IndexMarkupToUnicode(name);
}

std::string_view TPresentation::Unit(int index) const { return FormatOf(index).Shape().Unit; }

TValueShape TPresentation::Shape(int index) const { return FormatOf(index).Shape(); }

bool TPresentation::IsRecord(int index) const { return FormatOf(index).Shape().Kind == TValueKind::Record; }

std::string TPresentation::Present(int index, std::span<const uint8_t> bytes,
                                   const TStoredBytesOf& others) const {
  return FormatOf(index).Text(bytes, {index, &others});
}

std::string TPresentation::PresentWithHiddenBytes(int index, std::span<const uint8_t> bytes,
                                                  const TStoredBytesOf& others) const {
  const std::string shown = Present(index, bytes, others);
  // A value that is not text shows all its bytes. A text value shows only what follows its first
  // zero byte, and nothing extra if it has no zero.
  if (!IsTextValue(index)) return shown + " (байты: " + value_text::SpacedHexText(bytes) + ")";
  const auto end = std::find(bytes.begin(), bytes.end(), 0);
  if (end == bytes.end()) return shown;
  // From the terminating zero on, up to the last byte that is not zero.
  auto last = bytes.end();
  while (last != end + 1 && *(last - 1) == 0) --last;
  const std::span<const uint8_t> tail(end + 1, last);
  return shown +
         " (за концом текста: " + (tail.empty() ? std::string("нули") : value_text::SpacedHexText(tail)) +
         ")";
}

std::vector<std::string> TPresentation::PresentEntries(int index, std::span<const uint8_t> bytes,
                                                       const TStoredBytesOf& others) const {
  return FormatOf(index).Entries(bytes, {index, &others});
}

bool TPresentation::Parse(int index, std::string_view text, std::span<uint8_t> bytes, std::string& error,
                          const TStoredBytesOf& others) const {
  const TValueFormat& format = FormatOf(index);
  const TFormatContext context{index, &others};
  // A value left as shown keeps its bytes, whatever the text rounds or leaves out.
  if (value_text::Trimmed(text) == format.Text(bytes, context)) return true;
  std::vector<uint8_t> changed(bytes.begin(), bytes.end());
  TParseProblem problem;
  if (!format.Parse(text, changed, context, problem)) {
    error = Message(index, problem);
    return false;
  }
  std::copy(changed.begin(), changed.end(), bytes.begin());
  return true;
}

bool TPresentation::ParseEntries(int index, std::span<const std::string> entries, std::span<uint8_t> bytes,
                                 std::string& error, const TStoredBytesOf& others) const {
  const TValueFormat& format = FormatOf(index);
  const TFormatContext context{index, &others};
  std::vector<uint8_t> changed(bytes.begin(), bytes.end());
  TParseProblem problem;
  // A value that is not a record keeps its bytes while its one line is as shown.
  if (entries.size() == 1 && !IsRecord(index)) return Parse(index, entries[0], bytes, error, others);
  if (!format.ParseEntries(entries, changed, context, problem)) {
    error = Message(index, problem);
    return false;
  }
  std::copy(changed.begin(), changed.end(), bytes.begin());
  return true;
}

std::string TPresentation::Message(int index, const TParseProblem& problem) const {
  const std::string name = DisplayName(index);
  switch (problem.Kind) {
    // An out-of-range value shows an excerpt of the given value and the allowed range. A refusal
    // shows only its detail. An invalid value falls through to the general message, where a period
    // is added unless the detail already ends with one.
    case TParseProblem::OutOfRange:
      return Format("Параметр \"%s\". Значение = %s. Допустимый диапазон: от %s до %s.",
                    {name, Excerpt(problem.Value), problem.Min, problem.Max});
    case TParseProblem::Refused:
      return Format("Параметр \"%s\". %s", {name, problem.Detail});
    case TParseProblem::Invalid:
      break;
  }
  std::string message = Format("Значение параметра \"%s\" некорректно", {name});
  if (problem.Detail.empty()) return message + ".";
  return message + ": " + problem.Detail + (problem.Detail.ends_with('.') ? "" : ".");
}

TStoredBytesOf StoredBytesOf(const TCustomDriverStorage& storage) {
  // The lambda captures `storage` by reference, so the returned function must not outlive it. A
  // parameter missing from the storage gives an empty span.
  return [&storage](int index) -> std::span<const uint8_t> {
    const TDriverElementStorage* element = storage.ElementAt(index);
    return element != nullptr ? element->Bytes() : std::span<const uint8_t>();
  };
}

bool MeasuredByMeter(int index) {
  // Every index in the MaxPower and Temperature groups counts, plus the current date and time.
  switch (GroupOf(index)) {
    case TParameterGroup::MaxPower:
    case TParameterGroup::Temperature:
      return true;
    default:
      return index == pi::CurrentDateTime;
  }
}
