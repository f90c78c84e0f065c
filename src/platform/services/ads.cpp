#include "platform/services/ads.hpp"

#include <algorithm>
#include <utility>

namespace hg {
namespace {

constexpr double kEpsilon = 1e-9;  // frame clocks add up 1/60 s steps

}  // namespace

const char* adKindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }

PixelRect adCloseButton(Vec2 screen) {
    // A thumb-sized button in the bottom left corner of the portrait column, above a
    // phone's home indicator: far from the corners where games keep their own small
    // switches (a tap meant for a close that had not come yet must not land on one).
    const float k = std::min(screen.x / 720.0f, screen.y / 1280.0f);
    const float size = 104.0f * k;
    const float column = std::min(screen.x, screen.y * 720.0f / 1280.0f);
    return {(screen.x - column) * 0.5f + 28.0f * k, screen.y - size - 72.0f * k, size, size};
}

Ad& Ad::operator=(Ad&& o) noexcept {
    if (this != &o) {
        if (service_) service_->release(id_);
        service_ = std::exchange(o.service_, nullptr);
        id_ = o.id_;
    }
    return *this;
}

void HouseAds::note(const char* op, AdId id, const Record& ad) const {
    if (observer_) observer_({op, id, ad.kind, ad.unit});
}

void HouseAds::initialize(std::function<void()> done) {
    if (observer_) {
        static const std::string none;
        observer_({"initialise", 0, AdKind::Interstitial, none});
    }
    if (!initialized_) initializedAt_ = now_;
    initialized_ = true;
    if (done) initDone_.push_back(std::move(done));
}

AdId HouseAds::create(AdKind kind, const std::string& unitId) {
    const AdId id = next_++;
    ads_.emplace(id, Record{kind, unitId});
    return id;
}

void HouseAds::request(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Record& ad = it->second;
    // One that loads goes on loading, one that is loaded stays so, and a shown one is used up.
    if (ad.state != State::Created && ad.state != State::Failed) return;
    ad.state = State::Loading;
    ad.requestedAt = now_;
    note("request", id, ad);
}

bool HouseAds::isLoaded(AdId id) const {
    const auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Loaded;
}

bool HouseAds::isLoading(AdId id) const {
    const auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Loading;
}

void HouseAds::show(AdId id) {
    // One ad at a time: a second one stays loaded for a later show.
    if (!isLoaded(id) || waiting_ || screen_) return;
    ads_.at(id).state = State::Shown;
    waiting_ = id;
}

void HouseAds::onReward(AdId id, std::function<void()> earned) {
    if (const auto it = ads_.find(id); it != ads_.end()) it->second.earned = std::move(earned);
}

void HouseAds::release(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end()) return;
    const bool onScreen = (screen_ && screen_->ad == id) || waiting_ == id;
    if (!onScreen) {
        ads_.erase(it);
        return;
    }
    it->second.earned = {};
    it->second.released = true;
}

double HouseAds::duration(AdKind kind) const {
    return kind == AdKind::Interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds;
}

bool HouseAds::closable() const {
    if (!screen_) return false;
    // A rewarded ad may be skipped for nothing; an interstitial waits for its countdown.
    return ads_.at(screen_->ad).kind == AdKind::Rewarded || now_ - screen_->shownAt + kEpsilon >= settings_.interstitialSeconds;
}

void HouseAds::frameBoundary(double dt, bool fingerDown, const Deliver& deliver) {
    // A close asked for before this boundary counts at the clock it was asked at.
    if (screen_ && screen_->closing) {
        const AdId id = screen_->ad;
        screen_.reset();
        Record& ad = ads_.at(id);
        note("closed", id, ad);
        if (ad.released) ads_.erase(id);
    }
    now_ += dt;

    for (std::function<void()>& done : std::exchange(initDone_, {})) deliver(done);

    if (initialized_) {
        for (auto& [id, ad] : ads_) {
            if (ad.state != State::Loading || outcome_[ad.kind == AdKind::Rewarded] == AdOutcome::Hold) continue;
            if (now_ - std::max(ad.requestedAt, initializedAt_) + kEpsilon < settings_.loadSeconds) continue;
            const bool fails = outcome_[ad.kind == AdKind::Rewarded] == AdOutcome::Fail;
            ad.state = fails ? State::Failed : State::Loaded;
            note(fails ? "failed" : "loaded", id, ad);
        }
    }

    if (screen_ && !screen_->rewarded) {
        const AdId id = screen_->ad;
        Record& ad = ads_.at(id);
        if (ad.kind == AdKind::Rewarded && now_ - screen_->shownAt + kEpsilon >= settings_.rewardedSeconds) {
            screen_->rewarded = true;
            note("reward", id, ad);
            // Taken out first: the handler runs once, whatever it does to this ad.
            const std::function<void()> earned = std::exchange(ad.earned, {});
            if (earned) deliver(earned);
        }
    }

    if (waiting_ && !screen_ && !fingerDown) {
        const AdId id = *std::exchange(waiting_, std::nullopt);
        Screen s{id, now_};
        if (!settings_.tips.empty()) s.tip = settings_.tips[nextTip_++ % settings_.tips.size()];
        screen_ = s;
        note("shown", id, ads_.at(id));
    }
}

std::optional<AdPanel> HouseAds::panel() const {
    if (!screen_) return std::nullopt;
    const AdKind kind = ads_.at(screen_->ad).kind;
    return AdPanel{kind, screen_->tip, duration(kind), std::max(0.0, duration(kind) - (now_ - screen_->shownAt)), closable(),
                   screen_->pressed};
}

void HouseAds::touchDown(Vec2 p, Vec2 screen) {
    if (screen_) screen_->pressed = closable() && adCloseButton(screen).contains(p);
}

void HouseAds::touchUp(Vec2 p, Vec2 screen) {
    if (!screen_) return;
    if (screen_->pressed && adCloseButton(screen).contains(p)) screen_->closing = true;
    screen_->pressed = false;
}

bool HouseAds::close() {
    if (!screen_) return false;
    screen_->closing = true;
    return true;
}

std::vector<HouseAds::AdState> HouseAds::ads() const {
    static const char* const names[] = {"created", "loading", "loaded", "failed", "shown"};
    std::vector<AdState> out;
    for (const auto& [id, ad] : ads_)
        if (!ad.released) out.push_back({id, ad.kind, ad.unit, names[static_cast<int>(ad.state)]});
    return out;
}

}  // namespace hg
