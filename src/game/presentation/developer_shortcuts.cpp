#include "game/presentation/developer_shortcuts.hpp"

#include <charconv>
#include <string>

#include "game/flow/progres_game.hpp"
#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {

void NewBehaviourScript::lkmcel() { ProgresGame::countKillsWholGame += 50.0f; }

void NewBehaviourScript1::onFrame(float) {
    GameObject* label = scene().get(text);
    if (!label || !label->ui) return;
    // The shortest form that reads back as the same float: "120", not "120.000000".
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, ProgresGame::countKillsWholGame).ptr;
    label->ui->text = std::string(digits, end);
}

void NewBehaviourScript3::fkd() {
    if (const GameObject* blade = scene().get(TowerLeft))
        scene().instantiate(TowerLeft, blade->position(), blade->rotation());
}

}  // namespace hg::game
