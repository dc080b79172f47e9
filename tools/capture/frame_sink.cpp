#include "capture/frame_sink.h"

#include "capture/output_file.h"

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
    Status write(const Image& frame, std::int64_t index) override {
        return write_png((folder_ / frame_name(index)).string(), frame);
    }
    Status finish() override { return Ok{}; }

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
    Status write(const Image& frame, std::int64_t) override {
        if (auto header = file_.write("FRAME\n"); !header) return header;
        return file_.write(planar_yuv444(frame));
    }
    Status finish() override { return file_.commit(); }
    Status start(int width, int height, int fps) {
        return file_.write("YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" +
                           std::to_string(fps) + ":1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n");
    }

  private:
    OutputFile file_;
};

} // namespace

Status write_png(const std::string& path, const Image& image) {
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
    auto file = OutputFile::open(path);
    if (!file) return std::move(file).error();
    if (auto written = file.value().write(encoded); !written) return written;
    return file.value().commit();
}

Result<std::unique_ptr<FrameSink>, std::string> png_folder_sink(const std::string& folder) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code || !std::filesystem::is_directory(folder)) {
        return "cannot create folder " + folder + ": " + (code ? code.message() : "not a folder");
    }
    return std::unique_ptr<FrameSink>(std::make_unique<PngFolderSink>(folder));
}

Result<std::unique_ptr<FrameSink>, std::string> y4m_sink(const std::string& path, int width, int height, int fps) {
    auto file = OutputFile::open(path);
    if (!file) return std::move(file).error();
    auto sink = std::make_unique<Y4mSink>(std::move(file).value());
    if (auto header = sink->start(width, height, fps); !header) return std::move(header).error();
    return std::unique_ptr<FrameSink>(std::move(sink));
}

} // namespace tovira::tools
