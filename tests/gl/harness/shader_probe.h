// Runs chosen functions of a scene fragment shader on the GPU and reads their values back.
//
// The fragment text keeps everything but its main, which is renamed; the probe
// source defines `vec4 probe(vec4 a, vec4 b)`, and pixel i of a one-row float
// target receives probe(a, b) of case i.
#pragma once

#include "demo_quad.h"
#include "test_scene.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovira::test {

using Vec4 = std::array<float, 4>;

struct ProbeCase {
    Vec4 a{};
    Vec4 b{};
};

class ShaderProbe {
  public:
    static constexpr std::size_t max_cases = 64;

    // Throws std::runtime_error with the compiler's log when the texts do not compile.
    ShaderProbe(std::string_view fragment_text, std::string_view probe_source);

    std::vector<Vec4> run(const std::vector<ProbeCase>& cases, const SceneUniforms& uniforms = test_scene(),
                          Resolution resolution = probe_resolution) const;
    Vec4 run_one(const ProbeCase& single, const SceneUniforms& uniforms = test_scene(),
                 Resolution resolution = probe_resolution) const;

  private:
    DemoQuadProgram program_;
};

// The text of a file under the source tree, e.g. "src/shaders/fragment.glsl".
std::string read_source_file(std::string_view relative_path);

} // namespace tovira::test
