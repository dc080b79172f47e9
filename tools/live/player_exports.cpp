/*
 * Starts exports through the exporter and puts their outcome into words. A refused start and an
 * ended export both leave their line in last_ and print it, while status_line() prefers the
 * progress of what still runs. A FrameRange ends one past its last frame.
 */
#include "live/player_exports.h"

#include <cstdio>

namespace tovira::live {
namespace {

std::string frames_text(FrameRange range) {
    // {930, 931} reads "frame 930", and {930, 932} reads "frames 930 to 931".
    if (range.end - range.first == 1) return "frame " + std::to_string(range.first);
    return "frames " + std::to_string(range.first) + " to " + std::to_string(range.end - 1);
}

void tell(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    // Flushed so that the line arrives at once even where stdout is a pipe or a file.
    std::fflush(stdout);
}

} // namespace

FrameRange range_to_export(const Transport& transport) {
    // The loop and the shots name their last frame itself, hence the 1 added: a loop of 930 to 931
    // becomes {930, 932}.
    if (transport.loop()) return {transport.loop()->first, transport.loop()->last + 1};
    const ShotFrames& shot = transport.present_shot();
    return {shot.first, shot.last + 1};
}

std::string end_line(const ExportEnd& end, const std::filesystem::path& captures) {
    switch (end.state) {
    case ExportRun::State::Finished: return "exported " + frames_text(end.range) + " into " + captures.string();
    case ExportRun::State::Stopped: return "export of " + frames_text(end.range) + " stopped";
    case ExportRun::State::Failed:
    case ExportRun::State::Running: break;
    }
    return "export of " + frames_text(end.range) + " failed: " + end.message;
}

PlayerExports::PlayerExports(const std::filesystem::path& folder, std::unique_ptr<Exporter> exporter)
    : shaders_(folder / "src" / "shaders"), captures_(captures_folder_in(folder)), exporter_(std::move(exporter)) {}

ExportSettings PlayerExports::settings(const Transport& transport, int width, int height, std::uint64_t seed) const {
    return ExportSettings{width, height, transport.fps(), seed, shaders_, captures_};
}

void PlayerExports::export_frame(const Transport& transport, int width, int height, std::uint64_t seed) {
    started(exporter_->export_frame(settings(transport, width, height, seed), transport.frame()));
}

void PlayerExports::export_range(const Transport& transport, int width, int height, std::uint64_t seed) {
    started(exporter_->export_range(settings(transport, width, height, seed), range_to_export(transport)));
}

void PlayerExports::started(const Result<FrameRange, std::string>& start) {
    // A start that worked says nothing; last_ keeps its old line until poll() finds an end.
    if (start) return;
    last_ = "export not started: " + start.error();
    tell(*last_);
}

void PlayerExports::poll() {
    // Several exports may end between two calls: each is printed, and the last one stays for the
    // HUD.
    for (const ExportEnd& end : exporter_->poll()) {
        last_ = end_line(end, captures_);
        tell(*last_);
    }
}

std::optional<std::string> PlayerExports::status_line() const {
    const std::vector<ExportProgress> running = exporter_->running();
    // Still empty when nothing has ended or been refused yet.
    if (running.empty()) return last_;
    const ExportProgress& oldest = running.front();
    // For {930, 940} with 4 written and two other exports: "exporting frames 930 to 939: 4 of 10
    // written (2 more running)".
    std::string line = "exporting " + frames_text(oldest.range) + ": " + std::to_string(oldest.frames_written) +
                       " of " + std::to_string(oldest.range.end - oldest.range.first) + " written";
    if (running.size() > 1) line += " (" + std::to_string(running.size() - 1) + " more running)";
    return line;
}

} // namespace tovira::live
