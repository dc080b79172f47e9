/*
 * Splices a probe function into a scene fragment shader, draws a strip one pixel high with one
 * pixel for each case, and returns the pixels as values. The constructor composes the text and
 * builds the program, so one probe can serve many runs with different uniforms. run sets the
 * uniforms, draws and reads back; run_one passes it a single case.
 */
#include "shader_probe.h"

#include "gl_context.h"
#include "scene_render.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tovira::test {
namespace {

// Pixel centres lie at half steps, so truncation gives the case index: pixel 3 has x = 3.5, giving
// i = 3 and inputs 6 and 7.
constexpr std::string_view probe_entry = R"(
void main()
{
    int i = int(gl_FragCoord.x);
    FragColor = probe(probeInput[2 * i], probeInput[2 * i + 1]);
}
)";

// The version line has to stay first, so the rename goes right after it.
std::string probe_text(std::string_view fragment_text, std::string_view probe_source) {
    const std::size_t line_end = fragment_text.find('\n');
    if (line_end == std::string_view::npos) throw std::runtime_error("fragment text has no version line");
    std::string text(fragment_text.substr(0, line_end + 1));
    text += "#define main sceneMain\n";
    text += fragment_text.substr(line_end + 1);
    // Ends the renaming, so that the main in probe_entry becomes the shader's real entry point.
    text += "\n#undef main\n";
    text += "uniform vec4 probeInput[" + std::to_string(2 * ShaderProbe::max_cases) + "];\n";
    text += probe_source;
    text += probe_entry;
    return text;
}

} // namespace

ShaderProbe::ShaderProbe(std::string_view fragment_text, std::string_view probe_source)
    : program_(probe_text(fragment_text, probe_source)) {}

std::vector<Vec4> ShaderProbe::run(const std::vector<ProbeCase>& cases, const SceneUniforms& uniforms,
                                   Resolution resolution) const {
    // The upper limit keeps the upload below within the probeInput array, whose length is fixed
    // when the text is composed.
    if (cases.empty() || cases.size() > max_cases) throw std::invalid_argument("probe wants 1 to 64 cases");
    std::vector<float> inputs;
    for (const ProbeCase& c : cases) {
        inputs.insert(inputs.end(), c.a.begin(), c.a.end());
        inputs.insert(inputs.end(), c.b.begin(), c.b.end());
    }
    const int count = static_cast<int>(cases.size());
    FloatTarget target(count, 1);
    const Program& program = program_.program();
    glUseProgram(program.id());
    apply(program, resolution);
    apply(program, uniforms);
    // The count is in vec4s, two per case: 3 cases upload 6 vec4s, or 24 floats. Later elements
    // may go unset, as no pixel reads them.
    glUniform4fv(glGetUniformLocation(program.id(), "probeInput"), 2 * count, inputs.data());
    program_.draw();
    const std::vector<float> pixels = target.read();
    std::vector<Vec4> values(cases.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t k = 0; k < 4; ++k) values[i][k] = pixels[4 * i + k];
    }
    return values;
}

Vec4 ShaderProbe::run_one(const ProbeCase& single, const SceneUniforms& uniforms, Resolution resolution) const {
    return run({single}, uniforms, resolution).front();
}

std::string read_source_file(std::string_view relative_path) {
    const std::string path = std::string(TOVIRA_SOURCE_DIR) + "/" + std::string(relative_path);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace tovira::test
