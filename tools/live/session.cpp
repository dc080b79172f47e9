/*
 * Puts a playing session together: reads and builds the folder's shaders, constructs the demo,
 * then joins the player, HUD, background builds, surface and processor. The player comes before
 * the surface that draws through it, and the window is borrowed by the others before the surface
 * takes it over. The first build and the later ones are reported through the same function.
 */
#include "live/session.h"

#include "fatal.h"
#include "live/background_builds.h"
#include "live/overlay_surface.h"
#include "live/shader_folder_watcher.h"
#include "live/shader_names.h"
#include "random.h"
#include "scene_render.h"

#include <cstdio>
#include <filesystem>

namespace tovira::live {
namespace {

void print_report(const BuildReport& report, const ShaderPaths& paths) {
    std::fprintf(stdout, "%s\n", summary_line(report, paths).c_str());
    // Flushed before the errors are written, so the summary stays above them where both streams
    // end in one place.
    std::fflush(stdout);
    if (report.ok) return;
    std::fputs(error_lines(report).c_str(), stderr);
    std::fflush(stderr);
}

// Saves as the folder's watcher reports them; its first report, the files as they are,
// is passed on only where they changed since the first build read them.
SaveSource watched_saves(const std::string& folder, ShaderFiles first_read) {
    // Shared pointers, because a std::function has to be copyable and its copies must go on using
    // one watcher and one first read.
    auto watcher = std::make_shared<ShaderFolderWatcher>(shader_folder_under(folder));
    auto first = std::make_shared<std::optional<ShaderFiles>>(std::move(first_read));
    return [watcher, first]() -> std::optional<ShaderFiles> {
        auto saved = watcher->poll(WatchClock::now());
        if (!saved) return std::nullopt;
        const bool unchanged = *first && same_files(**first, *saved);
        // Dropped after the first report whatever the comparison said, so a later save that goes
        // back to the first texts is still passed on.
        first->reset();
        if (unchanged) return std::nullopt;
        return saved;
    };
}

} // namespace

std::string shown_folder(const std::string& folder) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(folder, error);
    // Only the display suffers when the path cannot be made absolute: the folder is shown as
    // given.
    if (error) return folder;
    std::string shown = absolute.lexically_normal().string();
    // In /work/demo, "." becomes "/work/demo/" and is shown without the last slash. The size check
    // keeps a bare "/" whole.
    if (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) shown.pop_back();
    return shown;
}

// first_ is built from first_read_, which is read through paths_, so the members have to be
// declared in that order. The build runs right here and needs the window's context current
// already.
Session::Session(const LiveOptions& options, std::unique_ptr<GlWindow> window, PlayClock& clock,
                 std::function<void(const BuildReport&)> on_build)
    : paths_(shader_paths_in(options.folder)), first_read_(*FolderShaderFiles(paths_).request()),
      first_(build_program(first_read_)), generator_(seeded_generator(options.seed)) {
    // The folder's own program when it builds; the built-in one, its errors shown, when not.
    const ShaderTexts texts =
        first_.built ? ShaderTexts{first_.built->vertex_text, first_.built->fragment_text} : ShaderTexts{};
    auto constructed = construct_demo(clock.source(), generator_, texts);
    if (!constructed) fatal("Error: " + constructed.error().debug());
    parts_.emplace(std::move(constructed).value());
    // Only the program is moved out; first_.attempt stays whole for the report below.
    if (first_.built) parts_->gpu.program = std::move(first_.built->program);
    // A window that is not full screen may never report its size: it is asked here.
    const auto [width, height] = window->drawable_size();
    parts_->resolution = {static_cast<float>(width), static_cast<float>(height)};
    glUseProgram(parts_->gpu.program.id());
    apply(parts_->gpu.program, parts_->resolution);
    glViewport(0, 0, width, height);

    // Holds a reference to the demo inside parts_, which therefore has to stay in place for as
    // long as the player uses it.
    const PlayerParts player_parts{parts_->demo, clock, options.seed, shown_folder(options.folder), width, height};
    player_ = std::make_unique<Player>(player_parts, window.get(), std::make_unique<Hud>(*window));
    // The callbacks below keep this plain pointer. The processor that ends up holding them belongs
    // to the player, so it goes first.
    Player* player = player_.get();
    const auto report = [paths = paths_, player, on_build](const BuildAttempt& attempt) {
        BuildReport built = report_of(attempt, paths);
        print_report(built, paths);
        // Called before the report is moved into the player.
        if (on_build) on_build(built);
        player->note_build(std::move(built));
    };
    report(first_.attempt);

    auto builds = std::make_unique<BackgroundBuilds>(SharedGlContext::create(*window), report);
    if (const auto& reason = builds->main_thread_reason()) {
        std::fprintf(stdout,
                     "tovira-live: no shared OpenGL context (%s): builds run on the main thread and hold the "
                     "picture while they last\n",
                     reason->c_str());
    }
    // Stays valid when `builds` is moved into the processor, as the object itself does not move.
    const BackgroundBuilds* background = builds.get();
    player->set_building([background] { return background->busy(); });
    // `window` is empty from here on, so whatever needs it has to come earlier.
    auto surface = std::make_unique<OverlaySurface>(std::move(window), [player] { player->draw_overlays(); });
    player->attach(std::make_unique<Processor>(*parts_, std::move(surface), std::make_unique<FolderShaderFiles>(paths_),
                                               player_policy, std::move(builds)),
                   watched_saves(options.folder, first_read_));
}

} // namespace tovira::live
