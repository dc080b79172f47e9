// The texts built into the program are the shader files, byte for byte.
#include "embedded_shaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tovira {
namespace {

std::string file_bytes(const std::string& relative_path) {
    std::ifstream file(std::string(TOVIRA_SOURCE_DIR) + "/" + relative_path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << relative_path;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(EmbeddedShaders, TextsAreTheFilesByteForByte) {
    EXPECT_EQ(shaders::vertex_text(), file_bytes("src/shaders/vertex.glsl"));
    EXPECT_EQ(shaders::fragment_text(), file_bytes("src/shaders/fragment.glsl"));
}

// The vertex file is written with CRLF line ends; they must survive the embedding.
TEST(EmbeddedShaders, VertexTextKeepsItsCrlfLineEnds) {
    const std::string_view text = shaders::vertex_text();
    std::size_t line_feeds = 0;
    std::size_t crlf = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        line_feeds += text[i] == '\n';
        crlf += text[i] == '\n' && i > 0 && text[i - 1] == '\r';
    }
    EXPECT_GT(line_feeds, 0u);
    EXPECT_EQ(crlf, line_feeds);
}

} // namespace
} // namespace tovira
