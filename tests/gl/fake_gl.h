// Swaps a few GL entry points for fakes while in scope, to reach driver answers a real
// driver will not give on demand (an empty or ill-formed log).
#pragma once

#include "platform/gl.h"

#include <string>

namespace tovira {

// Every compile fails with exactly this info log.
class FakeCompileFailure {
  public:
    explicit FakeCompileFailure(std::string log);
    ~FakeCompileFailure();
    FakeCompileFailure(const FakeCompileFailure&) = delete;
    FakeCompileFailure& operator=(const FakeCompileFailure&) = delete;

  private:
    PFNGLGETSHADERIVPROC saved_iv_;
    PFNGLGETSHADERINFOLOGPROC saved_log_;
};

// Every link fails with exactly this program info log.
class FakeLinkFailure {
  public:
    explicit FakeLinkFailure(std::string log);
    ~FakeLinkFailure();
    FakeLinkFailure(const FakeLinkFailure&) = delete;
    FakeLinkFailure& operator=(const FakeLinkFailure&) = delete;

  private:
    PFNGLGETPROGRAMIVPROC saved_iv_;
    PFNGLGETPROGRAMINFOLOGPROC saved_log_;
};

} // namespace tovira
