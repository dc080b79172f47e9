// Capture output that fails part-way leaves nothing that looks complete.
#include "common/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace tovira::tools {
namespace {

// Exercises the life of an output file on the real file system: open, write, then commit to make
// it appear under its name, or destruction to discard it. Each test gets a folder named after
// itself. Open reports failure through an empty result and the error text, while write and commit
// return a message only when they fail, which is why success reads as ASSERT_FALSE.
class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tovira-output-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(OutputFileTest, AppearsUnderItsNameOnlyOnceCommitted) {
    const std::string path = (dir_ / "capture.y4m").string();
    std::string error;
    auto file = OutputFile::open(path, error);
    ASSERT_TRUE(file) << error;
    ASSERT_FALSE(file->write("YUV4MPEG2"));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_FALSE(file->commit());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
}

TEST_F(OutputFileTest, AbandonedFileLeavesNothingBehind) {
    const std::string path = (dir_ / "capture.y4m").string();
    {
        // The inner block destroys the file without a commit, before the folder is checked for
        // leftovers.
        std::string error;
        auto file = OutputFile::open(path, error);
        ASSERT_TRUE(file);
        ASSERT_FALSE(file->write("half a frame"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(OutputFileTest, FullDiskIsAnError) {
    std::string error;
    auto file = OutputFile::open("/dev/full", error);
    ASSERT_TRUE(file) << error;
    const std::vector<std::uint8_t> frame(1 << 20, 0x80);
    // /dev/full opens normally on Linux but refuses data for lack of space. The error may surface
    // in the write or, if bytes were buffered, in the commit.
    std::optional<std::string> failure = file->write(frame);
    if (!failure) failure = file->commit();
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "cannot write /dev/full: No space left on device");
}

TEST_F(OutputFileTest, FolderThatCannotHoldTheFileIsAnError) {
    // A regular file stands where a folder is needed.
    std::ofstream(dir_ / "plain") << "x";
    std::string error;
    EXPECT_FALSE(OutputFile::open((dir_ / "plain" / "capture.y4m").string(), error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

} // namespace
} // namespace tovira::tools
