// Compiling shaders against the real driver: good texts, GL's own errors, files and their read errors.
#include "fake_gl.h"
#include "gl/gl_extensions.h"
#include "shader.h"
#include "small_vertex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tovira {
namespace {

using test::small_vertex_text;

TEST(ShaderCompile, GoodTextsGiveALiveObject) {
    const struct {
        const char* name;
        std::string_view text;
    } sources[] = {
        {"lf", small_vertex_text},
        // Reaches the compiler unchanged, line ends and all.
        {"crlf", "#version 330 core\r\nlayout (location = 0) in vec3 Position;\r\n"
                 "void main()\r\n{\r\n  gl_Position = vec4(Position, 1.0);\r\n}\r\n"},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        auto shader = Shader::from_source(source.text, GL_VERTEX_SHADER);
        // The streamed text is evaluated only when the assertion fails, so a good result is not
        // asked for an error. A failed one ends the test here, before value() is called on it.
        ASSERT_TRUE(shader) << shader.error().debug();
        EXPECT_EQ(glIsShader(shader.value().id()), GL_TRUE);
    }
}

TEST(ShaderCompile, DestroyingAShaderDeletesItsObject) {
    // The id is copied out because the shader that holds it is gone when the inner block ends.
    GLuint id = 0;
    {
        auto shader = Shader::from_source(small_vertex_text, GL_VERTEX_SHADER);
        ASSERT_TRUE(shader);
        id = shader.value().id();
    }
    // GL only marks a shader for deletion while a program has it attached, and its name stays
    // valid until then. This one was not attached to a program, so the name is gone at once.
    EXPECT_EQ(glIsShader(id), GL_FALSE);
}

struct CompileFailure {
    const char* name;
    std::string source;
    // An empty string differs from none here: it fakes a failure whose log has no text.
    std::optional<std::string> fake_log; // none: the driver's own log
    ::testing::Matcher<const std::string&> message;
    ::testing::Matcher<const std::string&> debug;
};

// In the NUL row the length 5 is given because a string built from the bare literal would stop at
// its first byte. In the last row the byte FF cannot occur in UTF-8, so the message has the
// replacement character EF BF BD instead; debug() also escapes the quotes and the line end.
std::vector<CompileFailure> compile_failures() {
    using ::testing::Eq;
    using ::testing::HasSubstr;
    using ::testing::StartsWith;
    // The NUL follows directly on the good text, so its offset is that text's length: after 80
    // bytes it would be at offset 80.
    const std::string nul_at = std::to_string(small_vertex_text.size());
    return {
        {"drivers_log_unchanged", "#version 330 core\nvoid main() { undeclared = 1.0; }\n", std::nullopt,
         HasSubstr("undeclared"), StartsWith("ShaderError(\"")},
        {"nul_in_the_source", std::string(small_vertex_text) + std::string("\0junk", 5), std::nullopt,
         Eq("shader source contains a NUL byte at offset " + nul_at),
         Eq("ShaderError(\"shader source contains a NUL byte at offset " + nul_at + "\")")},
        {"empty_log", std::string(small_vertex_text), "", Eq(""), Eq("ShaderError(\"\")")},
        {"invalid_utf8_in_the_log", std::string(small_vertex_text), "0:1(1): error \xFF\"x\"\n",
         Eq("0:1(1): error \xEF\xBF\xBD\"x\"\n"), Eq("ShaderError(\"0:1(1): error \xEF\xBF\xBD\\\"x\\\"\\n\")")},
    };
}

TEST(ShaderCompile, FailuresGiveTheMessageInEveryForm) {
    for (const CompileFailure& failure : compile_failures()) {
        SCOPED_TRACE(failure.name);
        // The fake lives for one pass of the loop, so it cannot reach the next row. Without a log
        // it stays empty and the real driver judges the source.
        std::optional<FakeCompileFailure> fake;
        if (failure.fake_log) fake.emplace(*failure.fake_log);
        auto shader = Shader::from_source(failure.source, GL_FRAGMENT_SHADER);
        ASSERT_FALSE(shader);
        EXPECT_THAT(shader.error().message, failure.message);
        EXPECT_EQ(shader.error().display(), "failed at shader: " + shader.error().message);
        EXPECT_THAT(shader.error().debug(), failure.debug);
    }
}

class ShaderFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run at the same time
        // do not remove each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tovira-shader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, std::string_view content) {
        const auto path = dir_ / name;
        // Binary mode keeps the line ends as given on every platform. The stream is a temporary:
        // it is flushed and closed at the end of this statement, before the path is handed to a
        // reader.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(ShaderFile, CompilesTheFilesBytes) {
    auto shader = Shader::from_file(write("good.glsl", small_vertex_text), GL_VERTEX_SHADER);
    EXPECT_TRUE(shader) << shader.error().debug();
}

TEST_F(ShaderFile, CompileErrorsFromAFileAreTheCompilersLog) {
    auto shader = Shader::from_file(write("bad.glsl", "#version 330 core\nnot glsl\n"), GL_FRAGMENT_SHADER);
    ASSERT_FALSE(shader);
    // The log's wording belongs to the driver, so the test asks only that it does not carry the
    // words of a read error.
    EXPECT_EQ(shader.error().message.find("failed to read"), std::string::npos);
}

// Each unreadable kind of path, and the words its error gives.
TEST_F(ShaderFile, ReadFailuresGiveTheReadErrorText) {
    const auto fifo = dir_ / "fifo.glsl";
#ifndef _WIN32
    // Opening a FIFO to read normally blocks until a writer comes, and here none does. The path
    // must therefore be refused by its kind before it is read, or the test would hang. /dev/zero
    // has no end, so it needs the same check.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
#endif
    const struct {
        std::string path;
        std::string message;
    } failures[] = {
        {(dir_ / "missing.glsl").string(), "No such file or directory (os error 2)"},
        {dir_.string(), "Is a directory (os error 21)"},
        // Windows has no /dev/zero and no FIFO files.
#ifndef _WIN32
        {"/dev/zero", "not a regular file"},
        {fifo.string(), "not a regular file"},
#endif
        {write("latin1.glsl", "#version 330 core\n// caf\xE9\n"), "stream did not contain valid UTF-8"},
    };
    // The files exist by now, since write() ran while the array was filled. In the latin1 row, E9
    // starts a three-byte sequence in UTF-8 and the line end after it cannot continue one, which
    // makes the text invalid.
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path);
        auto shader = Shader::from_file(failure.path, GL_VERTEX_SHADER);
        ASSERT_FALSE(shader);
        EXPECT_EQ(shader.error().message, "failed to read shader source file: " + failure.message);
        EXPECT_EQ(shader.error().display(), "failed at shader: failed to read shader source file: " + failure.message);
    }
}

} // namespace
} // namespace tovira
