#pragma once
// The advertising service behind an interface. The local service serves house
// ads: it works offline, loads at once and always completes.
#include <functional>
#include <string>

namespace hg {

enum class AdKind { Interstitial, Rewarded };

class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual void load(AdKind kind, const std::string& unitId) = 0;
    virtual bool isLoaded(AdKind kind) const = 0;
    // Shows a loaded ad; `rewarded` is called once the player has earned the reward.
    virtual bool show(AdKind kind, std::function<void()> closed, std::function<void()> rewarded = {}) = 0;
};

class HouseAds final : public AdService {
public:
    void initialize(const std::string&) override { initialized_ = true; }
    void load(AdKind kind, const std::string&) override { loaded_[index(kind)] = initialized_; }
    bool isLoaded(AdKind kind) const override { return loaded_[index(kind)]; }
    bool show(AdKind kind, std::function<void()> closed, std::function<void()> rewarded) override;

private:
    static int index(AdKind k) { return k == AdKind::Interstitial ? 0 : 1; }
    bool initialized_ = false;
    bool loaded_[2] = {false, false};
};

}  // namespace hg
