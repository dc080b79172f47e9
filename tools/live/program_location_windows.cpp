/*
 * Asks Windows for the running executable's path, doubling the buffer until it fits.
 */
#include "live/program_location.h"

#include <windows.h>

#include <string>

namespace tovira::live {

std::filesystem::path running_program_path() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A length equal to the buffer's size means the path was cut short.
        if (length < path.size()) return std::filesystem::path(path.substr(0, length));
        path.resize(path.size() * 2);
    }
}

} // namespace tovira::live
