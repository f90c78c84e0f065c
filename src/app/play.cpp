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
    if (options.screenshot) {
        window.screenshotPath = options.screenshot->string();
        window.screenshotAfter = options.after;
    }
    Figures figures;
    game::registerFigures(figures);
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::open(window, figures, error);
    if (!backend) {
        std::cerr << "homeguard: " << error << '\n';
        return 1;
    }
    Registry registry;
    game::registerGame(registry);
    SqliteStore store(options.store ? *options.store : defaultStorePath());
    HouseAds ads;
    const EngineSetup setup{
        .registry = &registry,
        .store = &store,
        .backend = backend.get(),
        .ads = &ads,
        .scenesDir = options.scenes,
        .seed = options.seeded ? options.seed : static_cast<std::uint64_t>(SDL_GetPerformanceCounter())};
    try {
        Engine engine(setup);
        engine.loadSceneNow(0);
        return backend->run(engine);
    } catch (const LoadError& e) {
        std::cerr << "homeguard: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace hg::app
