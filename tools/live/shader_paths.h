// Where the player reads the shaders: FOLDER/src/shaders/vertex.glsl and fragment.glsl,
// by the same rules as the demo's R, named as the program opened them.
#pragma once

#include "shader_files.h"

#include <string>

namespace tovira::live {

struct ShaderPaths {
    std::string vertex;
    std::string fragment;
};

// "." gives the demo's own relative paths, src/shaders/...
ShaderPaths shader_paths_in(const std::string& folder);

class FolderShaderFiles final : public ShaderFileSource {
  public:
    explicit FolderShaderFiles(ShaderPaths paths) : paths_(std::move(paths)) {}
    std::optional<ShaderFiles> request() override;

  private:
    ShaderPaths paths_;
};

} // namespace tovira::live
