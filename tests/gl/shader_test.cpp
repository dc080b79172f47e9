// Compiling shaders against the real driver: good texts, GL's own errors, files and their read errors.
#include "fake_gl.h"
#include "shader.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>

namespace tovira {
namespace {

constexpr std::string_view good_vertex = "#version 330 core\nlayout (location = 0) in vec3 Position;\n"
                                         "void main() { gl_Position = vec4(Position, 1.0); }\n";

TEST(ShaderCompile, GoodSourceGivesALiveObject) {
    auto shader = Shader::from_source(good_vertex, GL_VERTEX_SHADER);
    ASSERT_TRUE(shader) << shader.error().debug();
    EXPECT_EQ(glIsShader(shader.value().id()), GL_TRUE);
}

TEST(ShaderCompile, DestroyingAShaderDeletesItsObject) {
    GLuint id = 0;
    {
        auto shader = Shader::from_source(good_vertex, GL_VERTEX_SHADER);
        ASSERT_TRUE(shader);
        id = shader.value().id();
    }
    EXPECT_EQ(glIsShader(id), GL_FALSE);
}

TEST(ShaderCompile, FailureCarriesTheDriversLogUnchanged) {
    auto shader = Shader::from_source("#version 330 core\nvoid main() { undeclared = 1.0; }\n", GL_FRAGMENT_SHADER);
    ASSERT_FALSE(shader);
    const std::string& message = shader.error().message;
    EXPECT_NE(message.find("undeclared"), std::string::npos) << message;
    EXPECT_EQ(shader.error().display(), "failed at shader: " + message);
    EXPECT_EQ(shader.error().debug().rfind("ShaderError(\"", 0), 0u);
}

TEST(ShaderCompile, CrlfSourceReachesTheCompilerUnchanged) {
    auto shader = Shader::from_source("#version 330 core\r\nlayout (location = 0) in vec3 Position;\r\n"
                                      "void main()\r\n{\r\n  gl_Position = vec4(Position, 1.0);\r\n}\r\n",
                                      GL_VERTEX_SHADER);
    EXPECT_TRUE(shader) << shader.error().debug();
}

TEST(ShaderCompile, SourceWithNulIsRefusedNamingTheOffset) {
    const std::string source = std::string(good_vertex) + std::string("\0junk", 5);
    auto shader = Shader::from_source(source, GL_VERTEX_SHADER);
    ASSERT_FALSE(shader);
    EXPECT_EQ(shader.error().message, "shader source contains a NUL byte at offset " + std::to_string(good_vertex.size()));
}

TEST(ShaderCompile, EmptyLogGivesEmptyMessage) {
    FakeCompileFailure fake("");
    auto shader = Shader::from_source(good_vertex, GL_VERTEX_SHADER);
    ASSERT_FALSE(shader);
    EXPECT_EQ(shader.error().message, "");
    EXPECT_EQ(shader.error().display(), "failed at shader: ");
    EXPECT_EQ(shader.error().debug(), "ShaderError(\"\")");
}

TEST(ShaderCompile, InvalidUtf8InLogBecomesReplacementCharacters) {
    FakeCompileFailure fake("0:1(1): error \xFF\"x\"\n");
    auto shader = Shader::from_source(good_vertex, GL_VERTEX_SHADER);
    ASSERT_FALSE(shader);
    EXPECT_EQ(shader.error().message, "0:1(1): error \xEF\xBF\xBD\"x\"\n");
    EXPECT_EQ(shader.error().debug(), "ShaderError(\"0:1(1): error \xEF\xBF\xBD\\\"x\\\"\\n\")");
}

class ShaderFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tovira-shader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, std::string_view content) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(ShaderFile, CompilesTheFilesBytes) {
    auto shader = Shader::from_file(write("good.glsl", good_vertex), GL_VERTEX_SHADER);
    EXPECT_TRUE(shader) << shader.error().debug();
}

TEST_F(ShaderFile, CompileErrorsFromAFileAreTheCompilersLog) {
    auto shader = Shader::from_file(write("bad.glsl", "#version 330 core\nnot glsl\n"), GL_FRAGMENT_SHADER);
    ASSERT_FALSE(shader);
    EXPECT_EQ(shader.error().message.find("failed to read"), std::string::npos);
}

struct ReadFailure {
    const char* name;
    std::string message;
};

class ShaderFileReadFailure : public ShaderFile, public ::testing::WithParamInterface<ReadFailure> {
  protected:
    std::string path_for(const std::string& name) {
        if (name == "missing") return (dir_ / "missing.glsl").string();
        if (name == "directory") return dir_.string();
#ifndef _WIN32
        if (name == "endless_device") return "/dev/zero";
        if (name == "fifo_without_writer") {
            const auto fifo = dir_ / "fifo.glsl";
            if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo failed";
            return fifo.string();
        }
#endif
        return write("latin1.glsl", "#version 330 core\n// caf\xE9\n");
    }
};

TEST_P(ShaderFileReadFailure, GivesTheReadErrorText) {
#ifdef _WIN32
    const std::string_view name = GetParam().name;
    if (name == "endless_device" || name == "fifo_without_writer") {
        GTEST_SKIP() << "Windows has no /dev/zero and no FIFO files";
    }
#endif
    auto shader = Shader::from_file(path_for(GetParam().name), GL_VERTEX_SHADER);
    ASSERT_FALSE(shader);
    EXPECT_EQ(shader.error().message, "failed to read shader source file: " + GetParam().message);
    EXPECT_EQ(shader.error().display(), "failed at shader: failed to read shader source file: " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShaderFileReadFailure,
                         ::testing::Values(ReadFailure{"missing", "No such file or directory (os error 2)"},
                                           ReadFailure{"directory", "Is a directory (os error 21)"},
                                           ReadFailure{"endless_device", "not a regular file"},
                                           ReadFailure{"fifo_without_writer", "not a regular file"},
                                           ReadFailure{"not_utf8", "stream did not contain valid UTF-8"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovira
