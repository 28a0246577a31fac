#include "core/names/NameText.h"

#include <mutex>
#include <unordered_set>

namespace {

struct THash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct TEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// Nodes of an unordered set never move, so the pooled strings stay where they are.
struct TPool {
  std::mutex mutex;
  std::unordered_set<std::string, THash, TEqual> texts;
};

TPool& Pool() {
  static TPool* pool = new TPool();  // never freed: names may be read during static destruction
  return *pool;
}

const std::string* EmptyText() {
  static const std::string* empty = [] {
    std::lock_guard lock(Pool().mutex);
    return &*Pool().texts.emplace().first;
  }();
  return empty;
}

}  // namespace

TNameText::TNameText() : text_(EmptyText()) {}

TNameText::TNameText(std::string_view text) {
  if (text.empty()) {
    text_ = EmptyText();
    return;
  }
  TPool& pool = Pool();
  std::lock_guard lock(pool.mutex);
  auto it = pool.texts.find(text);
  if (it == pool.texts.end()) it = pool.texts.emplace(text).first;
  text_ = &*it;
}
