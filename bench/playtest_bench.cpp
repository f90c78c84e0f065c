// The playtesting bot against the wall clock: game seconds a career plays per
// second of real time, on one core. The spine of the game is a new player's first
// runs: the first run meets every boss event the scene stages, the shop between
// runs, the next run on the upgraded store. Each repetition is a new career.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "playtest/career.hpp"

namespace {

void careerRuns(benchmark::State& state) {
    const auto store = std::filesystem::temp_directory_path() / ("homeguard-playtest-bench-" + std::to_string(::getpid()) + ".db");
    const hg::playtest::Skill* skill = hg::playtest::findSkill(state.range(0) == 0 ? "perfect" : "sloppy");
    const int runs = static_cast<int>(state.range(1));
    double game = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hg::playtest::Career career({.skill = *skill, .seed = 1, .scenes = HOMEGUARD_SCENES_DIR, .store = store});
        for (int i = 1; i <= runs; ++i) career.playRun(i == runs);
        game += career.gameSeconds();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store.string() + suffix);
    state.counters["x_realtime"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
    state.counters["x_wall"] = game / wall;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(careerRuns)->Name("Playtest/Career")->Args({0, 2})->Args({1, 2})->ArgNames({"sloppy", "runs"})
    ->Unit(benchmark::kSecond)->Iterations(3);
