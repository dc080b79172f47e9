#include "capture/png_encoding.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace tovira::tools {
namespace {

// Where libpng writes: a buffer sized for the worst case beforehand, so that nothing
// allocates inside libpng's calls, and the message of the error that stopped it.
struct MemoryOutput {
    std::uint8_t* data;
    std::size_t capacity;
    std::size_t size = 0;
    char error[160] = "";
};

void write_bytes(png_structp png, png_bytep bytes, std::size_t count) {
    auto* output = static_cast<MemoryOutput*>(png_get_io_ptr(png));
    if (count > output->capacity - output->size) png_error(png, "the file outgrew its bound");
    std::memcpy(output->data + output->size, bytes, count);
    output->size += count;
}

void flush_nothing(png_structp) {}

void on_error(png_structp png, png_const_charp message) {
    auto* output = static_cast<MemoryOutput*>(png_get_error_ptr(png));
    std::snprintf(output->error, sizeof output->error, "%s", message);
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// A frame of software GL waits for the slowest of the renderer's threads, and one of them
// may be waiting for this core: after this many bytes of rows the encoder hands it over.
constexpr std::size_t bytes_between_yields = 64 * 1024;

// libpng reports an error by a long jump back here, so nothing in this function may
// need a destructor.
bool write_png(const Image& image, PngCompression compression, MemoryOutput& output) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, on_error, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(output.error, sizeof output.error, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_benign_errors(png, 0);
    png_set_write_fn(png, &output, write_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (compression == PngCompression::Fast) {
        // Measured on 1080p frames of every shot: 8 % larger than Small at a seventh of
        // its CPU time, and smaller and quicker than deflate level 1 without a filter.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_strategy(png, Z_RLE);
        png_set_compression_level(png, 1);
    }
    png_write_info(png, info);
    const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 3;
    std::size_t since_yield = 0;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        png_write_row(png, image.rgb.data() + y * row_bytes);
        since_yield += row_bytes;
        if (since_yield >= bytes_between_yields) {
            since_yield = 0;
            std::this_thread::yield();
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Result<std::vector<std::uint8_t>, std::string> encode_png(const Image& image, PngCompression compression) {
    png_image description{};
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = PNG_FORMAT_RGB;
    // Left uninitialised: libpng writes every byte that is kept, and the frame keeps
    // only those, so the queued frames hold no worst-case buffers.
    const std::size_t bound = PNG_IMAGE_PNG_SIZE_MAX(description);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    MemoryOutput output{buffer.get(), bound};
    if (!write_png(image, compression, output)) return std::string("cannot encode PNG: ") + output.error;
    return std::vector<std::uint8_t>(buffer.get(), buffer.get() + output.size);
}

} // namespace tovira::tools
