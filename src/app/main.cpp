// homeguard: play the game in a window, or drive it headless with `homeguard sim`.
#include <fstream>
#include <iostream>

#include "app/classes.hpp"
#include "app/options.hpp"
#include "app/play.hpp"
#include "app/sim.hpp"
#include "game/game_registry.hpp"
#include "platform/registry.hpp"

int main(int argc, char** argv) {
    using namespace hg::app;
    Options options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), HOMEGUARD_SCENES_DIR);
    } catch (const std::invalid_argument& e) {
        std::cerr << "homeguard: " << e.what() << " (see homeguard --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.classes) {
        hg::Registry registry;
        hg::game::registerGame(registry);
        printClasses(registry, std::cout);
        return 0;
    }
    if (!options.sim) return runPlay(options);

    SimOptions sim{options.store, options.seed, options.trace, options.scenes};
    if (!options.script) return runSim(sim, std::cin, std::cout, std::cerr);
    std::ifstream script(*options.script);
    if (!script) {
        std::cerr << "homeguard sim: cannot read the script " << options.script->string() << '\n';
        return 2;
    }
    return runSim(sim, script, std::cout, std::cerr);
}
