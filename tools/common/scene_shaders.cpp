/*
 * Turns shader texts into a linked program and hands each failure back as text that starts with
 * the name of the shader concerned. The names travel beside the texts in one struct, so a compile
 * error found long after loading can still tell which file it came from. Work stops at the first
 * failure, and building a program needs a current GL context.
 */
#include "common/scene_shaders.h"

#include "embedded_shaders.h"
#include "shader_files.h"

namespace tovira::tools {
namespace {

// A compile log ends with a newline; the caller ends the line.
std::string naming(const std::string& name, const std::string& message) {
    std::string text = name + ": " + message;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

Result<Shader, std::string> compiled(std::string_view text, GLenum kind, const std::string& name) {
    auto shader = Shader::from_file_contents(text, kind);
    if (!shader) return naming(name, shader.error().message);
    return std::move(shader).value();
}

// Takes both shaders by value: callers move theirs in and have none left, whether or not the link
// succeeds.
Result<Program, std::string> linked(Shader vertex, Shader fragment, const std::string& vertex_name,
                                    const std::string& fragment_name) {
    auto program = Program::try_link(std::move(vertex), std::move(fragment));
    if (!program) return naming(vertex_name + " and " + fragment_name + " do not link", program.error());
    return std::move(program).value();
}

} // namespace

SceneShaders built_in_shaders() {
    return {std::string(shaders::vertex_text()), std::string(shaders::fragment_text()), "the built-in vertex shader",
            "the built-in fragment shader"};
}

Result<SceneShaders, std::string> load_scene_shaders(const std::string& folder) {
    if (folder.empty()) return built_in_shaders();
    // Both files are read before either result is checked; when both fail, only the vertex file's
    // reason is reported.
    ShaderFiles files = read_shader_folder(folder);
    // The paths are filled in first because the two refusals below need them; the texts stay empty
    // until both reads have succeeded.
    SceneShaders shaders{"", "", shader_path_in(folder, vertex_shader_name), shader_path_in(folder, fragment_shader_name)};
    if (!files.vertex) return naming(shaders.vertex_name, files.vertex.error().message);
    if (!files.fragment) return naming(shaders.fragment_name, files.fragment.error().message);
    shaders.vertex = std::move(files.vertex).value();
    shaders.fragment = std::move(files.fragment).value();
    return shaders;
}

Result<Program, std::string> build_scene_program(const SceneShaders& shaders) {
    auto vertex = compiled(shaders.vertex, GL_VERTEX_SHADER, shaders.vertex_name);
    if (!vertex) return std::move(vertex).error();
    // Reached only once the vertex text compiles, so with two broken texts the fragment's log
    // appears after the vertex one is mended.
    auto fragment = compiled(shaders.fragment, GL_FRAGMENT_SHADER, shaders.fragment_name);
    if (!fragment) return std::move(fragment).error();
    return linked(std::move(vertex).value(), std::move(fragment).value(), shaders.vertex_name, shaders.fragment_name);
}

// Only the vertex half of `shaders` is used. The given file is read and compiled first, so its
// errors come before any from the scene's vertex text.
Result<Program, std::string> load_reference_program(const std::string& fragment_path, const SceneShaders& shaders) {
    auto text = read_shader_file(fragment_path);
    if (!text) return naming(fragment_path, text.error().message);
    auto fragment = compiled(text.value(), GL_FRAGMENT_SHADER, fragment_path);
    if (!fragment) return std::move(fragment).error();
    auto vertex = compiled(shaders.vertex, GL_VERTEX_SHADER, shaders.vertex_name);
    if (!vertex) return std::move(vertex).error();
    return linked(std::move(vertex).value(), std::move(fragment).value(), shaders.vertex_name, fragment_path);
}

} // namespace tovira::tools
