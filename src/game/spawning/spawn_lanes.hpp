#pragma once
// The three spawn lanes: horizontal bounds fitted once, at their first frame, to the
// width the camera shows, less a margin at each side, and published class-wide for
// the timed spawners (enemy lane), the first boss formation (boss lane) and the
// missile and poison salvos (weapon lane).
#include <cstddef>

#include "game/family.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// The class-wide bounds a lane publishes, by their names in scene data.
struct LaneRow {
    const char* upperName;
    float* upper;
    const char* lowerName;
    float* lower;
};

// Whether one more enemy may join the field now: none once the home has fallen (the
// game-over screen may stay up for hours, and the field behind it must rest), and
// never more than `kMostLiveEnemies` at once, whatever the scene's intervals and counts.
bool enemyMayJoin(const Behaviour& spawner);
// Far above what any level keeps on the field, and well within a frame's physics.
inline constexpr std::size_t kMostLiveEnemies = 200;

class SpawnLane : public Behaviour {
public:
    ObjectRef spawnZombiePisition;  // the lane's centre; only its world x is used
    Vec2 DefaultResolution{720.0f, 1280.0f};
    float WidthOrHeight = 0.0f;  // kept for scene data; the lane always fits the width
    float aspectRatio = 0.0f;
    float widthCamera = 0.0f;
    ObjectRef componentCamera;  // the camera on the lane's own object
    float initialSize = 0.0f;
    float gap = 0.0f;  // kept free at each side, world units

    void onFirstFrame() override;

    // The lane's fields, with the class-wide pair of bounds in second place.
    template <class D>
    static void describeRow(Describe<D>& d, const LaneRow& row) {
        using Self = D;
        d.INHERITED_FIELD(spawnZombiePisition)
            .field(row.upperName, row.upper)
            .field(row.lowerName, row.lower)
            .INHERITED_FIELD(DefaultResolution)
            .INHERITED_FIELD(WidthOrHeight)
            .INHERITED_FIELD(aspectRatio)
            .INHERITED_FIELD(widthCamera)
            .INHERITED_FIELD(componentCamera)
            .INHERITED_FIELD(initialSize)
            .INHERITED_FIELD(gap);
    }

protected:
    explicit SpawnLane(const LaneRow& row) : row_(&row) {}

private:
    const LaneRow* row_;
};

class RangeSpawnEnemy final : public FamilyMember<RangeSpawnEnemy, SpawnLane> {
    HG_BEHAVIOUR(RangeSpawnEnemy);
    static inline float maxX = 0.0f;
    static inline float minX = 0.0f;
    static constexpr LaneRow kRow{CLASS_WIDE(maxX), CLASS_WIDE(minX)};
};

class RangeSpawnBoss final : public FamilyMember<RangeSpawnBoss, SpawnLane> {
    HG_BEHAVIOUR(RangeSpawnBoss);
    static inline float maxXboss = 0.0f;
    static inline float minXboss = 0.0f;
    static constexpr LaneRow kRow{CLASS_WIDE(maxXboss), CLASS_WIDE(minXboss)};
};

class RangeSpawnWeapon final : public FamilyMember<RangeSpawnWeapon, SpawnLane> {
    HG_BEHAVIOUR(RangeSpawnWeapon);
    static inline float maxXweapon = 0.0f;
    static inline float minXweapon = 0.0f;
    static constexpr LaneRow kRow{CLASS_WIDE(maxXweapon), CLASS_WIDE(minXweapon)};
};

}  // namespace hg::game
