/*
 * Gives a test a scratch folder of its own for as long as an object lives, plus helpers that read
 * and write whole files as raw bytes. Paths inside the folder are built with the / operator and
 * become invalid once the object is gone.
 */
#pragma once
// A fresh folder under the system temp folder, removed with everything in it when destroyed.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dq::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dq-prefs-XXXXXX").string();
    // mkdtemp replaces the X characters in this buffer with the name it created, so path_ is set
    // only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    // With an error_code remove_all reports failures without a filesystem_error, which would end
    // the program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same folder when destroyed, while the original still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  /// Names of the entries in the folder starting with `prefix`.
  std::vector<std::string> entriesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) {
      std::string name = e.path().filename().string();
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
  }

 private:
  std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& p) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(p, ec);
  // A missing file reads as an empty string, the same as an empty one.
  if (ec) return {};
  std::string bytes(size, '\0');
  std::ifstream in(p, std::ios::binary);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace dq::test
