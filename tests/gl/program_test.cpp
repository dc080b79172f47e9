// Linking against the real driver, the fatal link failure, and uniforms set by name.
#include "fake_gl.h"
#include "fatal.h"
#include "gl/gl_extensions.h"
#include "program.h"
#include "small_vertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace tovira {
namespace {

using test::small_vertex_text;

// Each uniform contributes to the output, and the loop reads all twenty vectors; the linker may
// drop an unused uniform, whose location would then be -1.
constexpr std::string_view fragment_text = "#version 330 core\n"
                                           "uniform float iTime;\nuniform vec2 iResolution;\nuniform vec3 iCamera;\n"
                                           "uniform vec4 iTovira[20];\nout vec4 FragColor;\n"
                                           "void main() {\n"
                                           "  vec4 sum = vec4(0.0);\n"
                                           "  for (int i = 0; i < 20; ++i) sum += iTovira[i];\n"
                                           "  FragColor = vec4(iTime, iResolution, iCamera.x) + sum;\n"
                                           "}\n";

Shader compile(std::string_view text, GLenum kind) {
    auto shader = Shader::from_source(text, kind);
    if (!shader) ADD_FAILURE() << shader.error().debug();
    return std::move(shader).value();
}

// Nothing to check on the result: link hands back a Program directly, and a failed link ends the
// process.
Program link_test_program() {
    return Program::link(compile(small_vertex_text, GL_VERTEX_SHADER), compile(fragment_text, GL_FRAGMENT_SHADER));
}

std::vector<float> uniform_values(const Program& program, const char* name, std::size_t count) {
    // If the name is not found GL writes nothing, and the NaNs left behind equal no expected
    // value, not even another NaN. The count has to cover the uniform's components, four for a
    // vec4, since GL writes them all.
    std::vector<float> values(count, NAN);
    glGetUniformfv(program.id(), glGetUniformLocation(program.id(), name), values.data());
    return values;
}

TEST(ProgramLink, DeletesBothShadersOnceLinked) {
    Shader vertex = compile(small_vertex_text, GL_VERTEX_SHADER);
    Shader fragment = compile(fragment_text, GL_FRAGMENT_SHADER);
    // The ids are taken now, because the shaders are moved into link below.
    const GLuint vertex_id = vertex.id();
    const GLuint fragment_id = fragment.id();
    GLuint program_id = 0;
    {
        Program program = Program::link(std::move(vertex), std::move(fragment));
        program_id = program.id();
        EXPECT_EQ(glIsProgram(program_id), GL_TRUE);
        // Still attached, so GL only flags them; they go with the program.
        for (GLuint id : {vertex_id, fragment_id}) {
            GLint deleted = GL_FALSE;
            glGetShaderiv(id, GL_DELETE_STATUS, &deleted);
            EXPECT_EQ(deleted, GL_TRUE) << "shader " << id;
        }
    }
    // The program was never made current, so its deletion takes effect at once and takes the
    // flagged shaders with it.
    EXPECT_EQ(glIsProgram(program_id), GL_FALSE);
    EXPECT_EQ(glIsShader(vertex_id), GL_FALSE);
    EXPECT_EQ(glIsShader(fragment_id), GL_FALSE);
}

// missing() is declared without a body, so the shader compiles and only the link fails.
constexpr std::string_view unresolved = "#version 330 core\nout vec4 FragColor;\nvec4 missing();\n"
                                        "void main() { FragColor = missing(); }\n";

TEST(ProgramLinkDeathTest, EndsTheProgramWithTheLog) {
    // cut_at_511_bytes feeds 511 letters and "TAIL", 515 bytes, and expects the tail gone. In
    // ill_formed, "error: " fills bytes 0 to 6; \xC3 at byte 7 opens a two-byte sequence, but "("
    // cannot continue it, so one byte is invalid.
    const struct {
        const char* name;
        std::string_view fragment;
        std::optional<std::string> fake_log; // none: the driver's own failure and log
        std::string message;                 // a pattern for the whole of standard error
    } failures[] = {
        {"drivers_log", unresolved, std::nullopt, "missing"},
        // Spelled out: GoogleTest's own regex on Windows has no counted repeats.
        {"cut_at_511_bytes", fragment_text, std::string(511, 'a') + "TAIL", "^" + std::string(511, 'a') + "\n$"},
        {"ill_formed", fragment_text, "error: \xC3(",
         "^ShaderInfoLog not valid utf8: valid up to byte 7, then an invalid sequence of 1 byte\n$"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        EXPECT_EXIT(
            {
                std::optional<FakeLinkFailure> fake;
                if (failure.fake_log) fake.emplace(*failure.fake_log);
                Program::link(compile(small_vertex_text, GL_VERTEX_SHADER),
                              compile(failure.fragment, GL_FRAGMENT_SHADER));
            },
            ::testing::ExitedWithCode(fatal_exit_status), failure.message);
    }
}

TEST(ProgramUniforms, EachSetterWritesItsUniform) {
    Program program = link_test_program();
    // glUniform calls write to the current program, so it has to be in use before the setters run.
    glUseProgram(program.id());
    set_float(program, "iTime", 12.5f);
    set_vec2(program, "iResolution", 640.0f, 360.0f);
    set_vec3(program, "iCamera", 1.0f, -2.0f, 3.5f);
    std::array<float, 80> loaves{};
    // Every float differs, so a shifted or swapped vector shows: iTovira[3] starts at index 12 and
    // must read 6, 6.5, 7, 7.5.
    for (std::size_t i = 0; i < loaves.size(); ++i) loaves[i] = static_cast<float>(i) * 0.5f;
    set_vec4_array(program, "iTovira", loaves);

    EXPECT_EQ(uniform_values(program, "iTime", 1), std::vector<float>{12.5f});
    EXPECT_EQ(uniform_values(program, "iResolution", 2), (std::vector<float>{640.0f, 360.0f}));
    EXPECT_EQ(uniform_values(program, "iCamera", 3), (std::vector<float>{1.0f, -2.0f, 3.5f}));
    for (int i = 0; i < 20; ++i) {
        // glGetUniformfv returns a single element of an array, so each of the twenty is looked up
        // by its own name.
        const std::string element = "iTovira[" + std::to_string(i) + "]";
        const auto j = static_cast<std::size_t>(4 * i);
        EXPECT_EQ(uniform_values(program, element.c_str(), 4),
                  (std::vector<float>{loaves[j], loaves[j + 1], loaves[j + 2], loaves[j + 3]}))
            << element;
    }
}

TEST(ProgramUniformsDeathTest, APartVectorIsFatal) {
    EXPECT_EXIT(
        {
            Program program = link_test_program();
            glUseProgram(program.id());
            const std::vector<float> values(6, 0.0f);
            set_vec4_array(program, "iTovira", values);
        },
        ::testing::ExitedWithCode(fatal_exit_status), "^set_vec4_array: 6 floats are not whole vectors of four\n$");
}

TEST(ProgramUniforms, UnknownNameChangesNothing) {
    Program program = link_test_program();
    glUseProgram(program.id());
    set_float(program, "iTime", 3.0f);
    // GL silently ignores a write to location -1, so a misspelt or dropped uniform raises no
    // error; iTime keeping its 3 shows that nothing else was hit.
    set_float(program, "iNotThere", 7.0f);
    set_vec3(program, "iTarget", 7.0f, 7.0f, 7.0f); // declared nowhere in this program
    EXPECT_EQ(uniform_values(program, "iTime", 1), std::vector<float>{3.0f});
    EXPECT_EQ(glGetUniformLocation(program.id(), "iNotThere"), -1);
}

} // namespace
} // namespace tovira
