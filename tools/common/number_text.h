// Numbers and sizes read from the tools' command lines, strictly: the whole text or nothing.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tovira::tools {

using ImageSize = std::pair<int, int>; // width, height

inline constexpr int max_image_side = 16384;

template <typename T> std::optional<T> whole_number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// WIDTHxHEIGHT, each from 1 to max_image_side.
inline std::optional<ImageSize> image_size(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = whole_number<int>(text.substr(0, x));
    const auto height = whole_number<int>(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > max_image_side || *height > max_image_side) {
        return std::nullopt;
    }
    return ImageSize{*width, *height};
}

inline std::string size_text(ImageSize size) { return std::to_string(size.first) + "x" + std::to_string(size.second); }

// What --size takes, for its refusal.
inline std::string image_size_rule() { return "WIDTHxHEIGHT, each from 1 to " + std::to_string(max_image_side); }

} // namespace tovira::tools
