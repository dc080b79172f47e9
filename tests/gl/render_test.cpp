// One render of a moved demo: the uniforms it sets, and the quad it draws over the viewport.
#include "demo_construction.h"
#include "scene_render.h"

#include "gl/gl_extensions.h"
#include "gl_context.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tovira {
namespace {

// Reads every uniform in full, so the linker keeps all twenty loaves.
constexpr std::string_view probe_fragment = R"(#version 330 core
uniform float iTime;
uniform vec3 iCamera;
uniform vec3 iTarget;
uniform vec4 iTovira[20];
out vec4 FragColor;
void main()
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 20; ++i) sum += iTovira[i];
    FragColor = vec4(iTime, iCamera.y + iCamera.x + iCamera.z, iTarget.z + iTarget.x + iTarget.y, sum.w);
}
)";

// N has to cover the uniform's components, since GL writes them all; an unknown name leaves the
// zeros.
template <std::size_t N> std::array<float, N> uniform(GLuint program, const std::string& name) {
    std::array<float, N> values{};
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), values.data());
    return values;
}

TEST(Render, SetsTheUniformsFromTheDemoAndCoversTheViewport) {
    ManualClock clock{WallTime{15'800'000'000'000'000}};
    RandomGenerator generator{77};
    auto constructed = construct_demo(clock, generator, ShaderTexts{shaders::vertex_text(), probe_fragment});
    ASSERT_TRUE(constructed) << constructed.error().debug();
    BuiltDemo& built = constructed.value();
    Demo& demo = built.demo;
    demo.update();
    // The first update ran at the start time, so this step of 2 s and 500,000,000 ns makes iTime
    // exactly 2.5.
    clock.advance({2, 500'000'000});
    demo.update();

    // Float pixels keep values outside 0 to 1, such as the target's sum of about -96.2.
    test::FloatTarget target(4, 3);
    // A pixel that was cleared but missed by the quad would hold 0.5 in red, not 2.5.
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    render_scene(built.gpu.program, built.gpu.quad_vertex_array, demo.uniforms());
    const std::vector<float> pixels = target.read();

    const GLuint id = built.gpu.program.id();
    GLint bound = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    // The render leaves no vertex array bound.
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(uniform<1>(id, "iTime")[0], 2.5f);
    EXPECT_EQ(uniform<3>(id, "iCamera"), (std::array<float, 3>{demo.camera.x, demo.camera.y, demo.camera.z}));
    EXPECT_EQ(uniform<3>(id, "iTarget"), (std::array<float, 3>{3.0f, 0.8f, -100.0f}));
    const PackedLoaves packed = pack_loaves(demo.loaves);
    float divisor_sum = 0.0f;
    for (std::size_t i = 0; i < loaf_count; ++i) {
        const auto loaf = uniform<4>(id, "iTovira[" + std::to_string(i) + "]");
        EXPECT_EQ(loaf, (std::array<float, 4>{packed[4 * i], packed[4 * i + 1], packed[4 * i + 2], packed[4 * i + 3]}))
            << "loaf " << i;
        // The probe writes the sum of all the fourth components to alpha, so this total is
        // compared with the pixels below.
        divisor_sum += packed[4 * i + 3];
    }

    // Added in the shader's order, y, x, z, to keep rounding close; the tolerance covers what the
    // GPU does differently.
    const float camera_sum = demo.camera.y + demo.camera.x + demo.camera.z;
    // Four floats a pixel. Checking all twelve pixels shows that the quad reaches every corner,
    // and that the uniforms arrive in the shader as well as in GL's own record.
    for (std::size_t p = 0; p < pixels.size(); p += 4) {
        EXPECT_EQ(pixels[p], 2.5f) << "pixel " << p / 4;
        EXPECT_NEAR(pixels[p + 1], camera_sum, 1e-5);
        EXPECT_NEAR(pixels[p + 2], -100.0f + 3.0f + 0.8f, 1e-4);
        EXPECT_NEAR(pixels[p + 3], divisor_sum, 1e-4);
    }
}

} // namespace
} // namespace tovira
