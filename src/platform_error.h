// What a platform facility says when it fails.
#pragma once

#include <string>

namespace tovira {

struct PlatformError {
    std::string description;
};

} // namespace tovira
