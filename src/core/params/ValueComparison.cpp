/*
 * Collects parameter bytes by index, in first-set order, and compares two such collections.
 * CompareParameterValues treats some differing bytes as the same value: text up to its first zero,
 * any nonzero Boolean, and date-times equal to the second. CompareParameterBytes requires
 * identical bytes. Both return the entries of a that differ or are absent from b, in a's order,
 * then those present only in b, in b's order.
 */
#include "core/params/ValueComparison.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/params/DriverStorage.h"
#include "core/params/ParameterLayout.h"
#include "core/params/Parameters.h"

void TParameterValues::Set(int index, std::span<const uint8_t> bytes) {
  // A repeated index replaces the bytes but keeps the position it got when first set.
  auto [it, added] = bytes_.try_emplace(index);
  it->second.assign(bytes.begin(), bytes.end());
  if (added) order_.push_back(index);
}

TParameterValues TParameterValues::Of(const TCustomDriverStorage& storage, const TParametersList& list) {
  TParameterValues values;
  for (const TIndexedParameter* p : list)
    if (const TDriverElementStorage* element = storage.ElementAt(p->Index))
      values.Set(p->Index, element->Bytes());
  return values;
}

const std::vector<uint8_t>* TParameterValues::Find(int index) const {
  const auto it = bytes_.find(index);
  return it == bytes_.end() ? nullptr : &it->second;
}

namespace {

// Characters up to the first zero byte: what a text field holds.
std::span<const uint8_t> TextPart(const std::vector<uint8_t>& bytes) {
  return std::span<const uint8_t>(bytes.data(), std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
}

bool SameValue(int index, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a == b) return true;
  if (IsTextValue(index)) {
    const std::span<const uint8_t> x = TextPart(a), y = TextPart(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
  }
  using K = TStorageKind;
  switch (StorageKindOf(index)) {
    case K::Boolean:
      return !a.empty() && !b.empty() && (a[0] != 0) == (b[0] != 0);
    case K::DateTime: {
      // Date-times are kept to the second.
      double x = 0, y = 0;
      // Both values are whole days with a fraction, so 0.5 and 0.500001 days give 43200 and
      // 43200.0864 seconds, which both round to 43200 and match. A non-finite value matches only
      // byte for byte.
      if (a.size() < sizeof x || b.size() < sizeof y) return false;
      std::memcpy(&x, a.data(), sizeof x);
      std::memcpy(&y, b.data(), sizeof y);
      return std::isfinite(x) && std::isfinite(y) && std::llround(x * 86400.0) == std::llround(y * 86400.0);
    }
    default:
      // Other kinds reach here only with differing bytes, so they count as different.
      return false;
  }
}

}  // namespace

bool IsTextValue(int index) {
  using K = TStorageKind;
  switch (StorageKindOf(index)) {
    case K::Char:
    case K::Chars2:
    case K::Chars5:
    case K::Chars8:
    case K::Chars9:
    case K::Chars11:
    case K::Chars16:
    case K::Chars64:
    case K::Password:
      return true;
    default:
      return false;
  }
}

namespace {

template <class Same>
std::vector<TValueDifference> Compare(const TParameterValues& a, const TParameterValues& b, Same same) {
  std::vector<TValueDifference> out;
  for (int index : a.Indexes()) {
    const std::vector<uint8_t>* va = a.Find(index);
    const std::vector<uint8_t>* vb = b.Find(index);
    // When the index is missing from b, the difference keeps A and leaves B empty; the second loop
    // does the reverse.
    if (vb != nullptr && same(index, *va, *vb)) continue;
    TValueDifference d;
    d.Index = index;
    d.A = *va;
    if (vb != nullptr) d.B = *vb;
    out.push_back(std::move(d));
  }
  for (int index : b.Indexes()) {
    if (a.Find(index) != nullptr) continue;
    TValueDifference d;
    d.Index = index;
    d.B = *b.Find(index);
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace

std::vector<TValueDifference> CompareParameterValues(const TParameterValues& a, const TParameterValues& b) {
  return Compare(a, b, SameValue);
}

std::vector<TValueDifference> CompareParameterBytes(const TParameterValues& a, const TParameterValues& b) {
  return Compare(a, b,
                 [](int, const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) { return x == y; });
}
