#pragma once
// The headless backend: no window and no audio device. It records what would be
// played and told, so tests and `homeguard sim` see what the window would show.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.hpp"
#include "platform/drawing/screen_rest.hpp"

namespace hg {

struct PlayedSound {
    std::string clip;
    float pitch;
    float volume;
    bool track;
    bool loop = false;
};

class RecordingAudio final : public AudioOut {
public:
    void playOnce(std::uintptr_t source, const std::string& clip, float pitch, float volume) override;
    void stopOneShots(std::uintptr_t source) override { oneShots_.erase(source); }
    void playTrack(std::uintptr_t source, const std::string& clip, bool loop, float pitch, float volume) override;
    void setTrackVolume(std::uintptr_t source, float volume) override;
    void stopTrack(std::uintptr_t source) override { tracks_.erase(source); }
    void setMasterVolume(float linear) override { master_ = linear; }
    void hold(bool held) override { held_ = held; }

    // The latest sounds, oldest first: at most kKept, so a long headless run does not grow.
    const std::deque<PlayedSound>& played() const { return played_; }
    static constexpr std::size_t kKept = 1024;
    // How often a clip was played since the start or the last clear().
    std::size_t timesPlayed(const std::string& clip) const;
    std::size_t tracksPlaying() const { return tracks_.size(); }
    // The tracks playing now, by clip.
    std::vector<PlayedSound> tracks() const;
    // One-shots of a clip not stopped yet (no clip ends by itself here).
    std::size_t oneShotsPlaying(const std::string& clip) const;
    float masterVolume() const { return master_; }
    bool held() const { return held_; }
    void clear() {
        played_.clear();
        counts_.clear();
    }

private:
    void record(const PlayedSound& sound);

    std::deque<PlayedSound> played_;
    std::map<std::string, std::size_t> counts_;
    std::map<std::uintptr_t, PlayedSound> tracks_;
    std::map<std::uintptr_t, std::map<std::string, std::size_t>> oneShots_;  // source -> clip -> count
    float master_ = 1.0f;
    bool held_ = false;
};

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(Vec2 screen = {720.0f, 1280.0f}) : screen_(screen) {}
    AudioOut& audio() override { return audio_; }
    RecordingAudio& recorder() { return audio_; }
    Vec2 screenSize() const override { return screen_; }
    void setScreenSize(Vec2 s) { screen_ = s; }
    // The insets a device told, as a replay of its recording needs them; none by default.
    void setSafeInsets(bool told, float top, float bottom) {
        insetsTold_ = told;
        insetTop_ = top;
        insetBottom_ = bottom;
    }
    bool safeInsets(float& top, float& bottom) const override {
        top = insetTop_;
        bottom = insetBottom_;
        return insetsTold_;
    }
    void notice(const std::string& message) override { notices_.push_back(message); }
    const std::vector<std::string>& notices() const { return notices_; }
    // From now on each frame is judged as a window judges it, drawn or at rest
    // (screen_rest.hpp), so tests can count what a window would draw and present.
    void watchRest(const Figures& figures) { rest_.emplace(figures); }
    ScreenRest& rest() { return *rest_; }
    const ScreenRest& rest() const { return *rest_; }
    void render(const Engine& engine) override {
        if (rest_) rest_->needsDrawing(engine);
    }

private:
    std::optional<ScreenRest> rest_;
    RecordingAudio audio_;
    Vec2 screen_;
    bool insetsTold_ = false;
    float insetTop_ = 0.0f;
    float insetBottom_ = 0.0f;
    std::vector<std::string> notices_;
};

}  // namespace hg
