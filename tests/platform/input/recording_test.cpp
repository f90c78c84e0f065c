// The recording's file: every event comes back bit for bit, and a file cut short,
// changed or from a newer format is refused with one message naming the byte.
#include "platform/input/recording.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/core/registry.hpp"

namespace hg {
namespace {

// Compares the bytes, since == would call -0.0f equal to 0.0f and a NaN unequal to itself.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values at the edges of what the start must hold: a seed with all 64 bits set, a negative
// integer, a key with bytes outside ASCII and a NaN, which plain JSON numbers cannot express.
RecordingStart start() {
    RecordingStart s{"0.1+test", "00ff00ff00ff00ff", 0xFFFFFFFFFFFFFFFFull, {}};
    s.store["an int"] = {StoredType::Int, -7};
    s.store["Save\xD0\xA1ount"] = {StoredType::Float, 0, 2.5f};
    s.store["nan"] = {StoredType::Float, 0, std::numeric_limits<float>::quiet_NaN()};
    return s;
}

// Events at frames that need no count, a count in the head byte and a long one;
// touches on the pixel grid, off it and far away; fingers new and again.
std::vector<RecordedEvent> events() {
    // The lowest id the type can hold, so the round trip covers a large negative finger as well as
    // 7 and the 14-digit one below.
    const FingerId mouse = std::numeric_limits<FingerId>::min();
    return {
        {.frame = 0, .kind = RecordedKind::Screen, .position = {720, 1280}, .insets = true, .insetTop = 44.5f, .insetBottom = 21},
        {.frame = 0, .kind = RecordedKind::Load, .index = 1},
        {.frame = 3, .kind = RecordedKind::Press, .text = "ButtonStartGame"},
        {.frame = 14, .kind = RecordedKind::TouchDown, .finger = mouse, .position = {360.0f, 1000.0625f}},
        {.frame = 15, .kind = RecordedKind::TouchMove, .finger = mouse, .position = {351.5f, 998.0f}},
        {.frame = 15, .kind = RecordedKind::TouchDown, .finger = 7, .position = {0.1f, -0.0f}},
        {.frame = 16, .kind = RecordedKind::TouchMove, .finger = 7, .position = {99999.9f, -1e-30f}},
        {.frame = 16, .kind = RecordedKind::TouchMove, .finger = mouse, .position = {-100000.0f, 1e9f}},
        {.frame = 40000, .kind = RecordedKind::TouchUp, .finger = 7},
        {.frame = 40000, .kind = RecordedKind::TouchUp, .finger = 12345678901234ll},
        {.frame = 40001, .kind = RecordedKind::Tilt, .tilt = {0.5f, -0.25f, -0.8125f}},
        {.frame = 40002, .kind = RecordedKind::Tilt, .tilt = {0.3f, 0.0f, -1.0f}},
        {.frame = 40002, .kind = RecordedKind::FocusLost},
        {.frame = 40003, .kind = RecordedKind::FrameTime, .seconds = 0.0173},
        {.frame = 40003, .kind = RecordedKind::AdClose},
        {.frame = 40010, .kind = RecordedKind::Command, .text = "set Killer MoveKiller speed 3.5 # with \"quotes\""},
    };
}

// Replays the list into a writer, calling frameDone() until its counter reaches each event's
// frame. The list must be in frame order: the counter only goes up, so an earlier event after a
// later one would be added at the wrong count. The last loop adds the frames after the final
// event, from 40010 to 40100 for events().
std::string written(const std::vector<RecordedEvent>& list, std::uint64_t frames) {
    RecordingWriter w(start());
    for (const RecordedEvent& e : list) {
        while (w.frame() < e.frame) w.frameDone();
        w.add(e);
    }
    while (w.frame() < frames) w.frameDone();
    return w.bytes();
}

TEST(Recording, EveryEventComesBackBitForBit) {
    const std::vector<RecordedEvent> in = events();
    const Recording r = readRecording(written(in, 40100), "run.hgr");
    EXPECT_EQ(r.format, kRecordingFormat);
    EXPECT_EQ(r.frames, 40100u);
    EXPECT_EQ(r.start.build, "0.1+test");
    EXPECT_EQ(r.start.scenes, "00ff00ff00ff00ff");
    EXPECT_EQ(r.start.seed, 0xFFFFFFFFFFFFFFFFull);
    ASSERT_EQ(r.start.store.size(), 3u);
    EXPECT_EQ(r.start.store.at("an int").i, -7);
    EXPECT_TRUE(sameBits(r.start.store.at("Save\xD0\xA1ount").f, 2.5f));
    EXPECT_TRUE(std::isnan(r.start.store.at("nan").f));
    // Stops here on a lost or extra event, as the loop below indexes both lists with the same i.
    ASSERT_EQ(r.events.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i + 1) + ", " + recordedKindName(in[i].kind));
        const RecordedEvent& a = in[i];
        const RecordedEvent& b = r.events[i];
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.frame, a.frame);
        EXPECT_EQ(b.finger, a.finger);
        EXPECT_TRUE(sameBits(b.position.x, a.position.x) && sameBits(b.position.y, a.position.y))
            << b.position.x << ", " << b.position.y;
        EXPECT_TRUE(sameBits(b.tilt.x, a.tilt.x) && sameBits(b.tilt.y, a.tilt.y) && sameBits(b.tilt.z, a.tilt.z));
        EXPECT_EQ(b.insets, a.insets);
        EXPECT_TRUE(sameBits(b.insetTop, a.insetTop) && sameBits(b.insetBottom, a.insetBottom));
        EXPECT_EQ(b.index, a.index);
        // 0.0173 has no exact binary form, yet it must come back as the same double, so no
        // tolerance is given.
        EXPECT_EQ(b.seconds, a.seconds);
        EXPECT_EQ(b.text, a.text);
    }
}

// Half-pixel moves over 600 frames, x going from 360 up to 379.5 and then 19.5 back, 15 times in
// all. The limit is four bytes a move and 20 to spare, 2420 bytes.
TEST(Recording, AMoveOnThePixelGridTakesAFewBytes) {
    RecordingWriter w(start());
    w.add({.kind = RecordedKind::TouchDown, .finger = 3, .position = {360, 1000}});
    const std::size_t before = w.bytes().size();
    for (int i = 1; i <= 600; ++i) {
        w.frameDone();
        w.add({.kind = RecordedKind::TouchMove, .finger = 3, .position = {360.0f + static_cast<float>(i % 40) * 0.5f, 1000}});
    }
    EXPECT_LE(w.bytes().size() - before, 600u * 4u + 20u);  // a longer step back every 40
}

TEST(Recording, AFileCutAnywhereIsRefusedNamingTheByte) {
    const std::string whole = written(events(), 40100);
    // From an empty file to one byte short, so a cut inside an event, between two events or in the
    // ending is covered alike.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        try {
            readRecording(std::string_view(whole).substr(0, n), "cut.hgr");
            ADD_FAILURE() << "a file cut to " << n << " of " << whole.size() << " bytes was read";
        } catch (const RecordingError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cut.hgr: byte ", 0), 0u) << e.what();
        }
    }
}

TEST(Recording, AnyByteChangedIsRefused) {
    const std::string whole = written(events(), 40100);
    for (std::size_t i = 0; i < whole.size(); ++i)
        for (const int flip : {0x01, 0x80, 0xFF}) {
            std::string bad = whole;
            // XOR with a non-zero value changes the byte whatever it was: 0x48 becomes 0x49, 0xC8
            // or 0xB7, so a low bit, the top bit and all eight are tried.
            bad[i] = static_cast<char>(static_cast<unsigned char>(bad[i]) ^ static_cast<unsigned char>(flip));
            EXPECT_THROW(readRecording(bad, "bad.hgr"), RecordingError) << "byte " << i << " ^ " << flip;
        }
}

TEST(Recording, RefusalsSayWhatIsWrong) {
    const std::string whole = written(events(), 40100);
    std::string newer = whole;
    // This must stay above kRecordingFormat, or the file would no longer count as newer.
    newer[6] = 2;  // the format, right after the magic
    std::string trailing = whole + "x";
    // The hand-made starts give their length to std::string; each is the six bytes of magic, the
    // format, the number of JSON bytes and the JSON, so {x} makes 6 + 1 + 1 + 3 = 11.
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a newer format", newer, "made by a newer version of the game"},
        {"another file", "PK\x03\x04 not a recording", "not a Homeguard recording"},
        {"an empty file", "", "not a Homeguard recording"},
        {"bytes after the end", trailing, "bytes follow the end"},
        {"a start that is no JSON", std::string("HGREC\n\x01\x03{x}", 11), "the start is not a JSON object"},
        {"a start without a seed", std::string("HGREC\n\x01\x02{}", 10), "the start has no \"build\""},
    };
    for (const auto& c : cases) {
        try {
            readRecording(c.bytes, "f.hgr");
            ADD_FAILURE() << c.what << " was read";
        } catch (const RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// The engine records what reaches it from outside, once: a click it makes of a
// finger's lift is no press of its own, and a tilt that does not change is not written.
TEST(Recording, TheEngineRecordsOutsideInputsOnce) {
    Registry registry;
    MemoryStore store;
    HeadlessBackend backend;
    HouseAds ads;
    RecordingWriter writer(RecordingStart{});
    Engine engine({.registry = &registry, .store = &store, .backend = &backend, .ads = &ads, .recorder = &writer});
    // The button covers a 720 by 1280 screen, so the lift at {10, 10} lands on it; the click that
    // follows must not show up as a Press below.
    engine.loadSceneText(R"({"objects": [{"name": "Button", "ui": {"size": [720, 1280], "button": true}}]})", "test");
    engine.touchDown({10, 10}, 4);
    engine.frame(1.0 / 60.0);
    // Of the three readings only the second is written: the first equals the tilt the engine
    // starts with and the third repeats the second.
    engine.setAcceleration({0, 0, -1});
    engine.setAcceleration({0.5f, 0, -1});
    engine.setAcceleration({0.5f, 0, -1});
    engine.touchUp(4);
    engine.frame(1.0 / 60.0);
    // A frame of 0.02 s is the only one of the three that yields a FrameTime; the two of 1/60 s
    // leave no event.
    engine.frame(0.02);
    const Recording r = readRecording(writer.bytes(), "engine");
    std::vector<RecordedKind> kinds;
    for (const RecordedEvent& e : r.events) kinds.push_back(e.kind);
    const std::vector<RecordedKind> expected{RecordedKind::Screen, RecordedKind::TouchDown, RecordedKind::Tilt,
                                             RecordedKind::TouchUp, RecordedKind::FrameTime};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(r.frames, 3u);
    // Frames count from 0, so the third call is frame 2 while the total is 3.
    EXPECT_EQ(r.events.back().frame, 2u);
}

}  // namespace
}  // namespace hg
