/*
 * Writes captured frames as one PNG file each or as a single y4m stream. The caller encodes a
 * frame, passes the bytes to write in frame order and ends with finish. The PNG sink commits each
 * file within write, so its finish has nothing to do; the y4m sink keeps one file open and commits
 * it in finish.
 */
#include "common/frame_sink.h"

#include "capture/frame_encoding.h"
#include "common/output_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tovira::tools {
namespace {

std::string frame_name(std::int64_t index) {
    char name[32];
    // Padding to six digits makes names sort in frame order up to 999999: index 42 gives
    // frame_000042.png. A larger index takes more digits.
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(index));
    return name;
}

class PngFolderSink final : public FrameSink {
  public:
    explicit PngFolderSink(std::filesystem::path folder) : folder_(std::move(folder)) {}
    Result<std::vector<std::uint8_t>, std::string> encode(const Image& frame) const override {
        return encode_png(frame);
    }
    std::optional<std::string> write(const std::vector<std::uint8_t>& encoded, std::int64_t index) override {
        std::string error;
        auto file = OutputFile::open((folder_ / frame_name(index)).string(), error);
        if (!file) return error;
        if (auto write_error = file->write(encoded)) return write_error;
        return file->commit();
    }
    std::optional<std::string> finish() override { return std::nullopt; }

  private:
    std::filesystem::path folder_;
};

class Y4mSink final : public FrameSink {
  public:
    explicit Y4mSink(OutputFile file) : file_(std::move(file)) {}
    Result<std::vector<std::uint8_t>, std::string> encode(const Image& frame) const override {
        return y4m_frame(frame);
    }
    std::optional<std::string> write(const std::vector<std::uint8_t>& encoded, std::int64_t) override {
        return file_.write(encoded);
    }
    std::optional<std::string> finish() override { return file_.commit(); }
    // Writes the stream header, so it must run once, before the first frame; y4m_sink does this
    // before handing the sink out.
    std::optional<std::string> start(int width, int height, int fps) { return file_.write(y4m_header(width, height, fps)); }

  private:
    OutputFile file_;
};

} // namespace

std::unique_ptr<FrameSink> png_folder_sink(const std::string& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // A folder that already exists is no error. The second test refuses a path that is something
    // else.
    if (code || !std::filesystem::is_directory(folder)) {
        error = "cannot create folder " + folder + ": " + (code ? code.message() : "not a folder");
        return nullptr;
    }
    return std::make_unique<PngFolderSink>(folder);
}

std::unique_ptr<FrameSink> y4m_sink(const std::string& path, int width, int height, int fps, std::string& error) {
    auto file = OutputFile::open(path, error);
    if (!file) return nullptr;
    auto sink = std::make_unique<Y4mSink>(std::move(*file));
    if (auto header_error = sink->start(width, height, fps)) {
        error = *header_error;
        return nullptr;
    }
    return sink;
}

} // namespace tovira::tools
