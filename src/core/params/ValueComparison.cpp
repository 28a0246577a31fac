#include "core/params/ValueComparison.h"

#include "core/params/DriverStorage.h"
#include "core/params/ParameterLayout.h"
#include "core/params/Parameters.h"
#include "core/params/StorageValueText.h"

void TParameterValues::Set(int index, std::span<const uint8_t> bytes) {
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

bool SameValue(int index, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a == b) return true;
  const TStorageKind kind = StorageKindOf(index);
  return StorageValueText(kind, a) == StorageValueText(kind, b);
}

}  // namespace

std::vector<TValueDifference> CompareParameterValues(const TParameterValues& a, const TParameterValues& b) {
  std::vector<TValueDifference> out;
  for (int index : a.Indexes()) {
    const std::vector<uint8_t>* va = a.Find(index);
    const std::vector<uint8_t>* vb = b.Find(index);
    if (vb != nullptr && SameValue(index, *va, *vb)) continue;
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
