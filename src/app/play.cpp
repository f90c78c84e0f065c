/*
 * Builds the game in its window and runs it until the loop returns. startGame opens the store and
 * registers the classes in background tasks while the calling thread makes the window, then waits
 * for both before it builds the engine. The Game owns every part and the engine gets raw pointers
 * to them, so the Game has to stay in place for as long as the engine runs. runPlay turns a failed
 * start or a LoadError into a message and exit code 1.
 */
#include "app/play.hpp"

#include <SDL.h>

#include <future>
#include <iostream>

#include "game/game_registry.hpp"
#include "game/presentation/figures.hpp"
#include "platform/base/background.hpp"

namespace hg::app {
// Falls back to the working directory when SDL has no folder to offer. SDL allocated the string,
// so it is freed with SDL_free once the path holds a copy.
std::filesystem::path defaultStorePath() {
    char* base = SDL_GetPrefPath("Homeguard", "Homeguard");
    if (!base) return "progress.db";
    std::filesystem::path path = std::filesystem::path(base) / "progress.db";
    SDL_free(base);
    return path;
}


// The figures must be ready at construction, since startGame passes them on as soon as it opens
// the window.
Game::Game() { game::registerFigures(figures); }

std::unique_ptr<Game> startGame(const Options& options, std::string& error) {
    WindowOptions window;
    window.title = "Homeguard";
    window.fullscreen = options.fullscreen;
    window.width = options.width;
    window.height = options.height;
    if (options.screenshot) {
        window.screenshotPath = options.screenshot->string();
        window.screenshotAfter = options.after;
    }
    // SQLite opens the store, and the game's classes are registered, while SDL makes
    // the window and its renderer, which take longer: the first frame's reads and
    // writes (the start screen writes) find the store open.
    const std::filesystem::path path = options.store ? *options.store : defaultStorePath();
    std::future<std::unique_ptr<SqliteStore>> store =
        std::async(kBackground, [path] { return std::make_unique<SqliteStore>(path); });
    std::future<Registry> registry = std::async(kBackground, [] {
        Registry classes;
        game::registerGame(classes);
        return classes;
    });
    auto g = std::make_unique<Game>();
    g->backend = SdlBackend::open(window, g->figures, error);
    if (!g->backend) return nullptr;
    // get waits for the task to end and rethrows here whatever it threw.
    g->store = store.get();
    g->registry = registry.get();
    const std::uint64_t seed = options.seeded ? options.seed : static_cast<std::uint64_t>(SDL_GetPerformanceCounter());
    // Every session is recorded (a screenshot's check run is not), from the values it starts with.
    if (!options.screenshot) {
        // Made before the engine, whose first scene may already write to the store: the recording
        // needs the values from before that.
        g->recorder = std::make_unique<RecordingWriter>(RecordingStart{buildId(), "", seed, storedValues(*g->store)});
        // A bare file name such as "progress.db" has an empty parent path, which stands for the
        // working directory.
        const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
        g->recordings = std::make_unique<SessionRecordings>(folder, options.scenes);
    }
    const EngineSetup setup{
        .registry = &g->registry,
        .store = g->store.get(),
        .backend = g->backend.get(),
        .ads = &g->ads,
        .billing = &g->billing,
        .scenesDir = options.scenes,
        .seed = seed,
        .recorder = g->recorder.get()};
    try {
        g->engine = std::make_unique<Engine>(setup);
        g->engine->loadSceneNow(0);
    } catch (const LoadError& e) {
        error = e.what();
        return nullptr;
    }
    if (g->recorder) {
        // The callback keeps the Game's address, not the local unique_ptr, which is gone after the
        // return; the Game itself stays where it is on the heap.
        Game* game = g.get();
        g->backend->setAway([game] {
            if (const std::optional<std::string> problem = game->recordings->save(*game->recorder, *game->store))
                game->backend->notice(*problem);
        });
    }
    return g;
}

int runPlay(const Options& options) {
    std::string error;
    std::unique_ptr<Game> g = startGame(options, error);
    if (!g) {
        std::cerr << "homeguard: " << error << '\n';
        return 1;
    }
    try {
        const int code = g->backend->run(*g->engine);
        // Where the loop goes on after run returns, ownership is given up on purpose: destroying
        // the Game here would pull it from under the loop.
        if (SdlBackend::kLoopOutlivesRun) g.release();
        return code;
    } catch (const LoadError& e) {
        std::cerr << "homeguard: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace hg::app
