#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends. A folder that cannot be made throws, so the test fails where it starts
// instead of writing into a path that does not exist.
#include <string>
#include <string_view>

class TTempDir {
 public:
  // The folder's name starts with `prefix`.
  explicit TTempDir(std::string_view prefix = "konfig");
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view name) const;

 private:
  std::string path_;
};
