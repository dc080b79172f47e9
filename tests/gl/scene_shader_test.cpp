/*
 * Chooses the fragment shader files a probe test runs against, and builds its probes from the file
 * it was given. Registration compares the text the listed sources reach in both files: equal text
 * needs one run, different text two. The choice rests on that list, so a running test fails when
 * it probes a source outside it.
 */
#include "scene_shader_test.h"

#include "glsl_reach.h"

#include <algorithm>
#include <exception>

namespace tovira::test {
namespace {

constexpr const char* shipped_file = "src/shaders/fragment.glsl";
constexpr const char* literal_file = "tests/gl/literal_fragment.glsl";

} // namespace

ShaderProbe SceneShaderTest::probe(std::string_view source) const {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        ADD_FAILURE() << "this probe source is missing from the test's list:\n" << source;
    }
    return ShaderProbe(read_source_file(fragment_file_), source);
}

std::vector<std::string> fragment_files_for(const std::vector<std::string_view>& sources) {
    try {
        // Read once and kept for later registrations; a read that throws is tried again on the
        // next call.
        static const std::string shipped = read_source_file(shipped_file);
        static const std::string literal = read_source_file(literal_file);
        const bool same = std::all_of(sources.begin(), sources.end(), [](std::string_view source) {
            return reachable_text(shipped, source) == reachable_text(literal, source);
        });
        if (same) return {shipped_file};
    } catch (const std::exception&) {
        // Unreadable here, so the tests themselves say so, on both files.
    }
    return {shipped_file, literal_file};
}

} // namespace tovira::test
