/*
 * Turns a log into errors line by line, trying mesa_form() first, then prefixed_form(), and
 * otherwise taking the whole line as an error. The take functions consume a view from its front;
 * each form works on its own copy, so a failed attempt leaves the line intact for the next.
 * Warnings are recognised so that they can be dropped.
 */
#include "live/compiler_log.h"

#include <charconv>
#include <optional>

namespace tovira::live {
namespace {

// Reads a whole number at the start of `text` and moves past it.
std::optional<int> take_number(std::string_view& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

enum class Kind { Error, Warning, Unknown };

struct Line {
    Kind kind = Kind::Unknown;
    LogError error;
};

// After the place: "error: ", "preprocessor error: ", "warning: " and the like.
Kind take_kind(std::string_view& text) {
    text = trimmed(text);
    for (std::string_view word : {"error:", "preprocessor error:", "ERROR:"}) {
        if (take(text, word)) return Kind::Error;
    }
    for (std::string_view word : {"warning:", "preprocessor warning:", "WARNING:"}) {
        if (take(text, word)) return Kind::Warning;
    }
    return Kind::Unknown;
}

// "0:123(5): error: MESSAGE"
std::optional<Line> mesa_form(std::string_view text) {
    // For "0:12(5): error: bad" the leading 0 is read and discarded, 12 becomes the line, 5 the
    // column and "bad" the message.
    if (!take_number(text) || !take(text, ":")) return std::nullopt;
    const auto line = take_number(text);
    if (!line || !take(text, "(")) return std::nullopt;
    const auto column = take_number(text);
    if (!column || !take(text, "):")) return std::nullopt;
    Line parsed;
    parsed.kind = take_kind(text);
    // A place without a known kind is refused, so the line falls through and is kept whole.
    if (parsed.kind == Kind::Unknown) return std::nullopt;
    parsed.error = {*line, *column, std::string(trimmed(text))};
    return parsed;
}

// "ERROR: 0:123: MESSAGE"
std::optional<Line> prefixed_form(std::string_view text) {
    Line parsed;
    parsed.kind = take_kind(text);
    if (parsed.kind == Kind::Unknown) return std::nullopt;
    text = trimmed(text);
    // The place is tried on a copy. In "ERROR: 2 errors found" the 2 is consumed but no colon
    // follows, so the message is taken from the untouched `text` and keeps its number.
    std::string_view rest = text;
    if (take_number(rest) && take(rest, ":")) {
        if (const auto line = take_number(rest); line && take(rest, ":")) {
            parsed.error = {*line, 0, std::string(trimmed(rest))};
            return parsed;
        }
    }
    parsed.error = {0, 0, std::string(text)};
    return parsed;
}

} // namespace

std::vector<LogError> parse_compiler_log(std::string_view log) {
    std::vector<LogError> errors;
    while (!log.empty()) {
        const auto end = log.find('\n');
        const std::string_view text = trimmed(log.substr(0, end));
        // A last line without a newline empties the log, which ends the loop.
        log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
        if (text.empty()) continue;
        auto parsed = mesa_form(text);
        if (!parsed) parsed = prefixed_form(text);
        if (!parsed) parsed = Line{Kind::Error, {0, 0, std::string(text)}};
        if (parsed->kind == Kind::Error) errors.push_back(std::move(parsed->error));
    }
    return errors;
}

} // namespace tovira::live
