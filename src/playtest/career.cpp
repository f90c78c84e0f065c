#include "playtest/career.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "game/economy/score_in_game.hpp"
#include "game/flow/progres_game.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "game/game_registry.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/sqlite_store.hpp"

namespace hg::playtest {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kKillCountKey = "SaveCountKillsWholGame";

// How far above the home's roof an attacker still counts as at the door (world
// units): a biter stands on it, a shot or a bomb is a frame away.
constexpr float kDoorReach = 1.2f;

int thresholdOf(int event) {
    using game::ScriptGamingEvents;
    switch (event) {
        case 1: return ScriptGamingEvents::_1_EventSpawnBossFirstStatic;
        case 2: return ScriptGamingEvents::_2_EventSpawnFormationBossSecondStatic;
        case 3: return ScriptGamingEvents::_3_EventSpawnBossTirdStatic;
        default: return ScriptGamingEvents::_4_EventSpawnBombBossFourStatic;
    }
}

}  // namespace

// The career's store: the game's own SQLite store, watched for the writes of the
// whole-game kill count, which tell every kill, every penalty and every
// threshold landed on, one write each.
class Career::Watch final : public Store {
public:
    explicit Watch(const std::filesystem::path& path) : inner_(path) {}

    bool hasKey(const std::string& key) const override { return inner_.hasKey(key); }
    std::int32_t getInt(const std::string& key) const override { return inner_.getInt(key); }
    float getFloat(const std::string& key) const override { return inner_.getFloat(key); }
    void setInt(const std::string& key, std::int32_t value) override { inner_.setInt(key, value); }
    void setFloat(const std::string& key, float value) override {
        if (key == kKillCountKey) see(value);
        inner_.setFloat(key, value);
    }
    void deleteKey(const std::string& key) override { inner_.deleteKey(key); }
    std::optional<StoredValue> get(const std::string& key) const override { return inner_.get(key); }
    std::vector<std::string> keys() const override { return inner_.keys(); }
    void commit() override { inner_.commit(); }
    void checkpoint() override { inner_.checkpoint(); }
    std::vector<std::string> takeNotices() override { return inner_.takeNotices(); }

    // A run's tallies start afresh; the count carries on from the last write, or
    // from the count the first game scene loaded.
    void startRun(float loaded) {
        if (!started_) count_ = loaded;
        started_ = true;
        kills = 0;
        penalty = 0;
        events.clear();
    }

    int kills = 0;
    int penalty = 0;
    std::vector<int> events;

private:
    void see(float value) {
        if (value > count_) {
            kills += static_cast<int>(std::lround(value - count_));
            for (int event = 1; event <= 4; ++event)
                if (value == static_cast<float>(thresholdOf(event))) events.push_back(event);
        } else {
            penalty += static_cast<int>(std::lround(count_ - value));
        }
        count_ = value;
    }

    SqliteStore inner_;
    float count_ = 0.0f;
    bool started_ = false;
};

struct Career::Game {
    explicit Game(const CareerSetup& setup, std::unique_ptr<Watch> watched) : store(std::move(watched)) {
        game::registerGame(registry);
        engine = std::make_unique<Engine>(EngineSetup{
            .registry = &registry, .store = store.get(), .backend = &backend, .ads = &ads, .scenesDir = setup.scenes,
            .seed = setup.seed});
    }
    Registry registry;
    std::unique_ptr<Watch> store;
    HeadlessBackend backend;
    HouseAds ads;
    std::unique_ptr<Engine> engine;
};

Career::Career(const CareerSetup& setup) : setup_(setup), bot_(setup.skill, setup.seed ^ 0x9e3779b97f4a7c15ULL) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(setup.store.string() + suffix, ignored);
    }
    auto watch = std::make_unique<Watch>(setup.store);
    watch_ = watch.get();
    game_ = std::make_unique<Game>(setup, std::move(watch));
    try {
        game_->engine->loadSceneNow(0);
    } catch (const LoadError& e) {
        throw CareerError(e.what());
    }
}

Career::~Career() = default;

void Career::frame() {
    game_->engine->frame(kFrame);
    gameSeconds_ += kFrame * game_->engine->timeScale();
}

// An ad on screen: the player waits for its close button and taps it.
bool Career::closeAd() {
    Engine& engine = *game_->engine;
    const std::optional<AdPanel> panel = engine.adPanel();
    if (!panel && !game_->ads.waiting()) return false;
    bot_.release(engine);
    if (panel && panel->closable) {
        const PixelRect close = adCloseButton(engine.screenSize());
        engine.touchDown({close.x + close.w / 2, close.y + close.h / 2});
        frame();
        engine.touchUp();
    }
    frame();
    return true;
}

template <class Done>
void Career::runUntil(Done done, double seconds, const char* what) {
    for (long frames = std::lround(seconds / kFrame); !done(); --frames) {
        if (frames <= 0) throw CareerError(std::string("run ") + std::to_string(runs_) + ": " + what);
        if (!closeAd()) frame();
    }
}

void Career::press(const char* button) {
    Engine& engine = *game_->engine;
    GameObject* b = engine.scene().find(button);
    if (!b || !engine.press(*b))
        throw CareerError("run " + std::to_string(runs_) + ": scene " + std::to_string(engine.sceneIndex()) +
                          " has no button \"" + button + "\" to tap");
}

// From the title to a running game: the start scene's play button, then the game
// scene's start screen, which a reload skips.
void Career::startPlay() {
    Engine& engine = *game_->engine;
    runUntil(
        [&] {
            if (engine.sceneIndex() == 0 && engine.scene().find("ButtonPlay")) press("ButtonPlay");
            if (engine.scene().find("ButtonStartGame")) press("ButtonStartGame");
            return engine.sceneIndex() == 1 && engine.scene().find("Home") && engine.timeScale() > 0.0f;
        },
        10.0, "the game scene never started: no home stood with the game running");
}

// Remembers what stands at the home's door before each frame: the frame that
// destroys the home also removes a bomb or a shot that hit it.
void Career::lookAtDoor(const GameObject& home) {
    const float roof = home.position().y + (home.body && !home.body->circle ? home.body->size.y / 2 : 0.5f);
    std::map<std::string, int> seen;
    for (const Sighting& s : view_.sightings())
        if (s.at.y <= roof + kDoorReach) ++seen[s.tag];
    atDoor_.assign(seen.begin(), seen.end());
}

std::string Career::cause() const {
    if (atDoor_.empty()) return "nothing at the door";
    std::vector<std::pair<std::string, int>> sorted = atDoor_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [tag, n] : sorted) text += (text.empty() ? "" : " ") + tag + " " + std::to_string(n);
    return text;
}

std::string Career::shown(const char* text) const {
    const GameObject* o = game_->engine->scene().find(text);
    return o && o->ui && o->ui->text ? *o->ui->text : std::string();
}

int Career::number(const char* text) const {
    const std::string t = shown(text);
    std::size_t used = 0;
    try {
        const int n = std::stoi(t, &used);
        if (used == t.size()) return n;
    } catch (const std::exception&) {
    }
    throw CareerError("run " + std::to_string(runs_) + ": \"" + text + "\" shows \"" + t + "\", not a number");
}

RunRecord Career::playRun(bool last) {
    Engine& engine = *game_->engine;
    RunRecord r;
    r.run = ++runs_;
    bot_.newRun();
    startPlay();
    watch_->startRun(game::ProgresGame::countKillsWholGame);
    const double start = engine.gameTime();
    bool givenUp = false;
    // Past the longest run a career allows, the bot lets go: the home falls to
    // whatever comes, in a few minutes at most.
    const double giveUpFor = 600.0;
    const Handle home = engine.scene().find("Home")->handle();
    while (const GameObject* standing = engine.scene().get(home)) {
        if (engine.gameTime() - start > setup_.maxRunSeconds + giveUpFor)
            throw CareerError("run " + std::to_string(r.run) + ": the home still stands after the bot let go");
        if (closeAd()) continue;
        view_.look(engine);
        lookAtDoor(*standing);
        givenUp = givenUp || engine.gameTime() - start > setup_.maxRunSeconds;
        if (givenUp) bot_.release(engine);
        else bot_.play(engine, view_);
        frame();
    }
    r.seconds = engine.gameTime() - start;
    r.cause = givenUp ? "time limit: the bot stopped firing" : cause();
    bot_.release(engine);
    // The run's score and the best as the game-over screen shows them once its count-up is over.
    runUntil(
        [&] {
            return engine.scene().find("WastedScreen") && !engine.adOnScreen() && !game_->ads.waiting() &&
                   !shown("TextHighScore").empty();
        },
        30.0, "the game-over screen never showed the score and the best after the home fell");
    r.score = number("TextScore");
    r.best = number("TextHighScore");

    r.weapons = bot_.weapons();
    if (setup_.skill.buys) {
        press("ButtonGoToUp");
        // The shop's rows write their prices at their first frame, once shown.
        frame();
        r.upgrades = bot_.shop(engine);
        press("ButtonCloseStoreUp");
    }
    for (int event : watch_->events) {
        r.events.push_back(event);
        if (event >= 2) levelChanges_[static_cast<std::size_t>(event)] = true;
    }
    r.level = 1 + static_cast<int>(std::count(levelChanges_.begin(), levelChanges_.end(), true));
    r.kills = watch_->kills;
    r.penalty = watch_->penalty;
    r.killCount = static_cast<int>(std::lround(game::ProgresGame::countKillsWholGame));
    r.banked = game::ScoreInGame::scoreInUp;
    if (!last) press("ButtonContinue");
    return r;
}

}  // namespace hg::playtest
