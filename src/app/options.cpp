/*
 * Turns the words of the command line into one Options value and holds the usage text. A first
 * word such as `sim` or `replay` picks the command, and the command decides which flags and bare
 * words the loop accepts. Flags with a value take the next word through value or pathValue, which
 * move the loop's index past it. Requirements on the line as a whole are checked after the loop,
 * so flags may come in any order after the command. Errors are thrown as std::invalid_argument.
 */
#include "app/options.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace hg::app {

// The text is written by hand: a flag or default changed in Options or parseOptions, such as the 3
// seconds of --after, has to be changed here too.
const char* const kUsage =
    "usage: homeguard [--fullscreen | --windowed] [--store PATH] [--scenes DIR] [--seed N]\n"
    "                 [--size WxH] [--screenshot FILE [--after S]]\n"
    "       homeguard sim [--store PATH] [--seed N] [--trace FILE] [--record FILE] [--scenes DIR] [SCRIPT]\n"
    "       homeguard replay [--trace FILE] [--scenes DIR] RECORDING\n"
    "       homeguard export [--store PATH] FILE\n"
    "       homeguard import [--store PATH] [--yes] FILE\n"
    "       homeguard classes\n"
    "       homeguard --version\n"
    "       homeguard playtest [--runs N] [--seed S] [--skill NAME] [--report DIR] (see playtest --help)\n"
    "\n"
    "  (no command)       play in a window; the mouse is a finger\n"
    "  sim                run the game headless from SCRIPT or standard input (see README)\n"
    "  replay             play a recording headless and print its summary (see README)\n"
    "  export             write the whole progress to FILE, to carry to another device\n"
    "  import             check FILE, ask, and replace the progress with it in one transaction\n"
    "  classes            list every behaviour class with its fields, types, handlers and calls\n"
    "  playtest           the bot plays careers of runs headless and writes a report (see README)\n"
    "  --fullscreen       fill the screen\n"
    "  --windowed         play in a window (the default)\n"
    "  --size WxH         the window's size in pixels (default: portrait, 90 % of the desktop's height)\n"
    "  --store PATH       stored progress file (default: progress.db in the player's data folder;\n"
    "                     sim: a fresh temporary store removed at exit)\n"
    "  --scenes DIR       folder of scene files (default: the game's scenes)\n"
    "  --seed N           seed of the game's random numbers\n"
    "  --trace FILE       sim, replay: write the JSON Lines trace of the run to FILE\n"
    "  --record FILE      sim: write the session's recording to FILE, as a window run records it\n"
    "  --screenshot FILE  run S seconds of the game, write a PNG of the window, exit\n"
    "  --after S          seconds before the screenshot (default 3)\n"
    "  --version          the version of the game\n"
    "  --help             this text\n"
    "\n"
    "keys in the window:\n"
    "  mouse              a finger: hold to fire, drag to aim, click buttons\n"
    "  arrow keys         tilt the device (when it has no accelerometer)\n"
    "  F11                full screen on and off\n"
    "  Escape             quit\n";

namespace {

// The longest wait before a screenshot: an hour of the game is far more than any
// screen needs to settle, and a longer one would look like a hang.
constexpr double kMaxAfterSeconds = 3600.0;

// Returns the word after the flag at i and leaves i on it, so that the loop's own ++i goes to the
// next flag. For "--seed 7" with i at 0 it returns "7" with i at 1, and the loop goes on at 2. The
// word is taken as it is, even when it starts with a dash.
std::string value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
}

// A file or folder named by a flag: an empty name names nothing (a store of that name
// would be SQLite's private temporary one, lost at exit).
std::string pathValue(const std::vector<std::string>& args, std::size_t& i) {
    // Copied before value moves i, so that the message names the flag and not its empty value.
    const std::string flag = args[i];
    std::string v = value(args, i);
    if (v.empty()) throw std::invalid_argument(flag + " needs a file name, got \"\"");
    return v;
}

}  // namespace

// Reads from left to right and throws at the first word it cannot accept. The Options are returned
// only at the end, so the caller never sees a half-filled one.
Options parseOptions(const std::vector<std::string>& args, const std::filesystem::path& defaultScenes) {
    Options o;
    o.scenes = defaultScenes;
    std::size_t i = 0;
    // A command counts only as the very first word, and i = 1 skips it. In "--seed 3 sim" the last
    // word is therefore refused as an unknown argument.
    if (!args.empty() && args[0] == "sim") {
        o.sim = true;
        i = 1;
    } else if (!args.empty() && (args[0] == "export" || args[0] == "import")) {
        (args[0] == "export" ? o.exportProgress : o.importProgress) = true;
        i = 1;
    } else if (!args.empty() && args[0] == "replay") {
        o.replay = true;
        i = 1;
    } else if (!args.empty() && args[0] == "classes") {
        o.classes = true;
        i = 1;
    }
    // Flags of the window: the game's own, not of the commands that run without one.
    const bool windowed = !o.sim && !o.replay && !o.exportProgress && !o.importProgress;
    // A flag that does not belong to the command fails its branch's condition and falls through to
    // the last else: --trace without sim or replay is an unknown flag.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--store") {
            o.store = pathValue(args, i);
        } else if (a == "--scenes") {
            o.scenes = pathValue(args, i);
        } else if (a == "--seed") {
            const std::string v = value(args, i);
            std::size_t used = 0;
            try {
                // stoull stores in `used` how many characters it read, which shows up trailing
                // text: "12x" gives 2 of 3 and is refused.
                o.seed = std::stoull(v, &used);
            } catch (const std::exception&) {
                // Text that is no number, or too large a one, ends here; 0 then differs from the
                // length of any text that is not empty.
                used = 0;
            }
            // The empty text needs its own test, since 0 characters used equals its length. So
            // does the minus sign: stoull accepts "-1" and wraps it to a huge number.
            if (used != v.size() || v.empty() || v[0] == '-') throw std::invalid_argument("--seed needs a non-negative integer, got \"" + v + "\"");
            // Kept apart from the seed because the default is itself a valid seed: only this tells
            // `--seed 1` from no flag at all.
            o.seeded = true;
        } else if (a == "--trace" && (o.sim || o.replay)) {
            o.trace = pathValue(args, i);
        } else if (a == "--record" && o.sim) {
            o.record = pathValue(args, i);
        } else if ((a == "--fullscreen" || a == "--windowed") && windowed) {
            o.fullscreen = a == "--fullscreen";
        } else if (a == "--size" && windowed) {
            const std::string v = value(args, i);
            char x = 0;
            char rest = 0;
            // The fourth conversion catches trailing text: "400x800" fills three and passes,
            // "400x800px" fills four and is refused, "400" fills one. The minimums also keep out
            // zero, which in Options means that no size was given.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &o.width, &x, &o.height, &rest) != 3 || x != 'x' || o.width < 180 || o.height < 320)
                throw std::invalid_argument("--size needs WIDTHxHEIGHT in pixels, at least 180x320, got \"" + v + "\"");
        } else if (a == "--screenshot" && windowed) {
            o.screenshot = pathValue(args, i);
        } else if (a == "--after" && windowed) {
            const std::string v = value(args, i);
            std::size_t used = 0;
            try {
                o.after = std::stod(v, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The range is tested in the positive and then negated, so that "nan", which stod
            // accepts, is refused as well: both of its comparisons are false.
            if (v.empty() || used != v.size() || !(o.after >= 0 && o.after <= kMaxAfterSeconds))
                throw std::invalid_argument("--after needs seconds from 0 to 3600, got \"" + v + "\"");
        } else if (o.sim && !a.empty() && a[0] != '-' && !o.script) {
            // Only the first bare word is the script. A second one finds it set and ends as an
            // unknown argument, and a word with a dash is never taken for a file.
            o.script = a;
        } else if (o.replay && !a.empty() && a[0] != '-' && !o.recording) {
            o.recording = a;
        } else if (a == "--yes" && o.importProgress) {
            o.yes = true;
        } else if ((o.exportProgress || o.importProgress) && !a.empty() && a[0] != '-' && !o.progressFile) {
            o.progressFile = a;
        } else {
            // rfind from position 0 can match only at the start, so it asks whether the word
            // begins with a dash.
            throw std::invalid_argument("unknown " + std::string(a.rfind('-', 0) == 0 ? "flag" : "argument") + " \"" + a + "\"" +
                                        (o.sim ? " for sim" : o.replay ? " for replay" : ""));
        }
    }
    // Checked after the loop because the file may stand anywhere after the command. With --help it
    // may be missing, as main then prints the usage and runs nothing.
    if (o.replay && !o.recording && !o.help) throw std::invalid_argument("replay needs the recording to play");
    if ((o.exportProgress || o.importProgress) && !o.progressFile && !o.help)
        throw std::invalid_argument(std::string(o.exportProgress ? "export" : "import") + " needs the progress file");
    // Tests `seeded`, not the seed's value, so that even a seed equal to the default is refused.
    if (o.replay && (o.store || o.seeded))
        throw std::invalid_argument("replay plays from the recording's own stored values and seed: --store and --seed do not apply");
    return o;
}

}  // namespace hg::app
