// `homeguard sim` as a tool would run it: a real process, a script, its output.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// The two streams are kept apart because standard output is compared whole, while standard error
// is checked for a single message line. `status` is the exit code, or -1 if the process did not
// exit by itself.
struct SimRun {
    int status;
    std::string out;
    std::string err;
};

// An empty name gives the folder itself, which the notices test uses to walk through its files.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("homeguard-sim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// A file that cannot be opened reads as an empty string, so a missing trace shows up as a failed
// search in the calling test.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs one script in a fresh process and returns once it has ended. Each call overwrites the same
// script and stderr files, so results are handed back by value and calls must not overlap. `flags`
// stand after the default `--scenes` and before the script, which lets a test name another scenes
// folder.
SimRun sim(const std::string& script, const std::string& flags = "") {
    const auto scriptFile = scratch("script.sim");
    const auto errFile = scratch("stderr.txt");
    std::ofstream(scriptFile) << script;
    // `popen` gives a pipe for standard output only, so standard error goes through a file.
    const std::string command = std::string(HOMEGUARD_BIN) + " sim --scenes " + HOMEGUARD_TEST_DATA + "/sim " + flags + " " +
                                scriptFile.string() + " 2>" + errFile.string();
    SimRun r;
    FILE* p = ::popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // The pipe is read to its end before this, so the child is never cut off while writing.
    // `pclose` then waits for it to exit, and only after that is the stderr file complete enough
    // to read.
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = slurp(errFile);
    return r;
}

// Commands that only act (load, set, delete, timescale, run) print nothing, so the output holds
// the answers to the queries alone. `run 1` counts unscaled seconds: at a scale of 0.5 it still
// steps 60 frames, while game time advances by only 0.5.
TEST(Sim, CommandsPrintOneLineOfJsonEach) {
    const SimRun r = sim(R"(# the contract, line by line
load 0
count FirstZombie
count Nobody
store set-int "kills" 3
store set-float Кр 1.5
store get kills
store get Кр
store get missing
store keys
store delete kills
store keys
timescale 0.5
run 1
time
objects Home
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"tag\":\"FirstZombie\",\"count\":2}\n"
              "{\"tag\":\"Nobody\",\"count\":0}\n"
              "{\"key\":\"kills\",\"type\":\"int\",\"value\":3}\n"
              "{\"key\":\"Кр\",\"type\":\"float\",\"value\":1.5}\n"
              "{\"key\":\"missing\",\"type\":null,\"value\":null}\n"
              "{\"keys\":[\"kills\",\"Кр\"]}\n"
              "{\"keys\":[\"Кр\"]}\n"
              "{\"game\":0.5,\"scale\":0.5,\"frame\":60}\n"
              "{\"objects\":[{\"name\":\"Home\",\"tag\":\"Home\",\"x\":0.0,\"y\":-3.0,\"active\":true}]}\n");
}

TEST(Sim, BadLinesStopTheRunWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 3\n", "line 1: nothing is loaded yet"},
        {"load 0\nfly away\n", "line 2: unknown command \"fly\""},
        {"load 0\n\n# comment\nframes many\n", "line 4: expected an integer for the frame count, got \"many\""},
        {"load 7\n", "line 1: "},
        {"load 0\ncall Nobody ScoreInGame Add\n", "line 2: "},
        {"load 0\nget Walker NoSuchClass field\n", "line 2: unknown class \"NoSuchClass\""},
        {"load 0\nstore set-int k 99999999999\n", "line 2: the value does not fit a 32-bit int"},
        {"load 0\ntouch sideways\n", "line 2: usage: touch down X Y [ID] | touch move X Y [ID] | touch up [ID]"},
        {"load 0\ntouch down 5 5 1 2\n", "line 2: usage: touch down X Y [ID]"},
        {"store\n", "line 1: usage: store get KEY | store set-int KEY V | store set-float KEY V | store delete KEY | store keys"},
        {"load 0\nobjects Home Walker\n", "line 2: usage: objects [TAG]"},
        {"fly\n", "line 1: unknown command \"fly\""},
        {"load 0\ntouch up left\n", "line 2: expected an integer for the finger id, got \"left\""},
        {"load 0\ntouch move 5 5 1.5\n", "line 2: expected an integer for the finger id, got \"1.5\""},
        {"load 0\ntimescale -1\n", "line 2: the time scale cannot be negative"},
        {"load 0\npress Walker\n", "line 2: \"Walker\" has no button that can be pressed now"},
        // Numbers beyond what their use can hold.
        {"load 4294967297\n", "line 1: no scene has the build index 4294967297"},
        {"load -1\n", "line 1: no scene has the build index -1"},
        {"load 0\nrun 1e308\n", "line 2: seconds must be at most 10000, got 1e308"},
        {"load 0\nframes 4294967297\n", "line 2: at most 1000000 frames a command, got 4294967297"},
        {"load 0\ntouch down 3.5e38 5\n", "line 2: X must lie within -100000 .. 100000, got 3.5e38"},
        {"load 0\ntouch up 9223372036854775808\n", "line 2: expected an integer for the finger id, got \"9223372036854775808\""},
        {"load 0\ntap 5 1e39\n", "line 2: Y must lie within -100000 .. 100000, got 1e39"},
        {"load 0\ntilt 0 1e300 0\n", "line 2: Y must lie within -100 .. 100, got 1e300"},
        {"load 0\ntimescale 2147483648\n", "line 2: the time scale must be at most 100, got 2147483648"},
        {"load 0\ntimescale 1e39\n", "line 2: the time scale must be at most 100, got 1e39"},
        {"load 0\ntimescale inf\n", "line 2: expected a number for the time scale, got \"inf\""},
        {"load 0\nstore set-float k 1e39\n", "line 2: the value must lie within"},
        {"load 0\nstore set-int k 1e308\n", "line 2: expected an integer for the value, got \"1e308\""},
        {"store set-int \"k\" 1\nstatic Nobody x 1e999\n", "line 2: "},
    };
    for (const Case& c : cases) {
        const SimRun r = sim(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.script << " gave: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
}

// A script or a trace the sim cannot use is an error, never a run that did nothing.
TEST(Sim, AScriptOrTraceThatCannotBeUsedIsAnError) {
    // Each case holds a whole command rather than a script, because what varies here is the
    // script's path and the options.
    struct Case {
        const char* name;
        std::string command;
        const char* message;
    };
    const std::string bin = std::string(HOMEGUARD_BIN) + " sim --scenes " + HOMEGUARD_TEST_DATA + "/sim ";
    const auto script = scratch("two_frames.sim");
    // This script is valid, so the trace and store cases that use it can fail only through their
    // option.
    std::ofstream(script) << "load 0\nframes 2\n";
    const auto folder = scratch("a_folder");
    std::filesystem::create_directories(folder);
    // `/dev/zero` never ends and never holds a newline, so the reader has to give up at its length
    // limit instead of waiting for the line to finish. `/dev/full` can be opened but refuses every
    // write, so a check made only at opening would miss it.
    const Case cases[] = {
        {"script_is_a_folder", bin + folder.string(), "homeguard sim: the script "},
        {"script_without_line_ends", bin + "/dev/zero", "line 1: longer than 65536 bytes"},
        {"trace_on_a_full_disk", bin + "--trace /dev/full " + script.string(), "homeguard sim: cannot write the trace file \"/dev/full\""},
        {"trace_named_nothing", bin + "--trace '' " + script.string(), "homeguard: --trace needs a file name"},
        {"store_named_nothing", bin + "--store '' " + script.string(), "homeguard: --store needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto errFile = scratch("stderr.txt");
        // `std::system` returns a wait status, which is decoded as in `sim`. Standard output is
        // dropped, as only the error text is checked.
        const int raw = std::system((c.command + " >/dev/null 2>" + errFile.string()).c_str());
        const std::string err = slurp(errFile);
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << err;
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// Keys are written as the README says (bare, or as JSON strings with spaces and #),
// and listed escaped, so that a key damaged on disk shows and leaves the rest listed.
TEST(Sim, StoreKeysWithSpacesAndDamagedKeysAreListed) {
    const auto store = scratch("odd_keys.db");
    std::filesystem::remove(store);
    // Inside quotes a `#` belongs to the key; after the value it starts a comment. Both occur on
    // the second line.
    const SimRun written = sim(R"(store set-int "a key with spaces" 1
store set-int "#not a comment" 2  # but this is
store get "a key with spaces"
store keys
)", "--store " + store.string());
    ASSERT_EQ(written.status, 0) << written.err;
    // The keys come back sorted, not in the order written: `#` (0x23) sorts before `a` (0x61),
    // although that key was stored second.
    EXPECT_EQ(written.out,
              "{\"key\":\"a key with spaces\",\"type\":\"int\",\"value\":1}\n"
              "{\"keys\":[\"#not a comment\",\"a key with spaces\"]}\n");
    // Bits flipped on disk make a key that is not UTF-8.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // The new key is the bytes `a`, 0xFF, `k`. 0xFF occurs nowhere in valid UTF-8, and the cast to
    // TEXT keeps the bytes as they are.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE progress SET key = CAST(X'61FF6B' AS TEXT) WHERE key = '#not a comment'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Closed before the next run, so that the sim does not share the database with this
    // connection.
    sqlite3_close(db);
    const SimRun listed = sim("store keys\nstore get \"a key with spaces\"\n", "--store " + store.string());
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The bad byte is listed as the four characters `\xff`, whose backslash JSON doubles, so the
    // line stays valid JSON. The other key is still read normally.
    EXPECT_EQ(listed.out,
              "{\"keys\":[\"a key with spaces\",\"a\\\\xffk\"]}\n"
              "{\"key\":\"a key with spaces\",\"type\":\"int\",\"value\":1}\n");
}

TEST(Sim, StoreFlagKeepsProgressBetweenRuns) {
    const auto store = scratch("kept.db");
    std::filesystem::remove(store);
    // Each `sim` call is a process of its own, so the value can reach the second one only through
    // the file.
    ASSERT_EQ(sim("store set-int best 12\n", "--store " + store.string()).status, 0);
    const SimRun r = sim("store get best\n", "--store " + store.string());
    EXPECT_EQ(r.out, "{\"key\":\"best\",\"type\":\"int\",\"value\":12}\n");
    const SimRun fresh = sim("store keys\n");
    EXPECT_EQ(fresh.out, "{\"keys\":[]}\n") << "without --store every run starts empty";
}

TEST(Sim, TraceRecordsSceneTimeScaleAndStoreWrites) {
    const auto trace = scratch("trace.jsonl");
    ASSERT_EQ(sim("load 0\nframes 2\ntimescale 0\nstore set-int n 1\n", "--trace " + trace.string()).status, 0);
    const std::string t = slurp(trace);
    EXPECT_NE(t.find(R"({"ev":"scene","t":0.0,"frame":0,"index":0})"), std::string::npos) << t;
    // Two frames at 60 a second make 2 / 60 = 0.033333, rounded to six places. The store write
    // below carries the same time and frame, because no frame runs between the two commands.
    EXPECT_NE(t.find(R"("ev":"timescale","t":0.033333,"frame":2,"value":0.0)"), std::string::npos) << t;
    EXPECT_NE(t.find(R"("ev":"store","t":0.033333,"frame":2,"op":"set","key":"n","value":1)"), std::string::npos) << t;
}

// Values and names a script could choke the game with: each stops the run with one short line.
TEST(Sim, HostileValuesAndNamesGiveOneShortLine) {
    struct Case {
        // A `std::string` and not a `const char*`, because one script contains zero bytes, which
        // would end a C string early.
        std::string script;
        std::string message;
    };
    // Just under the longest line a script may have.
    const std::string huge(60 * 1024, 'W');
    // `huge` is 61440 bytes, so with its command it still fits in a line of 65536 and reaches the
    // name lookup; the 10 MiB name and the 100000 zero bytes do not. Messages quote only the first
    // 60 characters of a long name and write control bytes as `\x1b` and the like, so they cannot
    // act on a terminal. Of the 60000 brackets, the 33rd is the first beyond 32 levels, hence
    // column 33.
    const Case cases[] = {
        {"load 0\nget Walker " + huge + " speed\n", "line 2: unknown class \"WWW"},
        {"load 0\nget " + huge + " Walker speed\n", "line 2: no scene object named \"" + huge.substr(0, 60) + "\"..."},
        {"load 0\nget Walker " + std::string(10 * 1024 * 1024, 'W') + " speed\n",
         "line 2: longer than 65536 bytes: a script line is one command"},
        {"load 0\n" + std::string(100000, '\0'), "line 2: longer than 65536 bytes"},
        {"load 0\nstatic ScoreInGame scoreInUp \"A\\nB\"\n", "line 2: ScoreInGame.scoreInUp: expected integer, got \"A\\x0aB\""},
        {"load 0\nget Wa\x1b[2Jlker Walker speed\n", "line 2: no scene object named \"Wa\\x1b[2Jlker\""},
        {"load 0\nstore set-int \xff 5\n", "line 2: a key is printable text, got \"\\xff\""},
        {"load 0\nstore get \"a\\u0007b\"\n", "line 2: a key is printable text, got \"a\\x07b\""},
        {"load 0\nstatic ScoreInGame scoreInUp " + std::string(60000, '[') + "\n",
         "line 2: the value:1:33: not valid JSON: nested deeper than 32 levels"},
        {"load 0\nstatic ScoreInGame scoreInUp 1e999\n", "line 2: the value:1:1: not valid JSON: the number 1e999 is too large"},
    };
    for (const Case& c : cases) {
        const SimRun r = sim(c.script);
        EXPECT_EQ(r.status, 2) << c.message;
        // The texts are cut in the failure output because the scripts, and possibly a wrong
        // message, can be very long.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.message.substr(0, 80) << " gave " << r.err.substr(0, 300);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
        // The bound holds whatever the input's length: the message may not grow with the name or
        // value it quotes.
        EXPECT_LT(r.err.size(), 200u);
    }
}

// What the window shows the player once, the sim prints once on standard error and traces.
TEST(Sim, NoticesArePrintedOnceAndTraced) {
    struct Case {
        const char* name;
        // A function, so that the file is made just before its own run and not when the table is
        // built.
        std::function<std::filesystem::path()> make;  // the store the run is given
        const char* notice;
    };
    // The first store is a text file where a database is expected. The second has a regular file
    // in place of its parent folder, which stops the database from being created whatever the
    // user's permissions.
    const Case cases[] = {
        {"notTheGames",
         [] {
             const auto store = scratch("garbage.db");
             std::ofstream(store) << "high score: 100\n";
             return store;
         },
         "homeguard sim: The stored progress \""},
        {"noFolder",
         [] {
             const auto blocker = scratch("notAFolder");
             std::ofstream(blocker) << "in the way";
             return blocker / "progress.db";
         },
         "homeguard sim: Progress cannot be saved on this device (unable to open database file). It is kept in "
         "memory only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto store = c.make();
        const auto trace = scratch("notices.jsonl");
        const SimRun r = sim("store set-int n 1\nload 0\nframes 2\n", "--store " + store.string() + " --trace " + trace.string());
        // A store that cannot be used is a notice, not an error: the run goes on and exits with 0.
        // The script's write and its two frames would give a repeated notice the chance to show.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.rfind(c.notice, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        const std::string t = slurp(trace);
        // The notice has to be the first line of the trace, at frame 0, ahead of the events of the
        // script's own commands.
        EXPECT_EQ(t.rfind(R"({"ev":"notice","t":0.0,"frame":0,"message":")", 0), 0u) << t;
        // Matching by prefix also takes files named after `garbage.db` with something added, not
        // just the file itself. In the second case nothing matches and the loop does nothing.
        for (const auto& entry : std::filesystem::directory_iterator(scratch("")))
            if (entry.path().filename().string().rfind("garbage.db", 0) == 0) std::filesystem::remove(entry.path());
    }
}

// Loading the start scene again keeps the one object that survived the last change,
// instead of building a second beside it.
TEST(Sim, ASurvivingObjectIsNotBuiltAgainByItsScene) {
    // The script covers both ways back to scene 0: loading it while it is already loaded, and
    // returning from scene 1. `objects` without a tag lists all of them, so a second copy could
    // not hide.
    const SimRun r = sim("load 0\nload 0\nload 0\nload 1\nload 0\nobjects\n", "--scenes " HOMEGUARD_SCENES_DIR);
    ASSERT_EQ(r.status, 0) << r.err;
    std::size_t music = 0;
    // The `++at` moves past the start of the match just found; without it the search would return
    // the same place forever.
    for (std::size_t at = 0; (at = r.out.find("\"name\":\"MusicScene0\"", at)) != std::string::npos; ++at) ++music;
    EXPECT_EQ(music, 1u) << r.out;
}

}  // namespace
