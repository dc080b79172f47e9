// Start-up: the window and its context, the GPU program, the event loop, and the exit status.
#include "fatal.h"
#include "platform/event_loop.h"
#include "platform/gl.h"
#include "platform/gl_window.h"
#include "processor.h"
#include "shader.h"
#include "embedded_shaders.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace tovira {
namespace {

WindowDescription main_window() {
    WindowDescription window;
    window.title = "\xF0\x9F\x8D\x9E Tovira - by Darnek \xF0\x9F\x8D\x9E";
    window.width = 1920.0;
    window.height = 1080.0;
    return window;
}

// The program's own main: the debug form of its error, or nothing on success.
std::optional<std::string> run() {
    auto loop = std::make_unique<EventLoop>();
    auto built = GlWindow::build(main_window(), ContextRequest{}, *loop);
    if (!built) fatal("failed to build gl_window: " + built.error().description);
    GlWindow gl_window = std::move(built).value();
    if (auto error = gl_window.make_current()) fatal("failed to make context current: " + error->description);
    gl_window.hide_cursor();
    gl_window.enter_borderless_fullscreen();
    load_gl(&GlWindow::lookup);

    auto vertex = Shader::from_source(shaders::vertex_text(), GL_VERTEX_SHADER);
    if (!vertex) return vertex.error().debug();
    auto fragment = Shader::from_source(shaders::fragment_text(), GL_FRAGMENT_SHADER);
    if (!fragment) return fragment.error().debug();
    Program program = Program::link(std::move(vertex).value(), std::move(fragment).value());

    const std::int32_t code = loop->run(std::make_unique<Processor>(std::move(program), std::move(gl_window)));
    loop.reset();
    if (code != 0) return "\"Exited with code: " + std::to_string(code) + "\"";
    return std::nullopt;
}

} // namespace
} // namespace tovira

int main() {
    if (const auto error = tovira::run()) {
        std::fprintf(stderr, "Error: %s\n", error->c_str());
        return 1;
    }
    return 0;
}
