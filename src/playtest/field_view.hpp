#pragma once
// What a player sees on the field in one frame: every enemy and enemy shot on
// screen with where it is and whether it is dying, and whether a wall stands. One
// look a frame serves both the bot's aim and the career's note of what stood at
// the home when it fell.
#include <cstdint>
#include <vector>

#include "platform/engine.hpp"

namespace hg::playtest {

// What a scene object is to the bot, from its contact tag.
enum class Sort : std::int8_t { Unknown, Other, Enemy, Shot, Wall };

struct Sighting {
    Handle handle;
    Sort sort;        // an enemy or a shot
    const char* tag;  // the enemy's or shot's contact tag
    Vec2 at;
    float urgency;    // how much lower than it stands the enemy counts when choosing a target
    bool dying;       // shows its death
};

class FieldView {
public:
    // Looks at the field: every enemy and shot below the top of the screen.
    void look(const Engine& engine);
    const std::vector<Sighting>& sightings() const { return sightings_; }
    bool wallStands() const { return wallStands_; }

private:
    struct Known {
        std::uint32_t generation = 0;
        Sort sort = Sort::Unknown;
        std::int8_t kind = -1;
    };
    const Known& know(const GameObject& object);

    std::vector<Known> known_;  // by handle index: tags are compared once per object
    std::vector<Sighting> sightings_;
    bool wallStands_ = false;
};

}  // namespace hg::playtest
