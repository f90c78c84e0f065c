#include "game/spawning/spawn_lanes.hpp"

#include "game/defences/home.hpp"
#include "game/scene_names.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

bool enemyMayJoin(const Behaviour& spawner) {
    if (HomeAttack::fallen) return false;
    std::size_t live = 0;
    for (const char* tag : {tags::FirstZombie, tags::FastSecondZombie, tags::ArmoredThirdZombie, tags::ShotFourthZombie,
                            tags::BombFivsZombie, tags::BossFirst, tags::BossSecond, tags::BossThird, tags::BombBossFourth})
        live += spawner.scene().withTag(tag).size();
    return live < kMostLiveEnemies;
}

void SpawnLane::onFirstFrame() {
    // A lane placed off the camera's object fits the main camera.
    GameObject* cam = object().camera ? &object() : engine().mainCamera();
    componentCamera = cam ? ObjectRef{cam->handle()} : ObjectRef{};
    initialSize = cam ? cam->camera->orthographicSize : 0.0f;
    aspectRatio = DefaultResolution.x / DefaultResolution.y;
    // On the design aspect the lane is as wide as the orthographic size; narrower screens narrow it.
    widthCamera = initialSize * (aspectRatio / engine().aspect());
    const GameObject* centre = scene().get(spawnZombiePisition);
    const float x = centre ? centre->position().x : object().position().x;
    *row_->upper = x - gap + widthCamera * 0.5f;
    *row_->lower = gap + x + widthCamera * -0.5f;
}

}  // namespace hg::game
