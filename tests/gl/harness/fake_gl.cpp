#include "fake_gl.h"

#include <algorithm>
#include <cstring>

namespace tovira {
namespace {

std::string fake_log;

// Like a driver: the reported length counts the NUL, and 0 means no log at all.
void APIENTRY fake_status(GLuint, GLenum name, GLint* value) {
    if (name == GL_INFO_LOG_LENGTH) {
        *value = fake_log.empty() ? 0 : static_cast<GLint>(fake_log.size() + 1);
    } else {
        *value = GL_FALSE; // the compile or link status
    }
}

void APIENTRY fake_log_text(GLuint, GLsizei size, GLsizei* written, GLchar* out) {
    const GLsizei n = size <= 0 ? 0 : std::min<GLsizei>(size - 1, static_cast<GLsizei>(fake_log.size()));
    if (n > 0) std::memcpy(out, fake_log.data(), static_cast<std::size_t>(n));
    if (size > 0) out[n] = '\0';
    if (written) *written = n;
}

} // namespace

FakeInfoLog::FakeInfoLog(PFNGLGETSHADERIVPROC& status_query, PFNGLGETSHADERINFOLOGPROC& log_query, std::string log)
    : status_query_(status_query), log_query_(log_query), saved_status_query_(status_query),
      saved_log_query_(log_query) {
    fake_log = std::move(log);
    status_query_ = fake_status;
    log_query_ = fake_log_text;
}

FakeInfoLog::~FakeInfoLog() {
    status_query_ = saved_status_query_;
    log_query_ = saved_log_query_;
}

} // namespace tovira
