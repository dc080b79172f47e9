// Tool output that fails part-way leaves nothing that looks complete.
#include "common/output_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tovira::tools {
namespace {

using OutputFileTest = test::TempFolderTest;

// Until commit() the data must not be visible under the final name, so that a reader cannot take a
// half-written capture for a whole one. Afterwards the ".partial" name must be gone as well.
TEST_F(OutputFileTest, AppearsUnderItsNameOnlyOnceCommitted) {
    const std::string path = (dir_ / "capture.y4m").string();
    auto file = OutputFile::open(path);
    ASSERT_TRUE(file) << file.error();
    ASSERT_TRUE(file.value().write("YUV4MPEG2"));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(file.value().commit());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
}

TEST_F(OutputFileTest, ReplacesAFileAlreadyUnderItsName) {
    const std::string path = (dir_ / "capture.y4m").string();
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before the new file is opened.
    std::ofstream(path, std::ios::binary) << "an earlier capture";
    auto file = OutputFile::open(path);
    ASSERT_TRUE(file) << file.error();
    ASSERT_TRUE(file.value().write("YUV4MPEG2"));
    const Status committed = file.value().commit();
    ASSERT_TRUE(committed) << committed.error();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "YUV4MPEG2");
}

TEST_F(OutputFileTest, AbandonedFileLeavesNothingBehind) {
    const std::string path = (dir_ / "capture.y4m").string();
    {
        // Leaving this block destroys the file without a commit().
        auto file = OutputFile::open(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file.value().write("half a frame"));
    }
    // Checking the whole folder catches a leftover ".partial" file as well as the final name.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(OutputFileTest, FullDiskIsAnError) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no /dev/full";
#endif
    // On Linux this device opens normally, but every write to it fails as if the disk were full.
    auto file = OutputFile::open("/dev/full");
    ASSERT_TRUE(file) << file.error();
    const std::vector<std::uint8_t> frame(1 << 20, 0x80);
    Status status = file.value().write(frame);
    // Buffering may delay the failure, so it can come from write() or only from commit(); either
    // must give the same message.
    if (status) status = file.value().commit();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "cannot write /dev/full: No space left on device");
}

#ifdef _WIN32
constexpr int through_a_file = ENOENT; // Windows finds no such folder
#else
constexpr int through_a_file = ENOTDIR;
#endif

TEST_F(OutputFileTest, FolderThatCannotHoldTheFileIsAnError) {
    // A plain file stands where the path needs a folder, so opening must fail at once.
    std::ofstream(dir_ / "plain") << "x";
    const std::string path = (dir_ / "plain" / "capture.y4m").string();
    auto file = OutputFile::open(path);
    ASSERT_FALSE(file);
    // The reason is taken from strerror() because its wording differs between platforms.
    EXPECT_EQ(file.error(), "cannot open " + path + ": " + std::strerror(through_a_file));
}

} // namespace
} // namespace tovira::tools
