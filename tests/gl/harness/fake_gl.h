// Swaps a few GL entry points for fakes while in scope, to reach driver answers a real
// driver will not give on demand (an empty or ill-formed log).
#pragma once

#include "gl/gl.h"

#include <string>

namespace tovira {

// Every compile (for shaders) or link (for programs) fails with exactly this info log.
// The shader and program queries have the same signatures, so one fake serves both.
class FakeInfoLog {
  public:
    FakeInfoLog(PFNGLGETSHADERIVPROC& status_query, PFNGLGETSHADERINFOLOGPROC& log_query, std::string log);
    ~FakeInfoLog();
    FakeInfoLog(const FakeInfoLog&) = delete;
    FakeInfoLog& operator=(const FakeInfoLog&) = delete;

  private:
    PFNGLGETSHADERIVPROC& status_query_;
    PFNGLGETSHADERINFOLOGPROC& log_query_;
    PFNGLGETSHADERIVPROC saved_status_query_;
    PFNGLGETSHADERINFOLOGPROC saved_log_query_;
};

struct FakeCompileFailure : FakeInfoLog {
    explicit FakeCompileFailure(std::string log) : FakeInfoLog(glGetShaderiv, glGetShaderInfoLog, std::move(log)) {}
};

struct FakeLinkFailure : FakeInfoLog {
    explicit FakeLinkFailure(std::string log) : FakeInfoLog(glGetProgramiv, glGetProgramInfoLog, std::move(log)) {}
};

} // namespace tovira
