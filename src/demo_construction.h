// Builds the demo: the scene program, the full-screen quad, the loaves and the clock's start.
#pragma once

#include "clock.h"
#include "demo.h"
#include "embedded_shaders.h"
#include "random.h"
#include "result.h"
#include "scene_gpu_objects.h"
#include "scene_uniforms.h"
#include "shader.h"

#include <string>
#include <string_view>

namespace tovira {

inline constexpr float initial_width = 1920.0f;
inline constexpr float initial_height = 1080.0f;

// What the event processor takes over; the demo itself stays with its builder.
struct BuiltDemo {
    Demo demo;
    GpuObjects gpu;
    Resolution resolution{initial_width, initial_height};
    // The texts `gpu`'s program was built from, to build it again.
    std::string vertex_text;
    std::string fragment_text;
};

struct ShaderTexts {
    std::string_view vertex = shaders::vertex_text();
    std::string_view fragment = shaders::fragment_text();
};

struct FullScreenQuad {
    VertexArray vertex_array;
    Buffer vertex_buffer;
};

// The quad's vertex array and buffer, with attribute 0 set up; leaves nothing bound.
FullScreenQuad make_full_screen_quad();

// Needs a current OpenGL 3.3 core context with its entry points loaded. Leaves the
// program current and nothing bound. A compile failure is returned, a link failure fatal.
Result<BuiltDemo, ShaderError> construct_demo(const ClockSource& clock, RandomGenerator& generator,
                                              const ShaderTexts& texts = {});
// The same around a scene program already linked from `texts`, for callers that report
// its failures.
BuiltDemo construct_demo(const ClockSource& clock, RandomGenerator& generator, Program program,
                         const ShaderTexts& texts);

} // namespace tovira
