// The capture's standard error as it arrives in pieces: its "frame N/TOTAL" lines taken
// as the count of frames written, the rest kept as what it said.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovira::live {

class CaptureOutput {
  public:
    void add(std::string_view chunk);
    std::int64_t frames_written() const { return frames_written_; }
    // Whole lines other than progress and the seed it always prints, each ending in "\n".
    const std::string& messages() const { return messages_; }
    // The same, with a last line that has not ended yet.
    std::string messages_so_far() const;

  private:
    void take_line(std::string_view line);

    std::string unfinished_line_;
    std::string messages_;
    std::int64_t frames_written_ = 0;
};

} // namespace tovira::live
