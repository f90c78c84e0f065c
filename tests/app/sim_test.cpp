// `homeguard sim` as a tool would run it: a real process, a script, its output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct SimRun {
    int status;
    std::string out;
    std::string err;
};

std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("homeguard-sim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

SimRun sim(const std::string& script, const std::string& flags = "") {
    const auto scriptFile = scratch("script.sim");
    const auto errFile = scratch("stderr.txt");
    std::ofstream(scriptFile) << script;
    const std::string command = std::string(HOMEGUARD_BIN) + " sim --scenes " + HOMEGUARD_TEST_DATA + "/sim " + flags + " " +
                                scriptFile.string() + " 2>" + errFile.string();
    SimRun r;
    FILE* p = ::popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = slurp(errFile);
    return r;
}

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
        {"load 0\ntouch sideways\n", "line 2: usage: touch down X Y | touch move X Y | touch up"},
        {"load 0\ntimescale -1\n", "line 2: the time scale cannot be negative"},
        {"load 0\npress Walker\n", "line 2: \"Walker\" has no button that can be pressed now"},
    };
    for (const Case& c : cases) {
        const SimRun r = sim(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.script << " gave: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
}

TEST(Sim, StoreFlagKeepsProgressBetweenRuns) {
    const auto store = scratch("kept.db");
    std::filesystem::remove(store);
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
    EXPECT_NE(t.find(R"("ev":"timescale","t":0.033333,"frame":2,"value":0.0)"), std::string::npos) << t;
    EXPECT_NE(t.find(R"("ev":"store","t":0.033333,"frame":2,"op":"set","key":"n","value":1)"), std::string::npos) << t;
}

}  // namespace
