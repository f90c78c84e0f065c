#pragma once
// Plays the game in a window on the SDL backend.
#include <memory>
#include <string>

#include "app/options.hpp"
#include "app/recordings.hpp"
#include "platform/engine.hpp"
#include "platform/drawing/figure.hpp"
#include "platform/core/registry.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/store/sqlite_store.hpp"

namespace hg::app {

// The game in its window. In a browser the page drives the loop after `run` returns:
// all it uses lives on the heap.
struct Game {
    Game();
    Figures figures;
    Registry registry;  // filled by startGame
    std::unique_ptr<SdlBackend> backend;  // destroyed after the engine and the store it serves
    std::unique_ptr<SqliteStore> store;
    HouseAds ads;
    HouseBilling billing;
    // The session's recording, kept beside the progress when the player leaves.
    std::unique_ptr<RecordingWriter> recorder;
    std::unique_ptr<SessionRecordings> recordings;
    std::unique_ptr<Engine> engine;
};

// The window open, the store open and the start scene loaded, its first frame next.
// Null with `error` set when no window opens or a scene cannot be loaded.
std::unique_ptr<Game> startGame(const Options& options, std::string& error);

int runPlay(const Options& options);

// The player's data folder's progress.db, where progress lives unless --store says otherwise.
std::filesystem::path defaultStorePath();

}  // namespace hg::app
