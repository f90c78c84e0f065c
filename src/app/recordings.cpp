/*
 * Keeps recent sessions' recordings as numbered files in one folder, with a copy of a session that
 * raised the stored best score. Building a SessionRecordings scans the folder and fixes the file
 * name for its whole life, so repeated saves overwrite one file. Each successful save rescans the
 * folder and deletes the lowest numbers. A failed save deletes nothing.
 */
#include "app/recordings.hpp"

#include <algorithm>
#include <vector>

#include "app/build_id.hpp"

namespace hg::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBestScoreKey = "SaveHighScoreInWasted";

// The N of recording-N.hgr; none for any other name.
std::optional<long long> sessionNumber(const fs::path& p) {
    const std::string name = p.filename().string();
    const std::string head = "recording-";
    const std::string tail = ".hgr";
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 || name.substr(name.size() - tail.size()) != tail)
        return std::nullopt;
    // The size check above leaves at least one digit, and 15 digits always fit a long long, so
    // stoll cannot throw. The "best" of recording-best.hgr is not digits, which keeps that file
    // out of the numbering and the pruning.
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.size() > 15 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(digits);
}

std::vector<std::pair<long long, fs::path>> sessions(const fs::path& folder) {
    std::vector<std::pair<long long, fs::path>> found;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (const std::optional<long long> n = sessionNumber(it->path())) found.emplace_back(*n, it->path());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

const char* buildId() { return kBuildId; }

std::map<std::string, StoredValue> storedValues(const Store& store) {
    std::map<std::string, StoredValue> values;
    for (const std::string& key : store.keys())
        if (const std::optional<StoredValue> v = store.get(key)) values.emplace(key, *v);
    return values;
}

SessionRecordings::SessionRecordings(fs::path folder, fs::path scenes, std::size_t keep)
    : folder_(std::move(folder)), scenes_(std::move(scenes)), keep_(std::max<std::size_t>(keep, 1)) {
    const auto found = sessions(folder_);
    file_ = folder_ / ("recording-" + std::to_string(found.empty() ? 1 : found.back().first + 1) + ".hgr");
}

std::optional<std::string> SessionRecordings::save(const RecordingWriter& writer, const Store& store) {
    std::string error;
    try {
        // Hashed once and kept; after a failure it stays empty, so the next save tries again.
        if (scenesHash_.empty()) scenesHash_ = sceneDataHash(scenes_.string());
    } catch (const RecordingError& e) {
        error = e.what();
    }
    if (error.empty()) {
        RecordingWriter copy = writer;
        copy.setScenes(scenesHash_);
        const std::string bytes = copy.bytes();
        // The best score rose during the session: this one holds the best run.
        const auto started = writer.start().store.find(kBestScoreKey);
        // A key absent at the start counts as 0, so a first score above 0 is a best.
        const std::int32_t before = started == writer.start().store.end() ? 0 : started->second.i;
        const std::optional<StoredValue> now = store.get(kBestScoreKey);
        const bool best = now && now->type == StoredType::Int && now->i > before;
        if (writeFileWhole(file_.string(), bytes, error) && best) writeFileWhole((folder_ / kBestName).string(), bytes, error);
    }
    if (error.empty()) {
        auto found = sessions(folder_);
        // With 7 files and keep_ 5, i takes 0 and 1 and the two lowest go. Adding to i, not
        // subtracting from the size, avoids unsigned wraparound with few files.
        for (std::size_t i = 0; i + keep_ < found.size(); ++i) {
            std::error_code ignored;
            fs::remove(found[i].second, ignored);
        }
        return std::nullopt;
    }
    if (told_) return std::nullopt;
    told_ = true;
    return "this session's recording cannot be kept: " + error;
}

}  // namespace hg::app
