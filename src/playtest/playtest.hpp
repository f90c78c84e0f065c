#pragma once
// `homeguard playtest`: careers of the bot on the real game, one per skill and
// seed, each in a process of its own, and the report of them; `homeguard playtest
// merge` joins report folders played apart. The flags and the report are described
// in README.md.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace hg::playtest {

struct PlaytestOptions {
    int runs = 30;
    std::vector<std::uint64_t> seeds{1};
    std::vector<std::string> skills;  // in report order; all of them by default
    std::filesystem::path report = "playtest-report";
    std::filesystem::path scenes;
    double maxRunSeconds = 900.0;  // a quarter of an hour: a run that long has been won
    int jobs = 0;                  // careers played at once; 0: one per core
    int shard = 0;                 // 1 .. shards: play only this share of the seeds; 0: all
    int shards = 0;
    std::string timeline;          // SKILL:SEED:RUN, or "" for the first skill's first seed, run 1
    bool merge = false;            // join the folders in `mergeDirs` into `report`
    std::vector<std::filesystem::path> mergeDirs;
    bool help = false;
};

// The arguments after `playtest`. Throws std::invalid_argument with one line
// naming the bad flag.
PlaytestOptions parsePlaytest(const std::vector<std::string>& args, const std::filesystem::path& defaultScenes);

extern const std::string kPlaytestUsage;

// Plays the careers (each in a child process, so nothing one career leaves in the
// game's class-wide values reaches another), prints a line per run as it goes,
// writes the report and prints its summary; or merges. 0 on success, 2 with one
// message on `err`.
int runPlaytest(const PlaytestOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hg::playtest
