// Feeds the game mutated copies of its own scene files, sim scripts and sound data,
// and checks that each run ends cleanly or with one clear, located message: never a
// crash, a hang, a sanitizer report or a message of many lines.
//
// Besides values outside a field's type it tries the extremes inside it: for every
// number field `homeguard classes` lists and every number of the scene parts, 0, -1,
// the tiniest, the largest, the type's limits, the ends of the field's range and just
// past them, values whose products are no longer finite. A share of the runs builds
// the window on SDL's offscreen driver and plays the mutated scenes there.
//
//   homeguard_fuzz [--seed N] [--runs N] [--keep DIR]
//
// The same seed makes the same runs. A failing run is kept (in --keep, or next to
// the temporary folder) with the command that reproduces it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/sdl/synth.hpp"

namespace {
namespace fs = std::filesystem;
using Random = std::mt19937_64;

// A run that takes longer than this counts as a hang: the slowest real script
// takes a fraction of a second.
constexpr int kTimeoutSeconds = 20;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::size_t pick(Random& random, std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

// A number field as `homeguard classes` lists it: its name in scene data, whether it
// holds integers, and the range it holds (a narrowed one follows the type).
struct NumberField {
    std::string name;
    bool integer;
    double lo;
    double hi;
};

std::string runForOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

// Every number field of the registry, and the scene parts' numbers with the ranges
// the scene format gives them.
std::vector<NumberField> numberFields() {
    std::vector<NumberField> fields = {
        {"position", false, -1e4, 1e4},  {"rotation", false, -3600, 3600}, {"scale", false, -10, 10},
        {"radius", false, 0.001, 100},   {"size", false, 0, 100},         {"offset", false, -100, 100},
        {"density", false, 0.001, 1e6},  {"linearDamping", false, 0, 1000}, {"contactGroup", true, 0, 15},
        {"contactsWith", true, 0, 15},   {"layer", true, -2147483648.0, 2147483647.0}, {"volume", false, 0, 1},
        {"pitch", false, 0.1, 4},        {"orthographicSize", false, 0.1, 100}, {"fieldOfView", false, 1, 179},
        {"anchor", false, 0, 1},         {"fillAmount", false, 0, 1},     {"fontSize", false, 1, 400},
        {"order", true, -2147483648.0, 2147483647.0}, {"color", false, 0, 1}, {"tint", false, 0, 1},
        {"loadSeconds", false, 0, 1e6},  {"interstitialSeconds", false, 0, 1e6}, {"rewardedSeconds", false, 0, 1e6},
    };
    std::istringstream listing(runForOutput(std::string(HOMEGUARD_BIN) + " classes"));
    for (std::string line; std::getline(listing, line);) {
        std::size_t at = line.rfind("  field ", 0) == 0 ? 8 : line.rfind("  class-wide ", 0) == 0 ? 13 : 0;
        if (at == 0) continue;
        const std::size_t colon = line.find(": ", at);
        if (colon == std::string::npos) continue;
        const std::string name = line.substr(at, colon - at);
        const std::string type = line.substr(colon + 2);
        const bool integer = type.rfind("integer", 0) == 0 || type.rfind("list of integer", 0) == 0;
        const bool number = integer || type.rfind("number", 0) == 0 || type.rfind("[x, y", 0) == 0 ||
                            type.rfind("list of number", 0) == 0;
        if (!number) continue;
        NumberField f{name, integer, integer ? -2147483648.0 : -1e6, integer ? 2147483647.0 : 1e6};
        if (const std::size_t comma = type.find(", "); comma != std::string::npos)
            std::sscanf(type.c_str() + comma + 2, "%lf .. %lf", &f.lo, &f.hi);
        fields.push_back(f);
    }
    return fields;
}

// A number the field's type holds and the game may not: zero, minus one, the tiniest
// and largest, the type's limits, the ends of its range and just past them.
std::string extremeFor(const NumberField& f, Random& random) {
    std::vector<std::string> values = {"0", "-1", "1", "2147483647", "-2147483648", "1000000", "-1000000"};
    const auto text = [](double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return std::string(buffer);
    };
    if (f.integer) {
        for (double v : {f.lo, f.hi, f.lo - 1, f.hi + 1}) values.push_back(text(std::trunc(v)));
    } else {
        for (const char* v : {"-0.0", "1e-30", "1e-7", "1.17549435e-38", "1e-45", "0.0199", "0.02", "3e38", "-3e38",
                              "3.4028234663852886e38", "-3.4028234663852886e38", "1e19", "65504", "999999.9"})
            values.emplace_back(v);
        const double step = std::max(1e-6, std::abs(f.hi - f.lo) * 1e-6);
        for (double v : {f.lo, f.hi, f.lo - step, f.hi + step}) values.push_back(text(v));
    }
    return values[pick(random, values.size())];
}

// One field's value in a scene text becomes an in-type extreme: a number, or each
// number of a [x, y] or list. Returns what was done, or "" when the text has none.
std::string mutateExtreme(std::string& text, const std::vector<NumberField>& fields, Random& random) {
    struct Spot {
        std::size_t at;
        std::size_t length;
        const NumberField* field;
    };
    std::vector<Spot> spots;
    for (const NumberField& f : fields) {
        const std::string key = "\"" + f.name + "\"";
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            std::size_t v = at + key.size();
            while (v < text.size() && (text[v] == ' ' || text[v] == ':')) ++v;
            // A key followed by its value: "name": value (a string "name" elsewhere is no key).
            const std::string gap = text.substr(at + key.size(), v - at - key.size());
            if (v >= text.size() || std::count(gap.begin(), gap.end(), ':') != 1) continue;
            std::size_t end = v;
            if (text[v] == '[') {
                end = text.find(']', v);
                if (end == std::string::npos || text.find_first_of("[{\"", v + 1) < end) continue;
                ++end;
            } else if (std::isdigit(static_cast<unsigned char>(text[v])) || text[v] == '-') {
                while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                             text[end] == '-' || text[end] == 'e' || text[end] == 'E' || text[end] == '+'))
                    ++end;
            } else {
                continue;
            }
            spots.push_back({v, end - v, &f});
        }
    }
    if (spots.empty()) return "";
    const Spot spot = spots[pick(random, spots.size())];
    std::string value;
    if (text[spot.at] == '[') {
        const std::string inner = text.substr(spot.at + 1, spot.length - 2);
        const std::size_t count = inner.empty() ? 0 : static_cast<std::size_t>(std::count(inner.begin(), inner.end(), ',')) + 1;
        value = "[";
        for (std::size_t i = 0; i < count; ++i)
            value += (i ? ", " : "") + (pick(random, 2) ? extremeFor(*spot.field, random) : std::string("1"));
        value += "]";
    } else {
        value = extremeFor(*spot.field, random);
    }
    text.replace(spot.at, spot.length, value);
    return "extreme " + spot.field->name + " at " + std::to_string(spot.at) + " -> " + value.substr(0, 60);
}

// Values that have broken the game before, or could: beyond a type's range,
// non-finite, deep, long, or naming places outside the game.
const std::vector<std::string>& hostileValues() {
    static const std::vector<std::string> values = {
        "1e999", "-1e999", "1e39", "-3.5e38", "3.5e38", "1e308", "4294967297", "2147483648", "-2147483649",
        "18446744073709551615", "-9223372036854775809", std::string(400, '9'), "0", "-1", "0.5", "1e-320",
        "nan", "inf", "NaN", "null", "true", "{}", "[]", "\"\"", "\"@\"", "\"/dev/zero\"", "\"/etc/passwd\"",
        "\"../../../../../../etc/passwd\"", "[\"/dev/zero\"]", std::string(200, '[') + std::string(200, ']'),
        std::string(100000, '['), "\"" + std::string(100000, 'W') + "\"", std::string(100000, 'W'),
    };
    return values;
}

// Replaces a number or a string literal of the text, or inserts a value, cuts,
// repeats or flips bytes. Returns what was done, to report.
std::string mutateData(std::string& text, Random& random) {
    const std::string& value = hostileValues()[pick(random, hostileValues().size())];
    switch (pick(random, 5)) {
        case 0: {  // a number literal becomes a hostile value
            std::vector<std::pair<std::size_t, std::size_t>> found;
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
                const std::size_t start = i > 0 && text[i - 1] == '-' ? i - 1 : i;
                while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.' ||
                                           text[i] == 'e' || text[i] == 'E'))
                    ++i;
                found.emplace_back(start, i - start);
            }
            if (found.empty()) break;
            const auto [at, length] = found[pick(random, found.size())];
            text.replace(at, length, value);
            return "number at " + std::to_string(at) + " -> " + value.substr(0, 40);
        }
        case 1: {  // a string literal becomes a hostile value
            std::vector<std::size_t> quotes;
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] == '"') quotes.push_back(i);
            if (quotes.size() < 2) break;
            const std::size_t q = pick(random, quotes.size() / 2) * 2;
            text.replace(quotes[q], quotes[q + 1] - quotes[q] + 1, value);
            return "string at " + std::to_string(quotes[q]) + " -> " + value.substr(0, 40);
        }
        case 2: {
            const std::size_t at = pick(random, text.size() + 1);
            text.insert(at, value);
            return "insert at " + std::to_string(at) + ": " + value.substr(0, 40);
        }
        case 3: {
            const std::size_t at = pick(random, text.size());
            const std::size_t length = std::min(text.size() - at, pick(random, 64) + 1);
            if (pick(random, 2)) {
                text.erase(at, length);
                return "cut " + std::to_string(length) + " at " + std::to_string(at);
            }
            text.insert(at, text.substr(at, length));
            return "repeat " + std::to_string(length) + " at " + std::to_string(at);
        }
        default: break;
    }
    const std::size_t at = pick(random, text.size());
    if (!text.empty()) text[at] = static_cast<char>(text[at] ^ (1 << pick(random, 8)));
    return "flip at " + std::to_string(at);
}

// Scripts: an argument becomes a hostile value, or a line is repeated or dropped.
std::string mutateScript(std::string& script, Random& random) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) return "empty";
    const std::size_t at = pick(random, lines.size());
    std::string done;
    switch (pick(random, 3)) {
        case 0: {
            std::istringstream words(lines[at]);
            std::vector<std::string> w;
            for (std::string s; words >> s;) w.push_back(s);
            if (w.size() < 2) break;
            w[1 + pick(random, w.size() - 1)] = hostileValues()[pick(random, hostileValues().size())];
            std::string line;
            for (const auto& s : w) line += (line.empty() ? "" : " ") + s;
            lines[at] = line;
            done = "line " + std::to_string(at + 1) + " -> " + line.substr(0, 60);
            break;
        }
        case 1:
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
            done = "line " + std::to_string(at + 1) + " repeated";
            break;
        default:
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
            done = "line " + std::to_string(at + 1) + " dropped";
            break;
    }
    if (done.empty()) return mutateData(script, random);
    script.clear();
    for (const auto& line : lines) script += line + "\n";
    return done;
}

struct Outcome {
    int status = 0;  // exit status, or 128 + signal
    bool hung = false;
    std::string err;
};

// Reads the child's standard error from `fd` until it ends or the deadline passes
// (then it is killed: a hang), and waits for it.
Outcome collect(pid_t child, int fd) {
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            outcome.hung = true;
            kill(child, SIGKILL);
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        // Enough to judge the message by; a flood of output is a failure anyway.
        if (outcome.err.size() < 100000) outcome.err.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    int raw = 0;
    waitpid(child, &raw, 0);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return outcome;
}

// Runs the game with `args`, its standard error kept and its output dropped, with a
// deadline; `window` sets it to open its window on SDL's offscreen driver.
Outcome runGame(const std::vector<std::string>& args, bool window) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, false, "pipe failed"};
    const pid_t child = fork();
    if (child < 0) return {-1, false, "fork failed"};
    if (child == 0) {
        dup2(fds[1], STDERR_FILENO);
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (window) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
        }
        std::vector<char*> argv{const_cast<char*>(HOMEGUARD_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(HOMEGUARD_BIN, argv.data());
        _exit(127);
    }
    close(fds[1]);
    return collect(child, fds[0]);
}

// Runs the game's sim on a script.
Outcome runSim(const fs::path& scenes, const fs::path& script) {
    return runGame({"sim", "--scenes", scenes.string(), script.string()}, false);
}

// The game in its window for a second of play with the scenes at `scenes`, then a screenshot.
Outcome runWindow(const fs::path& scenes, const fs::path& dir) {
    return runGame({"--scenes", scenes.string(), "--store", (dir / "progress.db").string(), "--size", "360x640",
                    "--screenshot", (dir / "shot.png").string(), "--after", "1"},
                   true);
}

// `prefix`, then a number (or, when `lineAndColumn`, nothing or ":N:N"), then ": " and a message.
bool startsLocated(const std::string& s, const std::string& prefix, bool lineAndColumn) {
    if (s.rfind(prefix, 0) != 0) return false;
    std::size_t i = prefix.size();
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i > from;
    };
    if (lineAndColumn) {
        if (i < s.size() && s[i] == ':' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            ++i;
            if (!digits() || i >= s.size() || s[i++] != ':' || !digits()) return false;
        }
    } else if (!digits()) {
        return false;
    }
    return s.compare(i, 2, ": ") == 0 && s.size() > i + 2;
}

// The window: a clean end with its screenshot, or one line "homeguard: FILE...: ...".
std::string judgeWindow(const Outcome& o, const fs::path& shot) {
    if (o.hung) return "no end within " + std::to_string(kTimeoutSeconds) + " s";
    if (o.err.find("runtime error") != std::string::npos || o.err.find("Sanitizer") != std::string::npos)
        return "a sanitizer report";
    std::vector<std::string> lines;
    std::istringstream in(o.err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (o.status == 0) return fs::exists(shot) ? "" : "exit 0 without the screenshot";
    if (o.status != 1 && o.status != 2) return "exit status " + std::to_string(o.status);
    if (lines.size() != 1) return std::to_string(lines.size()) + " lines of message";
    if (lines[0].rfind("homeguard: ", 0) != 0 || lines[0].find(": ", 11) == std::string::npos) return "a message without its place";
    if (lines[0].size() > 600) return "a message of " + std::to_string(lines[0].size()) + " bytes";
    return "";
}

// A clean end, or one located line: "line N: ..." after any notices for the player.
std::string judgeSim(const Outcome& o) {
    if (o.hung) return "no end within " + std::to_string(kTimeoutSeconds) + " s";
    if (o.err.find("runtime error") != std::string::npos || o.err.find("Sanitizer") != std::string::npos)
        return "a sanitizer report";
    std::vector<std::string> lines;
    std::istringstream in(o.err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("homeguard sim: ", 0) != 0) lines.push_back(line);
    if (o.status == 0) return lines.empty() ? "" : "exit 0 with a message";
    if (o.status != 2) return "exit status " + std::to_string(o.status);
    if (lines.size() != 1) return std::to_string(lines.size()) + " lines of message";
    if (!startsLocated(lines[0], "line ", false)) return "a message without its line";
    if (lines[0].size() > 600) return "a message of " + std::to_string(lines[0].size()) + " bytes";
    return "";
}

// Sound data is read in-process: the bank either builds or says where it went wrong.
std::string judgeSounds(const std::string& text) {
    try {
        hg::sdl::SoundBank::parse(text, "sounds.json");
        return "";
    } catch (const hg::sdl::SoundDataError& e) {
        const std::string what = e.what();
        if (!startsLocated(what, "sounds.json", true) || what.find('\n') != std::string::npos)
            return "unlocated: " + what.substr(0, 200);
        if (what.size() > 600) return "a message of " + std::to_string(what.size()) + " bytes";
        return "";
    } catch (const std::exception& e) {
        return std::string("an uncaught ") + typeid(e).name() + ": " + e.what();
    }
}

std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == extension) out.push_back(entry.path());
    std::sort(out.begin(), out.end());  // a seed means the same runs whatever the directory order
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    long runs = 100;
    fs::path keep;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) {
            seed = std::stoull(argv[++i]);
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::stol(argv[++i]);
        } else if (a == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else {
            std::cerr << "usage: homeguard_fuzz [--seed N] [--runs N] [--keep DIR]\n";
            return 2;
        }
    }
    const fs::path scenes = HOMEGUARD_SCENES_DIR;
    const std::vector<fs::path> sceneFiles = filesUnder(scenes, ".json");
    const std::vector<fs::path> scripts = filesUnder(HOMEGUARD_SIM_SCRIPTS, ".sim");
    const std::string sounds = readFile(HOMEGUARD_SOUNDS);
    const std::vector<NumberField> fields = numberFields();
    if (fields.size() < 30) {
        std::cerr << "homeguard_fuzz: " << HOMEGUARD_BIN << " classes listed too few number fields\n";
        return 2;
    }

    std::string name = (fs::temp_directory_path() / "homeguard-fuzz-XXXXXX").string();
    if (!mkdtemp(name.data())) return 2;
    const fs::path work = name;
    if (keep.empty()) keep = work.string() + "-failed";

    Random random(seed);
    int failures = 0;
    for (long run = 0; run < runs; ++run) {
        const fs::path dir = work / ("run" + std::to_string(run));
        fs::create_directories(dir);
        fs::copy(scenes, dir / "scenes", fs::copy_options::recursive);
        std::string script = readFile(scripts[pick(random, scripts.size())]);
        std::string what;
        std::string verdict;
        bool window = false;
        // A scene file of the copy: its text mutated, outside its types or at the extremes within them.
        const auto mutateScene = [&](bool extreme) {
            const fs::path file = sceneFiles[pick(random, sceneFiles.size())];
            const fs::path copy = dir / "scenes" / fs::relative(file, scenes);
            std::string text = readFile(copy);
            std::string done = extreme ? mutateExtreme(text, fields, random) : "";
            if (done.empty()) done = mutateData(text, random);
            what = fs::relative(file, scenes).string() + ": " + done;
            writeFile(copy, text);
        };
        switch (pick(random, 6)) {
            case 0:
                mutateScene(false);
                break;
            case 3:
            case 4:
                mutateScene(true);
                break;
            case 5:
                // The window: its start screen, or the game scene in its place, which the window then opens on.
                mutateScene(pick(random, 4) != 0);
                window = true;
                if (pick(random, 2)) {
                    fs::copy_file(dir / "scenes" / "scene1.json", dir / "scenes" / "scene0.json",
                                  fs::copy_options::overwrite_existing);
                    what += " (the game scene first)";
                }
                what = "window: " + what;
                break;
            case 1:
                what = "script: " + mutateScript(script, random);
                break;
            default: {
                std::string text = sounds;
                what = "sounds.json: " + mutateData(text, random);
                writeFile(dir / "sounds.json", text);
                verdict = judgeSounds(text);
                break;
            }
        }
        writeFile(dir / "script.sim", script);
        Outcome outcome;
        if (window) {
            outcome = runWindow(dir / "scenes", dir);
            verdict = judgeWindow(outcome, dir / "shot.png");
        } else if (what.rfind("sounds.json", 0) != 0) {
            outcome = runSim(dir / "scenes", dir / "script.sim");
            verdict = judgeSim(outcome);
        }
        if (!verdict.empty()) {
            ++failures;
            const fs::path kept = keep / ("seed" + std::to_string(seed) + "-run" + std::to_string(run));
            fs::create_directories(kept.parent_path());
            fs::remove_all(kept);
            fs::copy(dir, kept, fs::copy_options::recursive);
            std::cout << "run " << run << " (" << what << "): " << verdict << "\n  again: ";
            if (window)
                std::cout << "SDL_VIDEODRIVER=offscreen " << HOMEGUARD_BIN << " --scenes " << (kept / "scenes").string()
                          << " --store " << (kept / "progress.db").string() << " --size 360x640 --screenshot "
                          << (kept / "shot.png").string() << " --after 1";
            else
                std::cout << HOMEGUARD_BIN << " sim --scenes " << (kept / "scenes").string() << ' '
                          << (kept / "script.sim").string();
            std::cout << "\n  stderr: " << outcome.err.substr(0, 400) << '\n';
        }
        fs::remove_all(dir);
    }
    fs::remove_all(work);
    std::cout << runs << " runs from seed " << seed << ": " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}
