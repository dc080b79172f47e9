// A tool's shader folder as read before any GL: the files' exact bytes, and which file
// could not be read in the words the demo's reload uses.
#include "common/scene_shaders.h"
#include "embedded_shaders.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tovira::tools {
namespace {

using SceneShadersTest = test::TempFolderTest;

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(SceneShadersTest, NoFolderIsTheBuiltInTexts) {
    auto shaders = load_scene_shaders("");
    ASSERT_TRUE(shaders) << shaders.error();
    EXPECT_EQ(shaders.value().vertex, shaders::vertex_text());
    EXPECT_EQ(shaders.value().fragment, shaders::fragment_text());
}

TEST_F(SceneShadersTest, AFolderGivesItsFilesByteForByte) {
    // A byte-order mark and CR LF endings reach the compiler as they are.
    write(dir_ / "vertex.glsl", "\xEF\xBB\xBF#version 330 core\r\nvoid main() {}\r\n");
    write(dir_ / "fragment.glsl", "#version 330 core\nvoid main() {}\n");
    for (const std::string& folder : {dir_.string(), dir_.string() + "/"}) {
        auto shaders = load_scene_shaders(folder);
        ASSERT_TRUE(shaders) << shaders.error();
        EXPECT_EQ(shaders.value().vertex, "\xEF\xBB\xBF#version 330 core\r\nvoid main() {}\r\n");
        EXPECT_EQ(shaders.value().fragment, "#version 330 core\nvoid main() {}\n");
        EXPECT_EQ(shaders.value().texts().fragment, shaders.value().fragment);
        EXPECT_EQ(shaders.value().fragment_name, dir_.string() + "/fragment.glsl");
    }
}

TEST_F(SceneShadersTest, TheFileThatCannotBeReadIsNamed) {
    const std::string folder = dir_.string();
    const std::string missing = ": failed to read shader source file: No such file or directory (os error 2)";
    EXPECT_EQ(load_scene_shaders(folder + "/none").error(), folder + "/none/vertex.glsl" + missing);
    write(dir_ / "vertex.glsl", "v");
    EXPECT_EQ(load_scene_shaders(folder).error(), folder + "/fragment.glsl" + missing);
    std::filesystem::create_directory(dir_ / "fragment.glsl");
    EXPECT_EQ(load_scene_shaders(folder).error(),
              folder + "/fragment.glsl: failed to read shader source file: Is a directory (os error 21)");
}

} // namespace
} // namespace tovira::tools
