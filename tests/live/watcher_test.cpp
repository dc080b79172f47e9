// The watcher on real files, by the ways editors save, with events and with polling alone.
// Events are waited for with a generous bound; the quiet and the polls run on a clock the
// test moves, so a loaded machine changes how long a case takes, not what it sees.
#include "shader_folder_watcher.h"
#include "shader_names.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace tovira::live {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The time between two polls on the test's clock.
constexpr auto step = 50ms;

// A report as text: each file's bytes, or "!" and why it could not be read.
std::string describe(const Result<std::string, ShaderError>& file) {
    // The mark keeps an error apart from a file that happens to hold the same words.
    return file ? file.value() : "!" + file.error().message;
}
std::string describe(const WatchResult& report) { return describe(report.vertex) + " | " + describe(report.fragment); }

// Built from the system's own text for ENOENT, since its wording differs between platforms.
const std::string missing = "!" + unreadable_shader_file(os_error_text(ENOENT)).message;
// Provoked below by a text ending in the byte E9, which in UTF-8 opens a three-byte sequence that
// never comes.
const std::string not_utf8 = "!failed to read shader source file: stream did not contain valid UTF-8";

// Holds a temporary folder, a watcher on it and a clock that only advance() moves. Each poll adds
// its report, if there is one, to a list the tests compare and clear. The file helpers are public
// because the save functions in the table get the fixture from outside.
class Watching : public ::testing::Test {
  public:
    const fs::path root = test::make_temp_folder("tovira-live-");
    const fs::path shaders = shader_folder_under(root);

    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so the file is written and closed before the function
        // returns.
        std::ofstream(shaders / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    // An existing target is replaced, which is how a temporary file is saved over the shader.
    void rename(const std::string& from, const std::string& to) const { fs::rename(shaders / from, shaders / to); }
    void remove(const std::string& name) const { fs::remove(shaders / name); }

    // Moves the test's clock on, polling every step as frames would.
    void advance(std::chrono::milliseconds span) {
        // The last stretch may be shorter than a step: 120 ms are polled at 50, 100 and 120.
        for (auto left = span; left > 0ms; left -= std::min(left, step)) {
            now += std::min(left, step);
            poll_once();
        }
    }
    // Takes every event the system has for what the case did, without moving the clock.
    void take_events() {
        // The bound is real time, and it is spent only if no event comes.
        if (!watcher->wait_for_events(10s)) return;
        // Polls until 200 ms of real time bring no further event. The test's clock stands still
        // meanwhile, so a slow machine cannot let the quiet run out between two events of one
        // save.
        do poll_once();
        while (watcher->wait_for_events(200ms));
    }
    // Then lets the clock run past the quiet and a few polls.
    void settle() {
        // Events go first: the changes must be noted at the present time before the clock runs
        // past their quiet.
        take_events();
        advance(2s);
    }

    std::vector<std::string> reports;

  protected:
    void make_folder(const std::string& vertex, const std::string& fragment) const {
        fs::create_directories(shaders);
        write("vertex.glsl", vertex);
        write("fragment.glsl", fragment);
    }
    void watch(bool polling) {
        WatchOptions options;
        options.polling_only = polling;
        // With events, checks that never come show the events alone suffice.
        if (!polling) options.poll_interval = 24h;
        // Built here and not with the fixture, because the test decides the mode and whether the
        // folder exists yet.
        watcher.emplace(shaders, options);
        ASSERT_EQ(watcher->using_events(), !polling);
        // The first read is due at once, so this poll reports without the clock moving.
        poll_once();
    }
    void start(bool polling) {
        make_folder("v0", "f0");
        watch(polling);
        // The starting contents are checked and dropped, leaving each case with only what its own
        // saves cause.
        ASSERT_EQ(reports, std::vector<std::string>{"v0 | f0"});
        reports.clear();
    }
    void TearDown() override {
        // The watcher ends before its folder is deleted, so the clean-up does not happen under a
        // live watch.
        watcher.reset();
        fs::remove_all(root);
    }

    std::optional<ShaderFolderWatcher> watcher;
    WatchClock::time_point now = WatchClock::now();

  private:
    void poll_once() {
        if (auto report = watcher->poll(now)) reports.push_back(describe(*report));
    }
};

// One save and the reports it must lead to. An empty list means the watcher has to stay silent.
struct Step {
    std::function<void(Watching&)> save;
    std::vector<std::string> reports; // after it has settled
};

struct SaveCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const SaveCase& save_case, std::ostream* out) { *out << save_case.name; }

// Also used where the file already holds f1; the save then changes nothing and no report may
// follow.
void in_place(Watching& w) { w.write("fragment.glsl", "f1"); }

// Each case starts from v0 and f0 and lists every report in order, so a half-written or missing
// file seen along the way would show up as an extra entry.
const SaveCase save_cases[] = {
    {"in_place", {{in_place, {"v0 | f1"}}}},
    {"vertex_in_place", {{[](Watching& w) { w.write("vertex.glsl", "v1"); }, {"v1 | f0"}}}},
    {"vim",
     {{[](Watching& w) {
           w.write(".fragment.glsl.swp", "swap");
           w.write("4913", "");
           w.remove("4913");
           // From here until the next write there is no fragment.glsl; a read in between would
           // report it missing.
           w.rename("fragment.glsl", "fragment.glsl~");
           w.write("fragment.glsl", "f1");
           w.remove("fragment.glsl~");
       },
       {"v0 | f1"}}}},
    {"jetbrains",
     {{[](Watching& w) {
           w.write("fragment.glsl___jb_tmp___", "f1");
           // Between the two renames the shader is absent, and the new text arrives by rename
           // alone, with no write to the watched name.
           w.rename("fragment.glsl", "fragment.glsl___jb_old___");
           w.rename("fragment.glsl___jb_tmp___", "fragment.glsl");
           w.remove("fragment.glsl___jb_old___");
       },
       {"v0 | f1"}}}},
    {"temporary_renamed_over",
     {{[](Watching& w) {
           w.write(".fragment.glsl.tmp1234", "f1");
           w.rename(".fragment.glsl.tmp1234", "fragment.glsl");
       },
       {"v0 | f1"}}}},
    {"delete_and_write_anew",
     {{[](Watching& w) {
           w.remove("fragment.glsl");
           w.write("fragment.glsl", "f1");
       },
       {"v0 | f1"}}}},
    {"truncate_then_the_rest_later",
     {{[](Watching& w) {
           // When polling, a check then falls between the two writes.
           w.advance(100ms);
           std::ofstream file(w.shaders / "fragment.glsl", std::ios::binary | std::ios::trunc);
           // The flush puts the first half on disk while the file stays open; without it both
           // halves could arrive together and the case would test nothing.
           file << "first half, " << std::flush;
           // The half file lies there for 200 ms of the test's clock, and still only the finished
           // text may be reported.
           w.advance(200ms);
           file << "second half";
       },
       {"v0 | first half, second half"}}}},
    {"two_saves_within_100_ms",
     {{[](Watching& w) {
           in_place(w);
           // Has the first save noticed before the clock moves on, so that the second, 40 ms
           // later, falls into its quiet and only f2 is reported.
           w.take_events();
           w.advance(40ms);
           w.write("fragment.glsl", "f2");
       },
       {"v0 | f2"}}}},
    {"identical_save", {{[](Watching& w) { w.write("fragment.glsl", "f0"); }, {}}}},
    {"side_files",
     {{[](Watching& w) {
           for (const char* name : {".#fragment.glsl", "fragment.glsl~", ".fragment.glsl.swp", "4913",
                                    "fragment.glsl___jb_tmp___", "#fragment.glsl#"}) {
               w.write(name, "side");
           }
           w.remove("4913");
       },
       {}}}},
    {"side_files_during_a_save",
     {{[](Watching& w) {
           std::ofstream file(w.shaders / "fragment.glsl", std::ios::binary | std::ios::trunc);
           file << "first half, " << std::flush;
           // A side file's event in the middle of a save must not bring on a read of the first
           // half.
           w.write(".fragment.glsl.swp", "swap");
           w.take_events();
           w.advance(200ms);
           file << "second half";
       },
       {"v0 | first half, second half"}}}},
    {"unreadable_then_fixed",
     {{[](Watching& w) { w.remove("fragment.glsl"); }, {"v0 | " + missing}},
      {[](Watching& w) { w.write("fragment.glsl", "caf\xE9"); }, {"v0 | " + not_utf8}},
      {[](Watching& w) { w.write("fragment.glsl", "f0"); }, {"v0 | f0"}}}},
    {"folder_removed_and_made_again",
     {{[](Watching& w) { fs::remove_all(w.shaders); }, {missing + " | " + missing}},
      {[](Watching& w) {
           // The path is the same but the folder is a new one, so the watcher has to take it up
           // afresh.
           fs::create_directories(w.shaders);
           w.write("vertex.glsl", "v1");
           w.write("fragment.glsl", "f1");
       },
       {"v1 | f1"}},
      {in_place, {}},
      {[](Watching& w) { w.write("fragment.glsl", "f2"); }, {"v1 | f2"}}}},
    {"folder_moved_away_and_made_again",
     {{[](Watching& w) { fs::rename(w.shaders, w.shaders.string() + ".old"); }, {missing + " | " + missing}},
      {[](Watching& w) {
           fs::create_directories(w.shaders);
           w.write("vertex.glsl", "v0");
           w.write("fragment.glsl", "f1");
       },
       {"v0 | f1"}},
      {[](Watching& w) {
           // Deleting the folder that was moved away must not end the watch on its successor: the
           // write that follows is still reported.
           fs::remove_all(w.shaders.string() + ".old");
           w.write("fragment.glsl", "f2");
       },
       {"v0 | f2"}}}},
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SavePatterns : public Watching, public ::testing::WithParamInterface<std::tuple<bool, SaveCase>> {};

TEST_P(SavePatterns, EachSettledSaveIsReportedOnce) {
    const auto& [polling, save_case] = GetParam();
    start(polling);
    for (std::size_t i = 0; i < save_case.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        save_case.steps[i].save(*this);
        settle();
        // Comparing the whole list catches a report too many as well as one too few.
        EXPECT_EQ(reports, save_case.steps[i].reports);
        reports.clear();
    }
}

// Every save runs twice, once on events and once on polling alone; the prefix keeps the two names
// distinct.
INSTANTIATE_TEST_SUITE_P(Editors, SavePatterns, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(save_cases)),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param) ? "polling_" : "events_") +
                                    std::get<1>(param_info.param).name;
                         });

class StartingEarly : public Watching, public ::testing::WithParamInterface<bool> {};

TEST_P(StartingEarly, AFolderMadeLaterIsWatched) {
    // Only the root exists at this point, so both files are reported as missing.
    watch(GetParam());
    EXPECT_EQ(reports, std::vector<std::string>{missing + " | " + missing});
    reports.clear();
    make_folder("v1", "f1");
    settle();
    EXPECT_EQ(reports, std::vector<std::string>{"v1 | f1"});
    reports.clear();
    // A second save shows that the new folder itself is now watched, and was not merely found
    // once.
    write("fragment.glsl", "f2");
    settle();
    EXPECT_EQ(reports, std::vector<std::string>{"v1 | f2"});
}

INSTANTIATE_TEST_SUITE_P(Folder, StartingEarly, ::testing::Bool(),
                         [](const auto& param_info) { return std::string(param_info.param ? "polling" : "events"); });

} // namespace
} // namespace tovira::live
