// The rewrite of our GLSL 3.30 texts into the GLSL ES 3.00 that WebGL 2 takes.
#include "platform/web/glsl_es.h"

#include <gtest/gtest.h>

#include <string>

namespace tovira {
namespace {

// The four lines that take the place of the one version line. GLSL ES fragment shaders have no
// default precision for float, so a text without that statement would not compile.
const std::string es_head = "#version 300 es\nprecision highp float;\nprecision highp int;\n#line 2\n";

struct RewriteCase {
    const char* name;
    std::string input;
    std::string expected;
};

// The table's tests run as Cases/GlslEsRewrite, which keeps them apart from the plain test of the
// same suite name at the end.
class GlslEsRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(GlslEsRewrite, GivesTheEsText) { EXPECT_EQ(to_glsl_es(GetParam().input), GetParam().expected); }

// The head takes its line ending from the version line, or \n if that line has none. A
// gl_FragCoord redeclaration is emptied but its line break stays, so later lines do not move up;
// the match is on whole words, so gl_FragCoordinate and invec4 survive. When the first line is not
// version 330, the text comes back untouched, even with such a declaration in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlslEsRewrite,
    ::testing::Values(
        RewriteCase{"version_line", "#version 330 core\nvoid main() {}\n", es_head + "void main() {}\n"},
        RewriteCase{"version_without_profile", "#version 330\nx\n", es_head + "x\n"},
        RewriteCase{"version_with_extra_blanks", "  #version   330  core \nx", es_head + "x"},
        RewriteCase{"crlf_endings_kept", "#version 330 core\r\nlayout (location = 0) in vec3 P;\r\n",
                    "#version 300 es\r\nprecision highp float;\r\nprecision highp int;\r\n#line 2\r\n"
                    "layout (location = 0) in vec3 P;\r\n"},
        RewriteCase{"version_line_alone", "#version 330 core", es_head},
        RewriteCase{"frag_coord_blanked_line_kept", "#version 330 core\nuniform float a;\nin vec4 gl_FragCoord;\nout vec4 c;\n",
                    es_head + "uniform float a;\n\nout vec4 c;\n"},
        RewriteCase{"frag_coord_with_blanks", "#version 330 core\n\tin  vec4 gl_FragCoord ;\r\nx\n",
                    es_head + "\r\nx\n"},
        RewriteCase{"frag_coord_on_last_line", "#version 330 core\nin vec4 gl_FragCoord;", es_head},
        RewriteCase{"frag_coord_uses_kept", "#version 330 core\nvec2 p = gl_FragCoord.xy;\n",
                    es_head + "vec2 p = gl_FragCoord.xy;\n"},
        RewriteCase{"other_inputs_kept", "#version 330 core\nin vec4 gl_FragCoordinate;\ninvec4 gl_FragCoord;\n",
                    es_head + "in vec4 gl_FragCoordinate;\ninvec4 gl_FragCoord;\n"},
        RewriteCase{"other_version_unchanged", "#version 450 core\nin vec4 gl_FragCoord;\n",
                    "#version 450 core\nin vec4 gl_FragCoord;\n"},
        RewriteCase{"similar_version_unchanged", "#version 3300\nx\n", "#version 3300\nx\n"},
        RewriteCase{"version_not_first_unchanged", "// c\n#version 330 core\n", "// c\n#version 330 core\n"},
        RewriteCase{"empty_unchanged", "", ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The compiler numbers the line after "#line 2" as 2, so each original line keeps its number.
TEST(GlslEsRewrite, LinesAfterTheHeadKeepTheirNumbers) {
    const std::string es = to_glsl_es("#version 330 core\na\nb\nc\n");
    const std::size_t line_directive = es.find("#line 2\n");
    // Without this stop, npos + 8 would wrap round to 7 and the comparison would run on a
    // meaningless slice.
    ASSERT_NE(line_directive, std::string::npos);
    EXPECT_EQ(es.substr(line_directive + 8), "a\nb\nc\n");
}

} // namespace
} // namespace tovira
