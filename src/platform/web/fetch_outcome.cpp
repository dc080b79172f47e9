/*
 * Words each way a fetch can fail as an unreadable-file error; the HTTP status counts only for
 * HttpError.
 */
#include "platform/web/fetch_outcome.h"

#include <cerrno>
#include <string>

namespace tovira {

ShaderError fetch_failure(FetchOutcome outcome, int status) {
    switch (outcome) {
    case FetchOutcome::Body: break;
    case FetchOutcome::HttpError:
        // Gone (410) is treated like 404, with the system's own text for a missing file.
        if (status == 404 || status == 410) return unreadable_shader_file(os_error_text(ENOENT));
        return unreadable_shader_file("the server answered with HTTP status " + std::to_string(status));
    case FetchOutcome::TimedOut:
        return unreadable_shader_file("no answer from the server within " +
                                      std::to_string(shader_fetch_timeout_seconds) + " s");
    case FetchOutcome::NetworkError: return unreadable_shader_file("the request to the server failed");
    case FetchOutcome::TooLarge: return unreadable_shader_file("the file is too large to hold in memory");
    }
    // Reached by Body, which is no failure, and by numbers outside the enum: a 7 cast to
    // FetchOutcome ends in "(7)".
    return unreadable_shader_file("the fetch ended in an unknown way (" + std::to_string(static_cast<int>(outcome)) + ")");
}

} // namespace tovira
