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

// The two files' names inside a folder of shaders, and their paths there.
inline constexpr const char* vertex_shader_name = "vertex.glsl";
inline constexpr const char* fragment_shader_name = "fragment.glsl";
std::string shader_path_in(const std::string& folder, const char* name);

// FOLDER/vertex.glsl and FOLDER/fragment.glsl, read as R reads its two.
ShaderFiles read_shader_folder(const std::string& folder);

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
