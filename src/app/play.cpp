#include "app/play.hpp"

#include <SDL.h>

#include <iostream>

#include "game/game_registry.hpp"
#include "game/presentation/figures.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sqlite_store.hpp"

namespace hg::app {
namespace {

// The player's data folder, where progress.db lives unless --store says otherwise.
std::filesystem::path defaultStorePath() {
    char* base = SDL_GetPrefPath("Homeguard", "Homeguard");
    if (!base) return "progress.db";
    std::filesystem::path path = std::filesystem::path(base) / "progress.db";
    SDL_free(base);
    return path;
}

}  // namespace

int runPlay(const Options& options) {
    WindowOptions window;
    window.title = "Homeguard";
    window.fullscreen = options.fullscreen;
    window.width = options.width;
    window.height = options.height;
    if (options.screenshot) {
        window.screenshotPath = options.screenshot->string();
        window.screenshotAfter = options.after;
    }
    // In a browser the page drives the loop after `run` returns: all it uses lives on the heap.
    struct Game {
        Game() {
            game::registerFigures(figures);
            game::registerGame(registry);
        }
        Figures figures;
        Registry registry;
        std::unique_ptr<SdlBackend> backend;  // destroyed after the engine and the store it serves
        std::unique_ptr<SqliteStore> store;
        HouseAds ads;
        std::unique_ptr<Engine> engine;
    };
    auto g = std::make_unique<Game>();
    std::string error;
    g->backend = SdlBackend::open(window, g->figures, error);
    if (!g->backend) {
        std::cerr << "homeguard: " << error << '\n';
        return 1;
    }
    g->store = std::make_unique<SqliteStore>(options.store ? *options.store : defaultStorePath());
    const EngineSetup setup{
        .registry = &g->registry,
        .store = g->store.get(),
        .backend = g->backend.get(),
        .ads = &g->ads,
        .scenesDir = options.scenes,
        .seed = options.seeded ? options.seed : static_cast<std::uint64_t>(SDL_GetPerformanceCounter())};
    try {
        g->engine = std::make_unique<Engine>(setup);
        g->engine->loadSceneNow(0);
        const int code = g->backend->run(*g->engine);
        if (SdlBackend::kLoopOutlivesRun) g.release();
        return code;
    } catch (const LoadError& e) {
        std::cerr << "homeguard: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace hg::app
