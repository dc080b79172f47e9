// Capture output that fails part-way leaves nothing that looks complete.
#include "capture/output_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace tovira::tools {
namespace {

using OutputFileTest = TempFolderTest;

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

TEST_F(OutputFileTest, AbandonedFileLeavesNothingBehind) {
    const std::string path = (dir_ / "capture.y4m").string();
    {
        auto file = OutputFile::open(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file.value().write("half a frame"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(OutputFileTest, FullDiskIsAnError) {
    auto file = OutputFile::open("/dev/full");
    ASSERT_TRUE(file) << file.error();
    const std::vector<std::uint8_t> frame(1 << 20, 0x80);
    Status status = file.value().write(frame);
    if (status) status = file.value().commit();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), "cannot write /dev/full: No space left on device");
}

TEST_F(OutputFileTest, FolderThatCannotHoldTheFileIsAnError) {
    std::ofstream(dir_ / "plain") << "x";
    auto file = OutputFile::open((dir_ / "plain" / "capture.y4m").string());
    ASSERT_FALSE(file);
    EXPECT_NE(file.error().find("Not a directory"), std::string::npos) << file.error();
}

} // namespace
} // namespace tovira::tools
