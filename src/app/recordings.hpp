#pragma once
// The recordings of the player's own sessions, kept beside the stored progress: the
// session that set the best score and the last few; older ones go.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/input/recording.hpp"
#include "platform/store/store.hpp"

namespace hg::app {

// The program's build, as recordings name it: its version and the source it was built from.
const char* buildId();

// Every stored value, as a recording starts from them.
std::map<std::string, StoredValue> storedValues(const Store& store);

class SessionRecordings {
public:
    // Recordings go into `folder` as recording-N.hgr (N counting up) and recording-best.hgr;
    // `scenes` is the scene data the session runs on, `keep` how many of the last sessions stay.
    SessionRecordings(std::filesystem::path folder, std::filesystem::path scenes, std::size_t keep = 5);

    // Writes the session's recording as it stands, whole, replacing the one written
    // before; also as the best's when the session raised the stored best score. The
    // oldest beyond `keep` go. A recording that cannot be written is said once on
    // `notice`'s return, and the game goes on.
    std::optional<std::string> save(const RecordingWriter& writer, const Store& store);

    const std::filesystem::path& file() const { return file_; }
    static constexpr const char* kBestName = "recording-best.hgr";

private:
    std::filesystem::path folder_;
    std::filesystem::path scenes_;
    std::string scenesHash_;
    std::size_t keep_;
    std::filesystem::path file_;
    bool told_ = false;
};

}  // namespace hg::app
