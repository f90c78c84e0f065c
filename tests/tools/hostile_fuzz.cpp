// Feeds the game mutated copies of its own scene files, sim scripts and sound data,
// and checks that each run ends cleanly or with one clear, located message: never a
// crash, a hang, a sanitizer report or a message of many lines.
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

// Runs the game's sim on a script, with a deadline.
Outcome runSim(const fs::path& scenes, const fs::path& script) {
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
        execl(HOMEGUARD_BIN, HOMEGUARD_BIN, "sim", "--scenes", scenes.c_str(), script.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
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
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        // Enough to judge the message by; a flood of output is a failure anyway.
        if (outcome.err.size() < 100000) outcome.err.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int raw = 0;
    waitpid(child, &raw, 0);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return outcome;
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
        switch (pick(random, 3)) {
            case 0: {
                const fs::path file = sceneFiles[pick(random, sceneFiles.size())];
                const fs::path copy = dir / "scenes" / fs::relative(file, scenes);
                std::string text = readFile(copy);
                what = fs::relative(file, scenes).string() + ": " + mutateData(text, random);
                writeFile(copy, text);
                break;
            }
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
        if (what.rfind("sounds.json", 0) != 0) {
            outcome = runSim(dir / "scenes", dir / "script.sim");
            verdict = judgeSim(outcome);
        }
        if (!verdict.empty()) {
            ++failures;
            const fs::path kept = keep / ("seed" + std::to_string(seed) + "-run" + std::to_string(run));
            fs::create_directories(kept.parent_path());
            fs::remove_all(kept);
            fs::copy(dir, kept, fs::copy_options::recursive);
            std::cout << "run " << run << " (" << what << "): " << verdict << "\n  again: " << HOMEGUARD_BIN
                      << " sim --scenes " << (kept / "scenes").string() << ' ' << (kept / "script.sim").string()
                      << "\n  stderr: " << outcome.err.substr(0, 400) << '\n';
        }
        fs::remove_all(dir);
    }
    fs::remove_all(work);
    std::cout << runs << " runs from seed " << seed << ": " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}
