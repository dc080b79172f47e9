/*
 * Joins the maker's folder to the shader paths as text and reads both files afresh at each
 * request.
 */
#include "live/shader_paths.h"

#include "shader.h"

namespace tovira::live {

ShaderPaths shader_paths_in(const std::string& folder) {
    std::string prefix = folder;
    // An empty folder, like ".", leaves the paths relative; "demo" and "demo/" give the same
    // result.
    if (prefix == "." || prefix == "./") prefix.clear();
    else if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    return {prefix + vertex_shader_path, prefix + fragment_shader_path};
}

std::optional<ShaderFiles> FolderShaderFiles::request() {
    return ShaderFiles{read_shader_file(paths_.vertex), read_shader_file(paths_.fragment)};
}

} // namespace tovira::live
