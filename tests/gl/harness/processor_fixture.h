// A processor on the suite's context, fed events by hand, with a hand-set clock and a
// surface that counts the frames it is given instead of showing them.
#pragma once

#include "demo_construction.h"
#include "gl/gl_extensions.h"
#include "gl_context.h"
#include "processor.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tovira::test {

// Small texts with the scene's uniforms: the processor never looks at the picture.
constexpr std::string_view small_vertex_text = "#version 330 core\nlayout (location = 0) in vec3 Position;\n"
                                               "void main() { gl_Position = vec4(Position, 1.0); }\n";
constexpr std::string_view small_fragment_text =
    "#version 330 core\nuniform float iTime;\nuniform vec2 iResolution;\nuniform vec3 iCamera;\n"
    "uniform vec3 iTarget;\nuniform vec4 iTovira[20];\nout vec4 FragColor;\n"
    "void main() { FragColor = vec4(iTime, iResolution, iCamera.x + iTarget.x + iTovira[19].w); }\n";

class CountingSurface final : public Surface {
  public:
    explicit CountingSurface(int& presents) : presents_(presents) {}
    std::optional<PlatformError> present() override {
        ++presents_;
        return std::nullopt;
    }

  private:
    int& presents_;
};

// A source that only counts what R asks for; the files then come as events.
class DeferredShaderFiles final : public ShaderFileSource {
  public:
    explicit DeferredShaderFiles(int& requests) : requests_(requests) {}
    std::optional<ShaderFiles> request() override {
        ++requests_;
        return std::nullopt;
    }

  private:
    int& requests_;
};

class ProcessorTest : public ::testing::Test {
  protected:
    static constexpr WallTime start{15'800'000'000'000'000};

    // Where R gets the files: the working directory, unless a fixture says otherwise.
    virtual std::unique_ptr<ShaderFileSource> shader_files() { return std::make_unique<DiskShaderFiles>(); }

    void SetUp() override {
        auto constructed = construct_demo(clock, generator, ShaderTexts{small_vertex_text, small_fragment_text});
        ASSERT_TRUE(constructed) << constructed.error().debug();
        parts.emplace(std::move(constructed).value());
        first_program = parts->gpu.program.id();
        processor = std::make_unique<Processor>(*parts, std::make_unique<CountingSurface>(presents), shader_files());
    }

    // A fresh demo and processor, for a test that starts several in turn.
    void restart() {
        processor.reset();
        parts.reset();
        clock = ManualClock{start};
        generator = RandomGenerator{31};
        presents = 0;
        control = ControlFlow{};
        SetUp();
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
    int presents = 0;
    std::unique_ptr<Processor> processor;
    ControlFlow control;
};

} // namespace tovira::test
