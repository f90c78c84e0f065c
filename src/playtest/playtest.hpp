#pragma once
// `homeguard playtest`: careers of the bot on the real game, one per skill, and
// the report of them. The flags and the report are described in README.md.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace hg::playtest {

struct PlaytestOptions {
    int runs = 30;
    std::uint64_t seed = 1;
    std::vector<std::string> skills;  // in report order; all three by default
    std::filesystem::path report = "playtest-report";
    std::filesystem::path scenes;
    double maxRunSeconds = 900.0;  // a quarter of an hour: a run that long has been won
    bool help = false;
};

// The arguments after `playtest`. Throws std::invalid_argument with one line
// naming the bad flag.
PlaytestOptions parsePlaytest(const std::vector<std::string>& args, const std::filesystem::path& defaultScenes);

extern const char* const kPlaytestUsage;

// Plays the careers (each skill in a process of its own, so nothing one career
// leaves in the game's class-wide values reaches another), prints a line per run
// as it goes, writes the report and prints its summary. 0 on success, 2 with one
// message on `err`.
int runPlaytest(const PlaytestOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hg::playtest
