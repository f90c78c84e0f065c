#pragma once
// Reading the game's data files (scenes, sound data) without trusting them: a
// size cap, so a device that never ends cannot fill memory; a nesting cap, so a
// deep file cannot overflow the stack of the code that walks it; and errors that
// name the file, line and column in the game's words, never the library's.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace hg {

// A data file that cannot be read or parsed; the message is ready to show.
struct DataFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Far above any file the game ships (a scene is tens of kilobytes).
inline constexpr std::size_t kMaxDataFileBytes = 4 * 1024 * 1024;
// Arrays and objects inside each other; the deepest shipped file has 8.
inline constexpr std::size_t kMaxJsonNesting = 32;

// The bytes of a regular file of at most kMaxDataFileBytes. Throws DataFileError.
std::string readDataFile(const std::filesystem::path& path);

// A regular file of at most kMaxDataFileBytes, mapped read-only: for a file read a
// little at a time all over (a font, at each size opened and each glyph loaded), where
// copying it whole into fresh memory costs more than the reads. Throws DataFileError.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* data() const { return data_; }  // null for an empty file
    std::size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

// JSON with comments. Throws DataFileError "source:line:column: not valid JSON: ...".
nlohmann::ordered_json parseDataText(const std::string& text, const std::string& source);

}  // namespace hg
