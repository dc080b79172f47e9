// Where the running program's file is, to find the programs installed beside it.
#pragma once

#include <filesystem>

namespace tovira::live {

// The running program's own file; empty if the system does not say.
std::filesystem::path running_program_path();

} // namespace tovira::live
