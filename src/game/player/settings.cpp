/*
 * Loads the player's choices from the store, applies them to the scene's sounds, texts and
 * mirrored objects, and writes each change back. onCreate reads the choices, records the volume
 * and font size the scene came with, then calls apply. Every cycle or toggle handler changes one
 * member, stores it and calls apply again, which ends by rewriting the button labels. Because
 * apply works from the recorded values and not the current ones, it can run repeatedly without the
 * scaling building up.
 */
#include "game/player/settings.hpp"

#include <algorithm>
#include <string>

#include "game/progress/stored_progress.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine.hpp"

namespace hg::game {

namespace {

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

// A button missing from the scene is passed over, so label can run on scenes without a settings
// screen.
void setLabel(Scene& scene, ObjectRef button, const std::string& text) {
    if (GameObject* b = scene.get(button); b && b->ui) b->ui->text = text;
}

}  // namespace

void Settings::describe(Describe<Settings>& d) {
    d.FIELD(Screen)
        .FIELD(ButtonMusic)
        .FIELD(ButtonEffects)
        .FIELD(ButtonShake)
        .FIELD(ButtonLeftHanded)
        .FIELD(ButtonHints)
        .FIELD(ButtonTextSize)
        .FIELD(Mirrored)
        .FIELD(textSizes)
        .FIELD(volumeSteps)
        .FIELD(screenShake)
        .HANDLER(OpenSettings)
        .HANDLER(CloseSettings)
        .HANDLER(CycleMusic)
        .HANDLER(CycleEffects)
        .HANDLER(ToggleShake)
        .HANDLER(ToggleLeftHanded)
        .HANDLER(ToggleHints)
        .HANDLER(CycleTextSize);
}

void Settings::read() {
    const Store& store = engine().store();
    // At least 1, which keeps the clamps' upper bound above zero and matches the divisor in apply.
    // With 4 steps, a stored 6 becomes 4.
    const int steps = std::max(volumeSteps, 1);
    music_ = std::clamp(loadInt(store, "SettingMusic", steps), 0, steps);
    effects_ = std::clamp(loadInt(store, "SettingEffects", steps), 0, steps);
    screenShake = loadInt(store, "SettingShake", 1) != 0;
    leftHanded_ = loadInt(store, "SettingLeftHanded", 0) != 0;
    hints_ = loadInt(store, "SettingHints", 1) != 0;
    // Counting an empty list as one size keeps the upper bound at 0 or more; std::clamp is
    // undefined when it falls below the lower one.
    const int sizes = std::max(static_cast<int>(textSizes.size()), 1);
    textSize_ = std::clamp(loadInt(store, "SettingTextSize", 1), 0, sizes - 1);
}

// Before any first frame: every sound and text of the scene as the settings say.
// The scene's own values are kept, so a change is applied to them afresh.
void Settings::onCreate() {
    read();
    for (Handle h : scene().objects()) {
        const GameObject* o = scene().get(h);
        if (!o || o->isTemplate()) continue;
        // What lives on from scene to scene (the title's music) is set by the scene
        // with the settings screen; a scene without one, where nothing can change,
        // takes it as it came and never scales it twice.
        if (o->audio && (!o->persistent() || Screen)) volumes_.push_back({h, o->audio->volume, o->audio->loop});
        if (o->ui && o->ui->text) fonts_.push_back({h, o->ui->fontSize, false});
    }
    if (GameObject* s = scene().get(Screen)) s->setActive(false);
    apply();
}

// Looping sounds were recorded as music and follow that step; the others follow the effects step.
// A sound recorded at 0.8 with step 3 of 4 is set to 0.6.
void Settings::apply() {
    const float steps = static_cast<float>(std::max(volumeSteps, 1));
    for (const Base& b : volumes_)
        if (GameObject* o = scene().get(b.object); o && o->audio)
            o->setVolume(b.value * static_cast<float>(b.music ? music_ : effects_) / steps);
    // The index is in range because read clamps it and CycleTextSize wraps it by the same list's
    // size.
    const float size = textSizes.empty() ? 1.0f : textSizes[static_cast<std::size_t>(textSize_)];
    for (const Base& b : fonts_)
        if (GameObject* o = scene().get(b.object); o && o->ui) o->ui->fontSize = b.value * size;
    // Mirroring is its own inverse, so it must run only when the choice differs from what is on
    // screen. An anchor of 0.2 goes to 0.8, and a second pass would bring it back.
    if (mirrored_ != leftHanded_) {
        for (ObjectRef r : Mirrored)
            if (GameObject* o = scene().get(r); o && o->ui) {
                o->ui->anchor.x = 1.0f - o->ui->anchor.x;
                o->ui->position.x = -o->ui->position.x;
            }
        mirrored_ = leftHanded_;
    }
    label();
}

void Settings::label() {
    // Integer division rounds down: step 1 of 3 reads 33 %.
    const auto volume = [&](int v) { return std::to_string(v * 100 / std::max(volumeSteps, 1)) + " %"; };
    static const char* const kSizes[] = {"SMALL", "NORMAL", "LARGE", "LARGER"};
    setLabel(scene(), ButtonMusic, "MUSIC " + volume(music_));
    setLabel(scene(), ButtonEffects, "EFFECTS " + volume(effects_));
    setLabel(scene(), ButtonShake, std::string("SCREEN SHAKE ") + onOff(screenShake));
    setLabel(scene(), ButtonLeftHanded, std::string("LEFT-HANDED ") + onOff(leftHanded_));
    setLabel(scene(), ButtonHints, std::string("HINTS ") + onOff(hints_));
    // A fifth size or beyond shares the last name.
    setLabel(scene(), ButtonTextSize, std::string("TEXT ") + kSizes[std::min(textSize_, 3)]);
}

void Settings::OpenSettings() {
    if (GameObject* s = scene().get(Screen)) s->setActive(true);
}

void Settings::CloseSettings() {
    if (GameObject* s = scene().get(Screen)) s->setActive(false);
}

void Settings::CycleMusic() {
    // Past the top step it wraps to silence: with 4 steps, 3, 4, 0, 1.
    music_ = music_ >= volumeSteps ? 0 : music_ + 1;
    storeInt(engine().store(), "SettingMusic", music_);
    apply();
}

void Settings::CycleEffects() {
    effects_ = effects_ >= volumeSteps ? 0 : effects_ + 1;
    storeInt(engine().store(), "SettingEffects", effects_);
    apply();
}

void Settings::ToggleShake() {
    screenShake = !screenShake;
    storeInt(engine().store(), "SettingShake", screenShake ? 1 : 0);
    apply();
}

void Settings::ToggleLeftHanded() {
    leftHanded_ = !leftHanded_;
    storeInt(engine().store(), "SettingLeftHanded", leftHanded_ ? 1 : 0);
    apply();
}

// Turned back on, every hint is new again: the player asked to be shown.
void Settings::ToggleHints() {
    hints_ = !hints_;
    Store& store = engine().store();
    storeInt(store, "SettingHints", hints_ ? 1 : 0);
    if (hints_) store.deleteKey("HintsSeen");
    apply();
}

void Settings::CycleTextSize() {
    const int sizes = std::max(static_cast<int>(textSizes.size()), 1);
    textSize_ = (textSize_ + 1) % sizes;
    storeInt(engine().store(), "SettingTextSize", textSize_);
    apply();
}

}  // namespace hg::game
