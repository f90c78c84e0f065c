#pragma once
// The sound switch: mutes or unmutes the whole game through the mixer's master
// volume and remembers the choice under "bollSound" (1 = on, 0 = off).
//
// At creation the switch loads the stored choice and sets its flag to the inverse
// of it; at its first frame it toggles once, which applies the choice, shows its
// picture and stores it. Each button press toggles again.
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/parts.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// The switch with two images (the start screen's and the game screen's button).
class OnOffSound : public Behaviour {
    HG_BEHAVIOUR(OnOffSound);
    int changed = 1;  // used when nothing is stored: 1 = on, anything else = off
    static inline bool boolSoundPlay = false;
    std::string OnSound;
    std::string OffSound;
    ObjectRef ImegeStartScene;
    ObjectRef ImageGameScene;

    void onCreate() override;
    void onFirstFrame() override;
    void OnOffPlaySound();

    static void describe(Describe<Self>& d) {
        d.FIELD(changed)
            .FIELD(boolSoundPlay)
            .FIELD(OnSound)
            .FIELD(OffSound)
            .FIELD(ImegeStartScene)
            .FIELD(ImageGameScene)
            .HANDLER(OnOffPlaySound);
    }

private:
    void show(ObjectRef image, const std::string& picture) const;
};

// The same switch for the single image on its own object.
class OnOffSound1 : public Behaviour {
    HG_BEHAVIOUR(OnOffSound1);
    int changed = 1;  // used when nothing is stored: 1 = on, anything else = off
    static inline bool boolSoundPlay = false;
    std::string OnSound;
    std::string OffSound;
    UiPart* newImage = nullptr;  // the image of this object, taken at the first frame

    void onCreate() override;
    void onFirstFrame() override;
    void OnOffPlaySound();

    static void describe(Describe<Self>& d) {
        d.FIELD(changed).FIELD(boolSoundPlay).FIELD(OnSound).FIELD(OffSound).HANDLER(OnOffPlaySound);
    }
};

}  // namespace hg::game
