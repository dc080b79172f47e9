// Compiling shaders against a real driver: good texts, GL's own errors, and files.
#include "shader.h"

#include <gtest/gtest.h>

namespace tovira {
namespace {

constexpr std::string_view good_vertex = "#version 330 core\nlayout (location = 0) in vec3 Position;\n"
                                         "void main() { gl_Position = vec4(Position, 1.0); }\n";

TEST(ShaderCompile, GoodSourceGivesALiveObject) {
    auto shader = Shader::from_source(good_vertex, GL_VERTEX_SHADER);
    ASSERT_TRUE(shader) << shader.error().debug();
    EXPECT_EQ(glIsShader(shader.value().id()), GL_TRUE);
}

} // namespace
} // namespace tovira
