// From nothing to the first frame on the screen: the game started as `homeguard`
// starts it (window, renderer, font, sound, store, registry, the start scene) and
// its first frame, presented (not the closing down after it), against
// the floor of a bare SDL program that opens the same window, loads the same font
// and presents. Both run in turn in one benchmark, so a shared machine's load falls
// on both alike, each in a fresh process; `ratio` is the game's time over the floor's. The window is on the
// offscreen driver unless SDL_VIDEODRIVER says otherwise; sound on the dummy driver
// unless SDL_AUDIODRIVER does.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/play.hpp"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kFont = std::string(HOMEGUARD_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf";
// Both open a window of the reference shape: left to itself the game fits 90 % of the
// display, which on the offscreen driver is a quarter of the pixels the floor would
// clear and present.
constexpr int kWindowW = 720;
constexpr int kWindowH = 1280;

// Each returns the time from its start to its first present, or nothing when no window opens;
// the closing down after it is not timed.
using Result = std::optional<Clock::duration>;

Result bareFloor() {
    const auto start = Clock::now();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return {};
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowW, kWindowH,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The renderer the game asks for.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(kFont.c_str(), 24);
    Result shown;
    if (renderer && font) {
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        shown = Clock::now() - start;
    }
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return shown;
}

Result gameFirstFrame(const std::filesystem::path& store) {
    std::filesystem::remove(store);
    const auto start = Clock::now();
    hg::app::Options options;
    options.store = store;
    options.scenes = HOMEGUARD_SCENES_DIR;
    options.width = kWindowW;
    options.height = kWindowH;
    std::string error;
    const std::unique_ptr<hg::app::Game> game = hg::app::startGame(options, error);
    if (!game) return {};
    // The main loop's first turn: a frame of 1/60 s, drawn, presented.
    game->engine->frame(1.0 / 60.0);
    game->backend->present();
    return Clock::now() - start;
}

// Runs one start in a child process, so that each starts as a fresh program would:
// no libraries SDL loaded for the other, no warm caches of its own.
template <class Start>
Result fresh(Start start) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        const Result r = start();
        const std::int64_t ns = r ? std::chrono::duration_cast<std::chrono::nanoseconds>(*r).count() : -1;
        const bool sent = ::write(pipe[1], &ns, sizeof ns) == static_cast<ssize_t>(sizeof ns);
        _exit(sent ? 0 : 1);
    }
    ::close(pipe[1]);
    std::int64_t ns = -1;
    const bool read = child > 0 && ::read(pipe[0], &ns, sizeof ns) == static_cast<ssize_t>(sizeof ns);
    ::close(pipe[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    if (!read || ns < 0) return {};
    return std::chrono::nanoseconds(ns);
}

void firstFrame(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path store = std::filesystem::temp_directory_path() / "homeguard_first_frame_bench.db";
    Clock::duration gameTime{};
    Clock::duration floorTime{};
    for (auto _ : state) {
        const Result game = fresh([&] { return gameFirstFrame(store); });
        const Result floor = fresh(bareFloor);
        if (!game || !floor) {
            state.SkipWithError(game ? "the bare program cannot open a window" : "the game cannot open a window");
            break;
        }
        gameTime += *game;
        floorTime += *floor;
    }
    std::filesystem::remove(store);
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = std::chrono::duration<double, std::milli>(gameTime).count() / n;
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floorTime).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(gameTime) / std::chrono::duration<double>(floorTime);
}

}  // namespace

BENCHMARK(firstFrame)->Name("FirstFrame/GameOverBareSdl")->Unit(benchmark::kMillisecond)->UseRealTime();
