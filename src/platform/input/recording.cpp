/*
 * Packs a session's input events into a compact byte stream and reads that stream back, checking
 * it as it goes. The writer appends each event as a head byte plus a payload, and the reader walks
 * the same layout in the same order. Both sides keep a table of fingers, their last grid positions
 * and the last grid tilt, so an event can be decoded only after all those before it. A change to
 * one side's state or field order needs the same change on the other. Two helpers stand apart: one
 * hashes the scene data, the other replaces a file in one step.
 */
#include "platform/input/recording.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

namespace hg {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kMagic = "HGREC\n";
// A day of frames: far beyond any session, and a hostile file cannot ask for more.
constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60 * 24;
// Finger slots are not freed on a finger up, so this bounds the distinct ids in a whole recording,
// not the fingers down at once.
constexpr std::size_t kMaxFingers = 4096;

// Passing an earlier result as h continues that hash, as if the pieces had been one string. The
// start value and multiplier are part of the file format: with others, the check sums in existing
// recordings no longer match.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02, and
// 0 still takes one byte.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
// Interleaves the signs, 0, -1, 1, -2 to 0, 1, 2, 3, so a small step backwards is as short as one
// forwards. A plain cast would make -1 a ten-byte varint.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }
void putSigned(std::string& out, std::int64_t v) { putVarint(out, zigzag(v)); }

// The width written is that of T, so Reader::raw has to be called with a type of the same size.
template <class T>
void putRaw(std::string& out, T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    // Little-endian on every machine the game runs on; written byte by byte all the same.
    out.append(reinterpret_cast<const char*>(b), sizeof(T));
}
void putText(std::string& out, const std::string& s) {
    putVarint(out, s.size());
    out += s;
}

// The value on the grid, when it comes back from it bit for bit.
bool onGrid(float v, double steps, std::int64_t& q) {
    const double d = static_cast<double>(v) * steps;
    // Written as a negated "less than" so that NaN fails too. The bound also keeps the cast to an
    // integer below within range.
    if (!(std::fabs(d) < 1e12) || d != std::floor(d)) return false;
    q = static_cast<std::int64_t>(d);
    const float back = static_cast<float>(static_cast<double>(q) / steps);
    // Compares bits, not values: -0.0 gives q = 0 and comes back as +0.0, which == would accept.
    // Such a value is stored raw instead.
    return std::memcmp(&back, &v, sizeof v) == 0;
}
// Has to stay the same arithmetic as the way back in onGrid, or a value accepted there could
// decode to different bits.
float fromGrid(std::int64_t q, double steps) { return static_cast<float>(static_cast<double>(q) / steps); }

std::uint32_t floatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
float bitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Reads a recording's bytes, naming the byte where anything is wrong.
class Reader {
public:
    // Keeps a view and a reference, not copies: the bytes and the source name must outlive the
    // reader.
    Reader(std::string_view bytes, const std::string& source) : bytes_(bytes), source_(source) {}
    [[noreturn]] void fail(const std::string& what) const {
        throw RecordingError(source_ + ": byte " + std::to_string(at_) + ": " + what);
    }
    std::size_t at() const { return at_; }
    bool done() const { return at_ >= bytes_.size(); }
    void need(std::size_t n, const char* what) const {
        // at_ moves only past bytes already checked here, so the subtraction cannot wrap. Adding n
        // to at_ instead could overflow for a huge n.
        if (bytes_.size() - at_ < n) fail(std::string("the file ends inside ") + what + ": it was cut short");
    }
    std::uint8_t byte(const char* what) {
        need(1, what);
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint64_t varint(const char* what) {
        std::uint64_t v = 0;
        // The shifts run 0, 7 .. 63, so ten bytes are the most a number can take; a tenth that
        // still announces another one is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte(what);
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail(std::string("a number too long in ") + what);
    }
    std::int64_t signedVarint(const char* what) { return unzigzag(varint(what)); }
    template <class T>
    T raw(const char* what) {
        need(sizeof(T), what);
        T v;
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return v;
    }
    std::string text(const char* what, std::size_t limit) {
        const std::uint64_t n = varint(what);
        // Compared while n is still 64 bits wide and before anything is allocated, so a made-up
        // length is refused early and the casts below lose nothing.
        if (n > limit) fail(std::string(what) + " is " + std::to_string(n) + " bytes long, more than " + std::to_string(limit));
        need(static_cast<std::size_t>(n), what);
        std::string s(bytes_.substr(at_, static_cast<std::size_t>(n)));
        at_ += static_cast<std::size_t>(n);
        return s;
    }
    // Everything up to the read position, which is what the check sum covers when the end event
    // has just been read.
    std::string_view consumed() const { return bytes_.substr(0, at_); }

private:
    std::string_view bytes_;
    const std::string& source_;
    std::size_t at_ = 0;
};

// Each stored value becomes a list of three, [key, type, number], the shape readStart insists on.
// A float travels as the integer of its bits: 1.0f is written as 1065353216.
Json startJson(const RecordingStart& s) {
    Json store = Json::array();
    for (const auto& [key, v] : s.store) {
        if (v.type == StoredType::Int)
            store.push_back({key, "int", v.i});
        else
            store.push_back({key, "float", floatBits(v.f)});  // bits: every float, NaN too, comes back exactly
    }
    return {{"build", s.build}, {"scenes", s.scenes}, {"seed", s.seed}, {"store", store}};
}

// The text is consumed before it is parsed, so a failure in here names the byte just after the
// start, not the place inside the JSON.
RecordingStart readStart(Reader& r) {
    const std::string text = r.text("the start", kMaxRecordingBytes);
    Json j;
    try {
        // No callback, exceptions on, comments in the JSON refused.
        j = Json::parse(text, nullptr, true, false);
    } catch (const Json::parse_error&) {
        r.fail("the start is not a JSON object");
    }
    RecordingStart s;
    // Returns a reference into j, so the fields stay usable only while j lives. The object test
    // comes first because a list or a plain number has no named members.
    const auto field = [&](const char* name) -> const Json& {
        if (!j.is_object() || !j.contains(name)) r.fail(std::string("the start has no \"") + name + "\"");
        return j.at(name);
    };
    const Json& build = field("build");
    const Json& scenes = field("scenes");
    const Json& seed = field("seed");
    const Json& store = field("store");
    if (!build.is_string() || !scenes.is_string()) r.fail("the start's \"build\" and \"scenes\" must be strings");
    if (!seed.is_number_unsigned()) r.fail("the start's \"seed\" must be a whole number");
    if (!store.is_array()) r.fail("the start's \"store\" must be a list");
    s.build = build.get<std::string>();
    s.scenes = scenes.get<std::string>();
    s.seed = seed.get<std::uint64_t>();
    for (const Json& e : store) {
        // The order matters: the elements are looked at only once e is known to be a list of
        // three, and the get calls below rely on the types tested here.
        const bool shaped = e.is_array() && e.size() == 3 && e[0].is_string() && e[1].is_string() && e[2].is_number_integer();
        if (!shaped) r.fail("a stored value in the start is not [key, \"int\"|\"float\", number]: " + e.dump().substr(0, 80));
        const std::string key = e[0].get<std::string>();
        const std::string type = e[1].get<std::string>();
        const std::int64_t v = e[2].get<std::int64_t>();
        StoredValue value{StoredType::Int};
        // The range is tested on the 64-bit number before narrowing; 2147483648 as an "int" is
        // refused, not wrapped to a negative value.
        if (type == "int" && v >= INT32_MIN && v <= INT32_MAX) {
            value.i = static_cast<std::int32_t>(v);
        } else if (type == "float" && v >= 0 && v <= UINT32_MAX) {
            value = {StoredType::Float, 0, bitsFloat(static_cast<std::uint32_t>(v))};
        } else {
            r.fail("the stored value of \"" + key + "\" in the start is out of range for its type " + type);
        }
        // emplace leaves an existing entry alone and reports false, so a repeated key is an error
        // and neither value silently wins.
        if (!s.store.emplace(key, value).second) r.fail("the start stores \"" + key + "\" twice");
    }
    return s;
}

}  // namespace

// Rounds to the nearest step, halves away from zero. It works in double, as onGrid does, and
// narrows to float only at the end.
float onTouchGrid(float pixels) { return static_cast<float>(std::round(static_cast<double>(pixels) * kTouchGrid) / kTouchGrid); }
float onTiltGrid(float g) { return static_cast<float>(std::round(static_cast<double>(g) * kTiltGrid) / kTiltGrid); }

// These names go into the reader's error messages. The reader asks for one before it has checked
// the kind, so the fallback after the switch is reached by any of the 16 possible codes that has
// no case here.
const char* recordedKindName(RecordedKind kind) {
    switch (kind) {
        case RecordedKind::End: return "the end";
        case RecordedKind::TouchDown: return "a finger down";
        case RecordedKind::TouchMove: return "a finger move";
        case RecordedKind::TouchUp: return "a finger up";
        case RecordedKind::Tilt: return "a tilt";
        case RecordedKind::FocusLost: return "a focus loss";
        case RecordedKind::Screen: return "a screen size";
        case RecordedKind::Load: return "a scene load";
        case RecordedKind::Press: return "a button press";
        case RecordedKind::AdClose: return "an ad's close";
        case RecordedKind::Command: return "a script command";
        case RecordedKind::FrameTime: return "a frame time";
    }
    return "an unknown event";
}

RecordingWriter::RecordingWriter(RecordingStart start) : start_(std::move(start)) {}

// The event is dated with the writer's own frame_; e.frame is not read. Only the distance from the
// previous event is stored.
void RecordingWriter::add(const RecordedEvent& e) {
    const std::uint64_t delta = frame_ - last_;
    last_ = frame_;
    ++events_;
    const auto kind = static_cast<std::uint8_t>(e.kind);
    // Low four bits the kind, high four the frames since the last event. 15 means the rest follows
    // as a varint: 20 frames are stored as 15 and then 5. Kinds therefore have to stay below 16.
    body_.push_back(static_cast<char>(kind | (std::min<std::uint64_t>(delta, 15) << 4)));
    if (delta >= 15) putVarint(body_, delta - 15);
    switch (e.kind) {
        case RecordedKind::TouchDown:
        case RecordedKind::TouchMove:
        case RecordedKind::TouchUp: {
            // The finger's slot; a new one carries its id once.
            const auto it = std::find(fingers_.begin(), fingers_.end(), e.finger);
            // For an unknown finger this equals the table's size, which is how the reader
            // recognises a new one. Being an index, it also stays good when the push_back below
            // moves the table.
            const std::size_t slot = static_cast<std::size_t>(it - fingers_.begin());
            std::int64_t qx = 0;
            std::int64_t qy = 0;
            // A finger up stores no position, so it counts as on the grid and leaves the flag
            // clear.
            const bool grid = e.kind == RecordedKind::TouchUp ||
                              (onGrid(e.position.x, kTouchGrid, qx) && onGrid(e.position.y, kTouchGrid, qy));
            // Slot and form share one number: slot 1 with a raw position is 3, on the grid 2.
            putVarint(body_, slot * 2 + (grid ? 0 : 1));
            if (it == fingers_.end()) {
                putSigned(body_, e.finger);
                fingers_.push_back(e.finger);
                fingerAt_.push_back(0);
                fingerAt_.push_back(0);
            }
            if (e.kind == RecordedKind::TouchUp) break;
            if (grid) {
                // A new finger's last position is 0, 0, so its first grid position is stored in
                // full and later ones as steps.
                putSigned(body_, qx - fingerAt_[slot * 2]);
                putSigned(body_, qy - fingerAt_[slot * 2 + 1]);
                fingerAt_[slot * 2] = qx;
                fingerAt_[slot * 2 + 1] = qy;
            } else {
                // A raw position leaves fingerAt_ as it was, and the reader does the same: the
                // next grid step counts from the last grid position, not from this one.
                putRaw(body_, floatBits(e.position.x));
                putRaw(body_, floatBits(e.position.y));
            }
            break;
        }
        case RecordedKind::Tilt: {
            std::int64_t q[3];
            // One form serves all three axes. The && may stop early and leave part of q unset,
            // which is why q is read only when grid is true.
            const bool grid = onGrid(e.tilt.x, kTiltGrid, q[0]) && onGrid(e.tilt.y, kTiltGrid, q[1]) &&
                              onGrid(e.tilt.z, kTiltGrid, q[2]);
            body_.push_back(grid ? 0 : 1);
            if (grid) {
                for (int i = 0; i < 3; ++i) {
                    putSigned(body_, q[i] - tiltAt_[i]);
                    tiltAt_[i] = q[i];
                }
            } else {
                putRaw(body_, floatBits(e.tilt.x));
                putRaw(body_, floatBits(e.tilt.y));
                putRaw(body_, floatBits(e.tilt.z));
            }
            break;
        }
        case RecordedKind::Screen:
            // Always 17 bytes: the insets are written even when the flag says none were told, so
            // the reader needs no second layout.
            putRaw(body_, floatBits(e.position.x));
            putRaw(body_, floatBits(e.position.y));
            body_.push_back(e.insets ? 1 : 0);
            putRaw(body_, floatBits(e.insetTop));
            putRaw(body_, floatBits(e.insetBottom));
            break;
        case RecordedKind::Load: putSigned(body_, e.index); break;
        case RecordedKind::Press:
        // Cut to the limit the reader enforces, so an overlong text is shortened here and does not
        // make the whole recording unreadable.
        case RecordedKind::Command: putText(body_, e.text.substr(0, kMaxRecordedText)); break;
        case RecordedKind::FrameTime: putRaw(body_, e.seconds); break;
        case RecordedKind::FocusLost:
        case RecordedKind::AdClose:
        case RecordedKind::End: break;
    }
}

// Adds the end event and check sum to a copy and leaves the writer untouched, so it can be called
// midway and recording can go on.
std::string RecordingWriter::bytes() const {
    std::string out(kMagic);
    putVarint(out, kRecordingFormat);
    putText(out, startJson(start_).dump());
    out += body_;
    // The end event carries the frames since the last event, so a quiet stretch at the end still
    // counts in the length.
    const std::uint64_t delta = frame_ - last_;
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(RecordedKind::End) | (std::min<std::uint64_t>(delta, 15) << 4)));
    if (delta >= 15) putVarint(out, delta - 15);
    // The hash is computed before putRaw appends to out, so it covers all bytes from the magic on
    // but not itself.
    putRaw(out, fnv1a(out));
    return out;
}

// Returns a complete recording or throws RecordingError. Size, magic and format are settled before
// the start is read, because a newer format may lay out the rest differently.
Recording readRecording(std::string_view bytes, const std::string& source) {
    Reader r(bytes, source);
    if (bytes.size() > kMaxRecordingBytes)
        r.fail("the file is " + std::to_string(bytes.size()) + " bytes, more than a recording can be");
    if (bytes.substr(0, kMagic.size()) != kMagic) r.fail("not a Homeguard recording (it does not start with HGREC)");
    // Steps the reader over the magic, already compared above, so that later byte positions count
    // from the file's beginning.
    for (std::size_t i = 0; i < kMagic.size(); ++i) r.byte("the magic");
    Recording rec;
    // Clamped before narrowing: a format of 4294967297 would otherwise wrap to 1 and be taken for
    // a known one.
    rec.format = static_cast<std::uint32_t>(std::min<std::uint64_t>(r.varint("the format"), UINT32_MAX));
    if (rec.format > kRecordingFormat)
        r.fail("the recording is of format " + std::to_string(rec.format) + ", made by a newer version of the game; this one reads format " +
               std::to_string(kRecordingFormat));
    if (rec.format == 0) r.fail("the recording's format is 0, which no version of the game writes");
    rec.start = readStart(r);

    std::vector<FingerId> fingers;
    std::vector<std::int64_t> fingerAt;
    // Has to equal the values the writer's tiltAt_ starts from. Grid tilts are sums of steps, so a
    // different start would shift every one of them.
    std::int64_t tiltAt[3] = {0, 0, -4096};
    std::uint64_t frame = 0;
    // Only the end event leaves this loop normally; bytes that run out before it fail in r.byte.
    while (true) {
        const std::uint8_t head = r.byte("an event");
        RecordedEvent e;
        e.kind = static_cast<RecordedKind>(head & 0x0F);
        std::uint64_t delta = head >> 4;
        if (delta == 15) delta += r.varint("an event's frame count");
        // frame never passes kMaxFrames, so the right side cannot wrap below zero.
        if (delta > kMaxFrames - frame) r.fail("the recording runs longer than a day of frames");
        frame += delta;
        e.frame = frame;
        // The event number counts from 1. w points into this string and is good for this round of
        // the loop only.
        const std::string what = std::string(recordedKindName(e.kind)) + " (event " + std::to_string(rec.events.size() + 1) + ")";
        const char* w = what.c_str();
        switch (e.kind) {
            case RecordedKind::TouchDown:
            case RecordedKind::TouchMove:
            case RecordedKind::TouchUp: {
                const std::uint64_t ref = r.varint(w);
                const std::uint64_t slot = ref / 2;
                const bool rawPosition = ref & 1;
                // A slot equal to the table's size introduces a new finger, whichever touch kind
                // names it; only a slot beyond that is an error.
                if (slot > fingers.size()) r.fail(what + " names finger " + std::to_string(slot) + ", which never came down");
                if (slot == fingers.size()) {
                    if (fingers.size() == kMaxFingers) r.fail(what + ": more than " + std::to_string(kMaxFingers) + " fingers");
                    fingers.push_back(r.signedVarint(w));
                    fingerAt.push_back(0);
                    fingerAt.push_back(0);
                }
                e.finger = fingers[slot];
                if (e.kind == RecordedKind::TouchUp) break;
                if (rawPosition) {
                    // Braces evaluate their elements left to right, so x is read before y.
                    // Ordinary function arguments would not promise that order.
                    e.position = {bitsFloat(r.raw<std::uint32_t>(w)), bitsFloat(r.raw<std::uint32_t>(w))};
                } else {
                    // References into the table, taken after it has grown for a new finger; the
                    // additions update the stored position for the next step.
                    std::int64_t& qx = fingerAt[slot * 2];
                    std::int64_t& qy = fingerAt[slot * 2 + 1];
                    qx += r.signedVarint(w);
                    qy += r.signedVarint(w);
                    e.position = {fromGrid(qx, kTouchGrid), fromGrid(qy, kTouchGrid)};
                }
                break;
            }
            case RecordedKind::Tilt: {
                const std::uint8_t mode = r.byte(w);
                if (mode == 0) {
                    for (std::int64_t& q : tiltAt) q += r.signedVarint(w);
                    e.tilt = {fromGrid(tiltAt[0], kTiltGrid), fromGrid(tiltAt[1], kTiltGrid), fromGrid(tiltAt[2], kTiltGrid)};
                } else if (mode == 1) {
                    e.tilt.x = bitsFloat(r.raw<std::uint32_t>(w));
                    e.tilt.y = bitsFloat(r.raw<std::uint32_t>(w));
                    e.tilt.z = bitsFloat(r.raw<std::uint32_t>(w));
                } else {
                    r.fail(what + " has an unknown form " + std::to_string(mode));
                }
                break;
            }
            case RecordedKind::Screen: {
                e.position = {bitsFloat(r.raw<std::uint32_t>(w)), bitsFloat(r.raw<std::uint32_t>(w))};
                const std::uint8_t insets = r.byte(w);
                if (insets > 1) r.fail(what + ": the insets flag must be 0 or 1");
                e.insets = insets == 1;
                e.insetTop = bitsFloat(r.raw<std::uint32_t>(w));
                e.insetBottom = bitsFloat(r.raw<std::uint32_t>(w));
                // NaN and infinity fail along with negative and huge values, so a screen event
                // that passes holds ordinary numbers.
                const auto sane = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 100000.0f; };
                if (!sane(e.position.x) || !sane(e.position.y) || !sane(e.insetTop) || !sane(e.insetBottom))
                    r.fail(what + ": a screen size or inset out of range");
                break;
            }
            case RecordedKind::Load: {
                e.index = r.signedVarint(w);
                if (e.index < 0 || e.index > std::numeric_limits<int>::max()) r.fail(what + ": no scene has the index " + std::to_string(e.index));
                break;
            }
            case RecordedKind::Press:
            case RecordedKind::Command: e.text = r.text(w, kMaxRecordedText); break;
            case RecordedKind::FrameTime: {
                e.seconds = r.raw<double>(w);
                if (!std::isfinite(e.seconds) || e.seconds < 0.0 || e.seconds > 1.0) r.fail(what + ": a frame time outside 0 .. 1 s");
                break;
            }
            case RecordedKind::FocusLost:
            case RecordedKind::AdClose: break;
            case RecordedKind::End: {
                // The end event is not added to events; its frame becomes the recording's length.
                rec.frames = frame;
                // Taken before the sum is read. One line later, consumed() would include the sum's
                // own bytes and could not match.
                const std::uint64_t expected = fnv1a(r.consumed());
                const std::uint64_t sum = r.raw<std::uint64_t>("the check sum");
                if (sum != expected) r.fail("the check sum does not match: the file was changed after it was written");
                if (!r.done()) r.fail("bytes follow the end of the recording");
                return rec;
            }
            default: r.fail("an event of unknown kind " + std::to_string(head & 0x0F));
        }
        rec.events.push_back(std::move(e));
    }
}

// One hash over the names and contents of all .json files below dir, as 16 hex digits. Renaming or
// moving a file changes it as much as editing one. With no such files the result is the hash's
// start value.
std::string sceneDataHash(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.emplace_back(fs::relative(it->path(), dir, ec).generic_string(), it->path());
    if (ec) throw RecordingError("cannot read the scene data in " + dir + ": " + ec.message());
    // Directories are listed in no fixed order; sorting by relative name makes the same data give
    // the same hash everywhere.
    std::sort(files.begin(), files.end());
    std::uint64_t h = fnv1a({});
    for (const auto& [name, path] : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that did not open has its fail bit set without end of file and is caught here; an
        // empty one passes with empty content.
        if (!in && !in.eof()) throw RecordingError("cannot read the scene file " + path.string());
        h = fnv1a(name, h);
        // The zero byte keeps name and content apart: without it, a name ending in "a" before
        // content "bc" would hash like one ending in "ab" before "c". The length is given because
        // a plain "\0" would be an empty view.
        h = fnv1a(std::string_view("\0", 1), h);
        h = fnv1a(content, h);
        h = fnv1a(std::string_view("\0", 1), h);
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// Writes beside the target and renames over it, so path holds either its old content or all of the
// new. On failure it sets error, removes the .part file and returns false; on success error is
// left alone.
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string part = path + ".part";
    // O_TRUNC empties a .part file that an interrupted run left behind.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // write may take only part of the bytes or be interrupted by a signal; the loop goes on
        // from done in both cases. A return of 0 counts as failure, so it cannot spin forever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is built first, because close and unlink may overwrite errno.
            error = "cannot write " + path + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(part.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // EINVAL means the file does not support syncing, which is accepted. Syncing before the rename
    // keeps a crash from leaving the final name on data that never reached the disk.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // close stands first so the descriptor is released even when the sync failed; the rename runs
    // only if both went well.
    if (::close(fd) != 0 || !synced || std::rename(part.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

}  // namespace hg
