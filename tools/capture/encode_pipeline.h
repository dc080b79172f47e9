// Read-back frames filtered down (with supersampling) and encoded on worker threads, and
// written by one writer, strictly in frame order. At most `jobs + 2` frames are held
// between readback and the writer, so memory stays flat however long the run.
#pragma once

#include "capture/readback.h"
#include "capture/frame_sink.h"

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tovira::tools {

// Why a run ends when a frame finds no memory, here or in the readback before it.
inline constexpr const char* frames_do_not_fit =
    "the frames do not fit in memory (a smaller --size or --supersample, or fewer --jobs, need less)";

class EncodePipeline {
  public:
    // Frames come at `supersample` times the picture's width and height. Throws
    // std::system_error when a thread cannot be started.
    EncodePipeline(FrameSink& sink, int jobs, int supersample = 1);
    // An unfinished pipeline is stopped: queued frames are dropped, and a write that
    // blocks (a reader that stalls) is given up.
    ~EncodePipeline();
    EncodePipeline(const EncodePipeline&) = delete;
    EncodePipeline& operator=(const EncodePipeline&) = delete;

    // Queues the next frame, waiting while the pipeline is full. False once the run
    // has failed, finish() then says why, or once a stop signal came.
    bool submit(RawFrame frame);
    // Waits for every queued frame to be written, or for a stop signal. The first error
    // in frame order, if any.
    std::optional<std::string> finish();
    std::int64_t written() const;
    std::size_t capacity() const { return capacity_; }

  private:
    struct Slot {
        std::int64_t index = 0;
        RawFrame raw;
        bool taken = false;
        bool encoded = false;
        std::vector<std::uint8_t> bytes;
        std::optional<std::string> error;
    };

    void encode_frames();
    void write_frames();
    void fail(std::string error); // with the lock held
    void wake_all();              // with the lock held
    // Waits until `ready` holds or a stop signal came, which no notify announces.
    bool wait_unless_stopped(std::unique_lock<std::mutex>& lock, const auto& ready);
    void join();
    void stop_and_join();

    FrameSink& sink_;
    int supersample_;
    std::size_t capacity_;
    mutable std::mutex mutex_;
    // Each side waits on its own condition, so a frame queued or encoded wakes one
    // thread rather than every encoder.
    std::condition_variable encoders_wake_; // a frame to encode, or the end
    std::condition_variable writer_wakes_;  // the front frame encoded, or the end
    std::condition_variable caller_wakes_;  // room for a frame, or the writer done
    std::list<Slot> slots_; // frame order; the front is the next to write
    bool closed_ = false;
    bool stopped_ = false;
    std::optional<std::string> error_;
    std::int64_t written_ = 0;
    std::vector<std::thread> encoders_;
    std::thread writer_;
    bool writer_done_ = false;
};

} // namespace tovira::tools
