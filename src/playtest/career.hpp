#pragma once
// A career: one player's consecutive runs of the real game on one store, played
// by the bot through the engine that `homeguard sim` drives, headless, with fixed
// 1/60 s frames. The same skill, seed and scenes play the same career.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "playtest/bot.hpp"
#include "playtest/home_ledger.hpp"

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
    std::vector<double> eventTimes;  // game seconds into the run at which each started
    int penalty = 0;          // kills taken back at game over for bosses left alive
    int killCount = 0;        // the whole-game kill count after the run
    int earned = 0;           // banked score the run added
    int banked = 0;           // the banked score after the shop
    int crystals = 0;         // crystals after the shop
    int cheapest = -1;        // the lowest score price the shop showed, -1: every row at MAX
    int gifts = 0;            // gifts tapped
    int taps = 0;             // taps the thumb made in the run and the shop
    int missed = 0;           // of them, taps that did not press the button meant
    std::vector<Purchase> weapons;
    std::vector<Purchase> upgrades;
    std::vector<std::pair<std::string, int>> damage;  // health the home lost to each kind
    std::string cause;        // what took the home's last health, or the time limit
};

// One second of a run, for the timeline of a chosen run.
struct Moment {
    double at = 0.0;       // game seconds into the run
    float health = 0.0f;   // the home's bar, 0 to 1
    int alive = 0;         // enemies on the screen
    int kills = 0;         // in this second
    std::string bought;    // weapons bought in this second, "wall missiles"
};

struct CareerSetup {
    Skill skill;
    std::uint64_t seed = 1;
    std::filesystem::path scenes;
    std::filesystem::path store;  // written over: a career starts as a new player
    double maxRunSeconds = 900.0;  // then the bot stops firing and lets the run end
    int timelineRun = 0;  // the run whose seconds `timeline()` keeps; 0: none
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
    // The chosen run's seconds, once it has been played.
    const std::vector<Moment>& timeline() const { return timeline_; }

private:
    class Watch;
    struct Game;
    void frame();
    bool closeAd();
    void startPlay();
    template <class Done>
    void runUntil(Done done, double seconds, const char* what);
    void press(const char* button);
    std::optional<Vec2> tapPoint(const char* button) const;
    // The text a UI object shows, "" when it shows none; and that text as a number.
    std::string shown(const char* text) const;
    int number(const char* text) const;
    void note(double at, int kills, std::size_t weapons, bool last);

    CareerSetup setup_;
    std::unique_ptr<Game> game_;
    Watch* watch_ = nullptr;
    Bot bot_;
    FieldView view_;
    int runs_ = 0;
    double gameSeconds_ = 0.0;
    std::vector<bool> levelChanges_ = std::vector<bool>(5, false);
    HomeLedger ledger_;
    std::vector<Moment> timeline_;
    int bankedBefore_ = 0;
    int notedKills_ = 0;
    std::size_t notedWeapons_ = 0;
};

}  // namespace hg::playtest
