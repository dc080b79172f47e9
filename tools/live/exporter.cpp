/*
 * Starts capture processes and follows them until they end. A run that starts joins runs_; poll()
 * takes it out once it is no longer Running and returns its outcome, so an end is reported once.
 * Runs still listed when stop_all() is called are dropped without such a report.
 */
#include "live/exporter.h"

#include "live/program_location.h"

namespace tovira::live {

std::filesystem::path capture_beside_running_program() {
#ifdef _WIN32
    constexpr const char* name = "tovira-capture.exe";
#else
    constexpr const char* name = "tovira-capture";
#endif
    return running_program_path().parent_path() / name;
}

Exporter::Exporter(std::filesystem::path capture) : capture_(std::move(capture)) {}

Result<FrameRange, std::string> Exporter::export_frame(const ExportSettings& settings, std::int64_t frame) {
    return export_range(settings, FrameRange{frame, frame + 1});
}

Result<FrameRange, std::string> Exporter::export_range(const ExportSettings& settings, FrameRange range) {
    auto run = ExportRun::start(capture_, settings, range);
    if (!run) return std::move(run).error();
    runs_.push_back(std::move(run).value());
    return range;
}

std::vector<ExportEnd> Exporter::poll() {
    std::vector<ExportEnd> ended;
    // No increment here: erase() returns the next run, and only the Running branch steps on by
    // itself. Erasing from a list leaves the other runs where they are.
    for (auto run = runs_.begin(); run != runs_.end();) {
        const ExportRun::State state = run->poll();
        if (state == ExportRun::State::Running) {
            ++run;
            continue;
        }
        // Range, count and message are taken before the erase below destroys the run that holds
        // them.
        ended.push_back({run->range(), state, run->frames_written(),
                         state == ExportRun::State::Failed ? run->failure() : std::string()});
        run = runs_.erase(run);
    }
    return ended;
}

std::vector<ExportProgress> Exporter::running() const {
    std::vector<ExportProgress> progress;
    for (const ExportRun& run : runs_) progress.push_back({run.range(), run.frames_written()});
    return progress;
}

void Exporter::stop_all() {
    // All asked first, so they stop side by side.
    for (ExportRun& run : runs_) run.request_stop();
    for (ExportRun& run : runs_) run.stop();
    runs_.clear();
}

} // namespace tovira::live
