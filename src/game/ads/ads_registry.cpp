/*
 * Adds the five ad behaviours to the given registry: the service starter, two interstitial
 * placements and two rewarded ones.
 */
#include "game/game_registry.hpp"

#include "game/ads/asd_initialize.hpp"
#include "game/ads/interstitial_placements.hpp"
#include "game/ads/rewarded_placements.hpp"

namespace hg::game {

void registerAds(Registry& registry) {
    registry.add<ASDInitialize>();
    registry.add<ADSBetwinSheets>();
    registry.add<ADSTimeDontDestroidOBJ>();
    registry.add<ADS1EnergePipe>();
    registry.add<ADSMultiplyScore>();
}

}  // namespace hg::game
