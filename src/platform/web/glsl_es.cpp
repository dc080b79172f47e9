/*
 * Turns a desktop GLSL text into its ES form in one pass. The first line decides: unless its
 * tokens are a 3.30 version directive, the text is copied out as it is. Otherwise a fixed header
 * replaces that line and the rest is copied line by line, with one kind of declaration blanked.
 * Lines are compared token by token, so spacing inside them does not matter.
 */
#include "platform/web/glsl_es.h"

#include <cctype>
#include <cstddef>
#include <initializer_list>

namespace tovira {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    return line;
}

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the line holds exactly these tokens, with any blanks between them.
bool words_are(std::string_view line, std::initializer_list<std::string_view> words) {
    line = trimmed(line);
    for (std::string_view word : words) {
        // substr clamps to what is left, so a line shorter than the word simply compares unequal.
        if (line.substr(0, word.size()) != word) return false;
        line.remove_prefix(word.size());
        // Two word characters in a row mean the token goes on: "invec4" fails after "in", while
        // "gl_FragCoord;" passes because ';' is no word character.
        if (!line.empty() && is_word_char(word.back()) && is_word_char(line.front())) return false;
        line = trimmed(line);
    }
    return line.empty();
}

bool is_frag_coord_redeclaration(std::string_view line) {
    return words_are(line, {"in", "vec4", "gl_FragCoord", ";"});
}

bool is_version_330(std::string_view line) {
    return words_are(line, {"#version", "330", "core"}) || words_are(line, {"#version", "330"});
}

} // namespace

std::string to_glsl_es(std::string_view text) {
    const std::size_t first_end = text.find('\n');
    const std::string_view first = text.substr(0, first_end);
    if (!is_version_330(first)) return std::string(text);

    const std::string_view eol = !first.empty() && first.back() == '\r' ? "\r\n" : "\n";
    std::string out;
    // The header takes 64 characters plus four line endings, at most 72 bytes.
    out.reserve(text.size() + 80);
    for (std::string_view line : {"#version 300 es", "precision highp float;", "precision highp int;", "#line 2"}) {
        out.append(line).append(eol);
    }
    // With no newline there is no second line: the loop is skipped and the header is the whole
    // result.
    std::size_t start = first_end == std::string_view::npos ? text.size() : first_end + 1;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, stop - start);
        if (is_frag_coord_redeclaration(line)) {
            if (!line.empty() && line.back() == '\r') out.push_back('\r');
        } else {
            out.append(line);
        }
        // A last line without a newline must not gain one.
        if (end == std::string_view::npos) break;
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

} // namespace tovira
