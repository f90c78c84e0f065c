// A recording of busy play: its size per minute, and what recording costs a frame
// against the same frame unrecorded (the floor).
//
// Busy play: a thumb on the field all the time, steering every frame; a second
// finger tapping a button every two seconds; the phone's accelerometer changing
// every frame. The backends round touches to 1/16 pixel and tilts to 1/4096 g
// before the engine sees them; "Raw" gives the engine the unrounded readings,
// which the recording stores as raw floats.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/input/recording.hpp"
#include "platform/core/registry.hpp"

namespace {

struct Session {
    explicit Session(bool recorded) {
        if (recorded) writer = std::make_unique<hg::RecordingWriter>(hg::RecordingStart{"bench", "scenes", 1, {}});
        engine = std::make_unique<hg::Engine>(hg::EngineSetup{
            .registry = &registry, .store = &store, .backend = &backend, .ads = &ads, .recorder = writer.get()});
        engine->loadSceneText(R"({"objects": [{"name": "Button", "ui": {"button": true, "size": [120, 80],
            "anchor": [0.5, 0.9]}}]})", "bench");
    }
    hg::Registry registry;
    hg::MemoryStore store;
    hg::HeadlessBackend backend;
    hg::HouseAds ads;
    std::unique_ptr<hg::RecordingWriter> writer;
    std::unique_ptr<hg::Engine> engine;
};

// The inputs of frame `i` of busy play, then the frame.
void busyFrame(hg::Engine& engine, int i, bool rounded) {
    const auto touch = [&](float v) { return rounded ? hg::onTouchGrid(v) : v; };
    const auto tilt = [&](float v) { return rounded ? hg::onTiltGrid(v) : v; };
    const double t = i / 60.0;
    if (i == 0) engine.touchDown({360.0f, 1000.0f}, 11);
    // The thumb sweeps the field back and forth, with a hand's tremble.
    const float x = 360.0f + 250.0f * static_cast<float>(std::sin(t * 1.7)) + 3.0f * static_cast<float>(std::sin(t * 41.0));
    const float y = 1000.0f + 20.0f * static_cast<float>(std::sin(t * 2.3));
    engine.touchMove({touch(x), touch(y)}, 11);
    if (i % 120 == 30) engine.touchDown({touch(361.3f), touch(1152.7f)}, 12);
    if (i % 120 == 36) engine.touchUp(12);
    // A phone held in the hand: about 0.3 g of lean and a little noise.
    const float noise = 0.004f * static_cast<float>(std::sin(t * 97.0) + std::sin(t * 61.0));
    engine.setAcceleration({tilt(0.3f * static_cast<float>(std::sin(t * 0.9)) + noise), tilt(-0.2f + noise), tilt(-0.93f + noise)});
    engine.frame(1.0 / 60.0);
}

void busyMinute(benchmark::State& state, bool rounded) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        Session s(true);
        for (int i = 0; i < 3600; ++i) busyFrame(*s.engine, i, rounded);
        bytes = s.writer->bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_minute"] = static_cast<double>(bytes);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / 3600.0;
}
BENCHMARK_CAPTURE(busyMinute, rounded, true)->Name("Recording/BusyMinute")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(busyMinute, raw, false)->Name("Recording/BusyMinuteRaw")->Unit(benchmark::kMillisecond);

// A frame of busy play with the recorder on, against the same frame without it.
void frameCost(benchmark::State& state, bool recorded) {
    Session s(recorded);
    int i = 0;
    for (auto _ : state) busyFrame(*s.engine, i++, true);
    state.counters["frames"] = i;
}
BENCHMARK_CAPTURE(frameCost, recorded, true)->Name("Recording/Frame");
BENCHMARK_CAPTURE(frameCost, floor, false)->Name("Recording/FrameFloor");

// Writing the file as it stands (what a save on focus loss copies).
void bytesOfAnHour(benchmark::State& state) {
    Session s(true);
    for (int i = 0; i < 60 * 3600; ++i) busyFrame(*s.engine, i, true);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = s.writer->bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(bytesOfAnHour)->Name("Recording/BytesOfAnHour")->Unit(benchmark::kMicrosecond);

}  // namespace
