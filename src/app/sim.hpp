#pragma once
// `homeguard sim`: the real game, headless, driven line by line from a script.
// The command table and the output contract are in the README; keep them stable.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/recording.hpp"

namespace hg {
class Engine;
class Store;
}  // namespace hg

namespace hg::app {

struct SimOptions {
    std::optional<std::filesystem::path> store;  // none: a fresh temporary store, removed at exit
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> trace;
    std::filesystem::path scenes;
    // Written when the script has run to its end: every input of the session, as a
    // window run of the same inputs records it.
    std::optional<std::filesystem::path> record;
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

// Plays a recording headless on `store` (which holds the recording's stored values),
// with the recording's seed; `done` sees the engine at the end. Throws RecordingError
// naming the event where the recording cannot be played.
void replayRecording(const Recording& recording, const SimOptions& options, Store& store,
                     const std::function<void(Engine&)>& done);

}  // namespace hg::app
