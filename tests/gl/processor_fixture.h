// A processor on a hidden window of its own, fed events by hand, with a hand-set clock.
// The processor owns and destroys its window, so it cannot take the suite's; its
// context is current for the test, and the suite's again afterwards.
#pragma once

#include "demo_construction.h"
#include "gl_context.h"
#include "processor.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace tovira::test {

class ProcessorTest : public ::testing::Test {
  protected:
    static constexpr WallTime start{15'800'000'000'000'000};

    void SetUp() override {
        auto built = tools::build_hidden_window(event_loop(), "processor test", 32, 18);
        ASSERT_TRUE(built) << built.error().description;
        GlWindow window = std::move(built).value();
        ASSERT_FALSE(window.make_current());
        auto constructed = construct_demo(clock, generator);
        ASSERT_TRUE(constructed) << constructed.error().debug();
        parts.emplace(std::move(constructed).value());
        first_program = parts->program.id();
        processor = std::make_unique<Processor>(parts->demo, parts->width, parts->height, std::move(parts->program),
                                                std::move(parts->quad_vertex_array),
                                                std::move(parts->quad_vertex_buffer), std::move(window));
    }

    void TearDown() override {
        processor.reset();
        ASSERT_FALSE(gl_window().make_current());
    }

    void send(const Event& event) { processor->handle_event(event, control); }
    void frame() { send(NewIteration{StartCause::Poll}); }
    void frame_after(Duration step) {
        clock.advance(step);
        frame();
    }

    Demo& demo() { return parts->demo; }

    static GLuint current_program() {
        GLint id = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &id);
        return static_cast<GLuint>(id);
    }

    static std::array<float, 2> resolution(GLuint program) {
        std::array<float, 2> values{};
        glGetUniformfv(program, glGetUniformLocation(program, "iResolution"), values.data());
        return values;
    }

    ManualClock clock{start};
    RandomGenerator generator{31};
    std::optional<BuiltDemo> parts;
    GLuint first_program = 0;
    std::unique_ptr<Processor> processor;
    ControlFlow control;
};

} // namespace tovira::test
