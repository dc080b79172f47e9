#include "common/frame_sink.h"

#include "common/output_file.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tovira::tools {
namespace {

std::string frame_name(std::int64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(index));
    return name;
}

class PngFolderSink final : public FrameSink {
  public:
    explicit PngFolderSink(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::optional<std::string> write(const Image& frame, std::int64_t index) override {
        return write_png((folder_ / frame_name(index)).string(), frame);
    }
    std::optional<std::string> finish() override { return std::nullopt; }

  private:
    std::filesystem::path folder_;
};

std::uint8_t to_byte(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

// Full-range RGB to limited-range BT.709 Y'CbCr, one plane after another.
std::vector<std::uint8_t> planar_yuv444(const Image& frame) {
    const std::size_t n = frame.rgb.size() / 3;
    std::vector<std::uint8_t> planes(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        const double r = frame.rgb[3 * i] / 255.0;
        const double g = frame.rgb[3 * i + 1] / 255.0;
        const double b = frame.rgb[3 * i + 2] / 255.0;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        planes[i] = to_byte(16.0 + 219.0 * y);
        planes[n + i] = to_byte(128.0 + 224.0 * (b - y) / 1.8556);
        planes[2 * n + i] = to_byte(128.0 + 224.0 * (r - y) / 1.5748);
    }
    return planes;
}

class Y4mSink final : public FrameSink {
  public:
    explicit Y4mSink(OutputFile file) : file_(std::move(file)) {}
    std::optional<std::string> write(const Image& frame, std::int64_t) override {
        if (auto error = file_.write("FRAME\n")) return error;
        return file_.write(planar_yuv444(frame));
    }
    std::optional<std::string> finish() override { return file_.commit(); }
    std::optional<std::string> start(int width, int height, int fps) {
        return file_.write("YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" +
                           std::to_string(fps) + ":1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n");
    }

  private:
    OutputFile file_;
};

} // namespace

std::optional<std::string> write_png(const std::string& path, const Image& image) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&description, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) {
        return std::string("cannot encode PNG: ") + description.message;
    }
    std::vector<std::uint8_t> encoded(size);
    if (!png_image_write_to_memory(&description, encoded.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
        return std::string("cannot encode PNG: ") + description.message;
    }
    encoded.resize(size);
    std::string error;
    auto file = OutputFile::open(path, error);
    if (!file) return error;
    if (auto write_error = file->write(encoded)) return write_error;
    return file->commit();
}

std::unique_ptr<FrameSink> png_folder_sink(const std::string& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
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
