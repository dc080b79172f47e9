/*
 * Passes frames through one list of slots guarded by one mutex: submit() appends a slot, an
 * encoder thread claims the first untaken one and leaves bytes or an error in it, and a single
 * writer removes slots from the front. Encoding may finish in any order, yet writing follows the
 * order of submission. finish() closes the list and lets it drain, while an error or the
 * destructor stops the threads with frames still queued. The mutex is released during encoding and
 * writing.
 */
#include "capture/encode_pipeline.h"

#include "capture/frame_encoding.h"
#include "capture/supersample.h"
#include "capture/thread_interrupt.h"
#include "common/stop_signal.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace tovira::tools {
namespace {

// How often a wait looks at the stop signal, and a stopping pipeline wakes its writer.
constexpr std::chrono::milliseconds stop_poll{50};

// A frame that finds no memory is an error in its place in frame order, like any other.
Result<std::vector<std::uint8_t>, std::string> encode_frame(const FrameSink& sink, RawFrame raw, int supersample) {
    // An exception leaving a thread's function would end the process, so running out of memory is
    // turned into a result here.
    try {
        Image image = supersample == 1 ? top_down_rgb(raw) : supersampled_picture(raw, supersample);
        raw.rgba = {};
        return sink.encode(image);
    } catch (const std::bad_alloc&) {
        return std::string(frames_do_not_fit);
    }
}

Status write_frame(FrameSink& sink, const std::vector<std::uint8_t>& bytes, std::int64_t index) {
    try {
        return sink.write(bytes, index);
    } catch (const std::bad_alloc&) {
        return std::string(frames_do_not_fit);
    }
}

} // namespace

// Eight jobs hold at most ten frames; a count below one is taken as one. The threads start in the
// body, when all the members they use are initialized.
EncodePipeline::EncodePipeline(FrameSink& sink, int jobs, int supersample)
    : sink_(sink), supersample_(supersample), capacity_(static_cast<std::size_t>(std::max(jobs, 1)) + 2) {
    try {
        for (int i = 0; i < std::max(jobs, 1); ++i) encoders_.emplace_back([this] { encode_frames(); });
        writer_ = std::thread([this] {
            write_frames();
            std::lock_guard lock(mutex_);
            writer_done_ = true;
            caller_wakes_.notify_all();
        });
    } catch (...) {
        // The threads already started must end before their vector goes.
        stop_and_join();
        throw;
    }
}

EncodePipeline::~EncodePipeline() { stop_and_join(); }

bool EncodePipeline::wait_unless_stopped(std::unique_lock<std::mutex>& lock, const auto& ready) {
    while (!ready()) {
        if (stop_signal()) return false;
        caller_wakes_.wait_for(lock, stop_poll);
    }
    return true;
}

void EncodePipeline::wake_all() {
    encoders_wake_.notify_all();
    writer_wakes_.notify_all();
    caller_wakes_.notify_all();
}

void EncodePipeline::join() {
    for (std::thread& thread : encoders_) {
        if (thread.joinable()) thread.join();
    }
    if (writer_.joinable()) writer_.join();
}

void EncodePipeline::stop_and_join() {
    std::unique_lock lock(mutex_);
    stopped_ = true;
    wake_all();
    // If starting a thread failed in the constructor there is no writer, and waiting for
    // writer_done_ would never end.
    if (writer_.joinable()) {
        // The writer may be blocked in a write to a reader that stalls.
        while (!caller_wakes_.wait_for(lock, stop_poll, [&] { return writer_done_; })) interrupt_system_call(writer_);
    }
    // The encoders need the mutex to see stopped_ and leave, so joining with it held would
    // deadlock.
    lock.unlock();
    join();
}

void EncodePipeline::fail(std::string error) {
    if (!error_) error_ = std::move(error);
    stopped_ = true;
    wake_all();
}

bool EncodePipeline::submit(RawFrame frame) {
    std::unique_lock lock(mutex_);
    // The wait also ends when the pipeline stops, so stopped_ is tested again before a slot is
    // added.
    if (!wait_unless_stopped(lock, [&] { return stopped_ || slots_.size() < capacity_; }) || stopped_) return false;
    Slot& slot = slots_.emplace_back();
    slot.index = frame.index;
    slot.raw = std::move(frame);
    encoders_wake_.notify_one();
    return true;
}

std::optional<std::string> EncodePipeline::finish() {
    std::unique_lock lock(mutex_);
    closed_ = true;
    wake_all();
    // After a stop signal this returns without joining; the destructor does that.
    if (!wait_unless_stopped(lock, [&] { return writer_done_; })) return error_;
    lock.unlock();
    join();
    lock.lock();
    return error_;
}

std::int64_t EncodePipeline::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void EncodePipeline::encode_frames() {
    std::unique_lock lock(mutex_);
    for (;;) {
        auto next = slots_.end();
        // The predicate also sets `next`, under the lock, on each check. After closing, encoders
        // go on until no untaken slot is left.
        encoders_wake_.wait(lock, [&] {
            next = std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.taken; });
            return stopped_ || next != slots_.end() || closed_;
        });
        if (stopped_ || next == slots_.end()) return;
        // std::list keeps `slot` valid while other threads add and remove frames.
        Slot& slot = *next;
        slot.taken = true;
        RawFrame raw = std::move(slot.raw);
        lock.unlock();
        auto bytes = encode_frame(sink_, std::move(raw), supersample_);
        lock.lock();
        if (bytes) {
            slot.bytes = std::move(bytes).value();
        } else {
            slot.error = std::move(bytes).error();
        }
        slot.encoded = true;
        // A frame encoded out of turn needs no wake: the writer tests the new front before it
        // waits again.
        if (&slot == &slots_.front()) writer_wakes_.notify_one();
    }
}

void EncodePipeline::write_frames() {
    std::unique_lock lock(mutex_);
    for (;;) {
        writer_wakes_.wait(lock, [&] {
            return stopped_ || (!slots_.empty() && slots_.front().encoded) || (closed_ && slots_.empty());
        });
        if (stopped_ || slots_.empty()) return;
        Slot& front = slots_.front();
        if (front.error) return fail(*front.error);
        // The slot stays in the list during the write, so it still counts toward the capacity;
        // `front` stays valid because only this thread removes slots.
        lock.unlock();
        auto written = write_frame(sink_, front.bytes, front.index);
        lock.lock();
        if (!written) return fail(std::move(written).error());
        slots_.pop_front();
        ++written_;
        caller_wakes_.notify_all();
    }
}

} // namespace tovira::tools
