#include "platform/web/shader_fetch.h"

#include "shader_files.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tovira {
namespace {

// The body of `path` from the page's server, or null. A fresh query each time, so
// no cache answers in place of the file on disk.
// clang-format off
EM_JS(unsigned char*, fetch_bytes, (const char* path, int* length), {
    var request = new XMLHttpRequest();
    try {
        request.open('GET', UTF8ToString(path) + '?reload=' + Date.now() + '-' + Math.random(), false);
        request.overrideMimeType('text/plain; charset=x-user-defined');
        request.send(null);
    } catch (error) {
        return 0;
    }
    if (request.status !== 200) return 0;
    var text = request.responseText;
    var bytes = _malloc(text.length + 1);
    for (var i = 0; i < text.length; ++i) HEAPU8[bytes + i] = text.charCodeAt(i) & 0xff;
    HEAP32[length >> 2] = text.length;
    return bytes;
});
// clang-format on

void fetch_into_memory(const char* path) {
    int length = 0;
    const std::unique_ptr<unsigned char, decltype(&std::free)> bytes(fetch_bytes(path, &length), &std::free);
    std::error_code ignored;
    if (!bytes) {
        std::filesystem::remove(path, ignored);
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(bytes.get(), 1, static_cast<std::size_t>(length), file);
        std::fclose(file);
    }
}

} // namespace

void fetch_shader_files() {
    fetch_into_memory(vertex_shader_path);
    fetch_into_memory(fragment_shader_path);
}

} // namespace tovira
