#include "capture/readback.h"

#include "fatal.h"


namespace tovira::tools {
namespace {

// One frame read, one being drawn: a deeper ring only holds more memory.
constexpr std::size_t ring_size = 2;

Buffer pack_buffer(std::size_t bytes) {
    GLuint id = 0;
    glGenBuffers(1, &id);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, id);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return Buffer(id);
}

void wait_for(const Fence& fence) {
    constexpr GLuint64 one_second = 1'000'000'000;
    for (;;) {
        const GLenum state = glClientWaitSync(fence.id(), GL_SYNC_FLUSH_COMMANDS_BIT, one_second);
        if (state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED) return;
        if (state == GL_WAIT_FAILED) fatal("waiting for a frame's readback failed");
    }
}

} // namespace

Readback::Readback(int width, int height)
    : width_(width), height_(height), bytes_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    for (std::size_t i = 0; i < ring_size; ++i) buffers_.push_back(pack_buffer(bytes_));
}

std::optional<RawFrame> Readback::start(std::int64_t index) {
    const std::size_t buffer = next_buffer_;
    next_buffer_ = (next_buffer_ + 1) % buffers_.size();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[buffer].id());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    pending_.push_back(Pending{index, buffer, Fence(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))});
    // Sends this frame's drawing on its way before the CPU turns to the previous one.
    glFlush();
    if (pending_.size() < buffers_.size()) return std::nullopt;
    return finish_oldest();
}

std::optional<RawFrame> Readback::finish_oldest() {
    if (pending_.empty()) return std::nullopt;
    Pending oldest = std::move(pending_.front());
    pending_.pop_front();
    wait_for(oldest.fence);
    RawFrame frame{oldest.index, width_, height_, std::vector<std::uint8_t>(bytes_)};
    // Copied straight into the frame's own bytes, which go on to the encoders: a mapping
    // would still need this copy, and two more entry points.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[oldest.buffer].id());
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes_), frame.rgba.data());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return frame;
}

} // namespace tovira::tools
