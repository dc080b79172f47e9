/*
 * Implements the three destinations behind FrameSink and the functions that make them. Frames pass
 * through encode and then write, with finish after the last one. The PNG sink completes a file of
 * its own in each write, while the Y4M sink keeps one file open from its header to finish, so its
 * output counts as complete only after finish succeeds.
 */
#include "capture/frame_sink.h"

#include "capture/frame_encoding.h"
#include "common/output_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tovira::tools {
namespace {

std::string frame_name(std::int64_t index) {
    char name[32];
    // Index 42 gives frame_000042.png; a longer number keeps all its digits. The longest 64-bit
    // value takes 20 characters, so the name needs at most 31 bytes with its terminator.
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(index));
    return name;
}

class PngFolderSink final : public FrameSink {
  public:
    PngFolderSink(std::filesystem::path folder, PngCompression compression)
        : folder_(std::move(folder)), compression_(compression) {}
    Result<std::vector<std::uint8_t>, std::string> encode(const Image& frame) const override {
        return encode_png(frame, compression_);
    }
    Status write(const std::vector<std::uint8_t>& encoded, std::int64_t index) override {
        auto file = OutputFile::open((folder_ / frame_name(index)).string());
        if (!file) return std::move(file).error();
        // Returning before the commit destroys the file object, which removes the partial file, so
        // a failed frame leaves nothing under its final name.
        if (auto written = file.value().write(encoded); !written) return written;
        return file.value().commit();
    }
    Status finish() override { return Ok{}; }

  private:
    std::filesystem::path folder_;
    PngCompression compression_;
};

class Y4mSink final : public FrameSink {
  public:
    explicit Y4mSink(OutputFile file) : file_(std::move(file)) {}
    Result<std::vector<std::uint8_t>, std::string> encode(const Image& frame) const override {
        return y4m_frame(frame);
    }
    // The index is ignored: a frame's place in the stream is the order of the calls.
    Status write(const std::vector<std::uint8_t>& encoded, std::int64_t) override { return file_.write(encoded); }
    Status finish() override { return file_.commit(); }
    // Must come before the first write, since the stream header precedes all frames; y4m_sink
    // calls it before handing the sink out.
    Status start(int width, int height, int fps) { return file_.write(y4m_header(width, height, fps)); }

  private:
    OutputFile file_;
};

class DiscardingSink final : public FrameSink {
  public:
    Result<std::vector<std::uint8_t>, std::string> encode(const Image&) const override {
        return std::vector<std::uint8_t>{};
    }
    Status write(const std::vector<std::uint8_t>&, std::int64_t) override { return Ok{}; }
    Status finish() override { return Ok{}; }
};

} // namespace

Result<std::unique_ptr<FrameSink>, std::string> png_folder_sink(const std::string& folder, PngCompression compression) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // A folder that already exists is no error. The second test catches a path that names
    // something else when no error code was set.
    if (code || !std::filesystem::is_directory(folder)) {
        return "cannot create folder " + folder + ": " + (code ? code.message() : "not a folder");
    }
    return std::unique_ptr<FrameSink>(std::make_unique<PngFolderSink>(folder, compression));
}

Result<std::unique_ptr<FrameSink>, std::string> y4m_sink(const std::string& path, int width, int height, int fps) {
    auto file = OutputFile::open(path);
    if (!file) return std::move(file).error();
    auto sink = std::make_unique<Y4mSink>(std::move(file).value());
    // On failure the sink goes out of scope uncommitted, and its file cleans up after itself.
    if (auto header = sink->start(width, height, fps); !header) return std::move(header).error();
    return std::unique_ptr<FrameSink>(std::move(sink));
}

std::unique_ptr<FrameSink> discarding_sink() { return std::make_unique<DiscardingSink>(); }

} // namespace tovira::tools
