#pragma once
// Comparing two sets of parameter values: two configuration files, a file or the program with the
// meter, what a write sent with what the meter gives back. Every comparison the program shows goes
// through here, so that they agree on what counts as a difference.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class TCustomDriverStorage;
class TParametersList;

// Values by parameter index, in the order they were put in.
class TParameterValues {
 public:
  // A second value for the same index replaces the first and keeps its place.
  void Set(int index, std::span<const uint8_t> bytes);
  // The values of the listed parameters as the storage holds them.
  static TParameterValues Of(const TCustomDriverStorage& storage, const TParametersList& list);

  const std::vector<int>& Indexes() const { return order_; }
  // Null when the index has no value here.
  const std::vector<uint8_t>* Find(int index) const;
  bool Empty() const { return order_.empty(); }

 private:
  std::vector<int> order_;
  std::unordered_map<int, std::vector<uint8_t>> bytes_;
};

struct TValueDifference {
  int Index = 0;
  // None: the parameter has no value on that side.
  std::optional<std::vector<uint8_t>> A;
  std::optional<std::vector<uint8_t>> B;
};

// The parameters whose values differ or that one side lacks: A's order first, then what only B
// has. Values count as equal when their bytes are, or when they mean the same: bytes past a text's
// end, any byte but 0 of a flag, a date-time within its second.
std::vector<TValueDifference> CompareParameterValues(const TParameterValues& a, const TParameterValues& b);
// The same, a value counting as equal only when every byte is: what a write of `a` over `b` would
// change, the bytes past a text's end included.
std::vector<TValueDifference> CompareParameterBytes(const TParameterValues& a, const TParameterValues& b);
// Whether the parameter's value is a text (its bytes past the first zero are not shown).
bool IsTextValue(int index);
