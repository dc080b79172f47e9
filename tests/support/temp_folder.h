// Fresh folders for tests that write files, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace tovira::test {

// A new empty folder under the system's temporary one, named prefix and a random
// suffix; a name already taken, as by the parent of a death test, is never reused.
inline std::filesystem::path make_temp_folder(const std::string& prefix) {
    std::random_device entropy;
    std::mt19937_64 names(entropy());
    const auto base = std::filesystem::temp_directory_path();
    while (true) {
        const auto candidate = base / (prefix + std::to_string(names() % 1000000000000ULL));
        if (std::filesystem::create_directory(candidate)) return candidate;
    }
}

// One folder per test, named after it.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("tovira-" + std::string(test->test_suite_name()) + "-" + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

} // namespace tovira::test
