// The loop's contract with its handler: order of events, the final exit, and teardown.
#include "fatal.h"
#include "gl_context.h"
#include "platform/event_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tovira {
namespace {

// Runs the suite's real event loop with a handler that records what it is given, then checks the
// order of events, the exit code and the handler's destruction. The recording lives outside the
// handler because run takes ownership of the handler, and the record must be readable afterwards.
// The death tests cover two ways of constructing a loop that end the process.
struct Recording {
    std::vector<std::string> events;
    bool destroyed = false;
};

std::string name_of(const Event& event) {
    if (const auto* n = std::get_if<NewIteration>(&event)) return n->cause == StartCause::Init ? "init" : "poll";
    if (std::holds_alternative<CloseRequested>(event)) return "close";
    if (std::holds_alternative<LoopDestroyed>(event)) return "destroyed";
    if (const auto* k = std::get_if<KeyboardInput>(&event)) return k->key == VirtualKey::T ? "key t" : "key";
    return "other";
}

// Exits on the third polling iteration and tries to take the exit back afterwards.
class RecordingHandler final : public EventHandler {
  public:
    explicit RecordingHandler(Recording& recording) : recording_(recording) {}
    ~RecordingHandler() override { recording_.destroyed = true; }
    void handle_event(const Event& event, ControlFlow& control) override {
        const std::string name = name_of(event);
        // Events the test does not name may arrive at any moment; dropping them keeps the exact
        // comparison of the record possible.
        if (name == "other") return;
        recording_.events.push_back(name);
        // The short circuit counts polls alone, so init and key events do not bring the exit
        // forward.
        if (name == "poll" && ++polls_ == 3) control.exit(42);
        if (name == "destroyed") control.exit(0);
    }

  private:
    Recording& recording_;
    int polls_ = 0;
};

TEST(EventLoopRun, DeliversEarlierEventsThenPollsUntilExitThenTearsDown) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_t;
    // Queued before run starts, so it has to show up after init and ahead of the first poll.
    ASSERT_EQ(SDL_PushEvent(&key), 1);

    Recording recording;
    const std::int32_t code = test::event_loop().run(std::make_unique<RecordingHandler>(recording));

    EXPECT_EQ(code, 42);
    EXPECT_EQ(recording.events, (std::vector<std::string>{"init", "key t", "poll", "poll", "poll", "destroyed"}));
    EXPECT_TRUE(recording.destroyed);
}

TEST(EventLoopDeathTest, SecondLoopIsFatal) {
    // The suite's own loop already exists, which makes this one the second.
    EXPECT_EXIT(EventLoop{}, ::testing::ExitedWithCode(fatal_exit_status), "only once");
}

TEST(EventLoopDeathTest, LoopOffTheMainThreadIsFatal) {
    // A loop exists here too, so expecting this message also requires the thread to be checked
    // before the count.
    EXPECT_EXIT(std::thread([] { EventLoop loop; }).join(), ::testing::ExitedWithCode(fatal_exit_status), "main thread");
}

} // namespace
} // namespace tovira
