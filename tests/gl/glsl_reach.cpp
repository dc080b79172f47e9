/*
 * Splits a shader text into its top-level parts and collects those that a piece of code names,
 * directly or through other parts. Comments are stripped first, then each part gets normalized
 * spacing and, where possible, a name. reachable_text starts from the identifiers in the code and
 * from the unnamed parts, and follows names until nothing new turns up. The matching is purely
 * textual and knows no scopes or types, so a local variable that shares a top-level name reaches
 * that part too.
 */
#include "glsl_reach.h"

#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace tovira::test {
namespace {

bool starts_identifier(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool continues_identifier(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Line breaks stay: they end preprocessor lines.
std::string without_comments(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
            // The inner loop stopped on the line break and the outer ++i will step over it, so it
            // is added here.
            if (i < text.size()) out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            // Lands on the closing slash, which the outer ++i then passes. An unclosed comment
            // swallows the rest of the text.
            i = end == std::string_view::npos ? text.size() : end + 1;
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns keywords and repeats too; they do no harm, since a name that matches no part is ignored
// by the caller.
std::vector<std::string> identifiers(std::string_view text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size();) {
        // The look back stops a number's suffix from passing as a name: the f in "1.0f" follows a
        // digit and is skipped.
        if (starts_identifier(text[i]) && (i == 0 || !continues_identifier(text[i - 1]))) {
            std::size_t end = i;
            while (end < text.size() && continues_identifier(text[end])) ++end;
            found.emplace_back(text.substr(i, end - i));
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

// A blank is written only once a further character follows, so leading and trailing space vanish:
// " a \n b " becomes "a b".
std::string one_blank_spacing(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
        } else {
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
    }
    return out;
}

// The last identifier that ends before `end` in `text`, or "".
std::string identifier_before(std::string_view text, std::size_t end) {
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::size_t begin = end;
    while (begin > 0 && continues_identifier(text[begin - 1])) --begin;
    // A run that starts with a digit is a number, not a name.
    return begin < end && starts_identifier(text[begin]) ? std::string(text.substr(begin, end - begin)) : "";
}

struct Part {
    std::string text;
    std::string name; // "" when it cannot be told
};

// The first of `chars` outside parentheses, or npos.
std::size_t find_outside_parentheses(std::string_view text, std::string_view chars) {
    // Skips brackets inside a parameter list: in "float f(int a[2])" the "[" sits at depth 1 and
    // is not found.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (depth == 0 && chars.find(text[i]) != std::string_view::npos) return i;
    }
    return std::string_view::npos;
}

// #define NAME; struct NAME; a function or its prototype: the name before "("; a
// declaration: the name before "=", "[" or the end.
std::string name_of(std::string_view part) {
    // Reads the first character, so the part must not be empty; finish below sees to that.
    if (part.front() == '#') {
        const std::vector<std::string> words = identifiers(part);
        return words.size() >= 2 && words[0] == "define" ? words[1] : "";
    }
    // Cuts off a body or the final semicolon, so that a function's head ends in ")".
    std::string_view head = part.substr(0, part.find_first_of("{;"));
    while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
    const std::vector<std::string> words = identifiers(head);
    if (!words.empty() && words[0] == "struct") return words.size() >= 2 ? words[1] : "";
    const std::size_t declared_end = find_outside_parentheses(head, "=[");
    // Without the check for "=" or "[", an initializer such as "= vec2(1.0)" would also end in ")"
    // and be taken for a function.
    if (declared_end == std::string_view::npos && !head.empty() && head.back() == ')') {
        return identifier_before(head, head.find('('));
    }
    return identifier_before(head, declared_end == std::string_view::npos ? head.size() : declared_end);
}

// Walks the text once, gathering characters in current and closing a part at a directive's end, a
// function's closing brace or a semicolon outside braces.
std::vector<Part> top_level_parts(std::string_view glsl) {
    const std::string text = without_comments(glsl);
    std::vector<Part> parts;
    std::string current;
    int depth = 0;
    const auto finish = [&] {
        // Blank text between parts yields no part.
        if (one_blank_spacing(current).empty()) {
            current.clear();
            return;
        }
        parts.push_back({one_blank_spacing(current), name_of(one_blank_spacing(current))});
        current.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (depth == 0 && c == '#' && one_blank_spacing(current).empty()) {
            // A line break after a backslash continues the directive, so a macro over several
            // lines stays one part. end starts on the "#", so end - 1 is read only past it.
            std::size_t end = i;
            while (end < text.size() && !(text[end] == '\n' && text[end - 1] != '\\')) ++end;
            current.assign(text, i, end - i);
            finish();
            i = end;
            continue;
        }
        current += c;
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) {
            // A function's body ends the part; a struct's waits for its semicolon.
            const std::string head = one_blank_spacing(current.substr(0, current.find('{')));
            if (!head.empty() && head.back() == ')') finish();
        }
        // Semicolons inside braces belong to a body or a struct's members and do not end the part.
        if (c == ';' && depth == 0) finish();
    }
    // Text left after the last terminator still becomes a part.
    finish();
    return parts;
}

} // namespace

std::string reachable_text(std::string_view glsl, std::string_view code) {
    const std::vector<Part> parts = top_level_parts(glsl);
    // Overloads and prototypes share a name, and naming one reaches them all.
    std::multimap<std::string, std::size_t> by_name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].name.empty()) by_name.emplace(parts[i].name, i);
    }
    // Ordered by index, so the result keeps the order of the shader text whatever order the parts
    // were reached in.
    std::set<std::size_t> reached;
    std::set<std::string> named;
    std::vector<std::string> pending = identifiers(without_comments(code));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].name.empty()) continue;
        reached.insert(i);
        for (std::string& used : identifiers(parts[i].text)) pending.push_back(std::move(used));
    }
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        // Looks up each name once, which also ends the loop when parts name each other.
        if (!named.insert(name).second) continue;
        const auto [first, last] = by_name.equal_range(name);
        for (auto it = first; it != last; ++it) {
            if (!reached.insert(it->second).second) continue;
            for (std::string& used : identifiers(parts[it->second].text)) pending.push_back(std::move(used));
        }
    }
    std::string text;
    for (const std::size_t i : reached) text += parts[i].text + "\n";
    return text;
}

} // namespace tovira::test
