#include "live/start.h"

#include "demo_construction.h"
#include "fatal.h"
#include "gl/gl.h"
#include "gl/gl_extensions.h"
#include "live/background_builds.h"
#include "live/overlay_surface.h"
#include "live/player.h"
#include "live/program_build.h"
#include "platform/event_loop.h"
#include "platform/gl_lookup.h"
#include "platform/gl_window.h"
#include "random.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace tovira::live {
namespace {

std::string shown_folder(const std::string& folder) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(folder, error);
    if (error) return folder;
    std::string shown = absolute.lexically_normal().string();
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    return shown;
}

GlWindow open_window(const LiveOptions& options, const std::string& folder, const EventLoop& loop) {
    const tools::ImageSize size = options.size.value_or(default_window_size);
    WindowDescription window;
    window.title = "tovira-live: " + folder;
    window.width = size.first;
    window.height = size.second;
    auto built = GlWindow::build(window, ContextRequest{}, loop);
    if (!built) fatal("failed to build gl_window: " + built.error().description);
    GlWindow gl_window = std::move(built).value();
    if (auto error = gl_window.make_current()) fatal("failed to make context current: " + error->description);
    load_gl(&gl_lookup);
    load_gl_extensions(&gl_lookup);
    return gl_window;
}

void report(const BuildAttempt& attempt, const ShaderPaths& paths, Player* player) {
    BuildReport built = report_of(attempt, paths);
    std::fprintf(stdout, "%s\n", summary_line(built, paths).c_str());
    std::fflush(stdout);
    if (!built.ok) {
        std::fputs(error_lines(built).c_str(), stderr);
        std::fflush(stderr);
    }
    if (player) player->note_build(std::move(built));
}

// The folder's own program when it builds; the built-in one, with its errors shown, when not.
struct FirstProgram {
    BuildAttempt attempt;
    std::optional<BuiltProgram> built;
};

} // namespace

int run_player(const LiveOptions& options) {
    const std::string folder = shown_folder(options.folder);
    const ShaderPaths paths = shader_paths_in(options.folder);
    auto loop = std::make_unique<EventLoop>();
    auto window = std::make_unique<GlWindow>(open_window(options, folder, *loop));

    FinishedBuild first = build_program(*FolderShaderFiles(paths).request());
    RealTimeClock clock;
    RandomGenerator generator = seeded_generator(options.seed);
    const ShaderTexts texts = first.built ? ShaderTexts{first.built->vertex_text, first.built->fragment_text}
                                          : ShaderTexts{};
    auto constructed = construct_demo(clock.source(), generator, texts);
    if (!constructed) fatal("Error: " + constructed.error().debug());
    BuiltDemo& parts = constructed.value();
    if (first.built) parts.gpu.program = std::move(first.built->program);
    const auto [width, height] = window->drawable_size();
    glUseProgram(parts.gpu.program.id());
    set_vec2(parts.gpu.program, "iResolution", static_cast<float>(width), static_cast<float>(height));
    glViewport(0, 0, width, height);

    PlayerParts player_parts{parts.demo, clock, options.seed, folder, width, height};
    auto player = std::make_unique<Player>(player_parts, window.get(), std::make_unique<Hud>(*window));
    Player* shown = player.get();
    report(first.attempt, paths, shown);

    auto builds = std::make_unique<BackgroundBuilds>(
        SharedGlContext::create(*window),
        [paths, shown](const BuildAttempt& attempt) { report(attempt, paths, shown); });
    if (const auto& reason = builds->main_thread_reason()) {
        std::fprintf(stdout, "tovira-live: no shared OpenGL context (%s): builds run on the main thread and stall "
                             "the picture while they last\n", reason->c_str());
    }
    const BackgroundBuilds* background = builds.get();
    shown->set_building([background] { return background->busy(); });
    auto surface = std::make_unique<OverlaySurface>(std::move(window), [shown] { shown->draw_overlays(); });
    shown->attach(std::make_unique<Processor>(parts.demo, static_cast<float>(width), static_cast<float>(height),
                                              std::move(parts.gpu), std::move(surface),
                                              std::make_unique<FolderShaderFiles>(paths), texts, player_policy,
                                              std::move(builds)),
                  SaveSource{});
    const std::int32_t code = loop->run(std::move(player));
    loop.reset();
    return code;
}

} // namespace tovira::live
