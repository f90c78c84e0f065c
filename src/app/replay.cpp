/*
 * Plays a recording again and prints one line of JSON about how it ended. The file is read and its
 * build and scene data compared with this program's before anything runs. The recording's stored
 * values then fill an in-memory store, which replayRecording drives through the engine while
 * TalliedStore counts kills from the writes passing through it. The summary is built in a
 * callback, while the engine still exists.
 */
#include "app/replay.hpp"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/recordings.hpp"
#include "app/sim.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/scene_names.hpp"
#include "platform/engine.hpp"
#include "platform/store/memory_store.hpp"

namespace hg::app {
namespace {

constexpr const char* kKillCountKey = "SaveCountKillsWholGame";
constexpr const char* kBestScoreKey = "SaveHighScoreInWasted";

// The replay's store, in memory from the recording's values: it tallies the kills
// as the whole-game count rises (a game-over penalty lowers it; that is no kill).
class TalliedStore final : public Store {
public:
    explicit TalliedStore(const std::map<std::string, StoredValue>& values) : inner_(values) {
        // Starts from the recorded total, so kills made before the recording are not counted
        // again.
        count_ = inner_.getFloat(kKillCountKey);
    }
    bool hasKey(const std::string& key) const override { return inner_.hasKey(key); }
    std::int32_t getInt(const std::string& key) const override { return inner_.getInt(key); }
    float getFloat(const std::string& key) const override { return inner_.getFloat(key); }
    void setInt(const std::string& key, std::int32_t value) override { inner_.setInt(key, value); }
    void setFloat(const std::string& key, float value) override {
        if (key == kKillCountKey) {
            // A rise from 10 to 12 adds 2. A drop from 12 to 7 adds nothing but becomes the new
            // base, so a following 8 adds 1.
            if (value > count_) kills += static_cast<long long>(std::lround(value - count_));
            count_ = value;
        }
        inner_.setFloat(key, value);
    }
    void deleteKey(const std::string& key) override {
        // The base drops to zero with the key, so the next value written counts in full.
        if (key == kKillCountKey) count_ = 0.0f;
        inner_.deleteKey(key);
    }
    std::optional<StoredValue> get(const std::string& key) const override { return inner_.get(key); }
    std::vector<std::string> keys() const override { return inner_.keys(); }
    void commit() override { inner_.commit(); }
    void checkpoint() override { inner_.checkpoint(); }
    std::vector<std::string> takeNotices() override { return inner_.takeNotices(); }

    long long kills = 0;

private:
    MemoryStore inner_;
    float count_ = 0.0f;
};

// Frames with a FrameTime event last what it says, and the others a sixtieth of a second. With 120
// frames, 60 of them timed at 0.05 s, that is 3.0 + 60 / 60 = 4 seconds.
double recordedSeconds(const Recording& r) {
    double seconds = 0.0;
    std::uint64_t timed = 0;
    for (const RecordedEvent& e : r.events)
        if (e.kind == RecordedKind::FrameTime) {
            seconds += e.seconds;
            ++timed;
        }
    return seconds + static_cast<double>(r.frames - timed) / 60.0;
}

}  // namespace

int runReplay(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string file = options.recording->string();
    Recording recording;
    try {
        std::ifstream in(*options.recording, std::ios::binary);
        if (!in) throw RecordingError(file + ": cannot be read");
        std::string bytes;
        // One byte over the limit, so an oversized file still shows as too long instead of looking
        // exactly full, while the memory used stays bounded.
        bytes.resize(kMaxRecordingBytes + 1);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Cut to what was really read; the rest of the buffer is only filler.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        recording = readRecording(bytes, file);
        // Another build or other scene data plays the same inputs differently: refused, saying which.
        std::vector<std::string> differs;
        if (recording.start.build != buildId())
            differs.push_back("it was recorded by build " + recording.start.build + ", this is build " + buildId());
        const std::string scenes = sceneDataHash(options.scenes.string());
        if (recording.start.scenes != scenes)
            differs.push_back("it was recorded on scene data " + recording.start.scenes + ", " + options.scenes.string() +
                              " holds scene data " + scenes);
        // Both differences are gathered first, so that one message can name the build and the
        // scene data together.
        if (!differs.empty()) {
            std::string message = file + ": not played: " + differs[0];
            if (differs.size() > 1) message += "; and " + differs[1];
            throw RecordingError(message);
        }
    } catch (const RecordingError& e) {
        err << "homeguard replay: " << e.what() << '\n';
        return 2;
    }

    TalliedStore store(recording.start.store);
    SimOptions sim{.store = {}, .seed = recording.start.seed, .trace = options.trace, .scenes = options.scenes};
    try {
        // The callback runs after the last frame and before the engine is destroyed; scene and
        // engine must not be used beyond it. The store outlives the call, so its tally can be read
        // here.
        replayRecording(recording, sim, store, [&](Engine& engine) {
            const Scene& scene = engine.scene();
            Json summary = {{"frames", recording.frames},
                            {"seconds", std::round(recordedSeconds(recording) * 1000.0) / 1000.0},
                            {"kills", store.kills},
                            {"score", game::ScoreInGame::scoreInWasted},
                            {"best", store.getInt(kBestScoreKey)},
                            {"scene", engine.sceneIndex()},
                            {"game", std::round(engine.gameTime() * 1e6) / 1e6}};
            // The game scene's home standing or fallen; other scenes have none.
            summary["home"] = scene.find(game::named::GameManagerWasted) == nullptr ? Json(nullptr)
                              : scene.countTag(game::tags::Home) > 0                ? Json("standing")
                                                                                    : Json("fallen");
            out << summary.dump() << '\n';
        });
    } catch (const RecordingError& e) {
        // These messages name only the event or frame that failed, so the file is added here;
        // those caught above already carry it.
        err << "homeguard replay: " << file << ": " << e.what() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace hg::app
