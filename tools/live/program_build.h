// One build of the player's program from both files, on whatever context is current:
// nothing it makes outlives a failure, and a program it gives back is complete, ready
// for another context that shares its objects.
#pragma once

#include "live/build_report.h"
#include "gl_owner.h"
#include "program_builds.h"

#include <optional>

namespace tovira::live {

struct FinishedBuild {
    std::optional<BuiltProgram> built;
    BuildAttempt attempt;
};

FinishedBuild build_program(const ShaderFiles& files);

// Draws one pixel with the program on the current context, so that a driver that
// compiles at the first draw (llvmpipe) does it here rather than in the window's next
// frame; `quad` is a full-screen quad of this context's. Adds the time to `build`.
void warm_up(FinishedBuild& build, const VertexArray& quad);

} // namespace tovira::live
