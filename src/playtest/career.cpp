#include "playtest/career.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "game/economy/score_in_game.hpp"
#include "game/economy/score_in_wasted.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/flow/progres_game.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "game/game_registry.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/sqlite_store.hpp"

namespace hg::playtest {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kKillCountKey = "SaveCountKillsWholGame";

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
        eventTimes.clear();
    }

    double now = 0.0;  // game seconds into the run, set by the career before each frame
    int kills = 0;
    int penalty = 0;
    std::vector<int> events;
    std::vector<double> eventTimes;

private:
    void see(float value) {
        if (value > count_) {
            kills += static_cast<int>(std::lround(value - count_));
            for (int event = 1; event <= 4; ++event)
                if (value == static_cast<float>(thresholdOf(event))) {
                    events.push_back(event);
                    eventTimes.push_back(now);
                }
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

// The middle of a button that a tap there would press: shown, and on top.
std::optional<Vec2> Career::tapPoint(const char* button) const {
    Engine& engine = *game_->engine;
    GameObject* b = engine.scene().find(button);
    if (!b || !b->ui || !b->ui->button || !b->activeInHierarchy()) return std::nullopt;
    float x, y, w, h;
    engine.uiRect(*b, x, y, w, h);
    const Vec2 at{x + w / 2, y + h / 2};
    if (engine.buttonAt(at) != b) return std::nullopt;
    return at;
}

// A tap on the button's middle, through the hit test as a finger's: down, a frame,
// up, and the frame the click lands in.
void Career::press(const char* button) {
    Engine& engine = *game_->engine;
    const std::optional<Vec2> at = tapPoint(button);
    if (!at)
        throw CareerError("run " + std::to_string(runs_) + ": scene " + std::to_string(engine.sceneIndex()) +
                          " shows no button \"" + button + "\" to tap");
    bot_.release(engine);
    engine.touchDown(*at);
    frame();
    engine.touchUp();
    frame();
}

// From the title to a running game: the start scene's play button, then the game
// scene's start screen, which a reload skips.
void Career::startPlay() {
    Engine& engine = *game_->engine;
    runUntil(
        [&] {
            if (engine.sceneIndex() == 0 && tapPoint("ButtonPlay")) press("ButtonPlay");
            else if (tapPoint("ButtonStartGame")) press("ButtonStartGame");
            return engine.sceneIndex() == 1 && engine.scene().find("Home") && engine.timeScale() > 0.0f;
        },
        10.0, "the game scene never started: no home stood with the game running");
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

// The chosen run's second that ends at `at`: the home's bar, the enemies on the
// screen, the kills and the weapons bought in it.
void Career::note(double at, int kills, std::size_t weapons, bool last) {
    Moment m{.at = at, .health = 0.0f};
    if (const GameObject* fill = game_->engine->scene().find("HealthHomeFill"); fill && fill->ui && !last)
        m.health = fill->ui->fillAmount;
    for (const Sighting& s : view_.sightings()) m.alive += s.sort == Sort::Enemy && !s.dying;
    m.kills = kills - notedKills_;
    notedKills_ = kills;
    for (; notedWeapons_ < weapons; ++notedWeapons_) m.bought += (m.bought.empty() ? "" : " ") + bot_.weapons()[notedWeapons_].item;
    timeline_.push_back(m);
}

RunRecord Career::playRun(bool last) {
    Engine& engine = *game_->engine;
    RunRecord r;
    r.run = ++runs_;
    bot_.newRun();
    ledger_.clear();
    const bool keep = r.run == setup_.timelineRun;
    const int tapsBefore = bot_.thumb().taps();
    const int missedBefore = bot_.thumb().missed();
    startPlay();
    watch_->startRun(game::ProgresGame::countKillsWholGame);
    const double start = engine.gameTime();
    bool givenUp = false;
    // Past the longest run a career allows, the bot lets go: the home falls to
    // whatever comes, in a few minutes at most.
    const double giveUpFor = 600.0;
    const Handle home = engine.scene().find("Home")->handle();
    double nextSecond = 1.0;
    while (const GameObject* standing = engine.scene().get(home)) {
        if (engine.gameTime() - start > setup_.maxRunSeconds + giveUpFor)
            throw CareerError("run " + std::to_string(r.run) + ": the home still stands after the bot let go");
        if (closeAd()) continue;
        view_.look(engine);
        ledger_.before(*standing, view_);
        givenUp = givenUp || engine.gameTime() - start > setup_.maxRunSeconds;
        if (givenUp) bot_.release(engine);
        else bot_.play(engine, view_, kFrame);
        watch_->now = engine.gameTime() - start;
        frame();
        ledger_.after(engine.scene().get(home), engine.gameTime() - start);
        if (keep && engine.gameTime() - start >= nextSecond) {
            note(nextSecond, watch_->kills, bot_.weapons().size(), false);
            nextSecond += 1.0;
        }
    }
    r.seconds = engine.gameTime() - start;
    if (keep) note(r.seconds, watch_->kills, bot_.weapons().size(), true);
    r.cause = givenUp ? "time limit: the bot stopped firing" : ledger_.cause();
    r.damage = ledger_.total();
    bot_.release(engine);
    // The run's score and the best as the game-over screen shows them once its count-up is over:
    // the best stands from the moment the screen opens, the score counts up for at most maxTime.
    runUntil(
        [&] {
            return engine.scene().find("WastedScreen") && !engine.adOnScreen() && !game_->ads.waiting() &&
                   !shown("TextHighScore").empty();
        },
        30.0, "the game-over screen never showed the score and the best after the home fell");
    const GameObject* scores = engine.scene().find("GameManagerScore");
    const game::ScoreInWasted* countUp = scores ? scores->get<game::ScoreInWasted>() : nullptr;
    const double counted = engine.gameTime() + (countUp ? countUp->maxTime : 0.0f) + 0.1;
    runUntil([&] { return engine.gameTime() >= counted; }, 30.0, "the game-over screen's count-up never ended");
    r.score = number("TextScore");
    r.best = number("TextHighScore");

    r.weapons = bot_.weapons();
    r.gifts = bot_.giftsTapped();
    r.earned = game::ScoreInGame::scoreInUp - bankedBefore_;
    if (setup_.skill.buys) {
        press("ButtonGoToUp");
        // The shop's rows write their prices at their first frame, once shown.
        frame();
        r.cheapest = cheapestRow(engine);
        r.upgrades = bot_.shop(engine, [this] { frame(); }, kFrame);
        press("ButtonCloseStoreUp");
    }
    for (std::size_t i = 0; i < watch_->events.size(); ++i) {
        const int event = watch_->events[i];
        r.events.push_back(event);
        r.eventTimes.push_back(watch_->eventTimes[i]);
        if (event >= 2) levelChanges_[static_cast<std::size_t>(event)] = true;
    }
    r.level = 1 + static_cast<int>(std::count(levelChanges_.begin(), levelChanges_.end(), true));
    r.kills = watch_->kills;
    r.penalty = watch_->penalty;
    r.killCount = static_cast<int>(std::lround(game::ProgresGame::countKillsWholGame));
    r.banked = game::ScoreInGame::scoreInUp;
    bankedBefore_ = r.banked;
    r.crystals = game::TextCristal::countCristal;
    r.taps = bot_.thumb().taps() - tapsBefore;
    r.missed = bot_.thumb().missed() - missedBefore;
    if (!last) press("ButtonContinue");
    return r;
}

}  // namespace hg::playtest
