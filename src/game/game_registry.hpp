#pragma once
// Every behaviour class of the game, registered under the names scene data uses.
#include "platform/core/registry.hpp"

namespace hg::game {

void registerGame(Registry& registry);

// One explicit list per subsystem folder.
void registerFlow(Registry& registry);
void registerEnemies(Registry& registry);
void registerSpawning(Registry& registry);
void registerDefences(Registry& registry);
void registerEconomy(Registry& registry);
void registerPresentation(Registry& registry);
void registerAds(Registry& registry);
// What the game keeps for the player beside the rules: hints, settings, records.
void registerPlayer(Registry& registry);

}  // namespace hg::game
