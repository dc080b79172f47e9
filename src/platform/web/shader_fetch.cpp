// R in a page: both shader files fetched from the page's own server, at the same
// relative paths, without blocking the page; each R event's pair is delivered as a
// ShaderFilesArrived event once both have come, in the order R asked for them.
#include "platform/shader_file_source.h"

#include "platform/web/fetch_outcome.h"
#include "platform/web/page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace tovira {
namespace {

// Room for the copies a rebuild makes of a file (the event's, the compile's and the
// GLSL ES rewrite's), checked when the file comes, so that a file too large to build
// is reported as such and the heap never runs out halfway.
constexpr int rebuild_copies = 4;

// A fresh query each time, so that no cache answers in place of the file on disk. The
// bytes go into the program's memory, or the outcome says why not.
// clang-format off
EM_JS(void, start_file_fetch, (int request, int file, const char* path, int timeout_ms, int copies), {
    var timedOut = false;
    var controller = new AbortController();
    var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeout_ms);
    var delivered = false;
    var deliver = function(outcome, status, bytes) {
        if (delivered) return;
        delivered = true;
        clearTimeout(timer);
        var pointer = 0;
        var length = bytes ? bytes.length : 0;
        if (bytes) {
            pointer = _malloc(length + 1);
            var room = pointer && _malloc(copies * length + 1);
            if (room) {
                _free(room);
                HEAPU8.set(bytes, pointer);
            } else {
                if (pointer) _free(pointer);
                pointer = 0;
                outcome = 4;
            }
        }
        try {
            _tovira_shader_file_arrived(request, file, outcome, status, pointer, length);
        } catch (e) {
            if (!(e instanceof ExitStatus)) throw e;
        }
    };
    var url = UTF8ToString(path) + '?reload=' + Date.now() + '-' + Math.random();
    fetch(url, {cache: 'no-store', signal: controller.signal}).then(function(response) {
        if (!response.ok) return deliver(1, response.status, null);
        return response.arrayBuffer().then(function(body) { deliver(0, response.status, new Uint8Array(body)); });
    }).catch(function() { deliver(timedOut ? 2 : 3, 0, null); });
});
// clang-format on

struct PendingFetch {
    int request;
    std::optional<Result<std::string, ShaderError>> vertex;
    std::optional<Result<std::string, ShaderError>> fragment;
};

std::deque<PendingFetch>& pending() {
    static std::deque<PendingFetch> fetches;
    return fetches;
}

class FetchedShaderFiles final : public ShaderFileSource {
  public:
    std::optional<ShaderFiles> request() override {
        const int request = next_request_++;
        pending().push_back(PendingFetch{request, std::nullopt, std::nullopt});
        const int timeout_ms = shader_fetch_timeout_seconds * 1000;
        start_file_fetch(request, 0, vertex_shader_path, timeout_ms, rebuild_copies);
        start_file_fetch(request, 1, fragment_shader_path, timeout_ms, rebuild_copies);
        return std::nullopt;
    }

  private:
    int next_request_ = 0;
};

} // namespace

std::unique_ptr<ShaderFileSource> platform_shader_files() { return std::make_unique<FetchedShaderFiles>(); }

} // namespace tovira

extern "C" EMSCRIPTEN_KEEPALIVE void tovira_shader_file_arrived(int request, int file, int outcome, int status,
                                                                 unsigned char* bytes, int length) {
    using namespace tovira;
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(bytes, &std::free);
    for (PendingFetch& fetch : pending()) {
        if (fetch.request != request) continue;
        auto& slot = file == 0 ? fetch.vertex : fetch.fragment;
        if (static_cast<FetchOutcome>(outcome) == FetchOutcome::Body) {
            slot.emplace(std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)));
        } else {
            slot.emplace(fetch_failure(static_cast<FetchOutcome>(outcome), status));
        }
    }
    while (!pending().empty() && pending().front().vertex && pending().front().fragment) {
        PendingFetch& done = pending().front();
        post_event(ShaderFilesArrived{ShaderFiles{std::move(*done.vertex), std::move(*done.fragment)}});
        pending().pop_front();
    }
}
