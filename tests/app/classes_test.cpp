/*
 * Checks the printed class listing against the game's own registry rather than a made-up one. The
 * helper registers the game's classes in a fresh registry and captures what is printed for them.
 * One test looks for sample lines in order and for a few exact fragments, the other asks the
 * registry for its names and looks for each in the text.
 */
#include "app/classes.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/game_registry.hpp"
#include "platform/core/registry.hpp"

namespace hg::app {
namespace {

std::string listing() {
    Registry registry;
    game::registerGame(registry);
    std::ostringstream out;
    printClasses(registry, out);
    return out.str();
}

// Each line stands in the listing, in the order given, under the class named first.
TEST(Classes, ListFieldsWithTypesClassWideValuesHandlersAndCallsInRegistrationOrder) {
    const std::string text = listing();
    const char* lines[] = {"FirstZombie\n",
                           "  field speed: number\n",
                           "  field healthFirstZpmbie0: number\n",
                           "  field SpotBloodObj: template \"@Name\"\n",
                           "  field FirstZombieAnimator: object name\n",
                           "  handler OnChangeHealthFirstZombie_1_\n",
                           "  calls ScoreInGame.OnDeathFirstZombieEvent on \"GameManagerScore\"\n"};
    std::size_t at = 0;
    for (const char* line : lines) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        // The next search begins here, so a line found only earlier in the text fails, while
        // unrelated lines may stand between two expected ones.
        at = found;
    }
    // One string across three lines also proves that nothing stands between them.
    EXPECT_NE(text.find("DamageBullet\n  field defoltDamageBullet: integer\n  class-wide damageBullet: integer\n"),
              std::string::npos);
    // Ranges narrower than what the world holds follow the type.
    EXPECT_NE(text.find("  field countZombie: integer, 0 .. 100\n"), std::string::npos);
    EXPECT_NE(text.find("  field timeSpawnFirstZombie0: number, 0.02 .. 3600\n"), std::string::npos);
}

TEST(Classes, EveryRegisteredClassIsListed) {
    Registry registry;
    game::registerGame(registry);
    const std::string text = listing();
    // The newline requires the name to end its line.
    for (const std::string& name : registry.names()) EXPECT_NE(text.find(name + "\n"), std::string::npos) << name;
}

}  // namespace
}  // namespace hg::app
