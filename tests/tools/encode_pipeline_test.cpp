// The encoder threads and the one writer: frame order, the first error in that order,
// no hang when the output fails, and the bound on frames held.
#include "capture/encode_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <new>
#include <thread>

namespace tovira::tools {
namespace {

RawFrame frame(std::int64_t index) {
    // One pixel whose red byte names the frame, so a mixed-up order shows in the bytes.
    return RawFrame{index, 1, 1, {static_cast<std::uint8_t>(index), 0, 0, 255}};
}

// Earlier frames take longer to encode, so workers finish them out of order.
class FakeSink final : public FrameSink {
  public:
    std::optional<std::int64_t> encode_fails_at;
    std::optional<std::int64_t> write_fails_at;
    std::optional<std::int64_t> memory_runs_out_at;
    std::promise<void> release_writer;
    bool writer_held = false;

    Result<std::vector<std::uint8_t>, std::string> encode(const Image& image) const override {
        // encode() is not given the index, so it is read back from the red byte.
        const std::int64_t index = image.rgb[0];
        // Frame 0 sleeps 12 ms, frame 5 sleeps 2 ms, and frames from 6 on do not sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max<std::int64_t>(0, 12 - 2 * index)));
        // An empty optional equals no index, so a fault that is not set never fires.
        if (encode_fails_at == index) return "cannot encode frame " + std::to_string(index);
        if (memory_runs_out_at == index) throw std::bad_alloc();
        return std::vector<std::uint8_t>{image.rgb[0]};
    }
    Status write(const std::vector<std::uint8_t>& encoded, std::int64_t index) override {
        // Holding frame 0 holds every later frame too, since writes go in frame order.
        if (writer_held && index == 0) released.wait();
        // Returns before the index is recorded, so written lists just the frames that succeeded.
        if (write_fails_at == index) return "cannot write frame " + std::to_string(index);
        std::lock_guard lock(mutex);
        written.push_back(index);
        if (encoded != std::vector<std::uint8_t>{static_cast<std::uint8_t>(index)}) mismatched = true;
        return Ok{};
    }
    Status finish() override { return Ok{}; }

    std::mutex mutex;
    std::vector<std::int64_t> written;
    bool mismatched = false;
    // Must stay declared after release_writer: members are initialised in declaration order, and
    // this one takes its future from that promise.
    std::shared_future<void> released = release_writer.get_future().share();
};

std::vector<std::int64_t> first_frames(std::int64_t n) {
    std::vector<std::int64_t> frames(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) frames[static_cast<std::size_t>(i)] = i;
    return frames;
}

class EncodePipelineOrder : public ::testing::TestWithParam<int> {};

TEST_P(EncodePipelineOrder, WritesEveryFrameInOrder) {
    FakeSink sink;
    EncodePipeline pipeline(sink, GetParam());
    for (std::int64_t i = 0; i < 10; ++i) ASSERT_TRUE(pipeline.submit(frame(i)));
    // finish() gives the error, so false means success here, the reverse of a Status.
    EXPECT_FALSE(pipeline.finish());
    EXPECT_EQ(sink.written, first_frames(10));
    EXPECT_FALSE(sink.mismatched);
    EXPECT_EQ(pipeline.written(), 10);
}

INSTANTIATE_TEST_SUITE_P(Jobs, EncodePipelineOrder, ::testing::Values(1, 2, 4, 9));

// An empty optional leaves that fault out. The value of written is both the number of frames
// written and the index of the frame that fails.
struct FailureCase {
    const char* name;
    std::optional<std::int64_t> encode_fails_at;
    std::optional<std::int64_t> write_fails_at;
    std::optional<std::int64_t> memory_runs_out_at;
    std::string error;
    std::int64_t written;
};

class EncodePipelineFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(EncodePipelineFailure, StopsAtTheFirstErrorInFrameOrder) {
    FakeSink sink;
    sink.encode_fails_at = GetParam().encode_fails_at;
    sink.write_fails_at = GetParam().write_fails_at;
    sink.memory_runs_out_at = GetParam().memory_runs_out_at;
    EncodePipeline pipeline(sink, 4);
    // Far more frames than the pipeline holds: submitting must stop, not block for ever.
    int accepted = 0;
    while (accepted < 1000 && pipeline.submit(frame(accepted % 200))) ++accepted;
    // Reaching 1000 would mean that the failure never came back to the submitting thread through
    // submit().
    EXPECT_LT(accepted, 1000);
    // With encoding failing at 5 and writing at 4, frame 5 sleeps 2 ms and frame 4 sleeps 4 ms,
    // yet the error must be that of frame 4.
    EXPECT_EQ(pipeline.finish(), GetParam().error);
    EXPECT_EQ(sink.written, first_frames(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodePipelineFailure,
    ::testing::Values(FailureCase{"write", std::nullopt, 3, std::nullopt, "cannot write frame 3", 3},
                      // Frame 5 fails to encode first, but frame 4 is written before it fails.
                      FailureCase{"encode_after_write", 5, 4, std::nullopt, "cannot write frame 4", 4},
                      FailureCase{"encode", 2, std::nullopt, std::nullopt, "cannot encode frame 2", 2},
                      // A worker that finds no memory fails the run instead of ending the process.
                      FailureCase{"out_of_memory", std::nullopt, std::nullopt, 3, frames_do_not_fit, 3}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Frames read back at twice the size reach the sink filtered down, from the workers.
class SizeNotingSink final : public FrameSink {
  public:
    Result<std::vector<std::uint8_t>, std::string> encode(const Image& image) const override {
        // Several workers may be in here at once, and encode() is const, which is why the lock and
        // both lists are mutable.
        std::lock_guard lock(mutex);
        pictures.push_back({image.width, image.height});
        threads.push_back(std::this_thread::get_id());
        // The pixels are passed on unencoded, so write() receives the filtered picture itself.
        return image.rgb;
    }
    Status write(const std::vector<std::uint8_t>& encoded, std::int64_t) override {
        written.push_back(encoded);
        return Ok{};
    }
    Status finish() override { return Ok{}; }

    mutable std::mutex mutex;
    mutable std::vector<std::pair<int, int>> pictures;
    mutable std::vector<std::thread::id> threads;
    std::vector<std::vector<std::uint8_t>> written;
};

TEST(EncodePipelineTest, FiltersSupersampledFramesOnTheWorkers) {
    SizeNotingSink sink;
    EncodePipeline pipeline(sink, 3, 2);
    for (std::int64_t i = 0; i < 6; ++i) {
        // The greys run from 0 to 200, so they fit a byte and differ from frame to frame.
        const auto grey = static_cast<std::uint8_t>(40 * i);
        RawFrame frame{i, 4, 2, std::vector<std::uint8_t>(4 * 2 * 4, grey)};
        ASSERT_TRUE(pipeline.submit(std::move(frame)));
    }
    EXPECT_FALSE(pipeline.finish());
    ASSERT_EQ(sink.written.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // A 4x2 RGBA frame at factor 2 becomes 2x1 RGB, which is 6 bytes, and averaging a flat
        // grey must leave it unchanged.
        EXPECT_EQ(sink.written[i], std::vector<std::uint8_t>(2 * 1 * 3, static_cast<std::uint8_t>(40 * i)));
        // Entries are in the order workers reached encode(), not frame order; the check holds
        // because all the frames have one size.
        EXPECT_EQ(sink.pictures[i], (std::pair{2, 1}));
        EXPECT_NE(sink.threads[i], std::this_thread::get_id());
    }
}

TEST(EncodePipelineTest, HoldsNoMoreThanItsCapacity) {
    FakeSink sink;
    sink.writer_held = true;
    EncodePipeline pipeline(sink, 3);
    std::atomic<int> accepted = 0;
    // submit() blocks when the pipeline is full, so it needs a thread of its own while the test
    // thread looks on.
    std::thread producer([&] {
        for (std::int64_t i = 0; i < 40; ++i) {
            if (!pipeline.submit(frame(i))) return;
            ++accepted;
        }
    });
    // Long enough for the producer to fill the pipeline and block; the first five encodes sleep 40
    // ms in all.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // This must not be an ASSERT: returning early would destroy a joinable thread, which ends the
    // process.
    EXPECT_EQ(static_cast<std::size_t>(accepted.load()), pipeline.capacity());
    EXPECT_EQ(pipeline.capacity(), 5u);
    // Has to come before the join, as the producer is still blocked in submit() until frames
    // drain.
    sink.release_writer.set_value();
    producer.join();
    EXPECT_FALSE(pipeline.finish());
    EXPECT_EQ(sink.written, first_frames(40));
}

TEST(EncodePipelineTest, DroppedUnfinishedWithoutHanging) {
    FakeSink sink;
    sink.writer_held = true;
    auto pipeline = std::make_unique<EncodePipeline>(sink, 2);
    // All four must fit while the writer is held, or submit() would block before the thread that
    // releases it exists.
    for (std::int64_t i = 0; i < 4; ++i) ASSERT_TRUE(pipeline->submit(frame(i)));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sink.release_writer.set_value();
    });
    // Destroys the pipeline without finish(), while frame 0 may be waiting in write() and the
    // others are queued behind it.
    pipeline.reset();
    release.join();
    // Frame 0 may still get through once released; frames 1 to 3 must be dropped.
    EXPECT_LE(sink.written.size(), 1u);
}

} // namespace
} // namespace tovira::tools
