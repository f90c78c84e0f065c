#include "game/presentation/developer_shortcuts.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/flow/progres_game.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

// The shortest form that reads back as the same float: "120", not "120.000000".
// Not std::to_chars: the browser build's library has none for floats.
std::string shortest(float v) {
    char digits[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(digits, nullptr) == v) break;
    }
    return digits;
}

}  // namespace

void NewBehaviourScript::lkmcel() { ProgresGame::countKillsWholGame += 50.0f; }

void NewBehaviourScript1::onFrame(float) {
    GameObject* label = scene().get(text);
    if (!label || !label->ui) return;
    label->ui->text = shortest(ProgresGame::countKillsWholGame);
}

void NewBehaviourScript3::fkd() {
    if (const GameObject* blade = scene().get(TowerLeft))
        scene().instantiate(TowerLeft, blade->position(), blade->rotation());
}

}  // namespace hg::game
