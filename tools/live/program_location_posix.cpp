/*
 * Reads Linux's /proc/self/exe link to find the running executable; an error gives an empty path.
 */
#include "live/program_location.h"

#include <system_error>

namespace tovira::live {

std::filesystem::path running_program_path() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

} // namespace tovira::live
