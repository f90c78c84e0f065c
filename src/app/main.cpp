// homeguard: play the game in a window, drive it headless with `homeguard sim`, or
// let the bot play careers of it with `homeguard playtest`.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/classes.hpp"
#include "app/installed.hpp"
#include "app/options.hpp"
#include "app/play.hpp"
#include "app/portable.hpp"
#include "app/replay.hpp"
#include "app/sim.hpp"
#include "game/game_registry.hpp"
#include "platform/core/registry.hpp"
#include "playtest/playtest.hpp"

// Picks one mode from the command line and returns its exit code; a command line that cannot be
// parsed gives 2. The order of the tests matters: help and version come before every mode that
// opens a store, a window or a script.
int main(int argc, char** argv) {
    using namespace hg::app;
    // Past a file-size limit the kernel would end the game with SIGXFSZ; ignored, the
    // write fails instead, and the store falls back as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Playtest has a parser of its own and is split off first: parseOptions would refuse the word
    // as an unknown argument.
    if (!args.empty() && args[0] == "playtest") {
        hg::playtest::PlaytestOptions playtest;
        try {
            playtest = hg::playtest::parsePlaytest({args.begin() + 1, args.end()}, defaultScenesDir());
        } catch (const std::invalid_argument& e) {
            std::cerr << "homeguard playtest: " << e.what() << " (see homeguard playtest --help)\n";
            return 2;
        }
        if (playtest.help) {
            std::cout << hg::playtest::kPlaytestUsage;
            return 0;
        }
        return hg::playtest::runPlaytest(playtest, std::cout, std::cerr);
    }
    Options options;
    try {
        options = parseOptions(args, defaultScenesDir());
    } catch (const std::invalid_argument& e) {
        std::cerr << "homeguard: " << e.what() << " (see homeguard --help)\n";
        return 2;
    }
    // With `sim --help` both flags are set: the usage is followed by the sim's commands, and no
    // session starts.
    if (options.help) {
        std::cout << kUsage;
        if (options.sim) printSimCommands(std::cout);
        return 0;
    }
    if (options.version) {
        std::cout << "homeguard " << kVersion << '\n';
        return 0;
    }
    if (options.classes) {
        hg::Registry registry;
        hg::game::registerGame(registry);
        printClasses(registry, std::cout);
        return 0;
    }
    // These three can rely on their file being named, as parseOptions throws when it is missing
    // and help has already returned.
    if (options.replay) return runReplay(options, std::cout, std::cerr);
    if (options.exportProgress) return runExport(options, std::cerr);
    if (options.importProgress) return runImport(options, std::cin, std::cout, std::cerr);
    // From here on only sim is left; a command line without a command word opens the window.
    if (!options.sim) return runPlay(options);

    SimOptions sim{options.store, options.seed, options.trace, options.scenes, options.record};
    if (!options.script) return runSim(sim, std::cin, std::cout, std::cerr);
    std::error_code error;
    // Opening a folder as a stream can succeed on Linux and then read as empty, so it is refused
    // by name. The error_code overload does not throw for a missing path, which is left to the
    // stream test below.
    if (std::filesystem::is_directory(*options.script, error)) {
        std::cerr << "homeguard sim: the script " << options.script->string() << " is a folder\n";
        return 2;
    }
    std::ifstream script(*options.script);
    if (!script) {
        std::cerr << "homeguard sim: cannot read the script " << options.script->string() << '\n';
        return 2;
    }
    return runSim(sim, script, std::cout, std::cerr);
}
