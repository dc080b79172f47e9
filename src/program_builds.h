// How the event processor gets a program from shader files, and what a failure costs:
// the demo builds at once and ends on a failure; the makers' player builds in the
// background and keeps drawing with the program it has.
#pragma once

#include "program.h"
#include "result.h"
#include "shader_error.h"
#include "shader_files.h"

#include <memory>
#include <optional>
#include <string>

namespace tovira {

// A program with the texts it was built from (kept for a rebuild after a lost context).
struct BuiltProgram {
    Program program;
    std::string vertex_text;
    std::string fragment_text;
};

using BuildOutcome = Result<BuiltProgram, ShaderError>;

class ProgramBuilds {
  public:
    virtual ~ProgramBuilds() = default;
    // Starts building both files; true when the build is finished on return. A builder
    // that works in the background may put it after the build it is busy with.
    virtual bool start(const ShaderFiles& files) = 0;
    // A build that has finished since the last call, oldest first.
    virtual std::optional<BuildOutcome> take_finished() = 0;
};

// Builds on the calling thread, in start(). The vertex shader compiles before the
// fragment file's own error is looked at; a failed link ends the program.
class ImmediateBuilds final : public ProgramBuilds {
  public:
    bool start(const ShaderFiles& files) override;
    std::optional<BuildOutcome> take_finished() override;

  private:
    std::optional<BuildOutcome> finished_;
};

// What a failed build does, and who moves the demo's clock.
enum class FailedBuild { EndsTheProgram, KeepsTheProgram };
enum class ClockOwner { Demo, Player };

// The demo's: a failure ends it; its own controls pause it, resume it and skip shots,
// and it ends with its last shot. The player's: a failure keeps the program, and the
// player moves the demo (Space, B, T and the mouse are not the demo's; the processor
// draws the state the player gives it and runs no update) and decides what follows the
// last shot.
struct PlayPolicy {
    FailedBuild failed_build = FailedBuild::EndsTheProgram;
    ClockOwner clock = ClockOwner::Demo;
};

inline constexpr PlayPolicy demo_policy{};
inline constexpr PlayPolicy player_policy{FailedBuild::KeepsTheProgram, ClockOwner::Player};

} // namespace tovira
