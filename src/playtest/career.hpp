#pragma once
// A career: one player's consecutive runs of the real game on one store, played
// by the bot through the engine that `homeguard sim` drives, headless, with fixed
// 1/60 s frames. The same skill, seed and scenes play the same career.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "playtest/bot.hpp"

namespace hg::playtest {

// The game did not do what a run needs (a missing button, a screen that never
// opens): one message naming what and where.
struct CareerError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RunRecord {
    int run = 0;
    double seconds = 0.0;     // game seconds from the start of play to the home's fall
    int kills = 0;            // enemies killed while the run's scene was up
    int score = 0;            // the run's earned score, as the game-over screen shows it
    int best = 0;             // the best score, as the game-over screen shows it
    int level = 1;            // 1, and one more for each level change the career has seen
    std::vector<int> events;  // the boss events this run started
    int penalty = 0;          // kills taken back at game over for bosses left alive
    int killCount = 0;        // the whole-game kill count after the run
    int banked = 0;           // the banked score after the shop
    std::vector<Purchase> weapons;
    std::vector<Purchase> upgrades;
    std::string cause;        // what stood at the home when it fell
};

struct CareerSetup {
    Skill skill;
    std::uint64_t seed = 1;
    std::filesystem::path scenes;
    std::filesystem::path store;  // written over: a career starts as a new player
    double maxRunSeconds = 900.0;  // then the bot stops firing and lets the run end
};

class Career {
public:
    explicit Career(const CareerSetup& setup);
    ~Career();
    Career(const Career&) = delete;
    Career& operator=(const Career&) = delete;

    // Plays the next run to the game-over screen, shops, and unless it is the last
    // run starts the next one. Throws CareerError.
    RunRecord playRun(bool last);
    // Game seconds played so far, every frame counted.
    double gameSeconds() const { return gameSeconds_; }

private:
    class Watch;
    struct Game;
    void frame();
    bool closeAd();
    void startPlay();
    template <class Done>
    void runUntil(Done done, double seconds, const char* what);
    void press(const char* button);
    std::string cause() const;
    // The text a UI object shows, "" when it shows none; and that text as a number.
    std::string shown(const char* text) const;
    int number(const char* text) const;
    void lookAtDoor(const GameObject& home);

    CareerSetup setup_;
    std::unique_ptr<Game> game_;
    Watch* watch_ = nullptr;
    Bot bot_;
    FieldView view_;
    int runs_ = 0;
    double gameSeconds_ = 0.0;
    std::vector<bool> levelChanges_ = std::vector<bool>(5, false);
    std::vector<std::pair<std::string, int>> atDoor_;
};

}  // namespace hg::playtest
