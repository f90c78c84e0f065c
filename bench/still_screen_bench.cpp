// What a screen at rest costs: the game left on a screen where nothing moves, in its
// own main loop and window, against the bare floor, a bare SDL program that clears its
// window, copies one full-window texture and presents, 60 times a second. Each runs in
// a fresh process, one after the other in one benchmark, for the same seconds of wall
// time after a second to settle; both count the processor time of all their threads
// (the GL driver's that present a software frame, the sound's), so `ratio` is the
// game's share of a core over the floor's. The screens (Arg): 0 the title, 1 the game
// scene's start screen, the field paused under its panel. The window is on the display
// SDL finds ($DISPLAY: Xvfb for a figure of a desktop), on the offscreen driver without
// one; sound on the dummy driver unless SDL_AUDIODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/play.hpp"

namespace {

constexpr int kW = 720;
constexpr int kH = 1280;
constexpr double kSettle = 1.0;    // seconds before the measured ones: the start's own work
constexpr double kMeasured = 3.0;  // seconds measured

double processorSeconds() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

// Share of a core (processor seconds over wall seconds) of the measured seconds, and the
// frames presented in the whole run, the second to settle included.
struct Cost {
    double share = -1.0;
    double presented = 0.0;
};

// Measures from another thread while `loop` runs, and ends the loop with a quit event.
Cost measureWhile(const std::function<void()>& loop) {
    Cost cost;
    std::thread clock([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettle));
        const double cpu0 = processorSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasured));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        cost.share = (processorSeconds() - cpu0) / wall;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    loop();
    clock.join();
    return cost;
}

Cost bareFloor() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return {};
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The renderer the game asks for.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    const bool vsync = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_Texture* image = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH) : nullptr;
    Cost cost;
    if (image) {
        std::vector<Uint32> pixels(static_cast<std::size_t>(kW) * kH);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff203020u + static_cast<Uint32>((i / kW) % 64);
        SDL_UpdateTexture(image, nullptr, pixels.data(), kW * 4);
        double frames = 0;
        cost = measureWhile([&] {
                for (bool running = true; running;) {
                    const auto start = std::chrono::steady_clock::now();
                    SDL_Event e;
                    while (SDL_PollEvent(&e))
                        if (e.type == SDL_QUIT) running = false;
                    SDL_RenderClear(renderer);
                    SDL_RenderCopy(renderer, image, nullptr, nullptr);
                    SDL_RenderPresent(renderer);
                    frames += 1;
                    // Paced as the game paces itself without vsync.
                    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    if (!vsync && spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
                }
            });
        cost.presented = frames;
        SDL_DestroyTexture(image);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return cost;
}

Cost gameAtRest(int screen, const std::filesystem::path& store) {
    std::filesystem::remove(store);
    hg::app::Options options;
    options.store = store;
    options.scenes = HOMEGUARD_SCENES_DIR;
    options.width = kW;
    options.height = kH;
    std::string error;
    const std::unique_ptr<hg::app::Game> game = hg::app::startGame(options, error);
    if (!game) return {};
    // The game scene opens on its start screen, which holds the field still.
    if (screen == 1) game->engine->loadSceneNow(1);
    Cost cost = measureWhile([&] { game->backend->run(*game->engine); });
    cost.presented = static_cast<double>(game->backend->rest().framesDrawn());
    return cost;
}

// Runs one in a child process, so each starts as a fresh program would.
template <class Run>
Cost fresh(Run run) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        const Cost c = run();
        const bool sent = ::write(pipe[1], &c, sizeof c) == static_cast<ssize_t>(sizeof c);
        _exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    Cost c;
    const bool read = child > 0 && ::read(pipe[0], &c, sizeof c) == static_cast<ssize_t>(sizeof c);
    ::close(pipe[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return read ? c : Cost{};
}

void stillScreen(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path store = std::filesystem::temp_directory_path() / "homeguard_still_screen_bench.db";
    const int screen = static_cast<int>(state.range(0));
    Cost game{0, 0};
    Cost floor{0, 0};
    for (auto _ : state) {
        const Cost g = fresh([&] { return gameAtRest(screen, store); });
        const Cost f = fresh(bareFloor);
        if (g.share < 0 || f.share < 0) {
            state.SkipWithError(g.share < 0 ? "the game cannot open a window" : "the bare program cannot open a window");
            break;
        }
        game.share += g.share;
        game.presented += g.presented;
        floor.share += f.share;
        floor.presented += f.presented;
    }
    std::filesystem::remove(store);
    const double n = static_cast<double>(state.iterations());
    state.counters["game_core_pct"] = 100.0 * game.share / n;
    state.counters["floor_core_pct"] = 100.0 * floor.share / n;
    state.counters["game_presents"] = game.presented / n;
    state.counters["floor_presents"] = floor.presented / n;
    state.counters["ratio"] = game.share / floor.share;
    state.SetLabel(screen == 0 ? "title" : "start screen");
}

}  // namespace

BENCHMARK(stillScreen)->Name("StillScreen/GameOverBareSdl")->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();
