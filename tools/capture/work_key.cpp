/*
 * Chains one 64-bit hash through a list of text fields and prints it as hex.
 */
#include "capture/work_key.h"

#include <cstdio>

namespace tovira::tools {

std::uint64_t fnv1a_64(std::string_view bytes, std::uint64_t hash) {
    for (const char byte : bytes) {
        // Without the cast, a byte from 0x80 up would sign-extend where char is signed and flip
        // the hash's upper bits too.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string work_key_text(const CaptureOptions& options, const ShaderTexts& texts, std::string_view version) {
    const std::string fields[] = {
        std::string(version),
        std::to_string(options.width) + "x" + std::to_string(options.height),
        std::to_string(options.fps),
        std::to_string(options.seed),
        std::to_string(options.supersample),
        std::to_string(options.first_frame) + "-" + std::to_string(options.end_frame),
        std::string(texts.vertex),
        std::string(texts.fragment),
    };
    std::uint64_t hash = fnv1a_64({});
    for (const std::string& field : fields) {
        // Fields "12", "3" hash as 2:121:3 and "1", "23" as 1:12:23, where plain joining gives 123
        // for both.
        hash = fnv1a_64(std::to_string(field.size()) + ":", hash);
        hash = fnv1a_64(field, hash);
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace tovira::tools
