#include "live/background_builds.h"

#include "demo_construction.h"
#include "live/thread_priority.h"

#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>

namespace tovira::live {
namespace {

// A compile frees most of what it allocates, but glibc keeps the freed pages; without
// this the player's size grows build by build.
void give_back_freed_memory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

void keep_one_malloc_arena() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

BackgroundBuilds::BackgroundBuilds(Result<SharedGlContext, PlatformError> context, Listener listener, Build build)
    : listener_(std::move(listener)), build_(std::move(build)) {
    if (!context) {
        main_thread_reason_ = context.error().description;
        return;
    }
    context_.emplace(std::move(context).value());
    if (!start_worker()) context_.reset();
}

// The worker says whether its context could be made current before it takes work.
bool BackgroundBuilds::start_worker() {
    std::promise<std::optional<PlatformError>> started;
    auto result = started.get_future();
    worker_ = std::thread([this, &started] {
        auto error = context_->make_current();
        const bool ok = !error;
        started.set_value(std::move(error));
        if (ok) work();
    });
    if (auto error = result.get()) {
        worker_.join();
        main_thread_reason_ = error->description;
        return false;
    }
    return true;
}

BackgroundBuilds::~BackgroundBuilds() {
    if (!worker_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
    // Programs nobody adopted are deleted while a context that shares them is current.
    finished_.clear();
}

void BackgroundBuilds::work() {
    lower_this_thread_priority();
    FullScreenQuad quad = make_full_screen_quad();
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        if (stopping_) break;
        ShaderFiles files = std::move(*waiting_);
        waiting_.reset();
        building_ = true;
        lock.unlock();
        FinishedBuild done = build_(files);
        warm_up(done, quad.vertex_array);
        give_back_freed_memory();
        lock.lock();
        building_ = false;
        finished_.push_back(std::move(done));
    }
    lock.unlock();
    quad = {}; // this context's own objects, deleted while it is current
    context_->release();
}

bool BackgroundBuilds::start(const ShaderFiles& files) {
    if (!context_) {
        finished_.push_back(build_(files));
        return true;
    }
    {
        const std::lock_guard lock(mutex_);
        waiting_ = files;
    }
    wake_.notify_one();
    return false;
}

std::optional<BuildOutcome> BackgroundBuilds::take_finished() {
    std::deque<FinishedBuild> done;
    {
        const std::lock_guard lock(mutex_);
        done.swap(finished_);
    }
    std::optional<BuildOutcome> outcome;
    for (FinishedBuild& build : done) {
        if (listener_) listener_(build.attempt);
        if (build.built) outcome.emplace(std::move(*build.built));
        else if (!outcome || !*outcome) outcome.emplace(ShaderError{build.attempt.message});
    }
    return outcome;
}

bool BackgroundBuilds::busy() const {
    const std::lock_guard lock(mutex_);
    return building_ || waiting_.has_value();
}

} // namespace tovira::live
