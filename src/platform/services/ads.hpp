#pragma once
// The advertising service behind an interface, and the house-ad service that
// serves the game's own panels offline.
//
// The game creates ads for unit ids, requests them, asks whether they are loaded,
// shows them and subscribes to the reward. Every result (loaded, failed, shown,
// reward, closed, initialisation done) comes at a frame boundary, on the game
// thread, from the engine's frame: never from inside another call. While an ad is
// on screen the engine suspends the game as on focus loss.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.hpp"

namespace hg {

enum class AdKind { Interstitial, Rewarded };
const char* adKindName(AdKind kind);  // "interstitial", "rewarded"

using AdId = std::uint32_t;  // 0 is no ad

// How the house service behaves; scene data may set it ("ads" in a scene file).
struct AdSettings {
    double loadSeconds = 0.3;          // a request takes this long on the service's clock
    double interstitialSeconds = 3.0;  // before an interstitial can be closed
    double rewardedSeconds = 6.0;      // watched to the end earns the reward
    std::vector<std::string> tips;     // what the panels show, in turn
};

// What the service says happened, for the trace. `ad` is 0 for the service itself.
struct AdNote {
    const char* op;  // initialise, request, loaded, failed, shown, reward, closed
    AdId ad;
    AdKind kind;
    const std::string& unit;
};

// The ad on screen, as the window draws it.
struct AdPanel {
    AdKind kind;
    std::string tip;
    double seconds;    // the whole countdown
    double remaining;  // seconds of it left
    bool closable;     // the close button is there
    bool pressed;      // the close button is held down
};

// Where the panel's close button is on a screen of this size, in pixels.
struct PixelRect {
    float x, y, w, h;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};
PixelRect adCloseButton(Vec2 screen);

// What scripts may make the next loads do.
enum class AdOutcome { Load, Fail, Hold };

class AdService {
public:
    using Deliver = std::function<void(const std::function<void()>&)>;
    virtual ~AdService() = default;

    // The game's side.
    virtual void initialize(std::function<void()> done) = 0;
    virtual AdId create(AdKind kind, const std::string& unitId) = 0;
    // Loads in the background; asking again while it loads changes nothing.
    virtual void request(AdId ad) = 0;
    virtual bool isLoaded(AdId ad) const = 0;
    virtual bool isLoading(AdId ad) const = 0;
    // Only a loaded ad shows (once); anything else is ignored and a request goes on.
    virtual void show(AdId ad) = 0;
    // Called at most once for the ad, when it has been watched to the end.
    virtual void onReward(AdId ad, std::function<void()> earned) = 0;
    // The ad is forgotten, with its reward handler; one on screen stays until closed.
    virtual void release(AdId ad) = 0;

    // The engine's side.
    virtual void configure(const AdSettings& settings) = 0;
    virtual void setObserver(std::function<void(const AdNote&)> observer) = 0;
    // The frame boundary: `dt` seconds pass on the service's clock, and each result
    // is handed to `deliver` to run. A waiting ad never shows while `fingerDown`.
    virtual void frameBoundary(double dt, bool fingerDown, const Deliver& deliver) = 0;
    virtual std::optional<AdPanel> panel() const = 0;
    // Touches while an ad is on screen reach its panel, in pixels of `screen`.
    virtual void touchDown(Vec2 p, Vec2 screen) = 0;
    virtual void touchUp(Vec2 p, Vec2 screen) = 0;
};

// Serves the game's own panels, offline: a load takes `loadSeconds`, an
// interstitial closes after its countdown, a rewarded ad earns its reward when
// its countdown has run out and may be closed before for nothing.
class HouseAds final : public AdService {
public:
    void initialize(std::function<void()> done) override;
    AdId create(AdKind kind, const std::string& unitId) override;
    void request(AdId ad) override;
    bool isLoaded(AdId ad) const override;
    bool isLoading(AdId ad) const override;
    void show(AdId ad) override;
    void onReward(AdId ad, std::function<void()> earned) override;
    void release(AdId ad) override;

    void configure(const AdSettings& settings) override { settings_ = settings; }
    void setObserver(std::function<void(const AdNote&)> observer) override { observer_ = std::move(observer); }
    void frameBoundary(double dt, bool fingerDown, const Deliver& deliver) override;
    std::optional<AdPanel> panel() const override;
    void touchDown(Vec2 p, Vec2 screen) override;
    void touchUp(Vec2 p, Vec2 screen) override;

    // For scripts: what later loads of a kind do (loads already under way too).
    void setOutcome(AdKind kind, AdOutcome outcome) { outcome_[kind == AdKind::Rewarded] = outcome; }
    // Closes the ad on screen at the next boundary, its countdown run out or not.
    bool close();
    // An ad the game has shown that waits for the finger to lift.
    bool waiting() const { return waiting_.has_value(); }
    // Every ad the service knows, with its state, for scripts.
    struct AdState {
        AdId ad;
        AdKind kind;
        std::string unit;
        const char* state;  // created, loading, loaded, failed, shown
    };
    std::vector<AdState> ads() const;

private:
    enum class State { Created, Loading, Loaded, Failed, Shown };
    struct Record {
        AdKind kind;
        std::string unit;
        State state = State::Created;
        double requestedAt = 0.0;
        std::function<void()> earned;
        bool released = false;
    };
    struct Screen {
        AdId ad;
        double shownAt;
        bool rewarded = false;
        bool closing = false;
        bool pressed = false;
        std::string tip;
    };
    void note(const char* op, AdId id, const Record& ad) const;
    double duration(AdKind kind) const;
    bool closable() const;

    AdSettings settings_;
    std::function<void(const AdNote&)> observer_;
    std::map<AdId, Record> ads_;
    AdId next_ = 1;
    double now_ = 0.0;
    bool initialized_ = false;
    double initializedAt_ = 0.0;
    std::vector<std::function<void()>> initDone_;
    AdOutcome outcome_[2] = {AdOutcome::Load, AdOutcome::Load};
    std::optional<AdId> waiting_;  // shown by the game, on screen once the finger is up
    std::optional<Screen> screen_;
    std::size_t nextTip_ = 0;
};

// An ad a placement holds: released when the placement goes. A copy of a placement
// (a template instantiated) holds no ad of its own until it creates one.
class Ad {
public:
    Ad() = default;
    Ad(AdService& service, AdKind kind, const std::string& unitId) : service_(&service), id_(service.create(kind, unitId)) {}
    Ad(const Ad&) {}
    Ad& operator=(const Ad&) = delete;
    Ad(Ad&& o) noexcept : service_(o.service_), id_(o.id_) { o.service_ = nullptr; }
    Ad& operator=(Ad&& o) noexcept;
    ~Ad() {
        if (service_) service_->release(id_);
    }

    void request() {
        if (service_) service_->request(id_);
    }
    bool isLoaded() const { return service_ && service_->isLoaded(id_); }
    bool isLoading() const { return service_ && service_->isLoading(id_); }
    void show() {
        if (service_) service_->show(id_);
    }
    void onReward(std::function<void()> earned) {
        if (service_) service_->onReward(id_, std::move(earned));
    }

private:
    AdService* service_ = nullptr;
    AdId id_ = 0;
};

}  // namespace hg
