#include "live/program_build.h"

#include "gl/gl_extensions.h"
#include "shader.h"

#include <chrono>
#include <utility>

namespace tovira::live {
namespace {

FinishedBuild failure(BuildStage stage, std::string message, const ShaderFiles& files) {
    BuildAttempt attempt{stage, std::move(message), 0.0, "", ""};
    if (files.vertex) attempt.vertex_text = files.vertex.value();
    if (files.fragment) attempt.fragment_text = files.fragment.value();
    return {std::nullopt, std::move(attempt)};
}

FinishedBuild attempt_build(const ShaderFiles& files) {
    if (!files.vertex) return failure(BuildStage::ReadVertex, files.vertex.error().message, files);
    auto vertex = Shader::from_file_contents(files.vertex.value(), GL_VERTEX_SHADER, FailedObject::Deleted);
    if (!vertex) return failure(BuildStage::CompileVertex, vertex.error().message, files);
    if (!files.fragment) return failure(BuildStage::ReadFragment, files.fragment.error().message, files);
    auto fragment = Shader::from_file_contents(files.fragment.value(), GL_FRAGMENT_SHADER, FailedObject::Deleted);
    if (!fragment) return failure(BuildStage::CompileFragment, fragment.error().message, files);
    auto linked = Program::try_link(std::move(vertex).value(), std::move(fragment).value());
    if (!linked) return failure(BuildStage::Link, linked.error(), files);
    FinishedBuild done{BuiltProgram{std::move(linked).value(), files.vertex.value(), files.fragment.value()}, {}};
    done.attempt.vertex_text = files.vertex.value();
    done.attempt.fragment_text = files.fragment.value();
    return done;
}

} // namespace

FinishedBuild build_program(const ShaderFiles& files) {
    const auto start = std::chrono::steady_clock::now();
    FinishedBuild done = attempt_build(files);
    // Another context may use the program only once its commands are complete.
    glFinish();
    done.attempt.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return done;
}

} // namespace tovira::live
