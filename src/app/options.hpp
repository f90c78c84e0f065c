#pragma once
// The command line of `homeguard`: play (the default), `sim` or `classes`.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hg::app {

struct Options {
    bool sim = false;
    bool classes = false;  // list the registered classes and exit
    bool replay = false;   // play a recording: `recording` names it
    bool exportProgress = false;  // write the whole store to `progressFile`
    bool importProgress = false;  // replace the store with `progressFile`'s
    bool yes = false;             // import: without asking
    bool help = false;
    bool version = false;  // print the version and exit
    bool fullscreen = false;
    std::optional<std::filesystem::path> store;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> record;     // sim: write the session's recording here
    std::optional<std::filesystem::path> recording;  // replay: the recording played
    std::optional<std::filesystem::path> progressFile;  // export, import
    std::filesystem::path scenes;
    std::uint64_t seed = 1;
    bool seeded = false;
    std::optional<std::filesystem::path> screenshot;
    double after = 3.0;
    int width = 0;  // --size: the window's size; 0 x 0 picks the reference shape
    int height = 0;
};

// Throws std::invalid_argument with one line naming the bad flag.
Options parseOptions(const std::vector<std::string>& args, const std::filesystem::path& defaultScenes);

extern const char* const kUsage;

}  // namespace hg::app
