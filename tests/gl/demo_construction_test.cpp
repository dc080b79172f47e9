// The demo's construction against a real driver: the quad's vertex arrays, the program's state.
#include "demo_construction.h"

#include "gl/gl_extensions.h"
#include "gl_context.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

namespace tovira {
namespace {

// Builds the demo against a live GL context and reads the state back from the driver, so
// construction is judged by what GL holds. The fixture constructs a fresh demo for each of its
// tests, which then query arrays, bindings and uniforms. The two small getters start from -1, so a
// query that writes nothing cannot match an expected value. The last test goes without the fixture
// because its construction must fail.
GLint integer(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// Reads from whichever vertex array is bound, so the caller has to bind the one it means first.
GLint attribute(GLuint index, GLenum name) {
    GLint value = -1;
    glGetVertexAttribiv(index, name, &value);
    return value;
}

class DemoConstruction : public ::testing::Test {
  protected:
    void SetUp() override {
        auto constructed = construct_demo(clock, generator);
        // A fatal failure in SetUp keeps the test body from running, so the tests dereference
        // built without checking it.
        ASSERT_TRUE(constructed) << constructed.error().debug();
        built.emplace(std::move(constructed).value());
    }

    // Declared before built and so destroyed after it: the demo holds the clock by address.
    ManualClock clock{WallTime{15'800'000'000'000'000}};
    RandomGenerator generator{5};
    std::optional<BuiltDemo> built;
};

// A wrong layout of the quad shows in every picture the GL tests draw through it. An
// array left on without a buffer shows in none here, but WebGL refuses the draw.
TEST_F(DemoConstruction, NoAttributeArrayButTheQuadsIsOn) {
    glBindVertexArray(built->gpu.quad_vertex_array.id());
    EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
    // Starts past the quad's attribute 0 and runs to the driver's own limit, since a stray array
    // could be on at any index.
    for (GLint i = 1; i < integer(GL_MAX_VERTEX_ATTRIBS); ++i) {
        EXPECT_EQ(attribute(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE) << "attribute " << i;
    }
    glBindVertexArray(0);
}

TEST_F(DemoConstruction, LeavesTheProgramCurrentAtTheBuiltInSizeAndNothingBound) {
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(built->gpu.program.id()));
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING), 0);
    std::array<float, 2> resolution{};
    glGetUniformfv(built->gpu.program.id(), glGetUniformLocation(built->gpu.program.id(), "iResolution"), resolution.data());
    EXPECT_EQ(resolution, (std::array<float, 2>{initial_width, initial_height}));
    EXPECT_EQ(built->resolution, (Resolution{initial_width, initial_height}));
}

// The shader's loaf array holds exactly the loaves the timeline packs.
TEST_F(DemoConstruction, TheSceneProgramTakesOneVectorPerLoaf) {
    const GLuint id = built->gpu.program.id();
    GLint active = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &active);
    // Stays empty when no active uniform matches, which tells a missing array from one of the
    // wrong size.
    std::optional<GLint> size;
    for (GLuint i = 0; i < static_cast<GLuint>(active); ++i) {
        std::array<char, 64> name{};
        GLint elements = 0;
        GLenum type = 0;
        glGetActiveUniform(id, i, static_cast<GLsizei>(name.size()), nullptr, &elements, &type, name.data());
        // GL lists an array uniform once, under the name of its first element, and gives the
        // element count in elements.
        if (std::string_view(name.data()) != "iTovira[0]") continue;
        EXPECT_EQ(type, static_cast<GLenum>(GL_FLOAT_VEC4));
        size = elements;
    }
    ASSERT_TRUE(size) << "the program has no active iTovira";
    EXPECT_EQ(*size, static_cast<GLint>(loaf_count));
}

TEST(DemoConstructionFailure, ReturnsTheCompileLog) {
    constexpr std::string_view broken = "#version 330 core\nvoid main() { undeclared = 1.0; }\n";
    const struct {
        const char* name;
        ShaderTexts texts;
    } cases[] = {
        {"vertex", {broken, shaders::fragment_text()}},
        {"fragment", {shaders::vertex_text(), broken}},
    };
    // Each case breaks one stage and keeps the built-in text for the other, so the log has to come
    // from the broken stage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        RandomGenerator generator{1};
        const auto constructed = construct_demo(clock, generator, c.texts);
        ASSERT_FALSE(constructed);
        EXPECT_NE(constructed.error().message.find("undeclared"), std::string::npos) << constructed.error().message;
    }
}

} // namespace
} // namespace tovira
