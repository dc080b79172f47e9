// The demo's construction against a real driver: the quad's layout, the program's state.
// The quad's corners show in every picture the GL tests draw through it.
#include "demo_construction.h"

#include "gl_context.h"
#include "ticking_clock.h"

#include <gtest/gtest.h>

#include <array>

namespace tovira {
namespace {

GLint integer(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

GLint attribute(GLuint index, GLenum name) {
    GLint value = -1;
    glGetVertexAttribiv(index, name, &value);
    return value;
}

class DemoConstruction : public ::testing::Test {
  protected:
    void SetUp() override {
        auto constructed = construct_demo(clock, generator);
        ASSERT_TRUE(constructed) << constructed.error().debug();
        built.emplace(std::move(constructed).value());
    }

    test::TickingClock clock{WallTime{15'800'000'000'000'000}};
    RandomGenerator generator{5};
    std::optional<BuiltDemo> built;
};

TEST_F(DemoConstruction, AttributeZeroReadsThreeFloatsPerVertexFromTheQuad) {
    glBindVertexArray(built->quad_vertex_array.id());
    EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
    EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_SIZE), 3);
    EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
    EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
    EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE), 12);
    EXPECT_EQ(attribute(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(built->quad_vertex_buffer.id()));
    EXPECT_EQ(attribute(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
    glBindVertexArray(0);
}

TEST_F(DemoConstruction, LeavesTheProgramCurrentAtTheBuiltInSizeAndNothingBound) {
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(built->program.id()));
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING), 0);
    std::array<float, 2> resolution{};
    glGetUniformfv(built->program.id(), glGetUniformLocation(built->program.id(), "iResolution"), resolution.data());
    EXPECT_EQ(resolution, (std::array<float, 2>{initial_width, initial_height}));
    EXPECT_EQ(built->width, initial_width);
    EXPECT_EQ(built->height, initial_height);
}

TEST_F(DemoConstruction, DemoStartsFromOneReadingWithTwentyLoaves) {
    const Demo& demo = built->demo;
    EXPECT_EQ(clock.readings(), 1);
    EXPECT_EQ(demo.demo_start, clock.latest());
    EXPECT_EQ(demo.last_frame, clock.latest());
    EXPECT_EQ(demo.shot_start, clock.latest());
    EXPECT_EQ(demo.loaves.size(), loaf_count);
    EXPECT_EQ(demo.shot_counter, 0u);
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
