/*
 * Checks which file names in the shader folder count as shaders, so that an editor's side files
 * set off no read, and where that folder lies under a root.
 */
#include "shader_names.h"

#include <gtest/gtest.h>

namespace tovira::live {
namespace {

struct NameCase {
    const char* name;
    bool matters;
};

class ShaderNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShaderNames, OnlyTheTwoFilesMatter) {
    // These cases are numbered rather than named, so a failure has to print the file name itself.
    EXPECT_EQ(is_shader_file_name(GetParam().name), GetParam().matters) << GetParam().name;
}

// The match is exact: another case, an added prefix or suffix, or a path in front makes it fail.
INSTANTIATE_TEST_SUITE_P(
    Editors, ShaderNames,
    ::testing::Values(NameCase{"vertex.glsl", true}, NameCase{"fragment.glsl", true},
                      // Emacs' lock, backups, vim's swap files and its write test, JetBrains'
                      // and other editors' temporary files.
                      NameCase{".#fragment.glsl", false}, NameCase{"fragment.glsl~", false},
                      NameCase{".fragment.glsl.swp", false}, NameCase{".fragment.glsl.swx", false},
                      NameCase{"4913", false}, NameCase{"fragment.glsl___jb_tmp___", false},
                      NameCase{"fragment.glsl___jb_old___", false}, NameCase{".fragment.glsl.kate-swp", false},
                      NameCase{"fragment.glsl.tmp", false}, NameCase{"#fragment.glsl#", false},
                      NameCase{"fragment.glsl.orig", false}, NameCase{"fragment", false},
                      NameCase{"Fragment.glsl", false}, NameCase{"src/shaders/fragment.glsl", false},
                      NameCase{"", false}));

TEST(ShaderFolder, IsTheFoldersSrcShaders) {
    // Comparing paths, not strings, keeps the check free of the platform's separator.
    EXPECT_EQ(shader_folder_under("demo"), std::filesystem::path("demo") / "src" / "shaders");
}

} // namespace
} // namespace tovira::live
