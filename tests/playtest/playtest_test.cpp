// `homeguard playtest` as a designer runs it: a real process playing short seeded
// careers of the real game, its report, and the career's store afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/store/sqlite_store.hpp"
#include "playtest/report.hpp"
#include "support/sim_process.hpp"

namespace {

namespace fs = std::filesystem;
using hg::playtest::RunRecord;

// What one run of the program left behind: its exit status, or -1 if it did not exit normally, and
// its two output streams kept apart.
struct Command {
    int status;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as empty, so a search in it fails as a missing text would.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Command playtest(const std::string& flags, const fs::path& scratch) {
    // The folder has to exist before the command runs, because the shell opens the file for stderr
    // there before it starts the program.
    fs::create_directories(scratch);
    const fs::path err = scratch / "stderr.txt";
    Command c{};
    int raw = 0;
    // The caller's flags come after the default --scenes, so a second --scenes among them has to
    // win, as the /nowhere case below needs. They go into the command unquoted, and the shell
    // splits them into arguments.
    c.out = hg::test::commandOutput(std::string(HOMEGUARD_BIN) + " playtest --scenes " + HOMEGUARD_SCENES_DIR + " " + flags +
                                        " 2>" + err.string(),
                                    raw);
    // `raw` is a wait status and not an exit code, so it has to be decoded first.
    c.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    c.err = slurp(err);
    return c;
}

// Reads one career back from the CSV file the program wrote for it. The default seed is the one
// the PlaytestCareer suite plays with.
std::vector<RunRecord> career(const fs::path& dir, const std::string& skill, int seed = 3) {
    const std::string name = hg::playtest::careerName(skill, static_cast<std::uint64_t>(seed));
    std::ifstream csv(dir / (name + ".csv"));
    return hg::playtest::readCsv(csv, name + ".csv");
}

// Two careers of four runs on one seed, played once for the suite: the upgrader and
// the player who never buys. A run is cut at five minutes so the suite stays short.
class PlaytestCareer : public ::testing::Test {
protected:
    // Has to agree with --runs in SetUpTestSuite and with the "/4" and "4 runs" looked for in the
    // printed lines.
    static constexpr int kRuns = 4;
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("homeguard-playtest-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        result_ = playtest("--runs 4 --seed 3 --max-run 300 --skill perfect --skill frugal --report " + dir_.string(), dir_ / "out");
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    // A fatal failure here skips the test's body, so if the shared run failed each test reports
    // its stderr instead of failing on missing files.
    void SetUp() override { ASSERT_EQ(result_.status, 0) << result_.err; }

    // Static because GoogleTest makes a new fixture object for each test, while the careers are
    // played only once.
    static inline fs::path dir_;
    static inline Command result_;
};

TEST_F(PlaytestCareer, TheReportAgreesWithTheStoreAfterTheCareer) {
    for (const std::string skill : {"perfect", "frugal"}) {
        SCOPED_TRACE(skill);
        const std::vector<RunRecord> runs = career(dir_, skill);
        ASSERT_EQ(runs.size(), static_cast<std::size_t>(kRuns));
        hg::SqliteStore store(dir_ / (hg::playtest::careerName(skill, 3) + ".db"));
        const RunRecord& last = runs.back();
        int count = 0;
        int best = 0;
        for (const RunRecord& r : runs) {
            // The report's kill count is a running total with penalties taken off. Runs of 30
            // kills with a penalty of 5, then 40 with none, have to show 25 and then 65.
            count += r.kills - r.penalty;
            best = std::max(best, r.score);
            EXPECT_EQ(r.killCount, count) << "run " << r.run;
            EXPECT_EQ(r.best, best) << "run " << r.run;
        }
        // The total kill count is stored as a float, unlike the two scores below; getInt on this
        // key would not give it.
        EXPECT_EQ(store.getFloat("SaveCountKillsWholGame"), static_cast<float>(last.killCount));
        EXPECT_EQ(store.getInt("SaveScoreInUp"), last.banked);
        EXPECT_EQ(store.getInt("SaveHighScoreInWasted"), best);
        // Each score purchase doubles the row's price: the store holds twice the last price paid.
        for (const std::string row : {"DamageBullet", "HealthHome"}) {
            // Runs and purchases are walked in the order played, so `paid` ends as the last price
            // of the row. A last price of 100 has to leave 200 in the store; a row never bought
            // leaves no key at all.
            int paid = 0;
            for (const RunRecord& r : runs)
                for (const hg::playtest::Purchase& p : r.upgrades)
                    if (p.item == row) paid = p.price;
            if (paid > 0) EXPECT_EQ(store.getInt("SaveCostScoreUp" + row), 2 * paid) << row;
            else EXPECT_FALSE(store.hasKey("SaveCostScoreUp" + row)) << row;
        }
    }
}

// The two careers share a seed, and their first runs are left out of the comparison because
// nothing had been bought before them. From the second run on, where the frugal player lasts 60
// seconds the upgrader has to last more than 90.
TEST_F(PlaytestCareer, UpgradesLengthenTheRunsThatFollow) {
    const std::vector<RunRecord> upgrader = career(dir_, "perfect");
    const std::vector<RunRecord> frugal = career(dir_, "frugal");
    // Without a purchase after the first run the comparison below would have nothing to measure,
    // so the test stops here.
    ASSERT_FALSE(upgrader.front().upgrades.empty()) << "the first run paid for no upgrade";
    EXPECT_TRUE(std::all_of(frugal.begin(), frugal.end(), [](const RunRecord& r) { return r.upgrades.empty() && r.weapons.empty(); }));
    // Both players aim alike; only what the upgrader bought tells their runs apart.
    for (std::size_t i = 1; i < upgrader.size(); ++i)
        EXPECT_GT(upgrader[i].seconds, 1.5 * frugal[i].seconds) << "run " << i + 1;
}

TEST_F(PlaytestCareer, PrintsEachRunAsItGoesAndWritesTheReport) {
    for (const std::string skill : {"perfect", "frugal"}) {
        // Runs are counted from 1 in the output.
        for (int run = 1; run <= kRuns; ++run)
            EXPECT_NE(result_.out.find(skill + " seed 3 run " + std::to_string(run) + "/4: "), std::string::npos) << skill << run;
        EXPECT_NE(result_.out.find(skill + ": 1 careers, 4 runs; run 1 "), std::string::npos) << result_.out;
        EXPECT_NE(slurp(dir_ / "report.txt").find("== " + skill + ", seed 3 =="), std::string::npos);
        // Looks for the skill as the whole text of an SVG element, as a label on the curve, and
        // not merely somewhere in the file.
        EXPECT_NE(slurp(dir_ / "curve.svg").find(">" + skill + "</text>"), std::string::npos);
    }
    // The designer's page ties the pictures together; the text keeps to 120 columns.
    const std::string index = slurp(dir_ / "index.html");
    for (const char* picture : {"curve.svg", "economy.svg", "timeline.svg", "damage.svg"}) {
        EXPECT_NE(index.find(std::string("src=\"") + picture + "\""), std::string::npos) << picture;
        EXPECT_NE(slurp(dir_ / picture).find("</svg>"), std::string::npos) << picture;
    }
    std::istringstream text(slurp(dir_ / "report.txt"));
    // getline drops the newline and size() counts bytes, so the longest line that passes has 119
    // of them.
    for (std::string line; std::getline(text, line);) EXPECT_LT(line.size(), 120u) << line;
    // A run that succeeds has nothing to say on stderr.
    EXPECT_EQ(result_.err, "");
}

TEST_F(PlaytestCareer, TheSameSeedPlaysTheSameCareer) {
    const fs::path again = dir_ / "again";
    // Two runs instead of four, and one skill instead of two: a run must not depend on how many
    // follow it or on who else is played in the same process.
    const Command c = playtest("--runs 2 --seed 3 --max-run 300 --skill frugal --report " + again.string(), again / "out");
    ASSERT_EQ(c.status, 0) << c.err;
    const std::vector<RunRecord> first = career(dir_, "frugal");
    const std::vector<RunRecord> second = career(again, "frugal");
    // Keeps the loop below from passing on an empty career, and within the four runs of the first
    // one.
    ASSERT_EQ(second.size(), 2u);
    for (std::size_t i = 0; i < second.size(); ++i) {
        // Compared exactly, with no tolerance, because a replay has to take the very same steps.
        EXPECT_EQ(second[i].seconds, first[i].seconds) << "run " << i + 1;
        EXPECT_EQ(second[i].kills, first[i].kills) << "run " << i + 1;
        EXPECT_EQ(second[i].cause, first[i].cause) << "run " << i + 1;
    }
}

// Two shards of a study, played apart and joined, make the report one process
// playing every seed writes, byte for byte; the careers replay from their seeds.
TEST(PlaytestShards, TwoShardsMergedWriteTheReportOneProcessWrites) {
    const fs::path dir = fs::temp_directory_path() / ("homeguard-playtest-shards-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Two skills on three seeds make six careers of two runs each. The timeline asks for one of
    // them by skill, seed and run: the second run of frugal on seed 2.
    const std::string study = "--runs 2 --seeds 1-3 --max-run 60 --skill human --skill frugal --timeline frugal:2:2 ";
    // Only the whole study is played with --jobs 2, so the comparison at the end also shows that
    // the number of jobs does not change the report.
    const Command whole = playtest(study + "--jobs 2 --report " + (dir / "whole").string(), dir / "out");
    ASSERT_EQ(whole.status, 0) << whole.err;
    for (const char* shard : {"1/2", "2/2"}) {
        // The first character of "1/2" or "2/2" is the shard's number, which gives the folders
        // shard1 and shard2.
        const std::string folder = std::string("shard") + shard[0];
        const Command c = playtest(study + "--shard " + shard + " --report " + (dir / folder).string(), dir / "out");
        ASSERT_EQ(c.status, 0) << c.err;
        EXPECT_FALSE(fs::exists(dir / folder / "report.txt")) << "a shard writes only its careers";
    }
    // Seed 3 belongs to the first shard and seed 2 to the second, as dealing the seeds out in turn
    // gives; cutting the range into two blocks would put seed 3 in the second shard.
    EXPECT_TRUE(fs::exists(dir / "shard1" / (hg::playtest::careerName("human", 3) + ".csv")));
    EXPECT_TRUE(fs::exists(dir / "shard2" / (hg::playtest::careerName("human", 2) + ".csv")));
    int raw = 0;
    hg::test::commandOutput(std::string(HOMEGUARD_BIN) + " playtest merge --report " + (dir / "merged").string() + " " +
                                (dir / "shard1").string() + " " + (dir / "shard2").string() + " 2>" + (dir / "merge-err").string(),
                            raw);
    ASSERT_EQ(WEXITSTATUS(raw), 0) << slurp(dir / "merge-err");
    // The two careers compared come from different shards, human on seed 2 from the second and
    // frugal on seed 3 from the first, so both folders have to have been joined.
    for (const char* file : {"report.txt", "index.html", "curve.svg", "economy.svg", "timeline.svg", "damage.svg",
                             "timeline.csv", "human-s2.csv", "frugal-s3.csv"})
        EXPECT_EQ(slurp(dir / "merged" / file), slurp(dir / "whole" / file)) << file;
    // Equal files could both lack the timeline that was asked for, so its caption is looked for as
    // well.
    EXPECT_NE(slurp(dir / "whole" / "timeline.svg").find("frugal, seed 2, run 2"), std::string::npos);

    // A shard missing from the merge is told, naming the seed.
    hg::test::commandOutput(std::string(HOMEGUARD_BIN) + " playtest merge --report " + (dir / "half").string() + " " +
                                (dir / "shard1").string() + " 2>" + (dir / "half-err").string(),
                            raw);
    // The first shard alone has seeds 1 and 3; the merge has to refuse with status 2 instead of
    // reporting on part of the study.
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(slurp(dir / "half-err").find("no folder holds seed 2 of the study"), std::string::npos) << slurp(dir / "half-err");
    fs::remove_all(dir);
}

// `flags` goes into the command line as it stands and may hold several flags or one without its
// value. `message` only has to occur somewhere in stderr, so it can be just the start of the real
// text.
struct BadFlag {
    const char* flags;
    const char* message;
};

class PlaytestFlags : public ::testing::TestWithParam<BadFlag> {};

TEST_P(PlaytestFlags, ABadFlagGetsOneMessageAndPlaysNothing) {
    const fs::path dir = fs::temp_directory_path() / ("homeguard-playtest-flags-" + std::to_string(::getpid()));
    // The tested flags come last on purpose: "--runs" without a value would otherwise take the
    // next argument as its value.
    const Command c = playtest("--report " + (dir / "report").string() + " " + GetParam().flags, dir);
    EXPECT_EQ(c.status, 2);
    EXPECT_EQ(c.out, "");
    // One newline means one line, so neither a usage text nor a second error may follow the
    // message.
    EXPECT_EQ(std::count(c.err.begin(), c.err.end(), '\n'), 1) << c.err;
    EXPECT_NE(c.err.find(GetParam().message), std::string::npos) << c.err;
    // The flags have to be refused before the report folder is made.
    EXPECT_FALSE(fs::exists(dir / "report"));
    fs::remove_all(dir);
}

TEST(PlaytestScenes, ABrokenSceneFileIsToldOnceForEveryCareer) {
    const fs::path dir = fs::temp_directory_path() / ("homeguard-playtest-scenes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The test edits a scene file, so it works on a copy and leaves the real scenes alone for the
    // other tests.
    fs::copy(HOMEGUARD_SCENES_DIR, dir / "scenes", fs::copy_options::recursive);
    const fs::path flow = dir / "scenes" / "scene1" / "flow.json";
    std::string text = slurp(flow);
    const std::string bar = "\"endKills\": ";
    const std::size_t at = text.find(bar);
    // Stops the test if the scene file no longer spells the field this way; the replacement below
    // needs a real position.
    ASSERT_NE(at, std::string::npos);
    // Replaces all between the field's name and the next closing brace, turning "endKills": 40}
    // into "endKills": 1.5}. This relies on endKills being the last member of its object; a member
    // after it would be swept away too.
    text.replace(at + bar.size(), text.find('}', at) - at - bar.size(), "1.5");
    std::ofstream(flow) << text;

    int raw = 0;
    // No --skill is given, so the program chooses the careers itself; however many there are, the
    // error has to come out as one line.
    hg::test::commandOutput(std::string(HOMEGUARD_BIN) + " playtest --runs 1 --scenes " + (dir / "scenes").string() + " --report " +
                                (dir / "report").string() + " 2>" + (dir / "err").string(),
                            raw);
    const std::string err = slurp(dir / "err");
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The message has to lead a designer to the spot: the file, the object by its name, the
    // component, the field, and what was expected and found.
    EXPECT_NE(err.find("flow.json: objects[\"KillBar\"].ProgresBarKills.endKills: expected integer, got 1.5"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "report" / "report.txt"));
    fs::remove_all(dir);
}

// Each pair runs as a test of its own. The cases include values just outside a range (0 runs,
// shard 3 of 2), a fraction that must not be cut down to 2, a range given backwards, and a
// timeline for a skill that is not being played.
INSTANTIATE_TEST_SUITE_P(
    Playtest, PlaytestFlags,
    ::testing::Values(BadFlag{"--runs 0", "--runs needs a whole number from 1 to 1000, got \"0\""},
                      BadFlag{"--runs 2.5", "--runs needs a whole number"}, BadFlag{"--runs", "--runs needs a value"},
                      BadFlag{"--seed -1", "--seed needs a whole number"},
                      BadFlag{"--skill clumsy", "--skill needs human, perfect, sloppy or frugal, got \"clumsy\""},
                      BadFlag{"--seeds 5-2", "--seeds needs A-B with A <= B"},
                      BadFlag{"--shard 3/2", "--shard needs I/N with I from 1 to N"},
                      BadFlag{"--shard 2", "--shard needs I/N, got \"2\""},
                      BadFlag{"--jobs 0", "--jobs needs a whole number from 1 to 1024"},
                      BadFlag{"--skill frugal --timeline human:1:1", "--timeline needs SKILL:SEED:RUN of a played career"},
                      BadFlag{"--skill frugal --skill frugal", "--skill frugal is given twice"},
                      BadFlag{"--max-run 5", "--max-run needs a whole number from 10 to 36000"},
                      BadFlag{"--fast", "unknown flag \"--fast\" for playtest"},
                      BadFlag{"careers", "unknown argument \"careers\" for playtest"},
                      BadFlag{"--scenes /nowhere", "no scene file /nowhere/scene0.json"}));

}  // namespace
