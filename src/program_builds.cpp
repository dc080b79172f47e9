/*
 * Turns a pair of file results into a linked program or the first error met, then holds that
 * outcome in `finished_` from start() until take_finished() collects it.
 */
#include "program_builds.h"

#include <utility>

namespace tovira {
namespace {

BuildOutcome build(const ShaderFiles& files) {
    if (!files.vertex) return files.vertex.error();
    auto vertex = Shader::from_file_contents(files.vertex.value(), GL_VERTEX_SHADER);
    if (!vertex) return std::move(vertex).error();
    if (!files.fragment) return files.fragment.error(); // the vertex shader goes with `vertex`
    auto fragment = Shader::from_file_contents(files.fragment.value(), GL_FRAGMENT_SHADER);
    if (!fragment) return std::move(fragment).error();
    return BuiltProgram{Program::link(std::move(vertex).value(), std::move(fragment).value()), files.vertex.value(),
                        files.fragment.value()};
}

} // namespace

bool ImmediateBuilds::start(const ShaderFiles& files) {
    // Starting again before the outcome is taken replaces it; nothing queues here.
    finished_.emplace(build(files));
    return true;
}

// Moving out of an optional leaves it engaged, so the exchange is what makes the next call return
// nothing.
std::optional<BuildOutcome> ImmediateBuilds::take_finished() { return std::exchange(finished_, std::nullopt); }

} // namespace tovira
