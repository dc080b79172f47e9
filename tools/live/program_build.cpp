/*
 * Compiles and links a program from the two files' contents and times it. attempt_build() stops at
 * the first stage that fails, build_program() adds the wait for OpenGL and the time, and warm_up()
 * can add a first draw to that time. All of it needs a current context.
 */
#include "live/program_build.h"

#include "gl/gl_extensions.h"
#include "shader.h"

#include <chrono>
#include <utility>

namespace tovira::live {
namespace {

// Keeps the texts that could be read, so a failed link still carries both. The time of 0.0 is
// filled in by build_program().
FinishedBuild failure(BuildStage stage, std::string message, const ShaderFiles& files) {
    BuildAttempt attempt{stage, std::move(message), 0.0, "", ""};
    if (files.vertex) attempt.vertex_text = files.vertex.value();
    if (files.fragment) attempt.fragment_text = files.fragment.value();
    return {std::nullopt, std::move(attempt)};
}

FinishedBuild attempt_build(const ShaderFiles& files) {
    // The vertex shader is read and compiled before the fragment file is looked at, so with both
    // broken only the vertex error is reported.
    if (!files.vertex) return failure(BuildStage::ReadVertex, files.vertex.error().message, files);
    auto vertex = Shader::from_file_contents(files.vertex.value(), GL_VERTEX_SHADER, FailedObject::Deleted);
    if (!vertex) return failure(BuildStage::CompileVertex, vertex.error().message, files);
    if (!files.fragment) return failure(BuildStage::ReadFragment, files.fragment.error().message, files);
    auto fragment = Shader::from_file_contents(files.fragment.value(), GL_FRAGMENT_SHADER, FailedObject::Deleted);
    if (!fragment) return failure(BuildStage::CompileFragment, fragment.error().message, files);
    auto linked = Program::try_link(std::move(vertex).value(), std::move(fragment).value());
    if (!linked) return failure(BuildStage::Link, linked.error(), files);
    FinishedBuild done{BuiltProgram{std::move(linked).value(), files.vertex.value(), files.fragment.value()}, {}};
    // The attempt gets its own copies of the texts, so it can still be reported after the program
    // has been moved away.
    done.attempt.vertex_text = files.vertex.value();
    done.attempt.fragment_text = files.fragment.value();
    return done;
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

FinishedBuild build_program(const ShaderFiles& files) {
    const auto start = std::chrono::steady_clock::now();
    FinishedBuild done = attempt_build(files);
    // Another context may use the program only once its commands are complete.
    glFinish();
    // Measured after glFinish(), so the wait for the driver counts, and failed builds are timed
    // too.
    done.attempt.milliseconds = milliseconds_since(start);
    return done;
}

void warm_up(FinishedBuild& build, const VertexArray& quad) {
    if (!build.built) return;
    const auto start = std::chrono::steady_clock::now();
    // The viewport stays at one pixel afterwards; whoever draws next on this context has to set
    // its own.
    glViewport(0, 0, 1, 1);
    glUseProgram(build.built->program.id());
    glBindVertexArray(quad.id());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
    // Without this wait the time would cover little more than handing the commands over.
    glFinish();
    build.attempt.milliseconds += milliseconds_since(start);
}

} // namespace tovira::live
