#pragma once
// The player's settings: music and effects volumes apart (the sound switch stays
// the mute of both), screen shake, a left-handed layout that mirrors the weapon
// column, hints, and text size. Kept in stored progress, read when a scene is
// created (before its first frame) and applied at once when changed.
#include <cstdint>
#include <vector>

#include "platform/base/handle.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class Settings final : public Behaviour {
    HG_BEHAVIOUR(Settings);

    ObjectRef Screen;  // the settings screen (none on a scene without one)
    // The buttons whose labels show each setting's state.
    ObjectRef ButtonMusic;
    ObjectRef ButtonEffects;
    ObjectRef ButtonShake;
    ObjectRef ButtonLeftHanded;
    ObjectRef ButtonHints;
    ObjectRef ButtonTextSize;
    std::vector<ObjectRef> Mirrored;   // the weapon column, mirrored for a left hand
    std::vector<float> textSizes;      // the text size steps, as factors of the scene's sizes
    int volumeSteps = 4;               // a volume runs 0 .. volumeSteps

    // Read by the camera shake: off, the view holds still.
    static inline bool screenShake = true;

    void onCreate() override;
    void OpenSettings();
    void CloseSettings();
    void CycleMusic();
    void CycleEffects();
    void ToggleShake();
    void ToggleLeftHanded();
    void ToggleHints();
    void CycleTextSize();

    static void describe(Describe<Self>& d);

private:
    void read();
    void apply();
    void label();
    struct Base {
        Handle object;
        float value;
        bool music;
    };
    std::vector<Base> volumes_;
    std::vector<Base> fonts_;
    bool mirrored_ = false;
    int music_ = 4;
    int effects_ = 4;
    bool leftHanded_ = false;
    bool hints_ = true;
    int textSize_ = 1;
};

}  // namespace hg::game
