/*
 * Runs one capture as a child process and follows it to its end. After start(), repeated poll()
 * calls feed its standard error to output_ and notice the exit, while stop() asks it to end and
 * blocks until it has. Both settle the final state through ended(), after which neither touches
 * the child again.
 */
#include "live/export_run.h"

namespace tovira::live {

std::vector<std::string> capture_arguments(const std::filesystem::path& capture, const ExportSettings& settings,
                                           FrameRange range) {
    std::vector<std::string> arguments{
        capture.string(),
        "--png", settings.captures_folder.string(),
        "--size", std::to_string(settings.width) + "x" + std::to_string(settings.height),
        "--fps", std::to_string(settings.fps),
        "--seed", std::to_string(settings.seed),
        "--from-frame", std::to_string(range.first),
        "--to-frame", std::to_string(range.end),
        "--progress-lines",
    };
    if (!settings.shaders_folder.empty()) {
        arguments.push_back("--shaders");
        arguments.push_back(settings.shaders_folder.string());
    }
    return arguments;
}

Result<ExportRun, std::string> ExportRun::start(const std::filesystem::path& capture, const ExportSettings& settings,
                                                FrameRange range) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined is reported as
    // missing too.
    if (!std::filesystem::is_regular_file(capture, error)) return "tovira-capture is missing: no file " + capture.string();
    auto child = ChildProcess::start(capture, capture_arguments(capture, settings, range));
    if (!child) return std::move(child).error();
    return ExportRun(std::move(child).value(), range);
}

void ExportRun::ended(int status) {
    // Picks up what was written after the previous read, or gathered during wait(); without it the
    // closing error message could be lost.
    output_.add(child_.read_error_output());
    status_ = status;
    // Status 0 wins over a stop request: a capture that completed before the stop took effect
    // counts as Finished.
    if (status == 0) {
        state_ = State::Finished;
    } else {
        state_ = stop_requested_ ? State::Stopped : State::Failed;
    }
}

ExportRun::State ExportRun::poll() {
    if (state_ != State::Running) return state_;
    output_.add(child_.read_error_output());
    if (const auto status = child_.poll_exit()) ended(*status);
    return state_;
}

void ExportRun::request_stop() {
    if (state_ != State::Running) return;
    // ended() needs this flag to tell Stopped from Failed.
    stop_requested_ = true;
    child_.request_stop();
}

ExportRun::State ExportRun::stop() {
    request_stop();
    if (state_ == State::Running) ended(child_.wait());
    return state_;
}

std::string ExportRun::failure() const {
    std::string said = output_.messages_so_far();
    while (!said.empty() && said.back() == '\n') said.pop_back();
    if (!said.empty()) return said;
    return "tovira-capture ended with status " + std::to_string(status_);
}

} // namespace tovira::live
