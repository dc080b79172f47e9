// What R reports when the page could not fetch a shader file.
#include "platform/web/fetch_outcome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tovira {
namespace {

// The reason is just the part after the prefix that the test puts before each message.
struct OutcomeCase {
    FetchOutcome outcome;
    int status;
    std::string reason;
};

// The outcome picks the wording, and the status matters for HttpError alone: TooLarge comes with a
// successful 200. Statuses 404 and 410 both read like a missing local file.
TEST(WebFetchOutcome, WordedAsAFileThatCannotBeRead) {
    // The text for ENOENT and its number differ between C libraries, so they are looked up instead
    // of written out.
    const std::string missing = std::string(std::strerror(ENOENT)) + " (os error " + std::to_string(ENOENT) + ")";
    const OutcomeCase cases[] = {
        {FetchOutcome::HttpError, 404, missing},
        {FetchOutcome::HttpError, 410, missing},
        {FetchOutcome::HttpError, 500, "the server answered with HTTP status 500"},
        {FetchOutcome::HttpError, 403, "the server answered with HTTP status 403"},
        {FetchOutcome::TimedOut, 0, "no answer from the server within 10 s"},
        {FetchOutcome::NetworkError, 0, "the request to the server failed"},
        {FetchOutcome::TooLarge, 200, "the file is too large to hold in memory"},
    };
    for (const OutcomeCase& c : cases) {
        EXPECT_EQ(fetch_failure(c.outcome, c.status).message, "failed to read shader source file: " + c.reason)
            << static_cast<int>(c.outcome) << " " << c.status;
    }
}

} // namespace
} // namespace tovira
