// `homeguard replay` as a maintainer runs it on a recording attached to a report:
// the summary of the run, from the recording's own stored values, and a refusal
// naming what differs for a recording of another build or other scene data.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/build_id.hpp"
#include "platform/input/recording.hpp"
#include "support/sim_process.hpp"

namespace hg {
namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test processes that run side by side out of each other's
// files. Within one process a name always gives the same path, so a test that needs a file absent
// removes it first.
fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("homeguard-replay-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// `status` is the exit code, or -1 when the process did not exit by itself, so a crash can match
// neither 0 nor 2.
struct Ran {
    int status;
    std::string out;
};

Ran run(const std::string& args) {
    int status = 0;
    // Standard error is folded into the output, which lets the refusal tests search it. It also
    // means that a replay read by `summary` must print nothing but its JSON, or the parse fails.
    std::string out = test::commandOutput(std::string(HOMEGUARD_BIN) + " " + args + " 2>&1", status);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Records a script of the game's own scenes.
fs::path recorded(const std::string& name, const std::string& script, const std::string& flags = "") {
    const fs::path file = scratch(name + ".sim");
    const fs::path rec = scratch(name + ".hgr");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // script before the child process opens it.
    std::ofstream(file) << script;
    const Ran r = run("sim --scenes " + std::string(HOMEGUARD_SCENES_DIR) + " --record " + rec.string() + " " + flags + " " +
                      file.string());
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns a path. The path comes back even when the recording failed.
    EXPECT_EQ(r.status, 0) << r.out;
    return rec;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same events, started as `change` says.
fs::path rewritten(const fs::path& from, const std::string& name, const std::function<void(RecordingStart&)>& change) {
    const Recording r = readRecording(slurp(from), from.string());
    RecordingStart start = r.start;
    change(start);
    RecordingWriter w(start);
    // The writer is stepped to each event's frame before the event is added, and after the last
    // event on to `r.frames`. Frames without events thus keep their place, and the copy is as long
    // as the source. This relies on the events being in frame order.
    for (const RecordedEvent& e : r.events) {
        while (w.frame() < e.frame) w.frameDone();
        w.add(e);
    }
    while (w.frame() < r.frames) w.frameDone();
    const fs::path out = scratch(name);
    std::ofstream(out, std::ios::binary) << w.bytes();
    return out;
}

nlohmann::json summary(const fs::path& rec) {
    const Ran r = run("replay --scenes " + std::string(HOMEGUARD_SCENES_DIR) + " " + rec.string());
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(r.out);
}

// `run` takes seconds at 60 frames each, so this script lasts 2 + 75 * 60 = 4502 frames.
constexpr const char* kLostRun = "load 1\nframes 2\npress ButtonStartGame\nrun 75\n";

TEST(Replay, SummarisesTheRunFromItsOwnStoredValues) {
    // The best score stored when the recording began is the replay's, not this machine's.
    const fs::path store = scratch("best.db");
    fs::remove(store);
    std::ofstream(scratch("best.sim")) << "store set-int SaveHighScoreInWasted 777\n";
    ASSERT_EQ(run("sim --store " + store.string() + " " + scratch("best.sim").string()).status, 0);
    // Only the recording is made with `--store`; `summary` passes none, so the 777 has to come out
    // of the recording.
    const fs::path rec = recorded("lost", kLostRun, "--store " + store.string());
    const nlohmann::json s = summary(rec);
    EXPECT_EQ(s["frames"], 2 + 75 * 60);
    EXPECT_EQ(s["best"], 777);
    EXPECT_EQ(s["home"], "fallen");
    EXPECT_EQ(s["scene"], 1);
    EXPECT_EQ(s["kills"], 0);
}

TEST(Replay, CountsTheKillsOfARunThatFires) {
    // A finger held under the first zombie until it dies.
    const fs::path rec = recorded("firing", "load 1\nframes 2\npress ButtonStartGame\nrun 3\ntouch down 452 1000\nrun 4\ntouch up\nrun 1\n");
    const nlohmann::json s = summary(rec);
    EXPECT_EQ(s["kills"], 1);
    EXPECT_EQ(s["score"], 10);
    EXPECT_EQ(s["home"], "standing");
}

TEST(Replay, RefusesARecordingOfAnotherBuildOrOtherSceneData) {
    const fs::path rec = recorded("refused", "load 1\nrun 1\n");
    // `change` edits the start of the recording, and `says` lists the pieces of text that the
    // refusal must contain.
    const struct {
        const char* name;
        std::function<void(RecordingStart&)> change;
        std::vector<std::string> says;
    } cases[] = {
        {"build", [](RecordingStart& s) { s.build = "0.0+elsewhere"; },
         {"recorded by build 0.0+elsewhere, this is build " + std::string(kBuildId)}},
        {"scenes", [](RecordingStart& s) { s.scenes = "0123456789abcdef"; },
         {"recorded on scene data 0123456789abcdef", "holds scene data"}},
        {"both",
         [](RecordingStart& s) {
             s.build = "0.0+elsewhere";
             s.scenes = "0123456789abcdef";
         },
         {"build 0.0+elsewhere", "scene data 0123456789abcdef"}},
    };
    for (const auto& c : cases) {
        // Each case starts from the same good recording and keeps its events and frames, so the
        // changed start is the only reason left for a refusal.
        const fs::path other = rewritten(rec, std::string(c.name) + ".hgr", c.change);
        const fs::path trace = scratch(std::string(c.name) + ".jsonl");
        const Ran r = run("replay --scenes " + std::string(HOMEGUARD_SCENES_DIR) + " --trace " + trace.string() + " " + other.string());
        EXPECT_EQ(r.status, 2) << c.name;
        // One newline even when both build and scene data differ: the two mismatches share a
        // single line.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        for (const std::string& part : c.says) EXPECT_NE(r.out.find(part), std::string::npos) << c.name << ": " << r.out;
        EXPECT_FALSE(fs::exists(trace)) << c.name << ": a refused replay wrote its trace";
    }
}

TEST(Replay, ScenesChangedOnDiskAreOtherSceneData) {
    const fs::path rec = recorded("edited", "load 0\nrun 1\n");
    const fs::path copy = scratch("scenes");
    // `fs::copy` fails on files that already exist unless told otherwise, so an earlier copy has
    // to go first.
    fs::remove_all(copy);
    fs::copy(HOMEGUARD_SCENES_DIR, copy, fs::copy_options::recursive);
    // The control: an untouched copy in another folder replays, so where the scenes lie does not
    // count, only what they hold.
    EXPECT_EQ(run("replay --scenes " + copy.string() + " " + rec.string()).status, 0);
    // Append mode keeps the file's content; a plain open would empty it. The added newline changes
    // no JSON value, and the recording loads only scene 0, yet the replay must refuse: the check
    // covers the bytes of scenes that the run never loads.
    std::ofstream(copy / "scene1" / "flow.json", std::ios::app) << "\n";
    const Ran r = run("replay --scenes " + copy.string() + " " + rec.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("holds scene data"), std::string::npos) << r.out;
}

TEST(Replay, AScriptThatFailsLeavesNoRecording) {
    const fs::path rec = scratch("failed.hgr");
    // Removed first, so that the check at the end speaks of this run alone. The script fails on
    // its third line, after a scene was loaded and a second of frames was run.
    fs::remove(rec);
    std::ofstream(scratch("failed.sim")) << "load 1\nrun 1\nnonsense\n";
    const Ran r = run("sim --scenes " + std::string(HOMEGUARD_SCENES_DIR) + " --record " + rec.string() + " " +
                      scratch("failed.sim").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(fs::exists(rec));
}

}  // namespace
}  // namespace hg
