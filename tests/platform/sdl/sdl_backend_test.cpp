#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine.hpp"
#include "platform/drawing/figure.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/sdl/sdl_backend.hpp"

namespace hg::sdl {
namespace {

// Counts its frames and asks the window to close after the first.
class Quitter : public Behaviour {
    HG_BEHAVIOUR(Quitter);
    static inline int frames = 0;
    static void describe(Describe<Quitter>&) {}
    void onFrame(float) override {
        ++frames;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

Uint32 quitLate(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

// The offscreen driver shows, hides and shows a new window and never gives it focus:
// the game must not wait for a focus gain before its first frame.
TEST(SdlBackend, AWindowShownAgainRunsWithoutFocus) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const Figures figures;
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::open(WindowOptions{}, figures, error);
    if (!backend) GTEST_SKIP() << "no offscreen window: " << error;
    Registry registry;
    registry.add<Quitter>();
    MemoryStore store;
    HouseAds ads;
    Engine engine({.registry = &registry, .store = &store, .backend = backend.get(), .ads = &ads});
    engine.loadSceneText(R"({"objects": [{"name": "Q", "behaviours": {"Quitter": {}}}]})", "test");
    Quitter::frames = 0;
    // Only a safety net for a game that would wait for ever: the test ends at the first frame.
    const SDL_TimerID timer = SDL_AddTimer(10000, quitLate, nullptr);
    EXPECT_EQ(backend->run(engine), 0);
    SDL_RemoveTimer(timer);
    EXPECT_EQ(Quitter::frames, 1);
}

// Draws nothing, counts how often it is drawn.
int probeDrawn = 0;
void drawProbe(Canvas&, Color, const Look&) { ++probeDrawn; }

// Leaves the game at its first frame, then a window closed over it and a quit.
class LeaveThenExpose : public Behaviour {
    HG_BEHAVIOUR(LeaveThenExpose);
    static inline int frames = 0;
    static void describe(Describe<LeaveThenExpose>&) {}
    void onFrame(float) override {
        ++frames;
        for (const Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_EXPOSED}) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = what;
            SDL_PushEvent(&e);
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

// Unfocused, the game runs no frames; uncovered, it draws the scene again as it stands.
TEST(SdlBackend, AnExposedWindowIsRepaintedWhileAwayWithoutAFrame) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    Figures figures;
    figures.add("probe", drawProbe);
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::open(WindowOptions{}, figures, error);
    if (!backend) GTEST_SKIP() << "no offscreen window: " << error;
    Registry registry;
    registry.add<LeaveThenExpose>();
    MemoryStore store;
    HouseAds ads;
    Engine engine({.registry = &registry, .store = &store, .backend = backend.get(), .ads = &ads});
    engine.loadSceneText(R"({"objects": [{"name": "Main Camera", "camera": {"orthographicSize": 5}},
        {"name": "L", "sprite": {"shape": "probe", "size": [1, 1]}, "behaviours": {"LeaveThenExpose": {}}}]})", "test");
    LeaveThenExpose::frames = 0;
    probeDrawn = 0;
    const SDL_TimerID timer = SDL_AddTimer(10000, quitLate, nullptr);
    EXPECT_EQ(backend->run(engine), 0);
    SDL_RemoveTimer(timer);
    EXPECT_EQ(LeaveThenExpose::frames, 1) << "still paused";
    EXPECT_EQ(probeDrawn, 3) << "the frame, then once for each exposure";
}

}  // namespace
}  // namespace hg::sdl
