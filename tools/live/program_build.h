// One build of the player's program from both files, on whatever context is current:
// nothing it makes outlives a failure, and a program it gives back is complete, ready
// for another context that shares its objects.
#pragma once

#include "live/build_report.h"
#include "program_builds.h"

#include <optional>

namespace tovira::live {

struct FinishedBuild {
    std::optional<BuiltProgram> built;
    BuildAttempt attempt;
};

FinishedBuild build_program(const ShaderFiles& files);

} // namespace tovira::live
