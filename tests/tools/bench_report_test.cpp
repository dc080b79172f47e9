// The bench's figures as a reader takes them: JSON that parses, per-shot statistics,
// and a chart with numbers on both axes where the values they name are drawn.
#include "bench/bench_report.h"

#include "shots.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <memory>
#include <string>
#include <vector>

namespace tovira::tools {
namespace {

// A strict reader of the JSON the bench writes; a fault throws with where it was.
struct Json {
    std::string text;                                   // a string's decoded value
    double number = 0;
    std::vector<Json> items;                            // an array
    std::map<std::string, Json> fields;                 // an object
    const Json& operator[](const std::string& key) const { return fields.at(key); }
};

class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    Json document() {
        Json value = read_value();
        skip_space();
        if (at_ != text_.size()) fail("text after the document");
        return value;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at byte " + std::to_string(at_));
    }
    void skip_space() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    char next() {
        if (at_ >= text_.size()) fail("early end");
        return text_[at_++];
    }
    void expect(char c) {
        skip_space();
        if (next() != c) fail(std::string("expected ") + c);
    }
    Json read_value() {
        skip_space();
        if (at_ >= text_.size()) fail("early end");
        const char c = text_[at_];
        if (c == '{') return read_object();
        if (c == '[') return read_array();
        if (c == '"') {
            Json string;
            string.text = read_string();
            return string;
        }
        return read_number();
    }
    Json read_object() {
        Json object;
        expect('{');
        skip_space();
        if (text_[at_] == '}') return ++at_, object;
        do {
            skip_space();
            std::string key = read_string();
            expect(':');
            object.fields.emplace(std::move(key), read_value());
            skip_space();
        } while (text_[at_] == ',' && ++at_);
        expect('}');
        return object;
    }
    Json read_array() {
        Json array;
        expect('[');
        skip_space();
        if (text_[at_] == ']') return ++at_, array;
        do {
            array.items.push_back(read_value());
            skip_space();
        } while (text_[at_] == ',' && ++at_);
        expect(']');
        return array;
    }
    std::string read_string() {
        if (next() != '"') fail("expected a string");
        std::string out;
        for (char c = next(); c != '"'; c = next()) {
            if (static_cast<unsigned char>(c) < 0x20) fail("raw control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = next();
            const std::string simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
            if (const auto k = simple.find(e); k != std::string::npos) {
                out += meaning[k];
            } else if (e == 'u') {
                const std::string hex(text_.substr(at_, 4));
                at_ += 4;
                const unsigned long code = std::stoul(hex, nullptr, 16);
                if (code >= 0x80) fail("non-ASCII escape, not written by the bench");
                out += static_cast<char>(code);
            } else {
                fail("bad escape");
            }
        }
        return out;
    }
    Json read_number() {
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view("+-.eE0123456789").find(text_[at_]) != std::string_view::npos) ++at_;
        if (at_ == start) fail("expected a value");
        Json number;
        number.number = std::stod(std::string(text_.substr(start, at_ - start)));
        return number;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

BenchReport report_with(std::string renderer) {
    BenchReport report;
    report.renderer = std::move(renderer);
    report.cpu_ns_per_frame = 21000.5;
    SizeResult size{16, 9, {}};
    for (const ShotSpan& span : shot_spans()) {
        size.samples.push_back({span.start + 1.0, 2.0 * span.shot, 1.0});
        size.samples.push_back({span.start + 2.0, 4.0 * span.shot, 3.0});
    }
    report.sizes.push_back(size);
    return report;
}

TEST(BenchReportTest, JsonParsesWithARendererThatNeedsEscapes) {
    const std::string renderer = "llvmpipe \"quoted\" C:\\gl\tversion\n";
    const std::string text = format_json(report_with(renderer));
    Json json;
    ASSERT_NO_THROW(json = JsonReader(text).document()) << text;
    EXPECT_EQ(json["renderer"].text, renderer);
    EXPECT_EQ(json["cpu_ns_per_frame"].number, 21000.5);
    const Json& size = json["sizes"].items.at(0);
    EXPECT_EQ(size["width"].number, 16);
    EXPECT_EQ(size["all"]["max_ms"].number, 24.0);
    ASSERT_EQ(size["shots"].items.size(), 6u);
    // Shot 4's samples are 8 and 16 ms: the median of two is their mean.
    EXPECT_EQ(size["shots"].items[3]["stats"]["median_ms"].number, 12.0);
    EXPECT_EQ(size["samples"].items.size(), 12u);
    EXPECT_EQ(size["samples"].items[1]["reference_ms"].number, 3.0);
}

TEST(BenchReportTest, JsonReaderRefusesWhatWouldNotParse) {
    for (const char* broken : {"{\"renderer\": \"a\"b\"}", "{\"renderer\": \"a\\q\"}", "{\"a\": 1,}", "{\"a\": 1} x"}) {
        EXPECT_ANY_THROW(JsonReader(broken).document()) << broken;
    }
}

TEST(BenchReportTest, TableHasARowPerShotAndTheRatioInAComparison) {
    const std::string table = format_table(report_with("r"));
    EXPECT_NE(table.find("renderer: r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("  4           12.0       8.0      16.0         2.0    0.17\n"), std::string::npos) << table;
    EXPECT_NE(table.find("CPU side of a frame"), std::string::npos) << table;
}

// The position of the tick line just before the label `label`; `axis` is "x1" or "y1".
std::string tick_at(const std::string& svg, const std::string& label, const std::string& axis) {
    const std::regex tick("<line x1=\"([0-9.]+)\" y1=\"([0-9.]+)\"[^>]*/>\n<text[^>]*>" + label + "</text>");
    std::smatch match;
    if (!std::regex_search(svg, match, tick)) return "no tick labelled " + label;
    return match[axis == "x1" ? 1 : 2];
}

TEST(BenchReportTest, ChartTicksNameTheValuesDrawnThere) {
    BenchReport report;
    report.sizes.push_back(SizeResult{480, 270, {Sample{10.0, 20.0, std::nullopt}, Sample{50.0, 37.0, std::nullopt}}});
    const std::string svg = format_svg(report);
    // 37 ms at the most: ticks every 5 ms up to 40, and every 10 demo seconds.
    for (const char* label : {"0 ms", "5 ms", "20 ms", "40 ms", "0 s", "50 s", "100 s"}) {
        EXPECT_NE(svg.find(std::string(">") + label + "<"), std::string::npos) << label << " in\n" << svg;
    }
    EXPECT_EQ(svg.find(">45 ms<"), std::string::npos);
    const std::string y20 = tick_at(svg, "20 ms", "y1");
    const std::string x50 = tick_at(svg, "50 s", "x1");
    const std::string x10 = tick_at(svg, "10 s", "x1");
    EXPECT_NE(svg.find(x10 + "," + y20 + " "), std::string::npos) << "the 20 ms sample at 10 s is not on its ticks";
    EXPECT_NE(svg.find(" " + x50 + ","), std::string::npos) << "the sample at 50 s is not on its tick";
}

TEST(BenchReportTest, SmallTimesGetFractionalTicks) {
    BenchReport report;
    report.sizes.push_back(SizeResult{16, 9, {Sample{1.0, 1.5, std::nullopt}}});
    const std::string svg = format_svg(report);
    EXPECT_NE(svg.find(">0.2 ms<"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">1.6 ms<"), std::string::npos) << svg;
}

} // namespace
} // namespace tovira::tools
