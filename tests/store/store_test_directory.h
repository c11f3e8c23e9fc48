/*
 * Gives the running test a directory of its own under the system's temporary path, emptied on
 * construction and deleted on destruction.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace glimmer::testing {

// A fresh directory per test, removed afterwards.
class StoreTestDirectory {
 public:
  StoreTestDirectory() {
    // Null when no test is running, so construct this inside a test or its fixture.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name) {
      // Parameterised tests have '/' in their names, which would otherwise nest directories.
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() /
            ("glimmer_store_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~StoreTestDirectory() {
    // The overload taking an error code doesn't throw, as a throw from a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the directory under the other object.
  StoreTestDirectory(const StoreTestDirectory&) = delete;
  StoreTestDirectory& operator=(const StoreTestDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File() const { return path_ / "preferences.sqlite3"; }

 private:
  std::filesystem::path path_;
};

}  // namespace glimmer::testing
