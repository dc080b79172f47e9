// Where R reads the shader texts from, relative to the working directory, and how it
// gets them: the desktop reads them while the key is handled; a page, which must not
// block, asks for them and has them delivered later.
#pragma once

#include "result.h"
#include "shader_error.h"

#include <optional>
#include <string>

namespace tovira {

inline constexpr const char* vertex_shader_path = "src/shaders/vertex.glsl";
inline constexpr const char* fragment_shader_path = "src/shaders/fragment.glsl";

// One reload's two files as read: each file's bytes, or why it could not be read.
struct ShaderFiles {
    Result<std::string, ShaderError> vertex;
    Result<std::string, ShaderError> fragment;
};

class ShaderFileSource {
  public:
    virtual ~ShaderFileSource() = default;
    // Asked once per R event. Either both files now, or nothing: then they arrive later
    // as a ShaderFilesArrived event, one per request and in the order asked.
    virtual std::optional<ShaderFiles> request() = 0;
};

// Both files from disk, at once.
class DiskShaderFiles final : public ShaderFileSource {
  public:
    std::optional<ShaderFiles> request() override;
};

} // namespace tovira
