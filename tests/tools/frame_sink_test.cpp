// What the sinks put in their files: the Y4M stream's bytes and the PNG folder's names.
#include "capture/frame_sink.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tovira::tools {
namespace {

// These tests write small pictures through real sinks into a temporary folder, then read the files
// back. Each picture goes through put(), which encodes and writes as one step, and finish() comes
// before any file is looked at. The Y4M test compares whole planes with a table of known colours,
// while the PNG test looks at file names and the signature.
class FrameSinkTest : public test::TempFolderTest {
  protected:
    // As the pipeline does it: encode, then write.
    static Status put(FrameSink& sink, const Image& frame, std::int64_t index) {
        auto encoded = sink.encode(frame);
        if (!encoded) return std::move(encoded).error();
        return sink.write(encoded.value(), index);
    }
    static std::string contents(const std::filesystem::path& path) {
        // Binary mode keeps Windows from translating line-end bytes inside the pixel data.
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

struct Colour {
    const char* name;
    std::uint8_t r, g, b;
    // Held as int so that they compare with plane() and print as numbers when a check fails.
    int y, cb, cr; // BT.709, limited range
};

// The published BT.709 limited-range values of the primaries, black, white and mid grey.
const std::vector<Colour> colours{
    {"black", 0, 0, 0, 16, 128, 128},        {"white", 255, 255, 255, 235, 128, 128},
    {"red", 255, 0, 0, 63, 102, 240},        {"green", 0, 255, 0, 173, 42, 26},
    {"blue", 0, 0, 255, 32, 240, 118},       {"grey", 128, 128, 128, 126, 128, 128},
};

TEST_F(FrameSinkTest, Y4mFrameHoldsTheYThenCbThenCrPlane) {
    // One pixel for each colour, so the index in the table is also the index in each plane.
    Image row{static_cast<int>(colours.size()), 1, {}};
    for (const Colour& c : colours) row.rgb.insert(row.rgb.end(), {c.r, c.g, c.b});
    const auto path = dir_ / "colours.y4m";
    auto sink = y4m_sink(path.string(), row.width, 1, 25);
    ASSERT_TRUE(sink) << sink.error();
    ASSERT_TRUE(put(*sink.value(), row, 0));
    ASSERT_TRUE(sink.value()->finish());

    const std::string header = "YUV4MPEG2 W6 H1 F25:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\nFRAME\n";
    const std::string bytes = contents(path);
    // Three full planes of 6 bytes follow the header. It is an ASSERT because plane() indexes into
    // these bytes.
    ASSERT_EQ(bytes.size(), header.size() + 3 * colours.size());
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    const auto plane = [&](std::size_t p, std::size_t i) {
        // Plane p starts at p * 6 after the header, so plane(2, 1), green's Cr, is at offset 13.
        // The cast to unsigned char matters where char is signed: 240 would otherwise read as -16.
        return static_cast<int>(static_cast<unsigned char>(bytes[header.size() + p * colours.size() + i]));
    };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(plane(0, i), colours[i].y) << colours[i].name << " Y";
        EXPECT_EQ(plane(1, i), colours[i].cb) << colours[i].name << " Cb";
        EXPECT_EQ(plane(2, i), colours[i].cr) << colours[i].name << " Cr";
    }
}

TEST_F(FrameSinkTest, PngFramesAreNamedByTheirTimelineIndex) {
    // Neither folder exists yet, so the sink has to create both levels.
    auto sink = png_folder_sink((dir_ / "deep" / "frames").string(), PngCompression::Fast);
    ASSERT_TRUE(sink) << sink.error();
    const Image pixel{1, 1, {255, 0, 0}};
    ASSERT_TRUE(put(*sink.value(), pixel, 7));
    // Indexes are padded to six digits but not cut to them, and the jump from 7 shows that the
    // name does not come from a count of frames.
    ASSERT_TRUE(put(*sink.value(), pixel, 1234567));
    ASSERT_TRUE(sink.value()->finish());
    // A PNG signature starts with a byte that is not text, so the letters are at 1 to 3.
    EXPECT_EQ(contents(dir_ / "deep" / "frames" / "frame_000007.png").substr(1, 3), "PNG");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "deep" / "frames" / "frame_1234567.png"));
}

} // namespace
} // namespace tovira::tools
