#pragma once
// `homeguard sim`: the real game, headless, driven line by line from a script.
// The command table and the output contract are in the README; keep them stable.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hg::app {

struct SimOptions {
    std::optional<std::filesystem::path> store;  // none: a fresh temporary store, removed at exit
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> trace;
    std::filesystem::path scenes;
};

// Runs a script to its end (0) or to its first bad line (2, one message on `err`).
int runSim(const SimOptions& options, std::istream& script, std::ostream& out, std::ostream& err);

// The script commands, as the command table holds them (`homeguard sim --help` lists them).
struct SimCommandInfo {
    std::string_view usage;  // "store get KEY": its name, then its arguments, `[...]` when optional
    std::string_view help;
    std::string_view range;  // the range of its numbers; empty: none
    bool prints;             // prints exactly one line of JSON
};
std::vector<SimCommandInfo> simCommands();
void printSimCommands(std::ostream& out);

}  // namespace hg::app
