// What both tools' command lines share: the defaults and the options that mean the same.
#pragma once

#include "common/number_text.h"
#include "common/option_table.h"
#include "demo_construction.h"

#include <cstdint>
#include <string>

namespace tovira::tools {

// The live program's first picture size, the tools' default.
inline constexpr ImageSize live_size{static_cast<int>(initial_width), static_cast<int>(initial_height)};
inline constexpr int default_fps = 60;
inline constexpr int max_fps = 1000;
inline constexpr std::uint64_t default_seed = 1;

// --seed N: the loaf placement seed.
Option seed_option(std::uint64_t& seed);
// --fps N: frames per second; frame i is the picture at i / N seconds.
Option fps_option(int& fps);
// --shaders DIR: the scene's shaders read from DIR instead of the built-in texts.
Option shaders_option(std::string& folder);

} // namespace tovira::tools
