// The tools' one error shape: a value or the reason it could not be had, as text.
#pragma once

#include "result.h"

#include <string>

namespace tovira::tools {

struct Ok {};
// An operation that succeeds with nothing to give back, or says why it failed.
using Status = Result<Ok, std::string>;

} // namespace tovira::tools
