#pragma once
// The three spawn lanes: horizontal bounds fitted once, at their first frame, to the
// width the camera shows, less a margin at each side, and published class-wide for
// the timed spawners (enemy lane), the first boss formation (boss lane) and the
// missile and poison salvos (weapon lane).
#include "game/inherited_field.hpp"
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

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

protected:
    virtual void publish(float upper, float lower) = 0;

    // The lane's fields, with the class-wide pair of bounds `bounds` adds in second place.
    template <class D, class Bounds>
    static void describeLane(Describe<D>& d, Bounds bounds) {
        using Self = D;
        d.INHERITED_FIELD(spawnZombiePisition);
        bounds(d);
        d.INHERITED_FIELD(DefaultResolution)
            .INHERITED_FIELD(WidthOrHeight)
            .INHERITED_FIELD(aspectRatio)
            .INHERITED_FIELD(widthCamera)
            .INHERITED_FIELD(componentCamera)
            .INHERITED_FIELD(initialSize)
            .INHERITED_FIELD(gap);
    }
};

class RangeSpawnEnemy final : public SpawnLane {
    HG_BEHAVIOUR(RangeSpawnEnemy);
    static inline float maxX = 0.0f;
    static inline float minX = 0.0f;

    static void describe(Describe<RangeSpawnEnemy>& d) {
        describeLane(d, [](Describe<RangeSpawnEnemy>& b) { b.FIELD(maxX).FIELD(minX); });
    }

private:
    void publish(float upper, float lower) override {
        maxX = upper;
        minX = lower;
    }
};

class RangeSpawnBoss final : public SpawnLane {
    HG_BEHAVIOUR(RangeSpawnBoss);
    static inline float maxXboss = 0.0f;
    static inline float minXboss = 0.0f;

    static void describe(Describe<RangeSpawnBoss>& d) {
        describeLane(d, [](Describe<RangeSpawnBoss>& b) { b.FIELD(maxXboss).FIELD(minXboss); });
    }

private:
    void publish(float upper, float lower) override {
        maxXboss = upper;
        minXboss = lower;
    }
};

class RangeSpawnWeapon final : public SpawnLane {
    HG_BEHAVIOUR(RangeSpawnWeapon);
    static inline float maxXweapon = 0.0f;
    static inline float minXweapon = 0.0f;

    static void describe(Describe<RangeSpawnWeapon>& d) {
        describeLane(d, [](Describe<RangeSpawnWeapon>& b) { b.FIELD(maxXweapon).FIELD(minXweapon); });
    }

private:
    void publish(float upper, float lower) override {
        maxXweapon = upper;
        minXweapon = lower;
    }
};

}  // namespace hg::game
