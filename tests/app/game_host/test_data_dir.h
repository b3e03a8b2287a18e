#pragma once
// A data folder of the running test's own: ctest runs the tests of one file side by side, so a
// folder shared between them would be emptied by one while another writes in it.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace dq::host {

/// temp/deepquad-WHAT-TEST (TEST the running test's name with anything but letters and digits
/// as '-'), emptied; the caller removes it when done.
inline std::filesystem::path freshTestDataDir(const std::string& what) {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : test)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("deepquad-" + what + "-" + test);
  std::filesystem::remove_all(dir);
  return dir;
}

}  // namespace dq::host
