// Kills the game with SIGKILL while it plays kills, starts it again and checks that
// the kill count, the banked score and the best score are as last written.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/sim_process.hpp"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// What one round of the script prints: the three stored values and the run's earned score.
struct Progress {
    double kills = 0;
    long banked = 0;
    long best = 0;
    long earned = 0;
    friend bool operator==(const Progress&, const Progress&) = default;
};

std::ostream& operator<<(std::ostream& o, const Progress& p) {
    return o << "{kills " << p.kills << ", banked " << p.banked << ", best " << p.best << "}";
}

// A kill reported the way a dying zombie reports it (score first, then the kill
// count), then the best score taken as at the end of a run; then the state.
std::string script(int rounds) {
    std::string s = "load 1\nframes 1\n";  // first frames: the banked and the best score are loaded
    for (int i = 0; i < rounds; ++i)
        s += "call GameManagerScore ScoreInGame OnDeathFirstZombieEvent\n"
             "call GameManagerProgresGame ProgresGame OnDeathEnemyEvent\n"
             "call GameManagerScore ScoreInWasted ShowScoreInEasted\n"
             "store get SaveCountKillsWholGame\n"
             "store get SaveScoreInUp\n"
             "store get SaveHighScoreInWasted\n"
             "static ScoreInGame scoreInWasted\n";
    return s;
}

std::vector<Progress> parse(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    std::string line;
    // A line the kill cut short has no newline yet: std::getline still returns it, so drop it.
    while (std::getline(in, line))
        if (!in.eof()) lines.push_back(Json::parse(line));
    std::vector<Progress> rounds;
    for (std::size_t i = 0; i + 4 <= lines.size(); i += 4)
        rounds.push_back({lines[i]["value"].get<double>(), lines[i + 1]["value"].get<long>(),
                          lines[i + 2]["value"].get<long>(), lines[i + 3]["value"].get<long>()});
    return rounds;
}

class ProgressSurvives : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "homeguard-survives-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        std::ofstream(dir_ / "play.sim") << script(100000);
        std::ofstream(dir_ / "read.sim") << "store get SaveCountKillsWholGame\nstore get SaveScoreInUp\n"
                                            "store get SaveHighScoreInWasted\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the play script and kills it once `lines` lines have come out.
    std::vector<Progress> playAndKill(std::size_t lines, int& status) {
        const std::string out = hg::test::simKilledAfter(HOMEGUARD_BIN, HOMEGUARD_SCENES_DIR, (dir_ / "progress.db").string(),
                                                         (dir_ / "play.sim").string(), lines, status);
        return parse(out);
    }

    Progress stored() {
        const std::string command = std::string(HOMEGUARD_BIN) + " sim --store " + (dir_ / "progress.db").string() +
                                    " " + (dir_ / "read.sim").string();
        int status = 0;
        std::string out = hg::test::commandOutput(command, status);
        EXPECT_EQ(status, 0);
        out += "{\"value\": 0}\n";  // the earned score is not stored
        return parse(out).at(0);
    }

    fs::path dir_;
};

TEST_F(ProgressSurvives, KillCountBankedAndBestScoreAreAsLastWrittenAfterSigkill) {
    std::mt19937 random(0x5a1e);
    Progress before;  // what the previous run left
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int status = 0;
        const std::vector<Progress> rounds =
            playAndKill(std::uniform_int_distribution<std::size_t>(200, 2000)(random), status);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before the kill";
        ASSERT_GE(rounds.size(), 2u);

        // Every run goes on from what the one before it left.
        EXPECT_EQ(rounds.front().kills, before.kills + 1);
        EXPECT_GT(rounds.front().banked, before.banked);
        EXPECT_GE(rounds.front().best, before.best);

        // After the last round printed in full, the kill can have landed after any
        // of the next round's three calls, each committed on its own.
        const Progress& last = rounds.back();
        const Progress& previous = rounds[rounds.size() - 2];
        const long bankedPerKill = last.banked - previous.banked;
        const long reward = last.earned - previous.earned;
        const Progress scored{last.kills, last.banked + bankedPerKill, last.best, 0};
        const Progress counted{last.kills + 1, scored.banked, last.best, 0};
        const Progress best{counted.kills, counted.banked, std::max(last.best, last.earned + reward), 0};
        const Progress unchanged{last.kills, last.banked, last.best, 0};

        const Progress now = stored();
        EXPECT_TRUE(now == unchanged || now == scored || now == counted || now == best)
            << "stored " << now << " after the round that printed " << unchanged;
        before = now;
    }
}

}  // namespace
