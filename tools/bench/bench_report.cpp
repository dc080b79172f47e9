/*
 * Turns the measured samples of a BenchReport into a text table, JSON or an SVG chart. The table
 * and the JSON select samples by the shot their time falls in, with shot 0 standing for the whole
 * timeline, and reduce them to median, minimum and maximum. The chart plots the samples themselves
 * against demo time. Reference figures appear only where a comparison was timed. The table and
 * JSON need at least one sample in every shot for each size, because the statistics of an empty
 * list are undefined.
 */
#include "bench/bench_report.h"

#include "common/cpu_frame.h"
#include "shots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tovira::tools {
namespace {

std::string fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Gathers the times of one shot, or of all for shot 0. With reference set, samples without a
// reference time are left out, so the result can be shorter than the list of samples.
std::vector<double> values(const std::vector<Sample>& samples, int shot, bool reference) {
    std::vector<double> out;
    for (const Sample& s : samples) {
        if (shot != 0 && shot_at(s.time) != shot) continue;
        if (reference && !s.reference_ms) continue;
        out.push_back(reference ? *s.reference_ms : s.ms);
    }
    return out;
}

// Judges by the first sample alone: a size must have reference times for all its samples or for
// none. draw_line relies on this when it reads them.
bool compared(const SizeResult& size) {
    return !size.samples.empty() && size.samples.front().reference_ms.has_value();
}

// Over the shot's compared frames (shot 0: all of them).
PictureDifference difference_of(const std::vector<Sample>& samples, int shot) {
    PictureDifference total;
    for (const Sample& s : samples) {
        if ((shot == 0 || shot_at(s.time) == shot) && s.difference) total += *s.difference;
    }
    return total;
}

std::string table_row(const std::string& label, const SizeResult& size, int shot) {
    const Stats fast = stats_of(values(size.samples, shot, false));
    char line[160];
    if (compared(size)) {
        // The ratio is reference over shipped, so above 1 the shipped shader is the faster:
        // medians of 12.0 and 8.0 give 1.50. The column widths match the header in format_table
        // and must change together with it.
        const Stats reference = stats_of(values(size.samples, shot, true));
        const PictureDifference difference = difference_of(size.samples, shot);
        std::snprintf(line, sizeof line, "  %-6s %9.1f %9.1f %9.1f %11.1f %7.2f %8d %10lld\n", label.c_str(), fast.median,
                      fast.min, fast.max, reference.median, reference.median / fast.median, difference.largest,
                      static_cast<long long>(difference.differing_pixels));
    } else {
        std::snprintf(line, sizeof line, "  %-6s %9.1f %9.1f %9.1f\n", label.c_str(), fast.median, fast.min, fast.max);
    }
    return line;
}

// Gives bare members without braces, for appending after a comma inside an object the caller has
// open; json_stats gives a complete object.
std::string json_difference(const PictureDifference& d) {
    return "\"max_difference\": " + std::to_string(d.largest) + ", \"differing_pixels\": " +
           std::to_string(d.differing_pixels);
}

std::string json_stats(const Stats& s) {
    return "{\"median_ms\": " + fixed(s.median, 3) + ", \"min_ms\": " + fixed(s.min, 3) + ", \"max_ms\": " +
           fixed(s.max, 3) + "}";
}

} // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and be
        // taken for control characters. As it is, UTF-8 text passes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Sorts its own copy, so callers keep their order. The list must not be empty. An even count
// averages the middle two: 4, 1, 3, 2 gives 2.5, while 5, 1, 3 gives 3.
Stats stats_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    return Stats{median, v.front(), v.back()};
}

std::string format_table(const BenchReport& report) {
    std::string out = "renderer: " + report.renderer + "\n";
    for (const SizeResult& size : report.sizes) {
        out += std::to_string(size.width) + "x" + std::to_string(size.height) + ", milliseconds per frame\n";
        out += compared(size) ? "  shot      median       min       max   reference   ratio max diff  differing\n"
                              : "  shot      median       min       max\n";
        for (const ShotSpan& span : shot_spans()) out += table_row(std::to_string(span.shot), size, span.shot);
        // Computed from all the samples again, not from the shot rows: a median of medians would
        // be a different figure.
        out += table_row("all", size, 0);
    }
    out += "CPU side of a frame (" + std::string(cpu_frame_holds) + "): " + fixed(report.cpu_ns_per_frame, 0) + " ns\n";
    return out;
}

std::string format_json(const BenchReport& report) {
    std::ostringstream out;
    out << "{\n  \"renderer\": " << json_string(report.renderer) << ",\n  \"cpu_ns_per_frame\": " << fixed(report.cpu_ns_per_frame, 1) << ",\n  \"sizes\": [";
    for (std::size_t i = 0; i < report.sizes.size(); ++i) {
        const SizeResult& size = report.sizes[i];
        out << (i ? "," : "") << "\n    {\"width\": " << size.width << ", \"height\": " << size.height
            << ",\n     \"all\": " << json_stats(stats_of(values(size.samples, 0, false))) << ",\n     \"shots\": [";
        for (const ShotSpan& span : shot_spans()) {
            // The comma depends on the spans being numbered from 1, with shot 1 first.
            out << (span.shot > 1 ? ", " : "") << "{\"shot\": " << span.shot
                << ", \"stats\": " << json_stats(stats_of(values(size.samples, span.shot, false)));
            if (compared(size)) out << ", " << json_difference(difference_of(size.samples, span.shot));
            out << "}";
        }
        out << "],\n     \"samples\": [";
        for (std::size_t j = 0; j < size.samples.size(); ++j) {
            const Sample& s = size.samples[j];
            out << (j ? ", " : "") << "{\"time\": " << fixed(s.time, 3) << ", \"ms\": " << fixed(s.ms, 3);
            // Keys for values that were not measured are left out, not written as null.
            if (s.reference_ms) out << ", \"reference_ms\": " << fixed(*s.reference_ms, 3);
            if (s.difference) out << ", " << json_difference(*s.difference);
            out << "}";
        }
        out << "]}";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

namespace {

// A step of 1, 2 or 5 times a power of ten that cuts 0..highest into at most 8 parts.
double tick_step(double highest) {
    // Starts at the power of ten at or below an eighth of highest, which must be above zero for
    // the logarithm. For 33, 33/8 is 4.125 and the start is 1; steps 1 and 2 give 33 and 16.5
    // parts, and 5 gives 6.6, so 5 is returned.
    double step = std::pow(10.0, std::floor(std::log10(highest / 8)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (highest / (step * factor) <= 8) return step * factor;
    }
    // Ten times the start always suffices in exact arithmetic; this covers a rounding error in the
    // last test.
    return step * 10;
}

// Maps time and milliseconds to SVG units. The margins leave a plot 710 wide and 325 high, with x
// from 70 to 780.
struct Chart {
    static constexpr double width = 800, height = 400, left = 70, right = 20, top = 30, bottom = 45;
    double top_ms; // the value at the top edge: a whole number of ticks
    double x(double time) const { return left + time / sequence_end_seconds() * (width - left - right); }
    // SVG's y grows downwards, so larger times are subtracted from the bottom edge: 0 ms lands at
    // 355 and top_ms at 30.
    double y(double ms) const { return height - bottom - ms / top_ms * (height - top - bottom); }
};

// Both axes with ticks and numbers: milliseconds up the left, demo seconds along the bottom.
void draw_axes(std::ostringstream& out, const Chart& chart, double ms_step) {
    out << "<line x1=\"" << chart.left << "\" y1=\"" << chart.top << "\" x2=\"" << chart.left << "\" y2=\""
        << chart.height - chart.bottom << "\" stroke=\"black\"/>\n";
    // The half step of slack keeps the top tick when repeated adding of a step such as 0.2 drifts
    // slightly past top_ms.
    for (double ms = 0; ms <= chart.top_ms + ms_step / 2; ms += ms_step) {
        const std::string y = fixed(chart.y(ms), 1);
        out << "<line x1=\"" << chart.left - 5 << "\" y1=\"" << y << "\" x2=\"" << chart.width - chart.right << "\" y2=\""
            << y << "\" stroke=\"" << (ms == 0 ? "black" : "#eee") << "\"/>\n<text x=\"" << chart.left - 8 << "\" y=\""
            << fixed(chart.y(ms) + 4, 1) << "\" text-anchor=\"end\">" << fixed(ms, ms_step < 1 ? 1 : 0) << " ms</text>\n";
    }
    for (int seconds = 0; seconds <= sequence_end_seconds(); seconds += 10) {
        const std::string x = fixed(chart.x(seconds), 1);
        out << "<line x1=\"" << x << "\" y1=\"" << chart.height - chart.bottom << "\" x2=\"" << x << "\" y2=\""
            << chart.height - chart.bottom + 5 << "\" stroke=\"black\"/>\n<text x=\"" << x << "\" y=\""
            << chart.height - chart.bottom + 18 << "\" text-anchor=\"middle\">" << seconds << " s</text>\n";
    }
    out << "<text x=\"" << chart.width / 2 << "\" y=\"" << chart.height - 6
        << "\" text-anchor=\"middle\">demo time</text>\n<text x=\"14\" y=\"" << chart.height / 2
        << "\" transform=\"rotate(-90 14 " << chart.height / 2 << ")\" text-anchor=\"middle\">ms per frame</text>\n";
}

// With reference set, every sample must have a reference time, so call it that way only when
// compared(size) holds. Points are joined in sample order.
void draw_line(std::ostringstream& out, const Chart& chart, const SizeResult& size, const char* colour, bool reference) {
    out << "<polyline fill=\"none\"" << (reference ? " stroke-dasharray=\"6 3\"" : "") << " stroke=\"" << colour
        << "\" points=\"";
    for (const Sample& s : size.samples) {
        out << fixed(chart.x(s.time), 1) << "," << fixed(chart.y(reference ? *s.reference_ms : s.ms), 1) << " ";
    }
    out << "\"/>\n";
}

} // namespace

std::string format_svg(const BenchReport& report) {
    // Starting at 1 keeps the scale above zero even with no samples, as tick_step and Chart::y
    // need. Reference times count too, so that the dashed lines also fit.
    double highest = 1.0;
    for (const SizeResult& size : report.sizes) {
        for (const Sample& s : size.samples) highest = std::max({highest, s.ms, s.reference_ms.value_or(0.0)});
    }
    const double step = tick_step(highest);
    // Rounds up to a whole number of ticks: a highest of 33 with step 5 puts the top edge at 35.
    const Chart chart{std::ceil(highest / step) * step};
    const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd"};
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << chart.width << "\" height=\"" << chart.height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // SVG paints in document order, so the axes and shot marks come first and the curves lie over
    // them.
    draw_axes(out, chart, step);
    for (const ShotSpan& span : shot_spans()) {
        out << "<line x1=\"" << chart.x(span.start) << "\" y1=\"" << chart.top << "\" x2=\"" << chart.x(span.start)
            << "\" y2=\"" << chart.height - chart.bottom << "\" stroke=\"#bbb\" stroke-dasharray=\"4 3\"/>\n<text x=\""
            << chart.x(span.start) + 4 << "\" y=\"" << chart.top - 8 << "\">shot " << span.shot << "</text>\n";
    }
    for (std::size_t i = 0; i < report.sizes.size(); ++i) {
        const SizeResult& size = report.sizes[i];
        draw_line(out, chart, size, colours[i % 4], false);
        // The reference shader of a comparison, dashed in the same colour.
        if (compared(size)) draw_line(out, chart, size, colours[i % 4], true);
        // One legend line per size, 16 units apart: the first at y 46, the next at 62.
        const double label_y = chart.top + 16.0 * static_cast<double>(i + 1);
        out << "<text x=\"" << chart.left + 10 << "\" y=\"" << label_y << "\" fill=\"" << colours[i % 4]
            << "\">" << size.width << "x" << size.height << (compared(size) ? " (dashed: reference)" : "") << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace tovira::tools
