// UTF-8 checks and decoding for texts that come from files and from the driver.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tovira {

struct Utf8Error {
    std::size_t valid_up_to;    // leading bytes that form valid UTF-8
    std::size_t invalid_length; // bytes of the ill-formed sequence after them
    bool at_end;                // the text ends inside that sequence

    std::string describe() const;
};

// The first ill-formed sequence, if any.
std::optional<Utf8Error> check_utf8(std::string_view bytes);

// Keeps the well-formed parts byte for byte and puts one U+FFFD in place of each
// maximal ill-formed subpart.
std::string decode_utf8_lossy(std::string_view bytes);

// The text between double quotes with \\ \" \t \r \n \0 escaped and every other
// control character (C0, DEL, C1) written as \u{hex}. `text` must be valid UTF-8.
std::string quoted_literal(std::string_view text);

} // namespace tovira
