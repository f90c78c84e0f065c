// Kills the game with SIGKILL while it buys upgrades in the shop, and checks that
// the upgraded value, its price and the banked score left are as the last purchase
// wrote them: never one without the others.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/sim_process.hpp"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// The gun's damage, its score price and the banked score, as stored.
struct Bought {
    long damage = 0;
    long price = 0;
    long banked = 0;
    friend bool operator==(const Bought&, const Bought&) = default;
};

std::ostream& operator<<(std::ostream& o, const Bought& b) {
    return o << "{damage " << b.damage << ", price " << b.price << ", banked " << b.banked << "}";
}

constexpr long kMax = 2147483647;

const char* const kReads = "store get SaveDamageBullet\nstore get SaveCostScoreUpDamageBullet\nstore get SaveScoreInUp\n";

// The shop opened, then score purchases of the gun's damage, each with the largest
// balance (the price doubles up to the largest integer and holds there), each
// followed by the state. Every round prints the balance set, then the three reads.
std::string script(int rounds) {
    std::string s = "load 1\ncall GameManagerStoreUp OpenCloseStoreUp ActivateButtonGoToUp\nframes 1\n";
    for (int i = 0; i < rounds; ++i)
        s += "static ScoreInGame scoreInUp " + std::to_string(kMax) +
             "\ncall RowDamageBullet UpDamageBullet ActivateButtonUpDamageBullet\n" + kReads;
    return s;
}

// `skip`: lines before each round's three reads.
std::vector<Bought> parse(const std::string& out, std::size_t skip) {
    std::vector<Json> lines;
    std::istringstream in(out);
    std::string line;
    // A line the kill cut short has no newline yet: std::getline still returns it, so drop it.
    while (std::getline(in, line))
        if (!in.eof()) lines.push_back(Json::parse(line));
    std::vector<Bought> rounds;
    for (std::size_t i = skip; i + 3 <= lines.size(); i += 3 + skip)
        rounds.push_back({lines[i]["value"].get<long>(), lines[i + 1]["value"].get<long>(),
                          lines[i + 2]["value"].get<long>()});
    return rounds;
}

class UpgradeSurvives : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "homeguard-upgrade-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        std::ofstream(dir_ / "play.sim") << script(100000);
        std::ofstream(dir_ / "read.sim") << kReads;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the play script and kills it once `lines` lines have come out.
    std::vector<Bought> playAndKill(std::size_t lines, int& status) {
        const std::string out = hg::test::simKilledAfter(HOMEGUARD_BIN, HOMEGUARD_SCENES_DIR, (dir_ / "progress.db").string(),
                                                         (dir_ / "play.sim").string(), lines, status);
        return parse(out, 1);
    }

    Bought stored() {
        const std::string command = std::string(HOMEGUARD_BIN) + " sim --scenes " + HOMEGUARD_SCENES_DIR +
                                    " --store " + (dir_ / "progress.db").string() + " " + (dir_ / "read.sim").string();
        int status = 0;
        std::string out = hg::test::commandOutput(command, status);
        EXPECT_EQ(status, 0);
        return parse(out, 0).at(0);
    }

    fs::path dir_;
};

TEST_F(UpgradeSurvives, ThePurchaseLastReturnedIsStoredWholeAfterSigkill) {
    int status = 0;
    const std::vector<Bought> rounds = playAndKill(900, status);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before the kill";
    ASSERT_GE(rounds.size(), 2u);
    const Bought& last = rounds.back();
    const Bought& previous = rounds[rounds.size() - 2];
    // The kill can land after the next purchase returned but before its state was printed.
    const Bought next{2 * last.damage - previous.damage, std::min(2 * last.price, kMax), kMax - last.price};
    const Bought now = stored();
    EXPECT_TRUE(now == last || now == next) << "stored " << now << " after the purchase that printed " << last;
}

}  // namespace
