/*
 * Writes, reads and draws what careers leave behind: a CSV per career, one run's timeline, the
 * study's description, and from these a text report, four SVG pictures and an HTML page.
 * writeReport loads the files back, has `figures` gather them by skill, and passes the same data
 * to each writer, so text and pictures agree. Careers come from separate processes or folders,
 * which is why the files are the only source. Readers and writers share the header constants and
 * the order of columns, and must change together. Failures are thrown as CareerError.
 */
#include "playtest/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace hg::playtest {
namespace {

// The column order that writeCsv and readCsv both follow. readCsv compares the whole line, so a
// renamed or moved column makes older files unreadable instead of misread.
const char* const kHeader =
    "run,seconds,kills,score,best,level,events,event_times,penalty,kill_count,earned,banked,crystals,cheapest,gifts,taps,"
    "missed,weapons,upgrades,damage,cause";
// The number of names in kHeader. readCsv refuses a row of another length before it picks out
// fields by position.
constexpr std::size_t kFields = 21;
const char* const kTimelineHeader = "at,health,alive,kills,bought";

// The stages of a career a report compares: run 1, the first few, and on by tens.
struct Stage {
    // Both ends belong to the stage, and runs count from 1.
    int first;
    int last;
};
// Cuts the stages to the runs played: 8 runs give 1, 2-5 and 6-8, while 45 give the five fixed
// stages and 31-45. One run or more yields a first stage, which writeSummary reads without asking.
std::vector<Stage> stagesOf(int runs) {
    std::vector<Stage> out;
    for (Stage s : {Stage{1, 1}, Stage{2, 5}, Stage{6, 10}, Stage{11, 20}, Stage{21, 30}})
        if (s.first <= runs) out.push_back({s.first, std::min(s.last, runs)});
    if (runs > 30) out.push_back({31, runs});
    return out;
}
// A stage cut down to a single run reads "run 2" and not "runs 2-2".
std::string stageName(Stage s) {
    return s.first == s.last ? "run " + std::to_string(s.first) : "runs " + std::to_string(s.first) + "-" + std::to_string(s.last);
}

std::string fixed(double v, int decimals) {
    // snprintf keeps within the buffer: a text longer than 31 characters would be cut.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Adds a word to a list of words with a separator between them.
void addWord(std::string& list, const std::string& word, const char* sep = " ") {
    if (!list.empty()) list += sep;
    list += word;
}

// `f` turns one value into text. An empty list gives an empty string. The default separator is a
// space because these lists sit inside CSV fields, where a comma would start a new one.
template <class T, class F>
std::string joined(const std::vector<T>& values, F f, const char* sep = " ") {
    std::string s;
    for (const T& v : values) addWord(s, f(v), sep);
    return s;
}
std::string joinedInts(const std::vector<int>& v) {
    return joined(v, [](int i) { return std::to_string(i); });
}
// "item:price item:price", in the order bought.
std::string joinedPurchases(const std::vector<Purchase>& v) {
    return joined(v, [](const Purchase& p) { return p.item + ":" + std::to_string(p.price); });
}
std::string joinedDamage(const std::vector<std::pair<std::string, int>>& v) {
    return joined(v, [](const auto& d) { return d.first + ":" + std::to_string(d.second); });
}

// Many purchases of one thing read better as a count: "wall x3 missiles x1".
std::string tally(const std::vector<Purchase>& bought) {
    // A list and not a map, to keep the order in which things were first bought.
    std::vector<std::pair<std::string, int>> counts;
    for (const Purchase& p : bought) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == p.item; });
        if (it == counts.end()) counts.emplace_back(p.item, 1);
        else ++it->second;
    }
    std::string s;
    // A thing bought once stands without a count: wall, wall, wall, missiles gives "wall x3
    // missiles".
    for (const auto& [item, n] : counts) addWord(s, n > 1 ? item + " x" + std::to_string(n) : item);
    return s.empty() ? "-" : s;
}

// Splits at each comma and knows no quotes, so no value written to these files may hold a comma.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, ',')) out.push_back(f);
    // getline reports no empty field after a final comma. "1.00,0.500,3,0," is a timeline row with
    // nothing bought and needs this to come out as 5 fields.
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

// A whole field read as a number by `parse` (std::stoi, std::stod), or one message.
template <class Parse>
auto toNumber(const std::string& s, const std::string& where, Parse parse, const char* what) {
    // Counts the characters the parser used. "12x" stops after 2 of 3 and is refused, although
    // std::stoi alone would take it as 12.
    std::size_t used = 0;
    try {
        const auto v = parse(s, &used);
        // Text that parses only in part and text that makes the parser throw both fall through to
        // the same message.
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    throw CareerError(where + ": expected " + what + ", got \"" + s + "\"");
}
// The lambda is needed because std::stoi is overloaded, and its bare name could not be passed as
// the template's argument.
int toInt(const std::string& s, const std::string& where) {
    return toNumber(s, where, [](const std::string& t, std::size_t* used) { return std::stoi(t, used); }, "an integer");
}
double toDouble(const std::string& s, const std::string& where) {
    return toNumber(s, where, [](const std::string& t, std::size_t* used) { return std::stod(t, used); }, "a number");
}

// "name:n name:n": purchases or damage.
std::vector<std::pair<std::string, int>> pairs(const std::string& s, const std::string& where) {
    std::vector<std::pair<std::string, int>> out;
    std::stringstream words(s);
    std::string w;
    while (words >> w) {
        // The last colon divides, so a name may hold colons itself: "a:b:3" is the name "a:b" with
        // 3. Spaces separate the entries, so a name cannot contain one.
        const std::size_t colon = w.rfind(':');
        if (colon == std::string::npos) throw CareerError(where + ": expected name:number, got \"" + w + "\"");
        out.emplace_back(w.substr(0, colon), toInt(w.substr(colon + 1), where));
    }
    return out;
}
std::vector<Purchase> purchases(const std::string& s, const std::string& where) {
    std::vector<Purchase> out;
    for (auto& [item, price] : pairs(s, where)) out.push_back({item, price});
    return out;
}

// Takes a copy because it sorts. An even count averages the middle two, so 10, 20, 40, 90 gives
// 30. An empty list gives 0, so callers that must tell it from a real 0 test for it first.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Texts wrapped at `width` columns, later lines indented by `indent`.
std::string wrapped(const std::string& text, std::size_t width, std::size_t indent) {
    std::string out;
    // The first line keeps the spaces the text begins with; between words, runs of white space
    // shrink to one space.
    std::string line(text.find_first_not_of(" ") == std::string::npos ? 0 : text.find_first_not_of(" "), ' ');
    std::stringstream words(text);
    for (std::string w; words >> w;) {
        // Words are never cut, so one longer than the width makes a line that is too long.
        if (!line.empty() && line.size() + 1 + w.size() > width) {
            out += line + "\n";
            line = std::string(indent, ' ');
        }
        line += (line.empty() || line.back() == ' ' ? "" : " ") + w;
    }
    return out + line + "\n";
}

std::string seedList(const std::vector<std::uint64_t>& seeds) {
    // Runs of consecutive seeds as ranges: "1-8", "1-3 7".
    std::string s;
    for (std::size_t i = 0; i < seeds.size();) {
        // `j` ends on the last seed of an unbroken ascending run that starts at `i`, and the loop
        // goes on behind it.
        std::size_t j = i;
        while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
        addWord(s, j > i ? std::to_string(seeds[i]) + "-" + std::to_string(seeds[j]) : std::to_string(seeds[i]));
        i = j + 1;
    }
    return s;
}

// For text between tags. Quotes stay as they are, so the result is not fit for an attribute's
// value.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

// ---- The figures every part of the report reads -----------------------------------

struct SkillFigures {
    std::string skill;
    // Pointers into the list given to `figures`, which must outlive these and must not grow or
    // move.
    std::vector<const CareerResult*> careers;
    std::vector<std::vector<double>> stageLengths;  // by stage: every run's length
    int runs = 0;
    // Runs that ended at the time limit.
    int capped = 0;
    // Runs in which at least one upgrade was bought, however many there were.
    int withUpgrade = 0;
    double longest = 0.0;
    std::vector<double> firstEvent;   // run 1: seconds to the first boss event, per seed that met it
    int secondInRun1 = 0;             // seeds whose run 1 met the second event
    // The highest number of a boss event met in a run, not how many were met.
    int mostEvents = 0;
};

// The opening words of the cause are the only mark a CSV keeps of a capped run. With another
// wording there, no run would count as capped.
bool capped(const RunRecord& r) { return r.cause.rfind("time limit", 0) == 0; }

// Gathers each skill's numbers once for all tables, in the study's order of skills. A skill
// without careers still gets an entry with zeros and empty stages.
std::vector<SkillFigures> figures(const Study& study, const std::vector<CareerResult>& careers) {
    const std::vector<Stage> stages = stagesOf(study.runs);
    std::vector<SkillFigures> out;
    for (const std::string& skill : study.skills) {
        SkillFigures f{.skill = skill};
        // One list per stage even if it stays empty, so table rows have as many cells as the
        // heading and an index means the same stage everywhere.
        f.stageLengths.resize(stages.size());
        for (const CareerResult& c : careers) {
            if (c.skill != skill) continue;
            f.careers.push_back(&c);
            for (const RunRecord& r : c.runs) {
                // Stages do not overlap, so a run lands in at most one.
                for (std::size_t s = 0; s < stages.size(); ++s)
                    if (r.run >= stages[s].first && r.run <= stages[s].last) f.stageLengths[s].push_back(r.seconds);
                ++f.runs;
                f.capped += capped(r);
                f.withUpgrade += !r.upgrades.empty();
                f.longest = std::max(f.longest, r.seconds);
                for (int e : r.events) f.mostEvents = std::max(f.mostEvents, e);
            }
            // The rest looks at the career's first run, which an empty CSV does not have.
            if (c.runs.empty()) continue;
            const RunRecord& first = c.runs.front();
            // Events and their times are read from two separate columns that may differ in length,
            // so both bound the loop.
            for (std::size_t i = 0; i < first.events.size() && i < first.eventTimes.size(); ++i)
                if (first.events[i] == 1) f.firstEvent.push_back(first.eventTimes[i]);
            // Adds 1 for the seed if event 2 occurred at all, however often it is listed.
            f.secondInRun1 += std::count(first.events.begin(), first.events.end(), 2) > 0;
        }
        out.push_back(std::move(f));
    }
    return out;
}

// The median with the shortest and longest: 30, 60, 75 gives "60 (30-75)". An empty list gives
// "-", since there is no smallest element to read.
std::string range(const std::vector<double>& v) {
    if (v.empty()) return "-";
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return fixed(median(v), 0) + " (" + fixed(*lo, 0) + "-" + fixed(*hi, 0) + ")";
}

// Each stage's median at least the one before: no wall.
bool rising(const SkillFigures& f) {
    // Equal medians pass; 60, 90, 80 fails at the third. A stage without runs is passed over, and
    // as the one before another it counts as 0.
    for (std::size_t s = 1; s < f.stageLengths.size(); ++s)
        if (!f.stageLengths[s].empty() && median(f.stageLengths[s]) < median(f.stageLengths[s - 1])) return false;
    return true;
}

// One wrapped paragraph per skill, used for the text report, the HTML page and the terminal alike.
void writeSummary(std::ostream& out, const std::vector<SkillFigures>& all) {
    for (const SkillFigures& f : all) {
        // Without runs the share of upgrades would divide by zero.
        if (f.runs == 0) continue;
        const int seeds = static_cast<int>(f.careers.size());
        out << wrapped(f.skill + ": " + std::to_string(seeds) + " careers, " + std::to_string(f.runs) +
                           " runs; run 1 " + range(f.stageLengths[0]) + " s, first boss event at " + range(f.firstEvent) +
                           " s, second in run 1 on " + std::to_string(f.secondInRun1) + " of " + std::to_string(seeds) +
                           " seeds; at the time limit " + std::to_string(f.capped) + " of " + std::to_string(f.runs) +
                           "; an upgrade bought in " + fixed(100.0 * f.withUpgrade / f.runs, 0) + " % of runs; longest " +
                           fixed(f.longest, 0) + " s; boss events up to " + std::to_string(f.mostEvents) +
                           "; stage medians " + (rising(f) ? "rising" : "falling somewhere (a wall)"),
                       118, 2);
    }
}

void writeStageTable(std::ostream& out, const Study& study, const std::vector<SkillFigures>& all) {
    const std::vector<Stage> stages = stagesOf(study.runs);
    // Heading and rows use the same widths, 9 and then 17 after a space. Change them together or
    // the columns drift apart.
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-9s", "skill");
    out << cell;
    for (Stage s : stages) {
        std::snprintf(cell, sizeof cell, " %17s", stageName(s).c_str());
        out << cell;
    }
    out << '\n';
    for (const SkillFigures& f : all) {
        std::snprintf(cell, sizeof cell, "%-9s", f.skill.c_str());
        out << cell;
        for (const std::vector<double>& v : f.stageLengths) {
            std::snprintf(cell, sizeof cell, " %17s", range(v).c_str());
            out << cell;
        }
        out << '\n';
    }
}

void writeText(std::ostream& out, const Study& study, const std::vector<CareerResult>& careers,
               const std::vector<SkillFigures>& all) {
    // Wrapped by hand to 118 columns, as the result is a plain text file.
    out << wrapped("Playtest report: " + std::to_string(study.runs) + " runs a career, seeds " + seedList(study.seeds) +
                       ", skills " + joined(study.skills, [](const std::string& s) { return s; }) + "; runs end at " +
                       fixed(study.maxRunSeconds, 0) + " s, the bot then stops firing.",
                   118, 0)
        << "length: game seconds from the start of play to the home's fall. A stage's figure is the median of its\n"
        << "runs' lengths over every seed, the shortest and the longest in brackets.\n\n";
    writeStageTable(out, study, all);
    out << '\n';
    writeSummary(out, all);
    out << "\nPer run: lvl the level reached (1, and one more at each level change, boss events 2 to 4); events the\n"
        << "boss events begun, @ seconds into the run; pen kills taken back for bosses left alive; count the whole-game\n"
        << "kill count; earned and banked the shop's score the run added and what was left after the shop; cry crystals\n"
        << "after the shop; low the cheapest score price the shop showed (- every row at MAX); taps and the taps that\n"
        << "missed their button; lost to: the home's health lost in its last ten seconds, by kind.\n";
    for (const CareerResult& c : careers) {
        out << "\n== " << c.skill << ", seed " << c.seed << " ==\n";
        // Holds one row. The heading's format and the rows' format below have the same widths,
        // about 107 columns in all; a wider column needs room here, or snprintf cuts the row and
        // its line break.
        char line[160];
        std::snprintf(line, sizeof line, "%4s %7s %5s %6s %3s %-24s %4s %6s %6s %6s %4s %5s %4s %4s %5s\n", "run", "length",
                      "kills", "score", "lvl", "events", "pen", "count", "earned", "banked", "cry", "low", "gift", "taps",
                      "miss");
        out << line;
        for (const RunRecord& r : c.runs) {
            // Number and second of each event, as in "1@45 2@130", with "?" where the file has no
            // time for it.
            std::string events;
            for (std::size_t i = 0; i < r.events.size(); ++i)
                addWord(events, std::to_string(r.events[i]) + "@" + (i < r.eventTimes.size() ? fixed(r.eventTimes[i], 0) : "?"));
            // The string made for the cheapest price lives until this call is over, so its c_str()
            // may be passed. A negative price means there was none to show.
            std::snprintf(line, sizeof line, "%4d %7.1f %5d %6d %3d %-24s %4d %6d %6d %6d %4d %5s %4d %4d %5d\n", r.run,
                          r.seconds, r.kills, r.score, r.level, events.empty() ? "-" : events.c_str(), r.penalty,
                          r.killCount, r.earned, r.banked, r.crystals,
                          r.cheapest < 0 ? "-" : std::to_string(r.cheapest).c_str(), r.gifts, r.taps, r.missed);
            out << line
                << wrapped("     bought " + tally(r.weapons) + "; upgrades " + tally(r.upgrades) + "; lost to " + r.cause,
                           118, 7);
        }
    }
}

// ---- Pictures -----------------------------------------------------------------------

const char* const kColours[] = {"#2a7ab0", "#d9822b", "#5a9a3a", "#8a4fb0", "#b03a48", "#4a4a4a"};
// One colour per boss event, 1 to 4, at the event's number less one. Callers clamp the number
// first so that an odd one stays inside the array.
const char* const kEventColours[] = {"#e0a000", "#d04020", "#9030c0", "#101010"};

// A chart area with linear axes, and the SVG text it collects.
struct Chart {
    // The drawing area in pixels, without the labels around it.
    double left, top, width, height;
    // The range of values that fills the area.
    double x0, x1, y0, y1;
    // Maps a value to a pixel. If the range is empty, as for the run axis of a one-run study, the
    // point goes to the middle and nothing is divided by zero.
    double x(double v) const { return left + (x1 > x0 ? (v - x0) / (x1 - x0) : 0.5) * width; }
    // Turned over, because y grows downwards in SVG. With top 50, height 380 and a range of 0 to
    // 10, the value 0 lies at 430 and 10 at 50.
    double y(double v) const { return top + height - (y1 > y0 ? (v - y0) / (y1 - y0) : 0.5) * height; }
};

// Rounds the step up to 1, 2, 5 or 10 times a power of ten. A span of 15.75 over 6 ticks is 2.625,
// which becomes 5.
double niceStep(double span, int ticks) {
    const double raw = span / std::max(1, ticks);
    // The floor of 1e-9 keeps the logarithm finite when the span is 0, and the step above zero,
    // which the loops in `axes` need to come to an end.
    const double p = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * p) return m * p;
    return 10.0 * p;
}

// `yScale` changes the labels only, not the positions: the health chart runs from 0 to 1 and is
// labelled 0 to 100.
void axes(std::ostream& out, const Chart& c, const std::string& xLabel, const std::string& yLabel, double yScale = 1.0) {
    const double xs = niceStep(c.x1 - c.x0, 8);
    const double ys = niceStep(c.y1 - c.y0, 6);
    // Starts at the first multiple of the step inside the range. The small slack keeps the topmost
    // line, which added-up rounding could push just past the end.
    for (double v = std::ceil(c.y0 / ys) * ys; v <= c.y1 + 1e-9; v += ys)
        out << "<line x1=\"" << c.left << "\" x2=\"" << c.left + c.width << "\" y1=\"" << c.y(v) << "\" y2=\"" << c.y(v)
            << "\" stroke=\"#e0e0e0\"/><text x=\"" << c.left - 6 << "\" y=\"" << c.y(v) + 4
            << "\" text-anchor=\"end\">" << fixed(v * yScale, ys * yScale < 1 ? 1 : 0) << "</text>\n";
    // The same for the x axis, with labels but no grid lines.
    for (double v = std::ceil(c.x0 / xs) * xs; v <= c.x1 + 1e-9; v += xs)
        out << "<text x=\"" << c.x(v) << "\" y=\"" << c.top + c.height + 16 << "\" text-anchor=\"middle\">"
            << fixed(v, xs < 1 ? 1 : 0) << "</text>\n";
    out << "<rect x=\"" << c.left << "\" y=\"" << c.top << "\" width=\"" << c.width << "\" height=\"" << c.height
        << "\" fill=\"none\" stroke=\"#999999\"/>\n"
        << "<text x=\"" << c.left + c.width / 2 << "\" y=\"" << c.top + c.height + 34
        << "\" text-anchor=\"middle\" fill=\"#555555\">" << escaped(xLabel) << "</text>\n"
        << "<text x=\"" << c.left << "\" y=\"" << c.top - 8 << "\" fill=\"#555555\">" << escaped(yLabel) << "</text>\n";
}

// Opens the svg element, which the caller has to close. The white sheet comes first because later
// shapes are painted over earlier ones.
void svgStart(std::ostream& out, double width, double height, const std::string& title) {
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"16\" y=\"24\" font-size=\"16\" font-weight=\"bold\">" << escaped(title) << "</text>\n";
}

void legend(std::ostream& out, double x, double y, const std::vector<std::string>& names, const char* const* colours,
            std::size_t count) {
    // `y` is the first entry's text line and each further one sits 20 pixels lower. `count` is the
    // length of `colours`, which start over when there are more names.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double ly = y + 20 * static_cast<double>(i);
        out << "<rect x=\"" << x << "\" y=\"" << ly - 10 << "\" width=\"12\" height=\"12\" fill=\"" << colours[i % count]
            << "\"/><text x=\"" << x + 18 << "\" y=\"" << ly << "\">" << escaped(names[i]) << "</text>\n";
    }
}

// Run length against the career's play time so far, every career a line in its
// skill's colour, boss events marked on the run that met them, the time limit dashed.
void writeCurve(std::ostream& out, const Study& study, const std::vector<CareerResult>& careers) {
    // Smallest spans in seconds, so the axes have a range even when no career holds a run.
    double longestCareer = 1.0, longestRun = 60.0;
    for (const CareerResult& c : careers) {
        double total = 0.0;
        for (const RunRecord& r : c.runs) total += r.seconds, longestRun = std::max(longestRun, r.seconds);
        longestCareer = std::max(longestCareer, total);
    }
    // Hours across and minutes up. The time limit counts towards the height, so its line is always
    // inside: 900 s gives 15 minutes, and 15.75 with the margin.
    const Chart ch{70, 50, 760, 380, 0, longestCareer / 3600.0, 0, std::max(longestRun, study.maxRunSeconds) / 60.0 * 1.05};
    svgStart(out, 1000, 490, "Run length against play time");
    axes(out, ch, "play time of the career before the run (hours)", "run length (minutes)");
    const double cap = ch.y(study.maxRunSeconds / 60.0);
    out << "<line x1=\"" << ch.left << "\" x2=\"" << ch.left + ch.width << "\" y1=\"" << cap << "\" y2=\"" << cap
        << "\" stroke=\"#b03a48\" stroke-dasharray=\"6 4\"/><text x=\"" << ch.left + ch.width - 4 << "\" y=\"" << cap - 4
        << "\" text-anchor=\"end\" fill=\"#b03a48\">time limit " << fixed(study.maxRunSeconds, 0) << " s</text>\n";
    for (const CareerResult& c : careers) {
        // The colour follows the skill's place in the study, the same order in which the legend
        // lists the names.
        const auto k = std::find(study.skills.begin(), study.skills.end(), c.skill) - study.skills.begin();
        const char* colour = kColours[static_cast<std::size_t>(k) % 6];
        double at = 0.0;
        // Kept apart so that the marks can be written after the line and lie on top of it.
        std::string points, marks;
        for (const RunRecord& r : c.runs) {
            const double px = ch.x(at / 3600.0), py = ch.y(r.seconds / 60.0);
            points += fixed(px, 1) + "," + fixed(py, 1) + " ";
            for (int e : r.events)
                marks += "<circle cx=\"" + fixed(px, 1) + "\" cy=\"" + fixed(py, 1) + "\" r=\"3.5\" fill=\"" +
                         kEventColours[std::clamp(e, 1, 4) - 1] + "\"/>";
            // Added after the point is set, so each run stands at the time played before it and
            // the first one at 0.
            at += r.seconds;
        }
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.2\" stroke-opacity=\"0.7\" points=\""
            << points << "\"/>\n" << marks << "\n";
    }
    legend(out, 850, 70, study.skills, kColours, 6);
    // Starts below the skills' legend, moved down by 20 pixels for each skill in it.
    legend(out, 850, 90 + 20.0 * static_cast<double>(study.skills.size()),
           {"boss event 1", "boss event 2", "boss event 3", "boss event 4"}, kEventColours, 4);
    out << "</svg>\n";
}

// Per skill, each run's median over the seeds: the banked score it earned against
// the cheapest price the shop then showed, what was left unspent, and crystals.
void writeEconomy(std::ostream& out, const Study& study, const std::vector<CareerResult>& careers) {
    struct Series {
        // One entry per run in each list, at the run's number less one. `line` below relies on
        // that to place the points.
        std::vector<double> earned, cheapest, banked, crystals;
    };
    std::vector<Series> series(study.skills.size());
    // Lowest tops for the two charts, so they keep a scale when all values are 0.
    double top = 10.0, topCrystals = 5.0;
    for (std::size_t k = 0; k < study.skills.size(); ++k)
        for (int run = 1; run <= study.runs; ++run) {
            // This run's values over the seeds. A career with fewer runs is simply missing from
            // the median.
            std::vector<double> e, c, b, x;
            for (const CareerResult& cr : careers)
                if (cr.skill == study.skills[k] && run <= static_cast<int>(cr.runs.size())) {
                    const RunRecord& r = cr.runs[static_cast<std::size_t>(run - 1)];
                    e.push_back(r.earned), b.push_back(r.banked), x.push_back(r.crystals);
                    // A negative price means the shop showed none, and must not pull the median
                    // down: 40, -1 and 60 give 50.
                    if (r.cheapest >= 0) c.push_back(r.cheapest);
                }
            Series& s = series[k];
            s.earned.push_back(median(e)), s.banked.push_back(median(b)), s.crystals.push_back(median(x));
            // -1 marks a run for which no seed had a price; `line` leaves it out. A 0 would be
            // drawn as a free offer.
            s.cheapest.push_back(c.empty() ? -1.0 : median(c));
            top = std::max({top, s.earned.back(), s.banked.back(), s.cheapest.back()});
            topCrystals = std::max(topCrystals, s.crystals.back());
        }
    // The run axis begins at 1, not 0. The scale for the score covers all three lines of all
    // skills, so they can be compared.
    const Chart score{70, 50, 760, 300, 1, static_cast<double>(study.runs), 0, top * 1.05};
    const Chart crystals{70, 430, 760, 160, 1, static_cast<double>(study.runs), 0, topCrystals * 1.1};
    svgStart(out, 1000, 650, "Economy: the shop's score and crystals, run by run (medians over the seeds)");
    axes(out, score, "run", "banked score: earned in the run (solid), cheapest price (dashed), unspent after the shop (dotted)");
    axes(out, crystals, "run", "crystals after the shop");
    const auto line = [&](const Chart& ch, const std::vector<double>& v, const char* colour, const char* dash) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.8\" stroke-dasharray=\"" << dash
            << "\" points=\"";
        // A skipped run leaves no hole: the line goes straight from the point before it to the one
        // after.
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] >= 0) out << fixed(ch.x(static_cast<double>(i + 1)), 1) << ',' << fixed(ch.y(v[i]), 1) << ' ';
        out << "\"/>\n";
    };
    for (std::size_t k = 0; k < series.size(); ++k) {
        // 6 is the number of colours in kColours, after which they start over.
        const char* colour = kColours[k % 6];
        line(score, series[k].earned, colour, "none");
        line(score, series[k].cheapest, colour, "7 4");
        line(score, series[k].banked, colour, "2 3");
        line(crystals, series[k].crystals, colour, "none");
    }
    legend(out, 850, 70, study.skills, kColours, 6);
    out << "</svg>\n";
}

// One run second by second: the home's bar, the enemies on screen, the kills, the
// weapons bought and the boss events.
void writeTimelineSvg(std::ostream& out, const std::string& title, const std::vector<Moment>& moments,
                      const RunRecord* run) {
    // Lowest ranges, so that an empty or quiet timeline still gets proper axes.
    double end = 10.0;
    int alive = 5, kills = 2;
    for (const Moment& m : moments) end = std::max(end, m.at), alive = std::max(alive, m.alive), kills = std::max(kills, m.kills);
    // The three charts have the same left edge, width and time range, so a vertical line means the
    // same moment in all of them. The event lines below depend on it.
    const Chart health{70, 50, 800, 150, 0, end, 0, 1};
    const Chart crowd{70, 250, 800, 150, 0, end, 0, static_cast<double>(alive) * 1.1};
    const Chart rate{70, 450, 800, 120, 0, end, 0, static_cast<double>(kills) * 1.1};
    svgStart(out, 1000, 700, title);
    axes(out, health, "", "the home's health (%)", 100.0);
    axes(out, crowd, "", "enemies on the screen");
    axes(out, rate, "seconds into the run", "kills a second");
    // `value` picks the number to draw from a moment, so one helper serves both the health and the
    // crowd.
    const auto polyline = [&](const Chart& ch, auto value, const char* colour) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\" points=\"";
        for (const Moment& m : moments) out << fixed(ch.x(m.at), 1) << ',' << fixed(ch.y(value(m)), 1) << ' ';
        out << "\"/>\n";
    };
    polyline(health, [](const Moment& m) { return static_cast<double>(m.health); }, "#b03a48");
    polyline(crowd, [](const Moment& m) { return static_cast<double>(m.alive); }, "#2a7ab0");
    // A bar covers the second that ends at the moment. With 100 s across 800 pixels, kills noted
    // at 5 s fill x 102 to 110. The rectangle starts at its top edge, hence the height as a
    // difference of two y values.
    for (const Moment& m : moments)
        if (m.kills > 0)
            out << "<rect x=\"" << fixed(rate.x(m.at - 1.0), 1) << "\" y=\"" << fixed(rate.y(m.kills), 1) << "\" width=\""
                << fixed(std::max(1.0, rate.x(1.0) - rate.x(0.0)), 1) << "\" height=\""
                << fixed(rate.y(0) - rate.y(m.kills), 1) << "\" fill=\"#5a9a3a\"/>\n";
    // Purchases as ticks under the charts, labelled.
    double lastLabel = -1e9;
    for (const Moment& m : moments) {
        if (m.bought.empty()) continue;
        const double x = rate.x(m.at);
        out << "<line x1=\"" << fixed(x, 1) << "\" x2=\"" << fixed(x, 1) << "\" y1=\"600\" y2=\"612\" stroke=\"#d9822b\"/>\n";
        // A label within 40 pixels of the last one written is left out so that texts do not
        // overlap; the tick stays. Just the first word of the purchases is shown.
        if (x - lastLabel > 40) {
            out << "<text x=\"" << fixed(x, 1) << "\" y=\"626\" font-size=\"10\" text-anchor=\"middle\">"
                << escaped(m.bought.substr(0, m.bought.find(' '))) << "</text>\n";
            lastLabel = x;
        }
    }
    out << "<text x=\"70\" y=\"594\" fill=\"#555555\">weapons bought</text>\n";
    if (run)
        for (std::size_t i = 0; i < run->events.size() && i < run->eventTimes.size(); ++i) {
            // From 50 to 570, the top of the first chart to the foot of the last. Without a
            // matching run there are no such lines, and the charts stand alone.
            const double x = health.x(run->eventTimes[i]);
            out << "<line x1=\"" << fixed(x, 1) << "\" x2=\"" << fixed(x, 1) << "\" y1=\"50\" y2=\"570\" stroke=\""
                << kEventColours[std::clamp(run->events[i], 1, 4) - 1] << "\" stroke-dasharray=\"4 3\"/><text x=\""
                << fixed(x + 3, 1) << "\" y=\"62\" font-size=\"11\">boss event " << run->events[i] << "</text>\n";
        }
    out << "</svg>\n";
}

// The health the home lost, by the kind of enemy that took it, each skill a bar.
void writeDamage(std::ostream& out, const Study& study, const std::vector<CareerResult>& careers) {
    // All kinds seen with any skill, so that a kind has the same colour in every bar and one
    // legend serves them all.
    std::vector<std::string> kinds;
    std::vector<std::map<std::string, double>> bySkill(study.skills.size());
    for (const CareerResult& c : careers) {
        const auto k = static_cast<std::size_t>(std::find(study.skills.begin(), study.skills.end(), c.skill) - study.skills.begin());
        // A career of a skill outside the study has no bar to go to.
        if (k >= bySkill.size()) continue;
        for (const RunRecord& r : c.runs)
            for (const auto& [kind, n] : r.damage) {
                bySkill[k][kind] += n;
                if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
            }
    }
    // Sorted by name, so colours and order do not hang on which career was read first.
    std::sort(kinds.begin(), kinds.end());
    const char* const palette[] = {"#2a7ab0", "#d9822b", "#5a9a3a", "#8a4fb0", "#b03a48", "#3ab0a0",
                                   "#a0a030", "#606060", "#e070a0", "#70a0e0", "#c09060", "#202020"};
    const double left = 90, width = 700, barHeight = 26;
    // The title's room, 41.6 pixels a bar and 20 for each kind in the legend, which stands beside
    // the bars.
    const double height = 80 + barHeight * 1.6 * static_cast<double>(study.skills.size()) + 20 * static_cast<double>(kinds.size());
    svgStart(out, 1000, std::max(height, 120.0), "Health the home lost, by the kind that took it (share of all runs)");
    for (std::size_t k = 0; k < study.skills.size(); ++k) {
        const double y = 50 + barHeight * 1.6 * static_cast<double>(k);
        // Each bar is scaled to its own skill's total. Bars show shares and are equally long,
        // however much health was lost.
        double total = 0.0;
        for (const auto& [kind, n] : bySkill[k]) total += n;
        out << "<text x=\"" << left - 8 << "\" y=\"" << y + 17 << "\" text-anchor=\"end\">" << escaped(study.skills[k]) << "</text>\n";
        double x = left;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const auto it = bySkill[k].find(kinds[i]);
            // A kind this skill never lost health to takes no room. The test of the total keeps
            // the division below from a zero.
            if (it == bySkill[k].end() || total <= 0) continue;
            // 30 of 120 health is a quarter: 175 of the 700 pixels, labelled 25%.
            const double w = it->second / total * width;
            out << "<rect x=\"" << fixed(x, 1) << "\" y=\"" << y << "\" width=\"" << fixed(w, 1) << "\" height=\"" << barHeight
                << "\" fill=\"" << palette[i % 12] << "\"><title>" << escaped(kinds[i]) << ": " << fixed(it->second, 0)
                << "</title></rect>\n";
            // Narrower pieces, below about 5 % of the bar, have no room for the number; the title
            // still tells it when pointed at.
            if (w > 34)
                out << "<text x=\"" << fixed(x + w / 2, 1) << "\" y=\"" << y + 17 << "\" text-anchor=\"middle\" fill=\"#ffffff\">"
                    << fixed(100.0 * it->second / total, 0) << "%</text>\n";
            x += w;
        }
    }
    std::vector<std::string> names = kinds;
    legend(out, 810, 50, names, palette, 12);
    out << "</svg>\n";
}

// Refers to the pictures and tables by bare file names, so the folder can be moved as a whole. The
// names must match those writeReport and playCareer write.
void writeIndex(std::ostream& out, const Study& study, const std::vector<CareerResult>& careers,
                const std::vector<SkillFigures>& all, const std::string& timelineTitle) {
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Playtest report</title>\n"
        << "<style>body{font-family:sans-serif;margin:24px;max-width:1040px}table{border-collapse:collapse}"
        << "td,th{border:1px solid #ccc;padding:4px 8px;text-align:right}th:first-child,td:first-child{text-align:left}"
        << "img{max-width:100%;border:1px solid #ddd}</style></head><body>\n"
        << "<h1>Playtest report</h1>\n<p>" << study.runs << " runs a career, seeds " << seedList(study.seeds) << ", skills "
        << escaped(joined(study.skills, [](const std::string& s) { return s; }, ", ")) << "; runs end at "
        << fixed(study.maxRunSeconds, 0) << " s.</p>\n<h2>Stages</h2>\n"
        << "<p>Median run length in seconds over every seed's runs of the stage, shortest and longest in brackets.</p>\n"
        << "<table><tr><th>skill</th>";
    // The same call with the same count of runs as in `figures`, so headings and cells match in
    // number and order.
    for (Stage s : stagesOf(study.runs)) out << "<th>" << stageName(s) << "</th>";
    out << "<th>at the time limit</th><th>runs with an upgrade</th><th>first boss event, run 1 (s)</th></tr>\n";
    for (const SkillFigures& f : all) {
        out << "<tr><td>" << escaped(f.skill) << "</td>";
        for (const std::vector<double>& v : f.stageLengths) out << "<td>" << range(v) << "</td>";
        out << "<td>" << f.capped << " of " << f.runs << "</td><td>"
            << (f.runs ? fixed(100.0 * f.withUpgrade / f.runs, 0) : "0") << " %</td><td>" << range(f.firstEvent)
            << "</td></tr>\n";
    }
    out << "</table>\n<pre>";
    // Collected as text first, because the summary is written for plain output and has to be
    // escaped for the page.
    std::ostringstream summary;
    writeSummary(summary, all);
    out << escaped(summary.str()) << "</pre>\n"
        << "<h2>Run length against play time</h2>\n<img src=\"curve.svg\" alt=\"run length against play time\">\n"
        << "<h2>Economy</h2>\n<img src=\"economy.svg\" alt=\"economy\">\n"
        << "<h2>" << escaped(timelineTitle) << "</h2>\n<img src=\"timeline.svg\" alt=\"timeline of one run\">\n"
        << "<h2>What hurt the home</h2>\n<img src=\"damage.svg\" alt=\"damage by enemy kind\">\n"
        << "<h2>Files</h2>\n<p><a href=\"report.txt\">report.txt</a>, the table of every run; one CSV a career:";
    for (const CareerResult& c : careers) {
        const std::string name = careerName(c.skill, c.seed) + ".csv";
        out << " <a href=\"" << name << "\">" << name << "</a>";
    }
    out << "</p>\n</body></html>\n";
}

// Opens the file, lets `write` fill it and checks once at the end. A file that would not open, a
// failed write and a full disk all end in the same error.
template <class Write>
void writeFile(const std::filesystem::path& path, Write write) {
    std::ofstream file(path);
    write(file);
    if (!file.flush()) throw CareerError("cannot write " + path.string());
}

}  // namespace

// The one place that forms a career's file name: skill "A" with seed 7 is "A-s7". Playing, merging
// and the report all find the files through it.
std::string careerName(const std::string& skill, std::uint64_t seed) { return skill + "-s" + std::to_string(seed); }

// Fields go out in kHeader's order, lists joined by spaces. The texts are not quoted: a comma in a
// cause would make one field too many, and readCsv would refuse the row.
void writeCsv(std::ostream& out, const std::vector<RunRecord>& runs) {
    out << kHeader << '\n';
    for (const RunRecord& r : runs)
        out << r.run << ',' << fixed(r.seconds, 2) << ',' << r.kills << ',' << r.score << ',' << r.best << ',' << r.level
            << ',' << joinedInts(r.events) << ',' << joined(r.eventTimes, [](double t) { return fixed(t, 2); }) << ','
            << r.penalty << ',' << r.killCount << ',' << r.earned << ',' << r.banked << ',' << r.crystals << ','
            << r.cheapest << ',' << r.gifts << ',' << r.taps << ',' << r.missed << ',' << joinedPurchases(r.weapons) << ','
            << joinedPurchases(r.upgrades) << ',' << joinedDamage(r.damage) << ',' << r.cause << '\n';
}

// The reverse of writeCsv. The times come back with the two decimals they were written with, and
// the report is always built from these, whether played in one go or merged.
std::vector<RunRecord> readCsv(std::istream& in, const std::string& source) {
    std::string line;
    if (!std::getline(in, line) || line != kHeader) throw CareerError(source + ":1: not a playtest report");
    std::vector<RunRecord> runs;
    // Counts from 2, since the header is the file's first line; messages then point to the right
    // row.
    for (int n = 2; std::getline(in, line); ++n) {
        const std::string where = source + ":" + std::to_string(n);
        const std::vector<std::string> f = fields(line);
        if (f.size() != kFields)
            throw CareerError(where + ": expected " + std::to_string(kFields) + " fields, got " + std::to_string(f.size()));
        RunRecord r;
        r.run = toInt(f[0], where);
        r.seconds = toDouble(f[1], where);
        r.kills = toInt(f[2], where);
        r.score = toInt(f[3], where);
        r.best = toInt(f[4], where);
        r.level = toInt(f[5], where);
        // Zero or more numbers separated by spaces; an empty field gives an empty list.
        std::stringstream events(f[6]);
        for (std::string e; events >> e;) r.events.push_back(toInt(e, where));
        std::stringstream times(f[7]);
        for (std::string t; times >> t;) r.eventTimes.push_back(toDouble(t, where));
        r.penalty = toInt(f[8], where);
        r.killCount = toInt(f[9], where);
        r.earned = toInt(f[10], where);
        r.banked = toInt(f[11], where);
        r.crystals = toInt(f[12], where);
        r.cheapest = toInt(f[13], where);
        r.gifts = toInt(f[14], where);
        r.taps = toInt(f[15], where);
        r.missed = toInt(f[16], where);
        r.weapons = purchases(f[17], where);
        r.upgrades = purchases(f[18], where);
        r.damage = pairs(f[19], where);
        // The last column, kept as text. `capped` later looks at how it begins.
        r.cause = f[20];
        runs.push_back(std::move(r));
    }
    return runs;
}

// One row per moment. `bought` is last and may be empty, in which case the row ends in a comma
// that `fields` takes into account.
void writeTimeline(std::ostream& out, const std::vector<Moment>& moments) {
    out << kTimelineHeader << '\n';
    for (const Moment& m : moments)
        out << fixed(m.at, 2) << ',' << fixed(m.health, 3) << ',' << m.alive << ',' << m.kills << ',' << m.bought << '\n';
}

std::vector<Moment> readTimeline(std::istream& in, const std::string& source) {
    std::string line;
    if (!std::getline(in, line) || line != kTimelineHeader) throw CareerError(source + ":1: not a playtest timeline");
    std::vector<Moment> out;
    for (int n = 2; std::getline(in, line); ++n) {
        const std::string where = source + ":" + std::to_string(n);
        const std::vector<std::string> f = fields(line);
        // Must equal the number of names in kTimelineHeader.
        if (f.size() != 5) throw CareerError(where + ": expected 5 fields, got " + std::to_string(f.size()));
        out.push_back({toDouble(f[0], where), static_cast<float>(toDouble(f[1], where)), toInt(f[2], where),
                       toInt(f[3], where), f[4]});
    }
    return out;
}

// `seeds` is the whole study and `played` what this folder holds. A share writes fewer played than
// seeds, and the merge uses the two to see that nothing is missing or doubled.
void writeStudy(const std::filesystem::path& dir, const Study& study, const std::vector<std::uint64_t>& played) {
    const nlohmann::json j{{"runs", study.runs},
                           {"maxRun", study.maxRunSeconds},
                           {"skills", study.skills},
                           {"seeds", study.seeds},
                           {"played", played},
                           {"timeline", {{"skill", study.timelineSkill}, {"seed", study.timelineSeed}, {"run", study.timelineRun}}}};
    writeFile(dir / "playtest.json", [&](std::ostream& out) { out << j.dump(1) << '\n'; });
}

// Fills `played` besides the study it returns. The keys are those writeStudy sets.
Study readStudy(const std::filesystem::path& dir, std::vector<std::uint64_t>& played) {
    const std::filesystem::path path = dir / "playtest.json";
    std::ifstream in(path);
    if (!in) throw CareerError("no playtest folder: " + path.string() + " is missing");
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        Study s;
        // at() throws when a key is missing, and get when a value has the wrong type. The catch
        // below turns both, and broken JSON, into one error with the file's path.
        s.runs = j.at("runs").get<int>();
        s.maxRunSeconds = j.at("maxRun").get<double>();
        s.skills = j.at("skills").get<std::vector<std::string>>();
        s.seeds = j.at("seeds").get<std::vector<std::uint64_t>>();
        played = j.at("played").get<std::vector<std::uint64_t>>();
        s.timelineSkill = j.at("timeline").at("skill").get<std::string>();
        s.timelineSeed = j.at("timeline").at("seed").get<std::uint64_t>();
        s.timelineRun = j.at("timeline").at("run").get<int>();
        return s;
    } catch (const nlohmann::json::exception& e) {
        throw CareerError(path.string() + ": " + e.what());
    }
}

// One finished run as a single line for the terminal, without a line break; the caller adds it.
std::string progressLine(const std::string& skill, std::uint64_t seed, const RunRecord& r, int runs) {
    std::ostringstream s;
    s << skill << " seed " << seed << " run " << r.run << "/" << runs << ": " << fixed(r.seconds, 1) << " s, " << r.kills
      << " kills, level " << r.level << ", events " << (r.events.empty() ? "-" : joinedInts(r.events)) << ", bought "
      << r.weapons.size() << ", upgrades " << r.upgrades.size() << "; lost to " << r.cause;
    return s.str();
}

// Needs the CSV of every skill and seed of the study in `dir`, and throws on the first one
// missing, before a report file is written.
void writeReport(const std::filesystem::path& dir, const Study& study, std::ostream& out) {
    std::vector<CareerResult> careers;
    // Loaded in the study's order and not in the order careers ended, so a merged report lists
    // them just as one played in a single go.
    for (std::uint64_t seed : study.seeds)
        for (const std::string& skill : study.skills) {
            const std::filesystem::path csv = dir / (careerName(skill, seed) + ".csv");
            std::ifstream file(csv);
            if (!file) throw CareerError("the study's career " + csv.string() + " is missing");
            careers.push_back({skill, seed, readCsv(file, csv.string())});
        }
    // Holds pointers into `careers`, which must stay unchanged from here on.
    const std::vector<SkillFigures> all = figures(study, careers);
    std::vector<Moment> moments;
    // Stays null when no loaded career has that run; the timeline is then drawn without its boss
    // events.
    const RunRecord* chosen = nullptr;
    std::string title = "Timeline of " + study.timelineSkill + ", seed " + std::to_string(study.timelineSeed) + ", run " +
                        std::to_string(study.timelineRun);
    // A missing timeline is no error: its picture shows empty charts. One that is there but cannot
    // be read as a timeline does throw.
    if (std::ifstream file(dir / "timeline.csv"); file) moments = readTimeline(file, (dir / "timeline.csv").string());
    for (const CareerResult& c : careers)
        if (c.skill == study.timelineSkill && c.seed == study.timelineSeed && study.timelineRun <= static_cast<int>(c.runs.size()))
            chosen = &c.runs[static_cast<std::size_t>(study.timelineRun - 1)];
    // From here on the files are only written. Each writer gets data already loaded, so a damaged
    // CSV is found before an old report is replaced.
    writeFile(dir / "report.txt", [&](std::ostream& o) { writeText(o, study, careers, all); });
    writeFile(dir / "curve.svg", [&](std::ostream& o) { writeCurve(o, study, careers); });
    writeFile(dir / "economy.svg", [&](std::ostream& o) { writeEconomy(o, study, careers); });
    writeFile(dir / "timeline.svg", [&](std::ostream& o) { writeTimelineSvg(o, title, moments, chosen); });
    writeFile(dir / "damage.svg", [&](std::ostream& o) { writeDamage(o, study, careers); });
    writeFile(dir / "index.html", [&](std::ostream& o) { writeIndex(o, study, careers, all, title); });
    // The same paragraphs as in report.txt, for whoever started the program.
    writeSummary(out, all);
}

}  // namespace hg::playtest
