// What benchmarks/live_reload prints, measured inside tovira-live's own session on a
// hidden window of SDL's offscreen driver, each frame waited for with glFinish:
//   reload ROUNDS: a save (a constant changed; the watcher sees it) to the end of the first frame drawn
//     with the new program, beside the build's own time; the longest frame interval
//     while building beside the median interval of the frames between builds;
//   hud ROUNDS: frame times of the demo's own frame, the player's with its HUD hidden
//     and with it shown, on one clock, interleaved frame by frame;
//   memory BUILDS: good and bad saves alternating; the resident size after the first
//     20 builds and after all of them.
//   live_reload_probe MODE N FOLDER [WxH]
#include "common/offscreen_gl_owners.h"
#include "demo_construction.h"
#include "gl/gl.h"
#include "gl/gl_extensions.h"
#include "live/background_builds.h"
#include "live/session.h"
#include "platform/event_loop.h"
#include "platform/gl_lookup.h"
#include "scene_render.h"
#include "shots.h"
#include "shader.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace tovira::live {
namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Keeps every library loaded so far (the GL driver's among them) mapped until the
// process ends, so LeakSanitizer can name the module of what they keep.
void pin_loaded_libraries() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto path = line.find('/');
        if (path == std::string::npos || line.find(".so", path) == std::string::npos) continue;
        dlopen(line.c_str() + path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

struct Probe {
    EventLoop loop{Display::Headless};
    GlWindow* window = nullptr;
    std::string fragment_path;
    std::string fragment_text;
    int builds_seen = 0;
    bool last_ok = false;
    double last_build_ms = 0.0;
    ControlFlow control;

    std::unique_ptr<GlWindow> open(int width, int height) {
        WindowDescription description;
        description.title = "live_reload_probe";
        description.width = width;
        description.height = height;
        description.visible = false;
        auto built = GlWindow::build(description, ContextRequest{}, loop);
        if (!built) std::exit((std::fprintf(stderr, "%s\n", built.error().description.c_str()), 1));
        auto owned = std::make_unique<GlWindow>(std::move(built).value());
        (void)owned->make_current();
        load_gl(&gl_lookup);
        load_gl_extensions(&gl_lookup);
        window = owned.get();
        return owned;
    }
    void note(const BuildReport& report) {
        ++builds_seen;
        last_ok = report.ok;
        last_build_ms = report.milliseconds;
    }
    // A good save moves the first decimal number by a step of its own, as a maker tuning a
    // constant does: a value the driver's caches (kept on disk between runs) have not
    // seen, as each run starts from a random step. A bad one also breaks the text.
    void save(int n, bool good) {
        static const int first_step = static_cast<int>(std::random_device{}() % 8000);
        static const std::regex number(R"(\d+\.\d+)");
        std::smatch found;
        std::regex_search(fragment_text, found, number);
        const int step = (first_step + n) % 8191 + 1;
        const std::string tuned = found.prefix().str() + "(" + found.str() + " + " + std::to_string(step) +
                                  ".0 / 8192.0)" + found.suffix().str();
        std::ofstream out(fragment_path, std::ios::binary | std::ios::trunc);
        out << (good ? tuned : tuned + "broken\n");
    }
};

void frame(Player& player, ControlFlow& control) {
    player.handle_event(NewIteration{StartCause::Poll}, control);
    glFinish();
}

int reload(Probe& probe, Player& player, int rounds) {
    std::vector<double> steady;
    auto last = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 30; ++i) {
            frame(player, probe.control);
            const auto now = Clock::now();
            steady.push_back(ms_between(last, now));
            last = now;
        }
        const int seen = probe.builds_seen;
        const auto saved = Clock::now();
        probe.save(round, true);
        double longest = ms_between(last, saved);
        double taking_over = 0.0; // the frame that adopts the program and draws with it first
        last = saved;
        while (probe.builds_seen == seen) {
            frame(player, probe.control);
            const auto now = Clock::now();
            taking_over = ms_between(last, now);
            longest = std::max(longest, taking_over);
            last = now;
        }
        std::printf("reload %d build_ms %.1f save_to_screen_ms %.1f longest_interval_ms %.1f adopting_frame_ms %.1f\n",
                    round, probe.last_build_ms, ms_between(saved, last), longest, taking_over);
    }
    std::printf("median_interval_ms %.2f\n", median(steady));
    return 0;
}

// Every mode draws the same moment: the demo's own clock set to it, the player's
// transport sought to its frame.
int hud(Probe& probe, Player& player, Transport& transport, int rounds) {
    ManualClock moment(WallTime{16'000'000'000'000'000});
    RandomGenerator generator = seeded_generator(1);
    auto demo = construct_demo(moment, generator);
    if (!demo) return 1;
    BuiltDemo& own = demo.value();
    glUseProgram(own.gpu.program.id());
    const auto [width, height] = probe.window->drawable_size();
    apply(own.gpu.program, Resolution{static_cast<float>(width), static_cast<float>(height)});
    std::vector<double> times[3];
    const auto timed = [&](int mode) {
        const auto start = Clock::now();
        if (mode == 0) {
            own.demo.update();
            render_scene(own.gpu.program, own.gpu.quad_vertex_array, own.demo.uniforms());
            (void)probe.window->present();
            glFinish();
        } else {
            if (player.hud()->visible() != (mode == 2)) player.hud()->toggle();
            frame(player, probe.control);
        }
        times[mode].push_back(ms_between(start, Clock::now()));
    };
    const WallTime start = moment.now();
    for (int round = 0; round < rounds; ++round) {
        const float seconds = 3.0f + 0.3f * static_cast<float>(round % 330);
        moment.set(start + duration_from_seconds(seconds));
        transport.seek(first_frame_at(seconds, transport.fps()));
        for (int i = 0; i < 3; ++i) timed((round + i) % 3);
    }
    // Each round's own ratios too: a machine whose load drifts slows a round's three alike.
    std::vector<double> hidden_ratio;
    std::vector<double> shown_ratio;
    for (std::size_t i = 0; i < times[0].size(); ++i) {
        hidden_ratio.push_back(times[1][i] / times[0][i]);
        shown_ratio.push_back(times[2][i] / times[1][i]);
    }
    std::printf("demo_ms %.3f hud_hidden_ms %.3f hud_shown_ms %.3f hidden_over_demo %.3f shown_over_hidden %.3f\n",
                median(times[0]), median(times[1]), median(times[2]), median(hidden_ratio), median(shown_ratio));
    return 0;
}

int memory(Probe& probe, Player& player, int builds) {
    long after_20 = 0;
    for (int n = 0; n < builds; ++n) {
        const int seen = probe.builds_seen;
        probe.save(n, n % 2 == 0);
        while (probe.builds_seen == seen) frame(player, probe.control);
        if (n + 1 == 20) after_20 = resident_kb();
        if ((n + 1) % 20 == 0) std::printf("rss_kb %d %ld\n", n + 1, resident_kb());
    }
    for (int i = 0; i < 5; ++i) frame(player, probe.control);
    pin_loaded_libraries();
    std::printf("rss_kb_after_20 %ld rss_kb_after_%d %ld\n", after_20, builds, resident_kb());
    return 0;
}

int run(const std::string& mode, int count, const std::string& folder, int width, int height) {
    keep_one_malloc_arena(); // as tovira-live does
    Probe probe;
    LiveOptions options;
    options.folder = folder;
    probe.fragment_path = shader_paths_in(folder).fragment;
    auto text = read_shader_file(probe.fragment_path);
    if (!text) return (std::fprintf(stderr, "%s\n", text.error().message.c_str()), 1);
    probe.fragment_text = text.value();
    // Paused: a frame stands still unless the probe moves it.
    const ManualClock real_time;
    Transport transport(60, options.seed, real_time);
    transport.act(TransportAction::PlayPause);
    auto window = probe.open(width, height);
    Session session(options, std::move(window), transport, [&](const BuildReport& report) { probe.note(report); });
    std::unique_ptr<Player> player = session.take_player();
    player->handle_event(Resized{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)},
                         probe.control);
    if (mode != "hud") player->hud()->toggle(); // the HUD's cost is measured apart
    int status = 1;
    if (mode == "reload") status = reload(probe, *player, count);
    if (mode == "hud") status = hud(probe, *player, transport, count);
    if (mode == "memory") status = memory(probe, *player, count);
    player.reset();
    return status;
}

} // namespace
} // namespace tovira::live

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: live_reload_probe reload|hud|memory N FOLDER [WxH]\n");
        return 2;
    }
    int width = 1280;
    int height = 720;
    if (argc > 4) std::sscanf(argv[4], "%dx%d", &width, &height);
    return tovira::live::run(argv[1], std::stoi(argv[2]), argv[3], width, height);
}
