#include "game/presentation/sound_switch.hpp"

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

constexpr const char* kSoundKey = "bollSound";
constexpr const char* kMasterVolume = "MasterVolum";
constexpr float kSoundOnDb = 0.0f;
constexpr float kSoundOffDb = -80.0f;

// Loads the stored choice into `changed` and returns the inverse of it as the
// "sound was on" flag, so that the first toggle lands on the stored choice.
bool inverseOfStored(Store& store, int& changed) {
    if (store.hasKey(kSoundKey)) changed = store.getInt(kSoundKey);
    return changed != 1;
}

// Flips the flag, applies the new state to the mixer and the store, and returns the picture to show.
const std::string& toggle(Engine& engine, bool& soundWasOn, const std::string& onPicture,
                          const std::string& offPicture) {
    const bool wasOn = soundWasOn;
    soundWasOn = !wasOn;
    engine.mixer().setFloat(kMasterVolume, wasOn ? kSoundOffDb : kSoundOnDb);
    engine.store().setInt(kSoundKey, wasOn ? 0 : 1);
    return wasOn ? offPicture : onPicture;
}

}  // namespace

void OnOffSound::onCreate() { boolSoundPlay = inverseOfStored(engine().store(), changed); }

void OnOffSound::onFirstFrame() { OnOffPlaySound(); }

void OnOffSound::OnOffPlaySound() {
    const std::string& picture = toggle(engine(), boolSoundPlay, OnSound, OffSound);
    show(ImegeStartScene, picture);
    show(ImageGameScene, picture);
}

void OnOffSound::show(ObjectRef image, const std::string& picture) const {
    GameObject* o = scene().get(image);
    if (o && o->ui) o->ui->picture = picture;
}

void OnOffSound1::onCreate() { boolSoundPlay = inverseOfStored(engine().store(), changed); }

void OnOffSound1::onFirstFrame() {
    if (object().ui) newImage = &*object().ui;
    OnOffPlaySound();
}

void OnOffSound1::OnOffPlaySound() {
    const std::string& picture = toggle(engine(), boolSoundPlay, OnSound, OffSound);
    if (newImage) newImage->picture = picture;
}

}  // namespace hg::game
