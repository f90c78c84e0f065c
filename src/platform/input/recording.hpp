#pragma once
// A recording of a session of the game: where it started (the build, the scene
// data, the seed and the stored values) and every input with the frame it came
// at, enough to play the session again exactly. Frames are 1/60 s unless a frame
// time says otherwise.
//
// The file: the magic "HGREC\n", the format (a varint), the start as one JSON
// object (length first), the events, an end event with the frames after the last
// input, and an FNV-1a check sum of everything before it. An event is one byte
// (its kind in the low four bits, the frames since the last event, up to 14, in
// the high four, 15 saying a varint follows) and its payload. Touch positions on a
// 1/16 pixel grid and tilts on a 1/4096 g grid are stored as small differences;
// anything else as raw floats, so every value comes back bit for bit.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/base/math.hpp"
#include "platform/store/store.hpp"

namespace hg {

// A recording that cannot be read: one message naming the file and the place.
struct RecordingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class RecordedKind : std::uint8_t {
    End = 0,
    TouchDown = 1,
    TouchMove = 2,
    TouchUp = 3,
    Tilt = 4,
    FocusLost = 5,
    Screen = 6,     // the screen's size and the insets kept clear of UI, when the device tells them
    Load = 7,       // a scene loaded from outside the game (the first one)
    Press = 8,      // a button clicked by name, as a script does
    AdClose = 9,    // the ad on screen closed by the service
    Command = 10,   // a script's change that no player can make (automation only)
    FrameTime = 11, // the next frame lasts these seconds instead of 1/60
};
const char* recordedKindName(RecordedKind kind);

struct RecordedEvent {
    std::uint64_t frame = 0;  // frames run before it, since the recording started
    RecordedKind kind = RecordedKind::End;
    FingerId finger = 0;      // touches
    Vec2 position;            // touches: pixels; Screen: its size in pixels
    Vec3 tilt;                // Tilt: g
    bool insets = false;      // Screen: the device tells its insets
    float insetTop = 0.0f;
    float insetBottom = 0.0f;
    std::int64_t index = 0;   // Load: the build index
    double seconds = 0.0;     // FrameTime
    std::string text;         // Press: the object's name; Command: the script line
};

// Where a recorded session starts.
struct RecordingStart {
    std::string build;   // the program that made it
    std::string scenes;  // the scene data it ran on (a hash; see sceneDataHash)
    std::uint64_t seed = 1;
    std::map<std::string, StoredValue> store;  // every stored value at the start
};

struct Recording {
    std::uint32_t format = 0;
    RecordingStart start;
    std::vector<RecordedEvent> events;
    std::uint64_t frames = 0;  // the session's length
};

inline constexpr std::uint32_t kRecordingFormat = 1;

// The grids a recording stores compactly; a backend rounds what the device reports to
// them (far finer than a finger or a sensor's noise), so a recording stays small.
inline constexpr double kTouchGrid = 16.0;   // steps a pixel
inline constexpr double kTiltGrid = 4096.0;  // steps a g
float onTouchGrid(float pixels);
float onTiltGrid(float g);
// A recording's file is at most this large (hours of play), and its strings this long.
inline constexpr std::size_t kMaxRecordingBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxRecordedText = 4096;

// Appends events as the session runs, encoded at once: memory grows by a few bytes
// an input, and writing the file copies bytes only.
class RecordingWriter {
public:
    explicit RecordingWriter(RecordingStart start);
    // Recorded at the current frame.
    void add(const RecordedEvent& event);
    void frameDone() { ++frame_; }
    std::uint64_t frame() const { return frame_; }
    std::size_t events() const { return events_; }
    const RecordingStart& start() const { return start_; }
    // Known only once the scene data has been read, or when the file is written.
    void setScenes(std::string hash) { start_.scenes = std::move(hash); }
    // The whole file as it stands now: the start, the events so far, the end.
    std::string bytes() const;

private:
    RecordingStart start_;
    std::string body_;
    std::uint64_t frame_ = 0;
    std::uint64_t last_ = 0;  // the frame of the last event
    std::size_t events_ = 0;
    std::vector<FingerId> fingers_;          // every finger id seen, by slot
    std::vector<std::int64_t> fingerAt_;     // the last grid position of each slot, x and y
    std::int64_t tiltAt_[3] = {0, 0, -4096};  // the last grid tilt
};

// Reads a whole recording; `source` names it in messages. Throws RecordingError
// naming the byte where it goes wrong, for a file cut short, changed, or from a
// newer format.
Recording readRecording(std::string_view bytes, const std::string& source);

// A short hash of every file under `dir` (names and contents), so a recording made
// on other scene data is told apart. Throws RecordingError when the folder cannot be read.
std::string sceneDataHash(const std::string& dir);

// Writes a file so that it is whole or not there: a crash never leaves half of one.
// False with `error` set when it cannot be written.
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace hg
