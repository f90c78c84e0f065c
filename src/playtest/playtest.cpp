/*
 * Turns the arguments after `playtest` into options, plays one career per skill and seed in forked
 * child processes, and leaves a folder of results and a report. parsePlaytest checks the flags;
 * runPlaytest then either joins finished folders or picks its share of the seeds, lists the jobs
 * and hands them to playApart. Parent and children share no memory after the fork: a career's
 * results travel as files in the report folder, and only a failure's reason comes back through a
 * pipe. writeReport therefore reads the CSV files back, and must run after all careers have ended.
 */
#include "playtest/playtest.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "playtest/career.hpp"
#include "playtest/report.hpp"

namespace hg::playtest {
namespace {

// One line per skill for the usage text, indented by 21 columns so that it falls under the text of
// the --skill flag.
std::string skillHelp() {
    std::string s;
    for (const Skill& k : skills()) {
        std::string name = "                     " + k.name + ":";
        s += name + " " + k.about + "\n";
    }
    return s;
}

// Joins the skills' names for a message, with `last` between the final two: A, B and C with "or"
// give "A, B or C", and a single skill stands alone.
std::string skillNames(const char* last) {
    std::string s;
    const std::vector<Skill>& all = skills();
    for (std::size_t i = 0; i < all.size(); ++i)
        s += (i == 0 ? "" : i + 1 == all.size() ? std::string(" ") + last + " " : ", ") + all[i].name;
    return s;
}

}  // namespace

// The skill lines are spliced in from skills() when the constant is built, so the help follows the
// list of skills without an edit here.
const std::string kPlaytestUsage =
    "usage: homeguard playtest [--runs N] [--seed S | --seeds A-B] [--skill NAME]... [--report DIR]\n"
    "                          [--jobs N] [--shard I/N] [--timeline SKILL:SEED:RUN] [--scenes DIR]\n"
    "                          [--max-run SECONDS]\n"
    "       homeguard playtest merge --report OUT DIR...\n"
    "\n"
    "  The bot plays careers of consecutive runs of the real game, headless, one per\n"
    "  skill and seed, each on a new store and in a process of its own, and writes a\n"
    "  report of them (see README).\n"
    "  --runs N           runs in each career (default 30, at most 1000)\n"
    "  --seed S           seed of the game's and the bot's random numbers (default 1)\n"
    "  --seeds A-B        a career per seed from A to B, per skill\n"
    "  --skill NAME       play only this skill; repeat for several (default: all):\n" +
    skillHelp() +
    "                     every skill taps with one thumb, lifted off the field\n"
    "  --report DIR       where the report goes (default playtest-report): index.html,\n"
    "                     report.txt, the pictures, per career SKILL-sSEED.csv and its store\n"
    "  --jobs N           careers played at once (default: one per core)\n"
    "  --shard I/N        play only the I-th of N shares of the seeds, for a merge later\n"
    "  --timeline S:N:R   the run whose timeline the report draws (default: the first\n"
    "                     skill's first seed, run 1)\n"
    "  --scenes DIR       folder of scene files (default: the game's scenes)\n"
    "  --max-run SECONDS  a run that lasts this long ends: the bot stops firing (default 900)\n"
    "  --help             this text\n"
    "  merge --report OUT DIR...  joins the folders of the shards of one study into OUT,\n"
    "                     the report one process playing every seed would write\n";

namespace {

// Steps `i` on to the value, so the caller's own ++i then lands on the next flag. Whatever follows
// is taken as the value, even a word that starts with a dash.
std::string value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
}

// Reads `v` as a number that fills the whole string and lies within low..high, both included;
// anything else gets the one message below.
long long wholeNumber(const std::string& flag, const std::string& v, long long low, long long high) {
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(v, &used);
    } catch (const std::exception&) {
        // Text that is no number and a number too large for long long both end here. With `used`
        // at 0 the length test below refuses them.
        used = 0;
    }
    // The empty test comes first because v[0] is read last. The digit test refuses what std::stoll
    // would take, such as " 5" and "+5".
    if (v.empty() || used != v.size() || n < low || n > high || !std::isdigit(static_cast<unsigned char>(v[0])))
        throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", got \"" + v + "\"");
    return n;
}

// "A-B" or "A", as two whole numbers split at `sep`.
std::pair<long long, long long> span(const std::string& flag, const std::string& v, char sep, long long low, long long high) {
    const std::size_t at = v.find(sep);
    // "1-8" gives {1, 8} and a lone "5" gives {5, 5}. A share without its "/" has no such short
    // form and is refused.
    if (at == std::string::npos) {
        if (sep == '/') throw std::invalid_argument(flag + " needs I/N, got \"" + v + "\"");
        const long long n = wholeNumber(flag, v, low, high);
        return {n, n};
    }
    // Cut at the first separator, so "1-2-3" leaves "2-3" for the second number and fails there.
    // "-5" leaves an empty first number and fails too.
    return {wholeNumber(flag, v.substr(0, at), low, high), wholeNumber(flag, v.substr(at + 1), low, high)};
}

// One career to play. Skill and seed together name its files, so no two jobs may share both.
struct Job {
    std::string skill;
    std::uint64_t seed;
};

// Runs inside the child process. It plays the career's runs in order and writes the CSV at the
// end, so a career that throws midway leaves no CSV of its own from this play.
void playCareer(const PlaytestOptions& options, const Study& study, const Job& job, std::ostream& out) {
    // Just one career of the study can match, so a single child writes timeline.csv. The others
    // get run 0, which no run has, since they count from 1.
    const bool chosen = job.skill == study.timelineSkill && job.seed == study.timelineSeed;
    // findSkill's result is used unchecked: parsePlaytest has looked up each name given, or filled
    // the list from skills().
    Career career({.skill = *findSkill(job.skill),
                   .seed = job.seed,
                   .scenes = options.scenes,
                   .store = options.report / (careerName(job.skill, job.seed) + ".db"),
                   .maxRunSeconds = options.maxRunSeconds,
                   .timelineRun = chosen ? study.timelineRun : 0});
    std::vector<RunRecord> runs;
    for (int i = 1; i <= options.runs; ++i) {
        runs.push_back(career.playRun(i == options.runs));
        // std::endl flushes after each run, so the line shows while the career is still going on.
        out << progressLine(job.skill, job.seed, runs.back(), options.runs) << std::endl;
    }
    const std::filesystem::path csv = options.report / (careerName(job.skill, job.seed) + ".csv");
    std::ofstream file(csv);
    writeCsv(file, runs);
    // The flush pushes out what is still buffered, so a full disk shows up here. A file that could
    // not be opened fails the same test.
    if (!file.flush()) throw CareerError("cannot write " + csv.string());
    if (chosen) {
        std::ofstream timeline(options.report / "timeline.csv");
        writeTimeline(timeline, career.timeline());
        if (!timeline.flush()) throw CareerError("cannot write the timeline in " + options.report.string());
    }
}

// Each career in a child process of its own, `jobs` at a time. A career that fails
// says why through a pipe, and the same reason from every career (a broken scene
// file) is told once.
void playApart(const PlaytestOptions& options, const Study& study, const std::vector<Job>& jobs, int parallel,
               std::ostream& out) {
    struct Child {
        std::size_t job;
        int why;  // read end of the pipe the child's message comes through
    };
    // Children not yet reaped, by process id. Its size is what holds the number of careers at once
    // to `parallel`.
    std::map<pid_t, Child> running;
    std::vector<std::string> reasons;
    // Waits for whichever child ends first, collects its message and frees its place.
    const auto reap = [&] {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        const auto it = running.find(pid);
        // A failed or interrupted wait gives -1, which is no key here. Both callers loop on the
        // size of `running`, so they wait again.
        if (it == running.end()) return;
        std::string why;
        char buffer[512];
        // Reads until end of file, so a message longer than the buffer is put together from
        // pieces. A career that went well sends nothing.
        for (ssize_t n; (n = read(it->second.why, buffer, sizeof buffer)) > 0;) why.append(buffer, static_cast<std::size_t>(n));
        close(it->second.why);
        // A child ended by a signal never reached its own exit, so this text replaces whatever it
        // sent.
        if (!WIFEXITED(status)) why = "stopped before its end";
        else if (WEXITSTATUS(status) != 0 && why.empty()) why = "failed without saying why";
        const Job& job = jobs[it->second.job];
        if (!why.empty()) reasons.push_back(job.skill + " seed " + std::to_string(job.seed) + ": " + why);
        // Last, because `it` supplies both the pipe and the job used above.
        running.erase(it);
    };
    // Starts the careers in order and reaps one whenever `parallel` are running. `parallel` must
    // be at least 1, or the wait would never end with no child to reap.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        while (static_cast<int>(running.size()) >= parallel) reap();
        // fork copies the stream's buffer along with everything else. Text left in it would be
        // printed by the child as well as by the parent.
        out.flush();
        int fds[2];
        const std::string name = jobs[i].skill + " seed " + std::to_string(jobs[i].seed);
        if (pipe(fds) != 0) throw CareerError("cannot start a process for the " + name + " career");
        const pid_t pid = fork();
        if (pid < 0) throw CareerError("cannot start a process for the " + name + " career");
        if (pid == 0) {
            close(fds[0]);
            int status = 0;
            // Nothing may be thrown out of the child: it would unwind into the parent's code in a
            // second process. The reason goes into the pipe and the status tells of the failure.
            try {
                playCareer(options, study, jobs[i], out);
            } catch (const std::exception& e) {
                const std::string why = e.what();
                status = 2;
                // Should the pipe fail, the parent still sees the status and says the career failed.
                if (write(fds[1], why.data(), why.size()) < 0) status = 3;
            }
            // _exit flushes no stream, so it is done by hand here. _exit is used so the child does
            // not run the exit handlers and static destructors it inherited from the parent.
            out.flush();
            _exit(status);
        }
        // Closed before the next fork. As long as any process holds this write end open, the read
        // in `reap` sees no end of file and would block.
        close(fds[1]);
        running[pid] = {i, fds[0]};
    }
    while (!running.empty()) reap();
    if (reasons.empty()) return;
    // Drops the career's name by cutting after the first ": ", so "A seed 3: cannot write x" gives
    // "cannot write x". Later colons in the reason stay.
    const auto reason = [](const std::string& r) { return r.substr(r.find(": ") + 2); };
    const bool same = std::all_of(reasons.begin(), reasons.end(), [&](const std::string& r) { return reason(r) == reason(reasons[0]); });
    // Told once only if all careers failed and for the same reason. If some went well, the message
    // has to say which ones did not.
    if (same && reasons.size() == jobs.size()) throw CareerError(reason(reasons[0]));
    // Children end in no fixed order; sorting gives the same failures the same message. It sorts
    // by text, so seed 10 comes before seed 2.
    std::sort(reasons.begin(), reasons.end());
    std::string all;
    for (const std::string& r : reasons) all += (all.empty() ? "" : "; ") + r;
    throw CareerError(all);
}

void makeFolder(const std::filesystem::path& dir) {
    // A folder that is already there sets no error, so a report can be written over an earlier
    // one.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw CareerError("cannot make the report folder " + dir.string() + ": " + ec.message());
}

// Needs at least one skill and one seed for the default timeline, and a timeline text that
// parsePlaytest has checked, since the numbers are converted here without a test.
Study studyOf(const PlaytestOptions& o) {
    Study s{.runs = o.runs, .maxRunSeconds = o.maxRunSeconds, .skills = o.skills, .seeds = o.seeds};
    s.timelineSkill = o.skills.front();
    s.timelineSeed = o.seeds.front();
    s.timelineRun = 1;
    if (!o.timeline.empty()) {
        // For "A:7:3" the colons stand at 1 and 3: the skill is the text before 1, the seed the 3
        // - 1 - 1 = 1 character after it, and the run the rest.
        const std::size_t a = o.timeline.find(':'), b = o.timeline.rfind(':');
        s.timelineSkill = o.timeline.substr(0, a);
        s.timelineSeed = static_cast<std::uint64_t>(std::stoull(o.timeline.substr(a + 1, b - a - 1)));
        s.timelineRun = std::stoi(o.timeline.substr(b + 1));
    }
    return s;
}

// Checks all folders against each other before it writes anything, then copies the careers
// together and builds the report from the copies. Needs at least one folder, as `study` is read
// without a test after the loop.
int merge(const PlaytestOptions& options, std::ostream& out) {
    std::optional<Study> study;
    std::map<std::uint64_t, std::filesystem::path> playedBy;
    for (const std::filesystem::path& dir : options.mergeDirs) {
        std::vector<std::uint64_t> played;
        const Study s = readStudy(dir, played);
        if (study && (s.runs != study->runs || s.maxRunSeconds != study->maxRunSeconds || s.skills != study->skills ||
                      s.seeds != study->seeds || s.timelineSkill != study->timelineSkill ||
                      s.timelineSeed != study->timelineSeed || s.timelineRun != study->timelineRun))
            throw CareerError(dir.string() + " holds another study than " + options.mergeDirs.front().string() +
                              " (runs, time limit, skills, seeds or timeline differ)");
        // All folders passed the comparison with the one before, so whichever study is kept last
        // speaks for all.
        study = s;
        // A seed may come from one folder only, or it would be open whose files count. Naming a
        // folder with played seeds twice is refused here as well.
        for (std::uint64_t seed : played) {
            if (playedBy.count(seed))
                throw CareerError("seed " + std::to_string(seed) + " is in both " + playedBy[seed].string() + " and " + dir.string());
            playedBy[seed] = dir;
        }
    }
    for (std::uint64_t seed : study->seeds)
        if (!playedBy.count(seed)) throw CareerError("no folder holds seed " + std::to_string(seed) + " of the study");
    // Made after the checks, so a refused merge creates no folder.
    makeFolder(options.report);
    const auto copy = [&](const std::filesystem::path& from) {
        const std::filesystem::path to = options.report / from.filename();
        std::error_code same;
        // The target may be one of the folders being joined. Its files are in place already, and
        // copying a file onto itself would fail.
        if (std::filesystem::exists(to) && std::filesystem::equivalent(from, to, same)) return;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    };
    // A file that is missing is passed over here; writeReport later throws for a career whose CSV
    // is not in the report folder.
    for (const auto& [seed, dir] : playedBy) {
        for (const std::string& skill : study->skills)
            for (const char* ext : {".csv", ".db"})
                if (std::filesystem::exists(dir / (careerName(skill, seed) + ext))) copy(dir / (careerName(skill, seed) + ext));
        // Taken from the folder that played the timeline's seed, the only one whose careers could
        // have written it.
        if (seed == study->timelineSeed && std::filesystem::exists(dir / "timeline.csv")) copy(dir / "timeline.csv");
    }
    // Lists all seeds as played, so the joined folder describes a whole study.
    writeStudy(options.report, *study, study->seeds);
    writeReport(options.report, *study, out);
    out << "report: " << (options.report / "index.html").string() << '\n';
    return 0;
}

}  // namespace

// Reads `merge` with its own few flags, or else the flags for playing. What depends on several
// flags is checked after the loop, so their order on the command line does not matter.
PlaytestOptions parsePlaytest(const std::vector<std::string>& args, const std::filesystem::path& defaultScenes) {
    PlaytestOptions o;
    o.scenes = defaultScenes;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "merge") {
        o.merge = true;
        for (i = 1; i < args.size(); ++i) {
            if (args[i] == "--report") o.report = value(args, i);
            else if (args[i] == "--help" || args[i] == "-h") o.help = true;
            else if (args[i].rfind('-', 0) == 0) throw std::invalid_argument("unknown flag \"" + args[i] + "\" for playtest merge");
            else o.mergeDirs.emplace_back(args[i]);
        }
        if (o.mergeDirs.empty() && !o.help) throw std::invalid_argument("merge needs the report folders to join");
        return o;
    }
    bool seedGiven = false;
    for (; i < args.size(); ++i) {
        // The reference stays on the flag while value() moves `i`, so messages still name the flag
        // and not its value.
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--runs") {
            o.runs = static_cast<int>(wholeNumber(a, value(args, i), 1, 1000));
        } else if (a == "--seed" || a == "--seeds") {
            if (seedGiven) throw std::invalid_argument("--seed or --seeds is given twice");
            seedGiven = true;
            // --seed fills the pair's second half with a 0 that is not used: `end` below takes
            // `first` instead.
            const auto [first, last] = a == "--seed" ? std::pair{wholeNumber(a, value(args, i), 0, INT64_MAX), 0LL}
                                                     : span(a, value(args, i), '-', 0, INT64_MAX);
            const long long end = a == "--seed" ? first : last;
            // 1-1000 has a difference of 999 and passes; 1-1001 is refused. Neither number is
            // negative, so the subtraction cannot overflow.
            if (end < first || end - first >= 1000) throw std::invalid_argument(a + " needs A-B with A <= B and at most 1000 seeds");
            // Drops the default seed 1 before the given ones go in.
            o.seeds.clear();
            for (long long s = first; s <= end; ++s) o.seeds.push_back(static_cast<std::uint64_t>(s));
        } else if (a == "--skill") {
            const std::string v = value(args, i);
            if (!findSkill(v)) throw std::invalid_argument("--skill needs " + skillNames("or") + ", got \"" + v + "\"");
            // A skill named twice would give two children the same file names to write at the same
            // time.
            if (std::find(o.skills.begin(), o.skills.end(), v) != o.skills.end())
                throw std::invalid_argument("--skill " + v + " is given twice");
            o.skills.push_back(v);
        } else if (a == "--report") {
            o.report = value(args, i);
        } else if (a == "--scenes") {
            o.scenes = value(args, i);
        } else if (a == "--max-run") {
            o.maxRunSeconds = static_cast<double>(wholeNumber(a, value(args, i), 10, 36000));
        } else if (a == "--jobs") {
            o.jobs = static_cast<int>(wholeNumber(a, value(args, i), 1, 1024));
        } else if (a == "--shard") {
            const auto [shard, shards] = span(a, value(args, i), '/', 1, 10000);
            if (shard > shards) throw std::invalid_argument("--shard needs I/N with I from 1 to N");
            o.shard = static_cast<int>(shard), o.shards = static_cast<int>(shards);
        } else if (a == "--timeline") {
            o.timeline = value(args, i);
        } else {
            throw std::invalid_argument("unknown " + std::string(a.rfind('-', 0) == 0 ? "flag" : "argument") + " \"" + a +
                                        "\" for playtest");
        }
    }
    if (o.skills.empty())
        for (const Skill& s : skills()) o.skills.push_back(s.name);
    // Checked after the loop because the skills, seeds and runs it must match may be given after
    // --timeline.
    if (!o.timeline.empty()) {
        const std::size_t a = o.timeline.find(':'), b = o.timeline.rfind(':');
        const std::string bad = "--timeline needs SKILL:SEED:RUN of a played career, got \"" + o.timeline + "\"";
        if (a == std::string::npos || a == b) throw std::invalid_argument(bad);
        const std::string skill = o.timeline.substr(0, a);
        const std::string seed = o.timeline.substr(a + 1, b - a - 1);
        const std::string run = o.timeline.substr(b + 1);
        // The order matters: the digit and length tests stand before the conversions, so these
        // cannot throw. 18 digits fit 64 bits and 4 digits fit an int.
        if (std::find(o.skills.begin(), o.skills.end(), skill) == o.skills.end() || seed.empty() || run.empty() ||
            !std::all_of(seed.begin(), seed.end(), ::isdigit) || !std::all_of(run.begin(), run.end(), ::isdigit) ||
            seed.size() > 18 || run.size() > 4 ||
            std::find(o.seeds.begin(), o.seeds.end(), std::stoull(seed)) == o.seeds.end() || std::stoi(run) < 1 ||
            std::stoi(run) > o.runs)
            throw std::invalid_argument(bad);
    }
    return o;
}

// Turns any failure into one line on `err` and the status 2. It does not look at `options.help`,
// which is left to the caller.
int runPlaytest(const PlaytestOptions& options, std::ostream& out, std::ostream& err) {
    try {
        if (options.merge) return merge(options, out);
        // Asked before the first fork, so a wrong folder is reported once and no career starts. A
        // merge plays nothing and needs no scenes.
        for (const char* scene : {"scene0.json", "scene1.json"})
            if (!std::filesystem::is_regular_file(options.scenes / scene))
                throw CareerError("no scene file " + (options.scenes / scene).string());
        const Study study = studyOf(options);
        std::vector<std::uint64_t> played;
        // Shares are dealt by position in the list: seeds 1-5 in 2 shares give 1, 3, 5 to the
        // first and 2, 4 to the second. With more shares than seeds, some stay empty.
        for (std::size_t i = 0; i < study.seeds.size(); ++i)
            if (options.shards == 0 || static_cast<int>(i % static_cast<std::size_t>(options.shards)) == options.shard - 1)
                played.push_back(study.seeds[i]);
        std::vector<Job> jobs;
        for (std::uint64_t seed : played)
            for (const std::string& skill : study.skills) jobs.push_back({skill, seed});
        makeFolder(options.report);
        // hardware_concurrency may answer 0 when it cannot tell, and playApart needs at least 1.
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        // Throws if a career failed, so the study is written only once each job has left its
        // results.
        playApart(options, study, jobs, options.jobs > 0 ? options.jobs : cores, out);
        writeStudy(options.report, study, played);
        out << '\n';
        // A share stops here: writeReport wants the CSV of every seed in the study, and the others
        // lie in other folders.
        if (options.shards > 0) {
            out << "shard " << options.shard << "/" << options.shards << ": seeds " << played.size() << " of "
                << study.seeds.size() << " in " << options.report.string()
                << "; join the shards with homeguard playtest merge --report OUT DIR...\n";
            return 0;
        }
        writeReport(options.report, study, out);
        out << "report: " << (options.report / "index.html").string() << ", " << (options.report / "report.txt").string()
            << '\n';
        return 0;
    } catch (const std::exception& e) {
        err << "homeguard playtest: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace hg::playtest
