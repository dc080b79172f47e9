/*
 * Builds the paths of the two shader files and reads both, from a given folder or from the fixed
 * paths under the working directory.
 */
#include "shader_files.h"

#include "shader.h"

namespace tovira {

std::string shader_path_in(const std::string& folder, const char* name) {
#ifdef _WIN32
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
#else
    const bool separated = !folder.empty() && folder.back() == '/';
#endif
    // "a" and "a/" both give "a/vertex.glsl".
    return folder + (separated ? "" : "/") + name;
}

ShaderFiles read_shader_folder(const std::string& folder) {
    // The fragment file is read even when the vertex file fails; each result carries its own
    // error.
    return ShaderFiles{read_shader_file(shader_path_in(folder, vertex_shader_name)),
                       read_shader_file(shader_path_in(folder, fragment_shader_name))};
}

std::optional<ShaderFiles> DiskShaderFiles::request() {
    return ShaderFiles{read_shader_file(vertex_shader_path), read_shader_file(fragment_shader_path)};
}

} // namespace tovira
