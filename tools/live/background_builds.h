// The player's builds: on a worker thread with a context shared with the window's, so
// the picture never waits for a compile; the main thread adopts what is finished at a
// frame's start. A save during a build is built next, and of several saves in that time
// the last. Without a shared context every build runs on the main thread.
#pragma once

#include "live/program_build.h"
#include "platform/shared_gl_context.h"
#include "program_builds.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tovira::live {

// glibc gives a thread that finds the heap busy an arena of its own, and the GL driver's
// threads contend at random: over hundreds of builds another arena's pages add some
// 20 MB at some point. The player allocates little per frame, so one heap costs nothing.
// Called once at start, before any thread.
void keep_one_malloc_arena();

class BackgroundBuilds final : public ProgramBuilds {
  public:
    // Told of every attempt, in order, on the main thread, as take_finished() meets it.
    using Listener = std::function<void(const BuildAttempt&)>;
    using Build = std::function<FinishedBuild(const ShaderFiles&)>;

    // `context` missing (or failing on the worker) means main-thread builds, with the
    // reason in main_thread_reason(). `build` runs with the context current.
    BackgroundBuilds(Result<SharedGlContext, PlatformError> context, Listener listener, Build build = build_program);
    ~BackgroundBuilds() override; // waits for a running build, then ends the worker
    BackgroundBuilds(const BackgroundBuilds&) = delete;
    BackgroundBuilds& operator=(const BackgroundBuilds&) = delete;

    bool start(const ShaderFiles& files) override;
    // The newest program among the builds finished since the last call, or else the
    // newest failure.
    std::optional<BuildOutcome> take_finished() override;

    bool busy() const; // building, or a build waiting
    const std::optional<std::string>& main_thread_reason() const { return main_thread_reason_; }

  private:
    void work();
    bool start_worker();

    Listener listener_;
    Build build_;
    std::optional<SharedGlContext> context_;
    std::optional<std::string> main_thread_reason_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<ShaderFiles> waiting_;
    bool building_ = false;
    bool stopping_ = false;
    std::deque<FinishedBuild> finished_;
    std::thread worker_;
};

} // namespace tovira::live
