// The farm's name for a set of chunks: a hash of everything that decides a frame's bytes,
// so chunks rendered under other settings or shaders are never joined with these.
#pragma once

#include "capture/capture_options.h"
#include "demo_construction.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tovira::tools {

// FNV-1a, 64 bits (offset basis 0xcbf29ce484222325, prime 0x100000001b3), over the bytes.
std::uint64_t fnv1a_64(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325u);

// What --print-work-key prints: 16 lowercase hex digits and a newline, hashing the
// program's version line, the size, fps, seed, supersample, the settled range and both
// shader texts, each field with its length so that no two sets of fields run together.
std::string work_key_text(const CaptureOptions& options, const ShaderTexts& texts, std::string_view version);

} // namespace tovira::tools
