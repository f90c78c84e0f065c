// The game left on one screen for three hours (title, pause, game over, upgrade shop):
// a phone put down on any of them must not fill its field or its memory. Each run
// drives the real game scene headless to its screen, then runs 648,000 frames of
// 1/60 s, and reports the scene's object count and the process's resident memory at
// the start and the end and the most of either between (every half hour, on standard
// error). Flat means the end is the start: a growing crowd behind a screen shows here
// first.
//
//   build/bench/homeguard_bench --benchmark_filter=Soak
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/game_registry.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/services/ads.hpp"
#include "platform/store/memory_store.hpp"

namespace {

constexpr long long kFramesAnHour = 60LL * 60 * 60;
constexpr int kHours = 3;

// Resident memory of this process, in MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Game {
public:
    Game() {
        hg::game::registerGame(registry_);
        engine_ = std::make_unique<hg::Engine>(hg::EngineSetup{
            .registry = &registry_, .store = &store_, .backend = &backend_, .ads = &ads_, .scenesDir = HOMEGUARD_SCENES_DIR, .seed = 7});
    }
    hg::Engine& engine() { return *engine_; }
    void frames(long long n) {
        for (long long i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
    }
    bool press(const char* name) {
        hg::GameObject* o = engine_->scene().find(name);
        return o && engine_->press(*o);
    }
    std::size_t objects() { return engine_->scene().objects().size(); }

private:
    hg::Registry registry_;
    hg::MemoryStore store_;
    hg::HeadlessBackend backend_;
    hg::HouseAds ads_;
    std::unique_ptr<hg::Engine> engine_;
};

enum Screen { kTitle, kPause, kGameOver, kShop };
const char* const kScreenNames[] = {"title", "pause", "game over", "shop"};

// Drives a fresh game to the screen; false when a button it needs is not there.
bool reach(Game& g, Screen screen) {
    g.engine().loadSceneNow(1);
    g.frames(2);
    if (screen == kTitle) return true;
    if (!g.press("ButtonStartGame")) return false;
    g.frames(30);
    if (screen == kPause) return g.press("ButtonPause");
    // Nobody defends the home: it falls, and the game-over screen opens 1.5 s later.
    for (int s = 0; s < 600 && g.engine().scene().countTag("Home") > 0; ++s) g.frames(60);
    if (g.engine().scene().countTag("Home") > 0) return false;
    g.frames(180);
    return screen == kGameOver || g.press("ButtonGoToUp");
}

void soak(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    for (auto _ : state) {
        Game g;
        if (!reach(g, screen)) {
            state.SkipWithError("the screen could not be reached");
            return;
        }
        const std::size_t objectsStart = g.objects();
        const double memoryStart = residentMb();
        std::size_t objectsMost = objectsStart;
        double memoryMost = memoryStart;
        for (int half = 1; half <= 2 * kHours; ++half) {
            g.frames(kFramesAnHour / 2);
            objectsMost = std::max(objectsMost, g.objects());
            memoryMost = std::max(memoryMost, residentMb());
            std::fprintf(stderr, "soak %s: %d:%02d h, %zu objects, %.1f MB\n", kScreenNames[screen], half / 2,
                         half % 2 * 30, g.objects(), residentMb());
        }
        state.counters["objects_start"] = static_cast<double>(objectsStart);
        state.counters["objects_end"] = static_cast<double>(g.objects());
        state.counters["objects_most"] = static_cast<double>(objectsMost);
        state.counters["MB_start"] = memoryStart;
        state.counters["MB_end"] = residentMb();
        state.counters["MB_most"] = memoryMost;
    }
}
BENCHMARK(soak)->Name("Soak")->DenseRange(kTitle, kShop)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
