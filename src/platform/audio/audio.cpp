/*
 * Converts decibels to linear gain and drives the output's master volume from the one exposed
 * parameter.
 */
#include "platform/audio/audio.hpp"

#include <cmath>

namespace hg {

float decibelsToGain(float db) {
    if (db <= -80.0f) return 0.0f;
    // For example, -20 dB gives 0.1.
    return std::pow(10.0f, db / 20.0f);
}

bool Mixer::setFloat(const std::string& name, float db) {
    if (name != exposed_) return false;
    // Kept in decibels, so getFloat returns the exact value set, even below the silence floor.
    db_ = db;
    out_.setMasterVolume(decibelsToGain(db));
    return true;
}

bool Mixer::getFloat(const std::string& name, float& db) const {
    if (name != exposed_) return false;
    db = db_;
    return true;
}

}  // namespace hg
