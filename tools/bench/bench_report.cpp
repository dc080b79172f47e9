#include "bench/bench_report.h"

#include "shots.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace tovira::tools {
namespace {

std::string fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::vector<double> values(const std::vector<Sample>& samples, int shot, bool reference) {
    std::vector<double> out;
    for (const Sample& s : samples) {
        if (shot != 0 && shot_at(s.time) != shot) continue;
        if (reference && !s.reference_ms) continue;
        out.push_back(reference ? *s.reference_ms : s.ms);
    }
    return out;
}

bool compared(const SizeResult& size) {
    return !size.samples.empty() && size.samples.front().reference_ms.has_value();
}

std::string table_row(const std::string& label, const SizeResult& size, int shot) {
    const Stats fast = stats_of(values(size.samples, shot, false));
    char line[160];
    if (compared(size)) {
        const Stats reference = stats_of(values(size.samples, shot, true));
        std::snprintf(line, sizeof line, "  %-6s %9.1f %9.1f %9.1f %11.1f %7.2f\n", label.c_str(), fast.median, fast.min,
                      fast.max, reference.median, reference.median / fast.median);
    } else {
        std::snprintf(line, sizeof line, "  %-6s %9.1f %9.1f %9.1f\n", label.c_str(), fast.median, fast.min, fast.max);
    }
    return line;
}

std::string json_stats(const Stats& s) {
    return "{\"median_ms\": " + fixed(s.median, 3) + ", \"min_ms\": " + fixed(s.min, 3) + ", \"max_ms\": " +
           fixed(s.max, 3) + "}";
}

} // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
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
        out += compared(size) ? "  shot      median       min       max   reference   ratio\n"
                              : "  shot      median       min       max\n";
        for (const ShotSpan& span : shot_spans()) out += table_row(std::to_string(span.shot), size, span.shot);
        out += table_row("all", size, 0);
    }
    out += "CPU side of a frame (update + render, GPU work excluded): " + fixed(report.cpu_ns_per_frame, 0) + " ns\n";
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
            out << (span.shot > 1 ? ", " : "") << "{\"shot\": " << span.shot
                << ", \"stats\": " << json_stats(stats_of(values(size.samples, span.shot, false))) << "}";
        }
        out << "],\n     \"samples\": [";
        for (std::size_t j = 0; j < size.samples.size(); ++j) {
            const Sample& s = size.samples[j];
            out << (j ? ", " : "") << "{\"time\": " << fixed(s.time, 3) << ", \"ms\": " << fixed(s.ms, 3);
            if (s.reference_ms) out << ", \"reference_ms\": " << fixed(*s.reference_ms, 3);
            out << "}";
        }
        out << "]}";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

std::string format_svg(const BenchReport& report) {
    constexpr double width = 800, height = 400, left = 60, right = 20, top = 30, bottom = 40;
    double highest = 1.0;
    for (const SizeResult& size : report.sizes) {
        for (const Sample& s : size.samples) highest = std::max({highest, s.ms, s.reference_ms.value_or(0.0)});
    }
    const auto x = [&](double time) { return left + time / sequence_end_seconds() * (width - left - right); };
    const auto y = [&](double ms) { return height - bottom - ms / highest * (height - top - bottom); };
    const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd"};
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    for (const ShotSpan& span : shot_spans()) {
        out << "<line x1=\"" << x(span.start) << "\" y1=\"" << top << "\" x2=\"" << x(span.start) << "\" y2=\""
            << height - bottom << "\" stroke=\"#bbb\" stroke-dasharray=\"4 3\"/>\n<text x=\"" << x(span.start) + 4
            << "\" y=\"" << top - 8 << "\">shot " << span.shot << "</text>\n";
    }
    out << "<line x1=\"" << left << "\" y1=\"" << height - bottom << "\" x2=\"" << width - right << "\" y2=\""
        << height - bottom << "\" stroke=\"black\"/>\n<text x=\"" << width / 2 << "\" y=\"" << height - 10
        << "\" text-anchor=\"middle\">demo time (s)</text>\n<text x=\"14\" y=\"" << height / 2
        << "\" transform=\"rotate(-90 14 " << height / 2 << ")\" text-anchor=\"middle\">ms per frame (max "
        << fixed(highest, 1) << ")</text>\n";
    for (std::size_t i = 0; i < report.sizes.size(); ++i) {
        const SizeResult& size = report.sizes[i];
        out << "<polyline fill=\"none\" stroke=\"" << colours[i % 4] << "\" points=\"";
        for (const Sample& s : size.samples) out << fixed(x(s.time), 1) << "," << fixed(y(s.ms), 1) << " ";
        out << "\"/>\n";
        if (compared(size)) {
            // The reference shader of a comparison, dashed in the same colour.
            out << "<polyline fill=\"none\" stroke-dasharray=\"6 3\" stroke=\"" << colours[i % 4] << "\" points=\"";
            for (const Sample& s : size.samples) out << fixed(x(s.time), 1) << "," << fixed(y(*s.reference_ms), 1) << " ";
            out << "\"/>\n";
        }
        out << "<text x=\"" << left + 10 << "\" y=\"" << top + 16 * (i + 1) << "\" fill=\"" << colours[i % 4] << "\">"
            << size.width << "x" << size.height << (compared(size) ? " (dashed: reference)" : "") << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace tovira::tools
