/*
 * Builds a name from the prefix, a random number and a process-wide counter, and keeps the first
 * name that create_directory reports as newly made. The destructor removes the whole tree and
 * ignores errors.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/common/Utf8Path.h"

TTempDir::TTempDir(std::string_view prefix) {
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::temp_directory_path(ec);
  if (ec) throw std::system_error(ec, "no temporary folder");
  // A name nobody else has made: create_directory tells whether this call made it.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        std::string(prefix) + "_" + std::to_string(random() % 1000000) + "_" + std::to_string(counter++);
    const std::filesystem::path candidate = root / Utf8Path(name);
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = PathText(candidate);
      return;
    }
    // An existing name just means another try. Any other error stops the loop at once and is
    // thrown below, as is giving up after 100 tries.
    if (ec && ec != std::errc::file_exists) break;
  }
  throw std::system_error(ec, "cannot make a temporary folder under " + PathText(root));
}

TTempDir::~TTempDir() {
  std::error_code ec;
  std::filesystem::remove_all(Utf8Path(path_), ec);
}

std::string TTempDir::operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
