// A refused file costs no more memory than its size: counts and lengths inside it are checked
// against the bytes present before anything is allocated for them. The largest single allocation
// is watched through a replaced operator new (not under the address sanitizer, which has its own).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/core/configfile/ConfigFileFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define KONFIG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KONFIG_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef KONFIG_ADDRESS_SANITIZER

namespace {
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
  if (gWatching.load(std::memory_order_relaxed)) {
    size_t seen = gLargest.load();
    while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using AllocationBoundTest = ConfigFileTest;

TEST_F(AllocationBoundTest, HugeCountsAndLengthsAllocateNothingBig) {
  for (const char* name : {"huge_count", "huge_description_length", "truncated_record",
                           "negative_record_size", "negative_count"}) {
    SCOPED_TRACE(name);
    std::string path = KONFIG_TEST_DATA_DIR "/configfile/" + std::string(name) + ".tarvik880c";
    TParametersList read;
    std::string description;
    gLargest = 0;
    gWatching = true;
    bool ok = manager().ReadDataFromFile(path, &read, description);
    manager().ReadFileDescription(path, description);
    gWatching = false;
    EXPECT_FALSE(ok);
    EXPECT_GT(gLargest.load(), 0u);
    EXPECT_LT(gLargest.load(), 4096u) << "bytes in one allocation for a file of under 200 bytes";
  }
}

}  // namespace

#endif
