// The scene's two shader texts a tool draws with, built in or from a maker's folder,
// and programs built from them with every failure a reason rather than the end.
#pragma once

#include "demo_construction.h"
#include "program.h"
#include "result.h"

#include <string>

namespace tovira::tools {

struct SceneShaders {
    std::string vertex;
    std::string fragment;
    // Where each came from, as messages name it.
    std::string vertex_name;
    std::string fragment_name;

    ShaderTexts texts() const { return {vertex, fragment}; }
};

SceneShaders built_in_shaders();
// FOLDER/vertex.glsl and FOLDER/fragment.glsl, read as R reads them; an empty folder
// gives the built-in texts. A file that cannot be read is "PATH: " and R's reason.
Result<SceneShaders, std::string> load_scene_shaders(const std::string& folder);

// Compiled and linked: "PATH: " and the compile log, or the link log after the names.
Result<Program, std::string> build_scene_program(const SceneShaders& shaders);
// The scene's vertex text linked with the fragment shader read from `fragment_path`.
Result<Program, std::string> load_reference_program(const std::string& fragment_path,
                                                    const SceneShaders& shaders = built_in_shaders());

} // namespace tovira::tools
