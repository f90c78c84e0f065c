/*
 * Reads the playtest flags, has the bot play one career per skill and writes the report files.
 * runPlaytest works from the options parsePlaytest fills: a lone skill is played in the calling
 * process by playCareer, while for several skills playApart calls playCareer in child processes. A
 * child's memory is lost to the parent, so the CSV file a finished career leaves is also how its
 * runs get back. Failures travel as exceptions: those of parsePlaytest reach its caller, those
 * inside runPlaytest become one line on err and the result 2.
 */
#include "playtest/playtest.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "playtest/career.hpp"
#include "playtest/report.hpp"

namespace hg::playtest {

// The extern declaration in the header gives this const external linkage; without it the name
// would be local to this file. The numbers in the text repeat the defaults in PlaytestOptions and
// the limits in parsePlaytest, so change them together.
const char* const kPlaytestUsage =
    "usage: homeguard playtest [--runs N] [--seed S] [--skill perfect|sloppy|frugal] [--report DIR]\n"
    "                          [--scenes DIR] [--max-run SECONDS]\n"
    "\n"
    "  The bot plays careers of consecutive runs of the real game, headless, one per\n"
    "  skill, each on a new store, and writes a report of them (see README).\n"
    "  --runs N           runs in each career (default 30, at most 1000)\n"
    "  --seed S           seed of the game's and the bot's random numbers (default 1)\n"
    "  --skill NAME       play only this skill; repeat for several (default: all three)\n"
    "                     perfect: aims at once and exactly, buys weapons and upgrades\n"
    "                     sloppy: aims late and wide, looks away now and then, buys late\n"
    "                     frugal: aims as perfect does and never buys anything\n"
    "  --report DIR       where the report goes (default playtest-report): report.txt,\n"
    "                     curve.svg, and per skill SKILL.csv and the career's store SKILL.db\n"
    "  --scenes DIR       folder of scene files (default: the game's scenes)\n"
    "  --max-run SECONDS  a run that lasts this long ends: the bot stops firing (default 900)\n"
    "  --help             this text\n";

namespace {

// Moves i on to the flag's value, so the caller's loop does not take that value for the next flag.
std::string value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
}

// The whole text must be the number: for "12x" stoll stops after 2 of 3 characters and the value
// is refused. Text that is no number or too large throws, leaving used at 0, which differs from
// the length of the text; only empty text would match, hence its own check.
long long wholeNumber(const std::string& flag, const std::string& v, long long low, long long high) {
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(v, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (v.empty() || used != v.size() || n < low || n > high)
        throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", got \"" + v + "\"");
    return n;
}

std::vector<RunRecord> playCareer(const PlaytestOptions& options, const Skill& skill, std::ostream& out) {
    Career career({.skill = skill,
                   .seed = options.seed,
                   .scenes = options.scenes,
                   .store = options.report / (skill.name + ".db"),
                   .maxRunSeconds = options.maxRunSeconds});
    std::vector<RunRecord> runs;
    for (int i = 1; i <= options.runs; ++i) {
        runs.push_back(career.playRun(i == options.runs));
        // endl flushes, so the line shows while the next run is still being played.
        out << progressLine(skill.name, runs.back(), options.runs) << std::endl;
    }
    const std::filesystem::path csv = options.report / (skill.name + ".csv");
    std::ofstream file(csv);
    writeCsv(file, runs);
    // The flush brings out errors of buffered writes, and a file that never opened fails here too.
    if (!file.flush()) throw CareerError("cannot write " + csv.string());
    return runs;
}

// Each career in a child process of its own, all at once; the report is read back
// from their CSV files. A career that fails says why through a pipe, and the same
// reason from every career (a broken scene file) is told once.
std::vector<CareerResult> playApart(const PlaytestOptions& options, std::ostream& out) {
    // Text still buffered at a fork is copied into the child and would be printed twice.
    out.flush();
    struct Child {
        pid_t pid;
        int why;  // read end of the pipe the child's message comes through
    };
    std::vector<Child> children;
    for (const std::string& name : options.skills) {
        int fds[2];
        if (pipe(fds) != 0) throw CareerError("cannot start a process for the " + name + " career");
        const pid_t pid = fork();
        if (pid < 0) throw CareerError("cannot start a process for the " + name + " career");
        if (pid == 0) {
            close(fds[0]);
            int status = 0;
            try {
                playCareer(options, *findSkill(name), out);
            } catch (const std::exception& e) {
                const std::string why = e.what();
                status = 2;
                // Should the pipe fail, the parent still sees the status and says the career failed.
                if (write(fds[1], why.data(), why.size()) < 0) status = 3;
            }
            out.flush();
            // _exit skips the exit handlers and stream buffers copied from the parent, which is
            // why out is flushed by hand just before. It also keeps the child from returning into
            // runPlaytest and writing a report of its own.
            _exit(status);
        }
        // The pipe ends for the reader only when every write end is closed, so the parent must
        // drop its copy or the read below would wait forever. Doing it before the next fork also
        // keeps later children from inheriting it.
        close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    std::vector<std::string> reasons;
    for (std::size_t i = 0; i < children.size(); ++i) {
        std::string why;
        char buffer[512];
        // Empty the pipe before waiting for the child: one blocked on a full pipe could not exit.
        for (ssize_t n; (n = read(children[i].why, buffer, sizeof buffer)) > 0;) why.append(buffer, static_cast<std::size_t>(n));
        close(children[i].why);
        int status = 0;
        // False for a child killed by a signal, which has no exit status to read.
        const bool ended = waitpid(children[i].pid, &status, 0) == children[i].pid && WIFEXITED(status);
        if (!ended) why = "stopped before its end";
        else if (WEXITSTATUS(status) != 0 && why.empty()) why = "failed without saying why";
        if (!why.empty()) reasons.push_back(options.skills[i] + ": " + why);
    }
    if (!reasons.empty()) {
        // Cuts the skill's name off again: "sloppy: no button" gives "no button". The first ": "
        // is the one added above, as long as no skill name contains it.
        const auto reason = [](const std::string& r) { return r.substr(r.find(": ") + 2); };
        const bool same = std::all_of(reasons.begin(), reasons.end(), [&](const std::string& r) { return reason(r) == reason(reasons[0]); });
        // The name is dropped only if every career failed alike; if two of three did, both are
        // listed with their names.
        if (same && reasons.size() == options.skills.size()) throw CareerError(reason(reasons[0]));
        std::string all;
        for (const std::string& r : reasons) all += (all.empty() ? "" : "; ") + r;
        throw CareerError(all);
    }
    std::vector<CareerResult> careers;
    for (const std::string& name : options.skills) {
        const std::filesystem::path csv = options.report / (name + ".csv");
        std::ifstream file(csv);
        careers.push_back({name, readCsv(file, csv.string())});
    }
    return careers;
}

}  // namespace

PlaytestOptions parsePlaytest(const std::vector<std::string>& args, const std::filesystem::path& defaultScenes) {
    PlaytestOptions o;
    o.scenes = defaultScenes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the flag itself, so it still names the flag in messages after value() has
        // moved i.
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad flag after --help still throws.
            o.help = true;
        } else if (a == "--runs") {
            o.runs = static_cast<int>(wholeNumber(a, value(args, i), 1, 1000));
        } else if (a == "--seed") {
            // The number is read as a signed 64-bit value, which sets the upper limit.
            o.seed = static_cast<std::uint64_t>(wholeNumber(a, value(args, i), 0, INT64_MAX));
        } else if (a == "--skill") {
            const std::string v = value(args, i);
            if (!findSkill(v)) throw std::invalid_argument("--skill needs perfect, sloppy or frugal, got \"" + v + "\"");
            // Two careers of one skill would play on the same store and write the same CSV file at
            // the same time.
            if (std::find(o.skills.begin(), o.skills.end(), v) != o.skills.end())
                throw std::invalid_argument("--skill " + v + " is given twice");
            o.skills.push_back(v);
        } else if (a == "--report") {
            o.report = value(args, i);
        } else if (a == "--scenes") {
            o.scenes = value(args, i);
        } else if (a == "--max-run") {
            o.maxRunSeconds = static_cast<double>(wholeNumber(a, value(args, i), 10, 36000));
        } else {
            throw std::invalid_argument("unknown " + std::string(a.rfind('-', 0) == 0 ? "flag" : "argument") + " \"" + a +
                                        "\" for playtest");
        }
    }
    if (o.skills.empty())
        for (const Skill& s : skills()) o.skills.push_back(s.name);
    return o;
}

// Each name in options.skills must be one findSkill knows, since its result is used unchecked;
// parsePlaytest sees to that.
int runPlaytest(const PlaytestOptions& options, std::ostream& out, std::ostream& err) {
    try {
        // Checked first, so a wrong scenes folder is reported before anything is created or
        // played.
        for (const char* scene : {"scene0.json", "scene1.json"})
            if (!std::filesystem::is_regular_file(options.scenes / scene))
                throw CareerError("no scene file " + (options.scenes / scene).string());
        std::error_code ec;
        std::filesystem::create_directories(options.report, ec);
        // The error code decides, not the return value, which is also false when the folder
        // already exists.
        if (ec) throw CareerError("cannot make the report folder " + options.report.string() + ": " + ec.message());
        std::vector<CareerResult> careers;
        // A lone career hands over its records as played; those of several come back from CSV with
        // seconds rounded to hundredths.
        if (options.skills.size() == 1)
            careers.push_back({options.skills[0], playCareer(options, *findSkill(options.skills[0]), out)});
        else
            careers = playApart(options, out);
        const std::filesystem::path text = options.report / "report.txt";
        const std::filesystem::path svg = options.report / "curve.svg";
        std::ofstream textFile(text);
        writeText(textFile, careers, options.seed);
        std::ofstream svgFile(svg);
        writeSvg(svgFile, careers);
        if (!textFile.flush() || !svgFile.flush()) throw CareerError("cannot write the report in " + options.report.string());
        out << '\n';
        writeSummary(out, careers);
        out << "report: " << text.string() << ", " << svg.string() << '\n';
        return 0;
    } catch (const std::exception& e) {
        err << "homeguard playtest: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace hg::playtest
