/*
 * Turns the records of played runs into the forms a reader or a later step needs: CSV, a progress
 * line, a text table, a summary and an SVG chart. writeCsv and readCsv are a pair that must agree
 * on header, column order and separators, because careers played in child processes reach the text
 * and the chart only through them. Nothing is kept between calls. Bad CSV input throws CareerError
 * with source and line, while the writers leave checking the stream to their caller.
 */
#include "playtest/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <numeric>
#include <ostream>
#include <sstream>

namespace hg::playtest {
namespace {

// Written as the first line and compared whole on reading. Its 13 names stand in the order
// writeCsv prints and readCsv indexes, so a new column means changing all three and the field
// count.
const char* const kHeader = "run,seconds,kills,score,best,level,events,penalty,kill_count,banked,weapons,upgrades,cause";

// Spaces, not commas, so a list stays within one CSV field: events 1 and 2 give "1 2", and no
// events an empty field.
std::string joined(const std::vector<int>& values) {
    std::string s;
    for (int v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

// "item:price item:price", in the order bought.
std::string joined(const std::vector<Purchase>& bought) {
    std::string s;
    for (const Purchase& p : bought) s += (s.empty() ? "" : " ") + p.item + ":" + std::to_string(p.price);
    return s;
}

// Many purchases of one thing read better as a count: "wall x3 missiles x1".
std::string tally(const std::vector<Purchase>& bought) {
    // A vector rather than a map keeps the items in the order they were first bought.
    std::vector<std::pair<std::string, int>> counts;
    for (const Purchase& p : bought) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == p.item; });
        if (it == counts.end()) counts.emplace_back(p.item, 1);
        else ++it->second;
    }
    std::string s;
    // A single purchase shows only its name: three walls and one missiles give "wall x3 missiles".
    for (const auto& [item, n] : counts) s += (s.empty() ? "" : " ") + item + (n > 1 ? " x" + std::to_string(n) : "");
    return s.empty() ? "-" : s;
}

// snprintf rounds and stays within the buffer: 61.237 with 2 decimals gives "61.24".
std::string fixed(double v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Splits at every comma, with no quoting, so a comma inside a cause or an item name would make one
// field too many and readCsv would refuse the row.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, ',')) out.push_back(f);
    // getline yields nothing after a final comma: "a,b," gives two fields, and this adds the empty
    // third. Without it a row with an empty cause would count 12 fields.
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

// Text only partly a number ("12x": 2 of 3 characters used) falls through to the throw below, as
// do empty and overflowing text, for which stoi throws.
int toInt(const std::string& s, const std::string& where) {
    std::size_t used = 0;
    try {
        const int v = std::stoi(s, &used);
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    throw CareerError(where + ": expected an integer, got \"" + s + "\"");
}

// Undoes joined() for purchases. Words are split at white space, so an item name must hold none;
// an empty field gives an empty list.
std::vector<Purchase> purchases(const std::string& s, const std::string& where) {
    std::vector<Purchase> out;
    std::stringstream words(s);
    std::string w;
    while (words >> w) {
        // The last colon parts name and price, so a name may hold colons itself: "a:b:30" is item
        // "a:b" at price 30.
        const std::size_t colon = w.rfind(':');
        if (colon == std::string::npos) throw CareerError(where + ": expected item:price, got \"" + w + "\"");
        out.push_back({w.substr(0, colon), toInt(w.substr(colon + 1), where)});
    }
    return out;
}

// Mean length of the runs from index from up to but not including to; an empty range gives 0
// instead of dividing by zero.
double mean(const std::vector<RunRecord>& runs, std::size_t from, std::size_t to) {
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += runs[i].seconds;
    return sum / static_cast<double>(to - from);
}

}  // namespace

void writeCsv(std::ostream& out, const std::vector<RunRecord>& runs) {
    out << kHeader << '\n';
    for (const RunRecord& r : runs)
        out << r.run << ',' << fixed(r.seconds, 2) << ',' << r.kills << ',' << r.score << ',' << r.best << ',' << r.level
            << ',' << joined(r.events) << ',' << r.penalty << ',' << r.killCount << ',' << r.banked << ','
            << joined(r.weapons) << ',' << joined(r.upgrades) << ',' << r.cause << '\n';
}

std::vector<RunRecord> readCsv(std::istream& in, const std::string& source) {
    std::string line;
    // A file that could not be opened fails this first read, so it gets the same message as one
    // with a wrong header.
    if (!std::getline(in, line) || line != kHeader) throw CareerError(source + ":1: not a playtest report");
    std::vector<RunRecord> runs;
    for (int n = 2; std::getline(in, line); ++n) {
        const std::string where = source + ":" + std::to_string(n);
        const std::vector<std::string> f = fields(line);
        if (f.size() != 13) throw CareerError(where + ": expected 13 fields, got " + std::to_string(f.size()));
        RunRecord r;
        r.run = toInt(f[0], where);
        try {
            r.seconds = std::stod(f[1]);
        } catch (const std::exception&) {
            throw CareerError(where + ": expected seconds, got \"" + f[1] + "\"");
        }
        r.kills = toInt(f[2], where);
        r.score = toInt(f[3], where);
        r.best = toInt(f[4], where);
        r.level = toInt(f[5], where);
        std::stringstream events(f[6]);
        for (std::string e; events >> e;) r.events.push_back(toInt(e, where));
        r.penalty = toInt(f[7], where);
        r.killCount = toInt(f[8], where);
        r.banked = toInt(f[9], where);
        r.weapons = purchases(f[10], where);
        r.upgrades = purchases(f[11], where);
        r.cause = f[12];
        runs.push_back(std::move(r));
    }
    return runs;
}

// runs is the planned total, not the number played so far. The line has no line break; the caller
// adds it.
std::string progressLine(const std::string& skill, const RunRecord& r, int runs) {
    std::ostringstream s;
    s << skill << " run " << r.run << "/" << runs << ": " << fixed(r.seconds, 1) << " s, " << r.kills << " kills, score "
      << r.score << ", level " << r.level << ", events " << (r.events.empty() ? "-" : joined(r.events)) << ", penalty "
      << r.penalty << ", bought " << tally(r.weapons) << ", upgrades " << tally(r.upgrades) << "; lost to " << r.cause;
    return s.str();
}

void writeText(std::ostream& out, const std::vector<CareerResult>& careers, std::uint64_t seed) {
    out << "Playtest report, seed " << seed << ": one career of consecutive runs per skill, each on a new store.\n"
        << "length: game seconds from the start of play to the home's fall; score: the run's earned score;\n"
        << "level: 1, and one more at each level change (boss events 2 to 4) the career has seen;\n"
        << "events: the boss events the run started; penalty: kills taken back for bosses left alive;\n"
        << "count: the whole-game kill count after the run; banked: banked score after the shop.\n";
    for (const CareerResult& c : careers) {
        out << "\n== " << c.skill << " ==\n";
        char line[256];
        // The column widths repeat those of the row format below; change both or the headings
        // drift off their columns.
        std::snprintf(line, sizeof line, "%4s %8s %6s %6s %5s %7s %7s %6s %7s  %s\n", "run", "length", "kills", "score",
                      "level", "events", "penalty", "count", "banked", "bought in the run | upgrades | lost to");
        out << line;
        for (const RunRecord& r : c.runs) {
            // The string joined() returns lives until the end of this whole statement, so its
            // c_str() is still valid while snprintf reads it.
            std::snprintf(line, sizeof line, "%4d %8.1f %6d %6d %5d %7s %7d %6d %7d  ", r.run, r.seconds, r.kills, r.score,
                          r.level, r.events.empty() ? "-" : joined(r.events).c_str(), r.penalty, r.killCount, r.banked);
            // Purchases and cause can be of any length, so they go straight to the stream and not
            // through the fixed buffer.
            out << line << tally(r.weapons) << " | " << tally(r.upgrades) << " | " << r.cause << '\n';
        }
    }
    out << '\n';
    writeSummary(out, careers);
}

void writeSummary(std::ostream& out, const std::vector<CareerResult>& careers) {
    for (const CareerResult& c : careers) {
        const std::vector<RunRecord>& runs = c.runs;
        // The first and last run are read below, so a career needs at least one.
        if (runs.empty()) continue;
        const std::size_t n = runs.size();
        // 30 runs compare runs 1 to 10 with runs 21 to 30. Two runs would give a third of 0, so it
        // is at least 1; with a single run both means are that run.
        const std::size_t third = std::max<std::size_t>(1, n / 3);
        int longer = 0;
        int events = 0;
        std::size_t upgrades = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && runs[i].seconds > runs[i - 1].seconds) ++longer;
            // The highest boss event number seen, not a count; 0 when no run started one.
            for (int e : runs[i].events) events = std::max(events, e);
            upgrades += runs[i].upgrades.size();
        }
        // Of equally long runs the first is named.
        const auto longest = std::max_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
        out << c.skill << ": " << n << " runs; first run " << fixed(runs[0].seconds, 0) << " s"
            << (runs[0].events.empty() ? "" : " (boss event " + joined(runs[0].events) + ")") << "; mean of the first "
            << third << " " << fixed(mean(runs, 0, third), 0) << " s, of the last " << third << " "
            << fixed(mean(runs, n - third, n), 0) << " s; longest " << fixed(longest->seconds, 0) << " s (run "
            << longest->run << "); " << longer << " of " << n - 1 << " runs longer than the one before; level "
            << runs.back().level << ", boss events up to " << events << "; " << upgrades << " upgrades; kill count "
            << runs.back().killCount << "\n";
    }
}

void writeSvg(std::ostream& out, const std::vector<CareerResult>& careers) {
    // Two charts over the run number, one above the other: run length, then level.
    const double width = 900, left = 70, right = 150, chartHeight = 260, gap = 70, top = 50;
    const double plotWidth = width - left - right;
    // Starting at 1 run and 60 seconds keeps both axes usable without any data: the length axis
    // spans at least a minute, so y below never divides by zero.
    std::size_t runs = 1;
    double longest = 60;
    for (const CareerResult& c : careers) {
        runs = std::max(runs, c.runs.size());
        for (const RunRecord& r : c.runs) longest = std::max(longest, r.seconds);
    }
    // Round the length axis up to whole minutes, so the grid lines read as minutes.
    const double minutes = std::ceil(longest / 60.0);
    // A longest run of 130 s gives 3 minutes, so the axis ends at 180 s.
    const double maxSeconds = minutes * 60.0;
    // Colours and dashes both tell the careers apart, so lines that lie on each other still show.
    const char* const colours[] = {"#2a7ab0", "#d9822b", "#5a9a3a", "#8a4fb0"};
    const char* const dashes[] = {"none", "8 4", "2 3", "12 3 2 3"};
    // Run numbers start at 1, so the first run stands on the left edge and the last on the right:
    // of 30 runs, run 1 is at 70 and run 30 at 750. A lone run stands in the middle, which also
    // avoids dividing by zero.
    const auto x = [&](double run) { return left + (runs > 1 ? (run - 1) / static_cast<double>(runs - 1) : 0.5) * plotWidth; };
    const double height = top + 2 * chartHeight + gap + 50;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << left << "\" y=\"24\" font-size=\"16\">Run length and level over the career</text>\n";
    // A chart's grid lines stand at whole units of `unit` (a minute, a level) from `low` to `high`.
    struct Chart {
        const char* title;
        double y0;
        double low;
        double high;
        double unit;
        // A plain function pointer is enough because the lambdas below capture nothing.
        double (*value)(const RunRecord&);
    };
    // The length axis grows with the data, while the level axis stays at 1 to 4 whatever the
    // careers reached.
    const Chart charts[] = {
        {"run length (minutes)", top, 0, maxSeconds, 60, [](const RunRecord& r) { return r.seconds; }},
        {"level", top + chartHeight + gap, 1, 4, 1, [](const RunRecord& r) { return static_cast<double>(r.level); }},
    };
    for (const Chart& ch : charts) {
        // SVG counts y downwards, so the value is taken off the bottom edge: on a 180 s axis 90 s
        // lies 130 above the bottom, halfway up the 260 high chart.
        const auto y = [&](double v) { return ch.y0 + chartHeight - (v - ch.low) / (ch.high - ch.low) * chartHeight; };
        out << "<text x=\"" << left << "\" y=\"" << ch.y0 - 8 << "\" font-weight=\"bold\">" << ch.title << "</text>\n";
        const int ticks = static_cast<int>(std::lround((ch.high - ch.low) / ch.unit));
        // Thins the grid on long axes: 25 minutes give a line every 2 minutes, and up to 19 every
        // minute has its own.
        const int step = std::max(1, ticks / 10);
        for (int t = 0; t <= ticks; t += step) {
            const double v = ch.low + ch.unit * t;
            out << "<line x1=\"" << left << "\" x2=\"" << left + plotWidth << "\" y1=\"" << y(v) << "\" y2=\"" << y(v)
                << "\" stroke=\"#dddddd\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y(v) + 4 << "\" text-anchor=\"end\">"
                << std::lround(v / ch.unit) << "</text>\n";
        }
        // The same thinning for run numbers: 30 runs are labelled 1, 4, 7 and so on to 28.
        const int runStep = std::max<int>(1, static_cast<int>(runs) / 10);
        for (int run = 1; run <= static_cast<int>(runs); run += runStep)
            out << "<text x=\"" << x(run) << "\" y=\"" << ch.y0 + chartHeight + 16 << "\" text-anchor=\"middle\">" << run
                << "</text>\n";
        out << "<text x=\"" << left + plotWidth / 2 << "\" y=\"" << ch.y0 + chartHeight + 34
            << "\" text-anchor=\"middle\" fill=\"#666666\">run</text>\n";
        for (std::size_t i = 0; i < careers.size(); ++i) {
            // Colours and dashes share the index and repeat from the fifth career on.
            const char* colour = colours[i % 4];
            out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" stroke-dasharray=\"" << dashes[i % 4]
                << "\" points=\"";
            for (const RunRecord& r : careers[i].runs) out << x(r.run) << ',' << y(ch.value(r)) << ' ';
            out << "\"/>\n";
            // Dots mark the single runs; a career of one run has no line to draw and shows only as
            // its dot.
            for (const RunRecord& r : careers[i].runs)
                out << "<circle cx=\"" << x(r.run) << "\" cy=\"" << y(ch.value(r)) << "\" r=\"3\" fill=\"" << colour << "\"/>\n";
        }
    }
    // The legend stands in the right margin, beside the upper chart, one row of 22 per career, in
    // the same colours as the lines.
    for (std::size_t i = 0; i < careers.size(); ++i) {
        const double ly = top + 20 + 22 * static_cast<double>(i);
        out << "<rect x=\"" << width - right + 20 << "\" y=\"" << ly - 10 << "\" width=\"14\" height=\"14\" fill=\""
            << colours[i % 4] << "\"/>\n<text x=\"" << width - right + 40 << "\" y=\"" << ly + 2 << "\">" << careers[i].skill
            << "</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace hg::playtest
