// The suite's hidden window and context (see gl_main.cpp).
#pragma once

#include "common/offscreen_context.h"

namespace tovira::test {

GlWindow& live_window();

} // namespace tovira::test
