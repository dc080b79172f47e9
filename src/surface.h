// Where finished frames go: the window in the program, a counting fake in tests.
#pragma once

#include "platform_error.h"

#include <optional>

namespace tovira {

class Surface {
  public:
    virtual ~Surface() = default;
    // Shows the frame just drawn (a buffer swap).
    virtual std::optional<PlatformError> present() = 0;
};

} // namespace tovira
