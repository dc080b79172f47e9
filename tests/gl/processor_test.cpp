// The processor fed events directly: frames, resizes, keys, buttons and the ways it ends.
#include "processor_fixture.h"

#include "gl/gl_extensions.h"

#include <gtest/gtest.h>

#include <string>

namespace tovira::test {
namespace {

// Sends events to the processor one at a time on a hand-set clock, then reads the demo, the GL
// state, the count of presented pictures and the control flow to see what each event did. Polling
// iterations and redraws run frames, and the first frame begins shot 1, so elapsed time counts
// from there. Keys and buttons act on the demo directly, even while it is paused. The tables of
// keys and buttons call restart() before each row, since an exit or a skipped shot would otherwise
// carry over into the next one.
std::array<GLint, 4> viewport() {
    std::array<GLint, 4> values{};
    glGetIntegerv(GL_VIEWPORT, values.data());
    return values;
}

TEST_F(ProcessorTest, PollingIterationsAndRedrawsRunFramesAndTheFirstIterationDoesNot) {
    send(NewIteration{StartCause::Init});
    EXPECT_EQ(demo().shot_counter, 0u);
    EXPECT_EQ(presents, 0);
    frame();
    EXPECT_EQ(demo().shot_counter, 1u);
    EXPECT_EQ(presents, 1);
    // A redraw runs a whole frame, not just a repaint: the shot has to read 1 s elapsed
    // afterwards, and a second picture is presented.
    clock.advance({1, 0});
    send(RedrawRequested{});
    EXPECT_EQ(demo().shot_elapsed, (Duration{1, 0}));
    EXPECT_EQ(presents, 2);
    EXPECT_FALSE(control.exiting());
}

TEST_F(ProcessorTest, NoFrameRunsWhilePaused) {
    frame_after({2, 0});
    demo().pause();
    const WallTime last_frame = demo().last_frame;
    frame_after({1, 0});
    send(RedrawRequested{});
    EXPECT_EQ(demo().last_frame, last_frame);
    // The first frame comes 2 s after the demo was built, yet it begins the shot at zero. The
    // second that passes while paused must not count either, so the result is zero and not 1 s.
    EXPECT_EQ(demo().shot_elapsed, Duration{});
    EXPECT_EQ(presents, 1);
}

TEST_F(ProcessorTest, ResizeSetsViewportAndResolutionAndZeroSizesChangeNothing) {
    send(Resized{40, 30});
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 40, 30}));
    // A resolution is stored in one program's uniform, so this also shows that the resize kept the
    // program instead of building another.
    EXPECT_EQ(current_program(), first_program);
    EXPECT_EQ(resolution(first_program), (std::array<float, 2>{40.0f, 30.0f}));
    // One zero side is enough for a size to be ignored. A test for both sides being zero would let
    // 0 by 30 through and leave a viewport with no width.
    for (const Resized minimised : {Resized{0, 0}, Resized{0, 30}, Resized{40, 0}}) {
        send(minimised);
        EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 40, 30}));
        EXPECT_EQ(resolution(first_program), (std::array<float, 2>{40.0f, 30.0f}));
    }
}

TEST_F(ProcessorTest, ResizeWhilePausedDrawsNothing) {
    frame();
    demo().pause();
    const WallTime last_frame = demo().last_frame;
    // The viewport follows the new size even while paused, but the one picture presented stays the
    // one from before the pause.
    send(Resized{24, 12});
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 24, 12}));
    EXPECT_EQ(demo().last_frame, last_frame);
    EXPECT_EQ(presents, 1);
}

// What a key event should leave behind. Pauses and Nothing expect the same state, because the demo
// is already paused when the key arrives.
enum class Effect { Pauses, Resumes, RestartsShot, Exits, Nothing };

using ProcessorKeys = ProcessorTest;

// Each starts from a paused demo 2 s into shot 1, one second after the pause.
TEST_F(ProcessorKeys, ActsOnPressRepeatAndReleaseAlike) {
    const struct {
        const char* name;
        std::optional<VirtualKey> key;
        Effect effect;
    } keys[] = {
        {"space", VirtualKey::Space, Effect::Pauses},
        {"b", VirtualKey::B, Effect::Resumes},
        {"t", VirtualKey::T, Effect::RestartsShot},
        {"escape", VirtualKey::Escape, Effect::Exits},
        {"other", VirtualKey::Other, Effect::Nothing},
        {"no virtual key", std::nullopt, Effect::Nothing},
    };
    for (const auto& key_case : keys) {
        for (const ElementState state : {ElementState::Pressed, ElementState::Released}) {
            SCOPED_TRACE(std::string(key_case.name) + (state == ElementState::Pressed ? " pressed" : " released"));
            restart();
            frame();
            frame_after({2, 0});
            demo().pause();
            clock.advance({1, 0});
            // A copy, because demo() returns a reference to the object that the event is about to
            // change.
            const Demo before = demo();

            send(KeyboardInput{key_case.key, state});

            const Demo& after = demo();
            // Only resuming clears the pause; restarting the shot leaves the demo paused.
            EXPECT_EQ(after.paused, key_case.effect != Effect::Resumes);
            EXPECT_EQ(control.exiting(), key_case.effect == Effect::Exits);
            EXPECT_EQ(control.exit_code(), 0);
            switch (key_case.effect) {
            // With the shot begun at T, the pause at T+2 and the key at T+3, the start moves to
            // T+1. The next frame then carries on from 2 s, as if the paused second had not
            // passed.
            case Effect::Resumes: EXPECT_EQ(after.shot_start, (clock.now() - Duration{2, 0})); break;
            case Effect::RestartsShot:
                EXPECT_EQ(after.shot_start, clock.now());
                EXPECT_EQ(after.last_frame, after.demo_start);
                EXPECT_EQ(after.shot_elapsed, Duration{});
                break;
            // Pausing again, exiting and unbound keys must all leave the shot's times alone.
            default:
                EXPECT_EQ(after.shot_start, before.shot_start);
                EXPECT_EQ(after.last_frame, before.last_frame);
                EXPECT_EQ(after.shot_elapsed, before.shot_elapsed);
            }
            EXPECT_EQ(after.shot_counter, before.shot_counter);
        }
    }
}

// Resuming sets the shot's start to now less the elapsed time, and elapsed time moves only with a
// frame. With the shot begun at T and paused at 4 s, the press at T+5 sets the start to T+1. The
// release at T+5.3 finds 4 s still elapsed and sets it to T+1.3, so the frame reads 4 s and not
// 4.3 s.
TEST_F(ProcessorTest, SecondResumeStepsTheShotClockBack) {
    frame();
    frame_after({4, 0});
    demo().pause();
    clock.advance({1, 0});
    send(KeyboardInput{VirtualKey::B, ElementState::Pressed});
    clock.advance({0, 300'000'000});
    send(KeyboardInput{VirtualKey::B, ElementState::Released});
    frame();
    EXPECT_FALSE(demo().paused);
    EXPECT_EQ(demo().shot_elapsed, (Duration{4, 0}));
}

using ProcessorButtons = ProcessorTest;

// Unlike keys, a button acts on its press alone, so one click skips one shot. The skip works while
// paused and does not resume the demo.
TEST_F(ProcessorButtons, OnlyALeftPressSkipsAShot) {
    const struct {
        const char* name;
        MouseButton button;
        ElementState state;
        bool skips;
    } buttons[] = {
        {"left press", MouseButton::Left, ElementState::Pressed, true},
        {"left release", MouseButton::Left, ElementState::Released, false},
        {"right press", MouseButton::Right, ElementState::Pressed, false},
        {"middle press", MouseButton::Middle, ElementState::Pressed, false},
        {"other press", MouseButton::Other, ElementState::Pressed, false},
    };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.name);
        restart();
        frame();
        demo().pause();
        send(MouseInput{button.button, button.state});
        EXPECT_EQ(demo().shot_counter, button.skips ? 2u : 1u);
        EXPECT_TRUE(demo().paused);
        EXPECT_FALSE(control.exiting());
    }
}

TEST_F(ProcessorTest, CloseRequestExits) {
    demo().pause();
    send(CloseRequested{});
    EXPECT_TRUE(control.exiting());
    EXPECT_EQ(control.exit_code(), 0);
}

TEST_F(ProcessorTest, TheFrameThatEndsTheLastShotExitsAfterItIsDrawn) {
    frame();
    // The first frame began shot 1, so each of these steps lands exactly on the end of a shot and
    // the five of them reach shot 6.
    for (const std::uint64_t length : {15u, 15u, 15u, 30u, 10u}) {
        frame_after({length, 0});
        ASSERT_FALSE(control.exiting()) << "shot " << demo().shot_counter;
    }
    ASSERT_EQ(demo().shot_counter, 6u);
    // Shot 6 lasts 20 s: this frame stops 100 ns short of it and the next one supplies the rest.
    // With the opening frame and the five steps before, that makes the eight pictures counted
    // below.
    frame_after({19, 999'999'900});
    EXPECT_FALSE(control.exiting());
    frame_after({0, 100});
    EXPECT_TRUE(demo().finished);
    EXPECT_EQ(demo().last_frame, clock.now());
    EXPECT_EQ(presents, 8); // the last frame is still shown
    EXPECT_TRUE(control.exiting());
    EXPECT_EQ(control.exit_code(), 0);
}

TEST_F(ProcessorTest, SkippingTheLastShotExitsAtTheEndOfThatPress) {
    // No frame has run, so the counter starts at 0: the first press enters shot 1 and the sixth
    // enters shot 6. The seventh ends that last shot, and the exit follows without waiting for a
    // frame.
    for (int i = 0; i < 6; ++i) send(MouseInput{MouseButton::Left, ElementState::Pressed});
    EXPECT_FALSE(control.exiting());
    send(MouseInput{MouseButton::Left, ElementState::Pressed});
    EXPECT_TRUE(control.exiting());
}

TEST_F(ProcessorTest, FinishedIsCheckedAfterAnyEventButTheLoopsEnd) {
    // Setting the flag by hand separates the check for a finished demo from whatever normally ends
    // it. The event that ends the loop skips that check, while one with no action of its own still
    // makes it.
    demo().finished = true;
    send(LoopDestroyed{});
    EXPECT_FALSE(control.exiting());
    send(OtherEvent{});
    EXPECT_TRUE(control.exiting());
}

} // namespace
} // namespace tovira::test
