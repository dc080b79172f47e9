/*
 * Walks byte strings one UTF-8 character at a time. The checker, the lossy decoder and the quoting
 * all call decode_one on the remaining bytes and advance by the length it reports, which is at
 * least 1, so their loops end. They differ in what an ill-formed part does: the checker stops and
 * reports it, the other two write one U+FFFD and go on.
 */
#include "utf8.h"

#include <cstdint>
#include <cstdio>

namespace tovira {
namespace {

// An ill-formed result has code_point 0, which is also the value of a valid NUL, so `valid` must
// be tested first.
struct Decoded {
    std::size_t length;        // bytes taken: a whole character, or the ill-formed subpart
    bool valid;
    bool truncated;            // the bytes ran out inside a sequence that was well-formed so far
    std::uint32_t code_point;  // when valid
};

// Decodes one character at the start of `bytes` (not empty). For an ill-formed
// sequence, `length` is its maximal subpart: the longest prefix of a well-formed
// sequence, or 1 byte.
Decoded decode_one(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return {1, true, false, lead};

    std::size_t needed;
    std::uint32_t code_point;
    // Bounds for the first continuation byte only; some leads narrow them below.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        code_point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        code_point = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        code_point = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // above U+10FFFF
    } else {
        // Covers stray continuation bytes 0x80 to 0xBF, the leads 0xC0 and 0xC1, which could only
        // begin overlong forms, and 0xF5 upwards.
        return {1, false, false, 0};
    }

    for (std::size_t i = 1; i <= needed; ++i) {
        // E2 82 at the end of the text gives length 2 and truncated.
        if (i >= bytes.size()) return {i, false, true, 0};
        const std::uint8_t next = byte(i);
        const std::uint8_t lo = i == 1 ? low : 0x80;
        const std::uint8_t hi = i == 1 ? high : 0xBF;
        // The offending byte is left out of the length, so it is decoded afresh: E2 82 41 gives
        // length 2, and then a plain 'A'.
        if (next < lo || next > hi) return {i, false, false, 0};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code_point = (code_point << 6) | (next & 0x3Fu);
    }
    return {needed + 1, true, false, code_point};
}

void append_escaped(std::string& out, std::uint32_t code_point, std::string_view encoded) {
    switch (code_point) {
    case '\\': out += "\\\\"; return;
    case '"': out += "\\\""; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case 0: out += "\\0"; return;
    default: break;
    }
    const bool control = code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
    if (!control) {
        out += encoded;
        return;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(code_point));
    out += buffer;
}

} // namespace

std::string Utf8Error::describe() const {
    return "valid up to byte " + std::to_string(valid_up_to) + ", then " + (at_end ? "an incomplete" : "an invalid") +
           " sequence of " + std::to_string(invalid_length) + (invalid_length == 1 ? " byte" : " bytes") +
           (at_end ? " at the end" : "");
}

std::optional<Utf8Error> check_utf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Decoded d = decode_one(bytes.substr(at));
        if (!d.valid) {
            // For "ab" followed by E2 82 this is {2, 2, true}: two good bytes, then an incomplete
            // sequence of two.
            return Utf8Error{at, d.length, d.truncated};
        }
        at += d.length;
    }
    return std::nullopt;
}

std::string decode_utf8_lossy(std::string_view bytes) {
    std::string out;
    // Only a first estimate: a single bad byte grows to the three bytes of U+FFFD.
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Decoded d = decode_one(bytes.substr(at));
        if (d.valid) {
            out += bytes.substr(at, d.length);
        } else {
            out += "\xEF\xBF\xBD";
        }
        at += d.length;
    }
    return out;
}

std::string quoted_literal(std::string_view text) {
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const Decoded d = decode_one(text.substr(at));
        if (d.valid) {
            append_escaped(out, d.code_point, text.substr(at, d.length));
        } else {
            out += "\xEF\xBF\xBD";
        }
        at += d.length;
    }
    out += '"';
    return out;
}

} // namespace tovira
