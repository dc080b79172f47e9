// Exports on real child processes of the capture built beside the tests: the files are
// the capture's own bytes, a stop leaves no unfinished file, and failures are told.
#include "live/exporter.h"
#include "live/program_location.h"
#include "shader_files.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace tovira::live {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line-end bytes as they are on Windows too. A file that cannot be opened reads
// as an empty string.
std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder that does not exist gives an empty list. Directory iteration has no set order, so the
// names are sorted before they are compared with a list.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Polls as the player does each frame, until every export has ended.
std::vector<ExportEnd> until_ended(Exporter& exporter) {
    std::vector<ExportEnd> ended;
    // A capture that hangs ends the wait after two minutes. The list is then too short, and the
    // callers' checks on its size or first entry fail instead of the suite standing still.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!exporter.running().empty() && std::chrono::steady_clock::now() < deadline) {
        for (ExportEnd& end : exporter.poll()) ended.push_back(std::move(end));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ended;
}

// Gives each case export settings that write below its own temporary folder, and a way to run the
// capture without the exporter for comparison.
class ExportRunTest : public test::TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
#ifndef _WIN32
        // The capture loads the GL driver, whose allocations LeakSanitizer cannot attribute
        // (its own cases run without the leak check too). This process read its options at start.
        const char* options = std::getenv("ASAN_OPTIONS");
        // Child processes inherit this environment, which is how the setting reaches the capture.
        // It is appended because later options override earlier ones, and an unset variable has to
        // become "" since std::string cannot be built from a null pointer.
        setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
#endif
        // Shot 3 looks down at the loaves, so the seed shows; 30 fps and 32x18 are not defaults.
        settings_ = ExportSettings{32, 18, 30, 7, TOVIRA_SHADERS, dir_ / "captures"};
    }

    // tovira-capture as a maker runs it, into `folder`.
    void capture_directly(const fs::path& folder, std::int64_t first, std::int64_t end) {
        // Size, fps, seed and shaders repeat what SetUp() puts in settings_. Change them together,
        // or the two captures no longer draw the same frames. The program's own path comes first,
        // as argv[0].
        const std::vector<std::string> arguments{TOVIRA_CAPTURE, "--png", folder.string(), "--size", "32x18",
                                                 "--fps", "30", "--seed", "7", "--shaders", TOVIRA_SHADERS,
                                                 "--from-frame", std::to_string(first), "--to-frame",
                                                 std::to_string(end)};
        auto child = ChildProcess::start(TOVIRA_CAPTURE, arguments);
        ASSERT_TRUE(child) << child.error();
        // An exit code other than 0 fails with the capture's own error output as the explanation.
        EXPECT_EQ(child.value().wait(), 0) << child.value().read_error_output();
    }

    ExportSettings settings_;
};

TEST_F(ExportRunTest, RangeAndFrameAreTheCapturesBytes) {
    // The range's end is not part of it: 930 to 932 writes frames 930 and 931. At 30 fps this is
    // 31 seconds into the demo.
    capture_directly(dir_ / "direct", 930, 932);
    Exporter exporter(TOVIRA_CAPTURE);
    auto started = exporter.export_range(settings_, FrameRange{930, 932});
    ASSERT_TRUE(started) << started.error();
    ASSERT_EQ(exporter.running().size(), 1u);
    EXPECT_EQ(exporter.running().front().range, (FrameRange{930, 932}));
    const std::vector<ExportEnd> ended = until_ended(exporter);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].state, ExportRun::State::Finished) << ended[0].message;
    // 932 - 930 = 2, counted from what the capture reports as written.
    EXPECT_EQ(ended[0].frames_written, 2);
    const std::vector<std::string> frames{"frame_000930.png", "frame_000931.png"};
    ASSERT_EQ(names_in(settings_.captures_folder), frames);
    for (const std::string& name : frames) {
        EXPECT_EQ(bytes_of(settings_.captures_folder / name), bytes_of(dir_ / "direct" / name)) << name;
    }

    // Without this, frame 931 from the range export would still be there, and the single-frame
    // export could pass without writing anything.
    fs::remove_all(settings_.captures_folder);
    ASSERT_TRUE(exporter.export_frame(settings_, 931));
    // at(0) throws if the wait ran out with no end to show, and gtest reports that as a failure.
    ASSERT_EQ(until_ended(exporter).at(0).state, ExportRun::State::Finished);
    ASSERT_EQ(names_in(settings_.captures_folder), std::vector<std::string>{"frame_000931.png"});
    EXPECT_EQ(bytes_of(settings_.captures_folder / "frame_000931.png"), bytes_of(dir_ / "direct" / "frame_000931.png"));
}

// A PNG starts with an eight-byte signature and ends with the IEND chunk, whose type and checksum
// are the last eight bytes. A file cut short while being written lacks that ending.
bool is_whole_png(const std::string& bytes) {
    constexpr std::string_view iend("IEND\xAE\x42\x60\x82", 8);
    return bytes.starts_with("\x89PNG\r\n\x1a\n") && bytes.ends_with(iend);
}

TEST_F(ExportRunTest, QuittingStopsAnExportAndLeavesOnlyWholeFrames) {
    settings_.width = 160;
    settings_.height = 90;
    {
        // The exporter lives only in this block. Its destruction at the closing brace, with the
        // export still running, is the quit being tested, so the folder is read only after it.
        Exporter exporter(TOVIRA_CAPTURE);
        // The range has to be long enough to be still running at the stop. If all 3000 frames were
        // written by then, the size check below would fail.
        ASSERT_TRUE(exporter.export_range(settings_, FrameRange{0, 3000}));
        // Stopped while frames are being written.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (exporter.running().at(0).frames_written < 2 && std::chrono::steady_clock::now() < deadline) {
            // Polling brings the frame count up to date; an end reported here would mean the
            // capture stopped by itself.
            EXPECT_TRUE(exporter.poll().empty());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The loop also ends at its deadline, so this tells two written frames from a wait that
        // ran out.
        ASSERT_GE(exporter.running().at(0).frames_written, 2);
    }
    const std::vector<std::string> names = names_in(settings_.captures_folder);
    ASSERT_FALSE(names.empty());
    EXPECT_LT(names.size(), 3000u);
    for (const std::string& name : names) {
        // A leftover under a temporary name would fail here, and a cut one under a final name in
        // the next check.
        EXPECT_TRUE(name.starts_with("frame_") && name.ends_with(".png")) << name;
        EXPECT_TRUE(is_whole_png(bytes_of(settings_.captures_folder / name))) << name;
    }
}

TEST_F(ExportRunTest, AStopIsToldAsAStop) {
    settings_.width = 160;
    settings_.height = 90;
    auto run = ExportRun::start(TOVIRA_CAPTURE, settings_, FrameRange{0, 3000});
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run.value().poll(), ExportRun::State::Running);
    EXPECT_EQ(run.value().stop(), ExportRun::State::Stopped);
    // The state lasts: a poll after the stop still says Stopped and does not turn the ended child
    // into a failure.
    EXPECT_EQ(run.value().poll(), ExportRun::State::Stopped);
}

TEST_F(ExportRunTest, AMissingCaptureIsReported) {
    // Nothing was put at this path, so the export is refused at the start and no run is listed.
    Exporter exporter(dir_ / "bin" / "tovira-capture");
    auto started = exporter.export_frame(settings_, 0);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), "tovira-capture is missing: no file " + (dir_ / "bin" / "tovira-capture").string());
    EXPECT_TRUE(exporter.running().empty());
#ifndef _WIN32
    std::ofstream(dir_ / "not-a-program") << "#!/bin/sh\n";
    // The file exists but has no execute permission, so it passes the missing-file check and fails
    // when the system is asked to start it.
    fs::permissions(dir_ / "not-a-program", fs::perms::owner_read | fs::perms::owner_write);
    started = Exporter(dir_ / "not-a-program").export_frame(settings_, 0);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), "cannot start " + (dir_ / "not-a-program").string() + ": Permission denied");
#endif
    // A refused start leaves no empty captures folder behind.
    EXPECT_FALSE(fs::exists(settings_.captures_folder));
}

TEST(CaptureBesideTest, IsBesideTheRunningProgram) {
#ifdef _WIN32
    EXPECT_EQ(running_program_path().filename(), "live_tests.exe");
    EXPECT_EQ(capture_beside_running_program(), running_program_path().parent_path() / "tovira-capture.exe");
#else
    EXPECT_EQ(running_program_path().filename(), "live_tests");
    EXPECT_EQ(capture_beside_running_program(), running_program_path().parent_path() / "tovira-capture");
#endif
    // An absolute path keeps the capture findable whatever the current folder is.
    EXPECT_TRUE(running_program_path().is_absolute()) << running_program_path();
}

TEST_F(ExportRunTest, AFailedCaptureGivesItsReason) {
    settings_.shaders_folder = dir_ / "none";
    Exporter exporter(TOVIRA_CAPTURE);
    // The start succeeds because the program itself is there. The missing shaders show only once
    // the child has run, so the reason comes with the end, not from export_frame().
    ASSERT_TRUE(exporter.export_frame(settings_, 0));
    const std::vector<ExportEnd> ended = until_ended(exporter);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].state, ExportRun::State::Failed);
    // The capture names the file as it joins the folder and the name, '/' on Windows too.
    EXPECT_EQ(ended[0].message, "tovira-capture: " + shader_path_in((dir_ / "none").string(), vertex_shader_name) +
                                    ": failed to read shader source file: No such file or directory (os error 2)");
}

} // namespace
} // namespace tovira::live
