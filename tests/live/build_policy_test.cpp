// The player's policy on a real context: builds on a shared context in the background,
// adopted at a frame's start; a failure keeps the program and the picture.
#include "demo_construction.h"
#include "gl/gl_extensions.h"
#include "live/background_builds.h"
#include "gl_context.h"
#include "processor.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tovira::live {
namespace {

constexpr std::string_view vertex_text = "#version 330 core\nlayout (location = 0) in vec3 Position;\n"
                                         "void main() { gl_Position = vec4(Position, 1.0); }\n";

// Takes the three components as text, such as "1.0, 0.0, 0.0". The programs differ in nothing but
// this colour, so one pixel tells which of them drew the frame.
std::string fragment_of(std::string_view colour) {
    return "#version 330 core\nout vec4 FragColor;\nuniform float iTime;\n"
           "void main() { FragColor = vec4(" + std::string(colour) + ", 1.0); }\n";
}

const std::string red = fragment_of("1.0, 0.0, 0.0");
const std::string green = fragment_of("0.0, 1.0, 0.0");
const std::string blue = fragment_of("0.0, 0.0, 1.0");

// Reports success without swapping buffers, so what a frame drew is still there for pixel() to
// read.
class CountingSurface final : public Surface {
  public:
    std::optional<PlatformError> present() override { return std::nullopt; }
};

// Holds builds until let go, so a test can save while one is running.
class Gate {
  public:
    // Announces the arrival before it sleeps, and the wait releases the mutex so that open() can
    // take it. Both sides share one condition variable, hence notify_all: a single wake-up could
    // go to the wrong waiter.
    void wait() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // The count is not reset, so a build that arrived before this call is still seen and the call
    // returns at once. There is no time limit.
    void wait_for_arrival() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return arrived_ > 0; });
    }
    // The gate stays open, so a build that reaches wait() later passes straight through.
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool open_ = false;
};

class BuildPolicy : public ::testing::Test {
  protected:
    // A function the test calls, not SetUp, so that a test can pass its own build step before the
    // background builder is made.
    void start(BackgroundBuilds::Build build = build_program) {
        auto constructed = construct_demo(clock, generator, ShaderTexts{vertex_text, red});
        ASSERT_TRUE(constructed) << constructed.error().debug();
        parts.emplace(std::move(constructed).value());
        first_program = parts->gpu.program.id();
        auto builds = std::make_unique<BackgroundBuilds>(
            SharedGlContext::create(test::gl_window()),
            [this](const BuildAttempt& attempt) { attempts.push_back(attempt); }, std::move(build));
        // Without a shared context the builds would run on the main thread, and a build held at a
        // Gate would then block the very thread that has to open it.
        ASSERT_FALSE(builds->main_thread_reason()) << *builds->main_thread_reason();
        // The plain pointer is taken before ownership moves into the processor. It must not be
        // used once the processor is gone.
        background = builds.get();
        processor = std::make_unique<Processor>(*parts, std::make_unique<CountingSurface>(),
                                                std::make_unique<DiskShaderFiles>(), player_policy, std::move(builds));
    }
    // Ends the processor while the parts and the list of attempts, which the builder's callback
    // writes to, still exist.
    void TearDown() override { processor.reset(); }

    // Hands the event straight to the processor, so no file on disk has to change.
    void save(const ShaderFiles& files) { processor->handle_event(ShaderFilesArrived{files}, control); }
    void save(const std::string& fragment) { save(ShaderFiles{std::string(vertex_text), fragment}); }
    void frame() { processor->handle_event(NewIteration{StartCause::Poll}, control); }
    // Uses the steady clock because the fixture's own clock moves by hand. A build that hangs
    // fails the assertion after 20 seconds. Waiting does not adopt the result; that takes a
    // frame() afterwards.
    void wait_for_builds() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (background->busy() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(background->busy());
    }

    // Asks GL itself, so the answer does not depend on what the processor believes is in use.
    static GLuint current_program() {
        GLint id = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &id);
        return static_cast<GLuint>(id);
    }
    static std::array<unsigned char, 4> pixel() {
        std::array<unsigned char, 4> rgba{};
        // The test shaders paint one colour everywhere, so any pixel inside the window would do.
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    ManualClock clock{WallTime{15'800'000'000'000'000}};
    RandomGenerator generator{7};
    std::optional<BuiltDemo> parts;
    GLuint first_program = 0;
    BackgroundBuilds* background = nullptr;
    std::vector<BuildAttempt> attempts;
    std::unique_ptr<Processor> processor;
    ControlFlow control;
};

constexpr std::array<unsigned char, 4> red_pixel{255, 0, 0, 255};
constexpr std::array<unsigned char, 4> green_pixel{0, 255, 0, 255};
constexpr std::array<unsigned char, 4> blue_pixel{0, 0, 255, 255};

struct FailureCase {
    std::string name;
    ShaderFiles files;
    BuildStage stage;
};

class FailedBuild : public BuildPolicy, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedBuild, LeavesTheProgramAndThePictureAsTheyWere) {
    start();
    frame();
    // Red has to be seen before the bad save, or finding it afterwards would not show that the old
    // program still draws.
    ASSERT_EQ(pixel(), red_pixel);
    save(GetParam().files);
    wait_for_builds();
    frame();
    // The first frame after the build is where a result would be taken up; the second shows that
    // the picture also holds after that.
    frame();
    EXPECT_EQ(current_program(), first_program);
    EXPECT_EQ(pixel(), red_pixel);
    EXPECT_FALSE(control.exiting());
    // Checked with ASSERT because the next line indexes the list.
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].failed_stage, GetParam().stage);
}

// Each row breaks one stage and keeps the other text good, so the stage reported can only be its
// own. The link row compiles but defines no main, which shows up only at linking. The last
// argument turns the row's name into the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedBuild,
    ::testing::Values(
        FailureCase{"compile", ShaderFiles{std::string(vertex_text), std::string("#version 330 core\nvoid main() { x; }\n")},
                    BuildStage::CompileFragment},
        FailureCase{"missing_file",
                    ShaderFiles{std::string(vertex_text), ShaderError{"failed to read shader source file: gone"}},
                    BuildStage::ReadFragment},
        FailureCase{"vertex", ShaderFiles{std::string("#version 330 core\nvoid main() { y }\n"), green},
                    BuildStage::CompileVertex},
        FailureCase{"link",
                    ShaderFiles{std::string(vertex_text), std::string("#version 330 core\nout vec4 c;\nvoid f() { c = vec4(1); }\n")},
                    BuildStage::Link}),
    [](const auto& param_info) { return param_info.param.name; });

TEST_F(BuildPolicy, AGoodBuildIsAdoptedAtTheNextFrame) {
    start();
    frame();
    save(green);
    wait_for_builds();
    // Finished, but not yet in use: the frame boundary is where it takes over.
    EXPECT_EQ(current_program(), first_program);
    frame();
    EXPECT_NE(current_program(), first_program);
    // GL keeps a deleted program alive while it is current, so this holds only if the new one was
    // made current and the old one deleted.
    EXPECT_FALSE(glIsProgram(first_program));
    EXPECT_EQ(pixel(), green_pixel);
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_FALSE(attempts[0].failed_stage);
}

TEST_F(BuildPolicy, SavesDuringABuildAreBuiltNextTheLastOneWinning) {
    Gate gate;
    int calls = 0;
    // Only the first build stops at the gate; the next one runs freely. The gate and the count are
    // locals of this test, so no build may still be running when the body ends.
    start([&](const ShaderFiles& files) {
        if (calls++ == 0) gate.wait();
        return build_program(files);
    });
    frame();
    save(green);
    // Makes sure green's build has begun. Otherwise the later saves could replace green before it
    // was started, and the number of attempts would depend on timing.
    gate.wait_for_arrival();
    // Grey waits behind green and is replaced by blue before the builder is free, so it is never
    // built. That leaves two attempts, green and then blue.
    save(fragment_of("0.5, 0.5, 0.5"));
    save(blue);
    frame(); // frames go on while the first build waits
    EXPECT_EQ(pixel(), red_pixel);
    gate.open();
    // The wait has to cover blue's build too, which starts after green's, so busy() must not turn
    // false between them.
    wait_for_builds();
    frame();
    EXPECT_EQ(pixel(), blue_pixel);
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[1].fragment_text, blue);
}

TEST_F(BuildPolicy, AFixAfterAFailureTakesOver) {
    start();
    frame();
    save("#version 330 core\nbroken\n");
    wait_for_builds();
    frame();
    save(green);
    wait_for_builds();
    frame();
    EXPECT_EQ(pixel(), green_pixel);
    ASSERT_EQ(attempts.size(), 2u);
    // The failure is recorded but does not stop the next save from being built and adopted.
    EXPECT_TRUE(attempts[0].failed_stage);
    EXPECT_FALSE(attempts[1].failed_stage);
}

TEST(BuildPolicyWithoutSharing, BuildsOnTheMainThreadAndSaysWhy) {
    std::vector<BuildAttempt> attempts;
    BackgroundBuilds builds(PlatformError{"no sharing here"},
                            [&](const BuildAttempt& attempt) { attempts.push_back(attempt); });
    ASSERT_TRUE(builds.main_thread_reason());
    EXPECT_EQ(*builds.main_thread_reason(), "no sharing here");
    // With no second context, start() does the whole build before it returns. So busy() is false
    // straight away and the result can be taken without waiting.
    EXPECT_TRUE(builds.start(ShaderFiles{std::string(vertex_text), green}));
    EXPECT_FALSE(builds.busy());
    auto outcome = builds.take_finished();
    // The outer check says that a build has finished, the inner one that it succeeded.
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(attempts.size(), 1u);
}

} // namespace
} // namespace tovira::live
