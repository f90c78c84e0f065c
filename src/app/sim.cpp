/*
 * Runs the game without a window, driven by a text script or by the events of a recording. Each
 * script line is stripped of its comment, split into words and matched against the table
 * kCommands, whose rows point at the Sim member to run. Sim owns the engine and what the engine
 * points at, except a replay's store, which the caller lends. Replays go through the same Sim:
 * events are applied between frames, and recorded command lines pass through execute again. Errors
 * travel as exceptions up to runSim or replayRecording, and the first one ends the run.
 */
#include "app/sim.hpp"

#include "app/recordings.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <cstdio>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "game/game_registry.hpp"
#include "platform/base/device_clock.hpp"
#include "platform/loading/data_file.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/sqlite_store.hpp"

namespace hg::app {
namespace {

// A bad script line: reported with its line number, and the run stops.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The end of the JSON string that opens at `i` (one past its closing quote), or the line's end.
std::size_t stringEnd(const std::string& line, std::size_t i) {
    // A backslash skips the character after it, so the quote in "a\"b" does not end the string. A
    // string left open runs to the end of the line.
    for (++i; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            return i + 1;
        }
    }
    return line.size();
}

// The line without its comment: `#` starts one outside a JSON string only.
std::string withoutComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#') return line.substr(0, i);
        // Steps back by one because the loop's own increment then moves past the closing quote. In
        // store get "a#b" # note, the first # is skipped with its string and the second one cuts
        // the line.
        if (line[i] == '"') i = stringEnd(line, i) - 1;
    }
    return line;
}

// Words apart by spaces; a JSON string is one word, spaces and all (a key with spaces).
std::vector<std::string> split(const std::string& line, std::size_t limit = 0) {
    // With a limit, the last word allowed takes all the remaining text, inner spaces included.
    // Splitting set A B f [1, 2] with limit 5 gives [1, 2] as the fifth word; without a limit it
    // would break into two. A limit of 0 means none.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (limit && out.size() + 1 == limit) {
            // The character at i is not a space, so an end is always found; trailing blanks and
            // the carriage return of a Windows line end are dropped.
            std::size_t end = line.find_last_not_of(" \t\r");
            out.push_back(line.substr(i, end - i + 1));
            break;
        }
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
            j = line[j] == '"' ? stringEnd(line, j) : j + 1;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// stod stops quietly at the first character it cannot use, so the used length must cover the whole
// word: 12abc is refused. Infinity and NaN are refused too. Text that is no number makes stod
// throw, and all these cases end in the one message below.
double number(const std::string& s, const char* what) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        if (used == s.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string("expected a number for ") + what + ", got " + quotedName(s));
}

// A number the engine keeps as a float, within `limit` either way.
float bounded(const std::string& s, const char* what, double limit) {
    // Checked as a double, before narrowing, so that a value too large for a float is reported and
    // never converted.
    const double v = number(s, what);
    if (std::abs(v) > limit) {
        std::ostringstream message;
        message << what << " must lie within " << -limit << " .. " << limit << ", got " << s;
        throw ScriptError(message.str());
    }
    return static_cast<float>(v);
}

// Generous bounds, far outside anything a phone reports: a finger stays near the
// screen and an accelerometer reads a few g.
constexpr double kMaxTouchPixels = 100000.0;
constexpr double kMaxTiltG = 100.0;
// A command asks for a few hours of game at most, so a slip of the keyboard cannot
// stall the run; longer play is several commands.
constexpr long long kMaxFrames = 1000000;
// At 60 frames a second this is 600 000 frames, below kMaxFrames, so a run that passes this limit
// cannot fail on the frame limit.
constexpr double kMaxRunSeconds = 10000.0;

// The whole word must be used, as in number: 1.5 stops after the 1 and is refused. A value beyond
// a long long makes stoll throw and gets the same message.
long long integer(const std::string& s, const char* what) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(s, &used);
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string("expected an integer for ") + what + ", got " + quotedName(s));
}

// Turns the parser's error into a ScriptError, the kind that the other argument checks throw.
Json parseValue(const std::string& text) {
    try {
        return parseDataText(text, "the value");
    } catch (const DataFileError& e) {
        throw ScriptError(e.what());
    }
}

// Store keys may be written bare or as a JSON string (for keys with spaces). A key is
// printable text: one with control characters or stray bytes could not be shown.
std::string keyArg(const std::string& s) {
    // Only a leading quote makes the key JSON; otherwise the word is taken as it stands. The
    // printable check comes after decoding, so that escapes inside a JSON string cannot bring in
    // control characters.
    std::string key = s;
    if (!s.empty() && s.front() == '"') {
        const Json j = parseValue(s);
        if (!j.is_string()) throw ScriptError("expected a key, got " + quotedName(s));
        key = j.get<std::string>();
    }
    if (!printableText(key)) throw ScriptError("a key is printable text, got " + quotedName(key));
    return key;
}

// Names of the live scene, for field values set and read by the script.
class LiveNames final : public Resolver {
public:
    // Keeps a reference to the scene, so it is made afresh within each command and must not be
    // held across a restart, which replaces the engine.
    explicit LiveNames(const Scene& scene) : scene_(scene) {}
    Handle object(const std::string& name) override {
        if (const GameObject* o = scene_.find(name)) return o->handle();
        throw FieldError("no active scene object named " + quotedName(name));
    }
    Handle templ(const std::string& name) override {
        if (const GameObject* o = scene_.findTemplate(name)) return o->handle();
        throw FieldError("no template named " + quotedName("@" + name));
    }
    Binding binding(const Json&) override { throw FieldError("wired events are scene data; a script cannot rebind them"); }
    Json nameOf(Handle h) const override { return scene_.referenceName(h); }
    Json bindingJson(const Binding& b) const override { return scene_.bindingJson(b); }

private:
    const Scene& scene_;
};

// Declared ahead because Command holds a pointer to one of its members.
class Sim;

// One command of a script: how it is written, what it does, the range of its
// numbers, and the member that runs it. The leading lowercase words of `usage` name
// it (`store get`); the rest are its arguments, `[...]` when they may be left out.
struct Command {
    std::string_view usage;
    std::string_view help;
    std::string_view range = "";    // empty: no number with a range of its own
    bool prints = false;            // prints exactly one line of JSON
    bool beforeLoad = false;        // may come before the first `load`
    bool restIsValue = false;       // the last argument takes the rest of the line (JSON with spaces)
    bool recorded = false;          // a change no player can make: a recording holds its line
    void (Sim::*run)(const std::vector<std::string>& a) = nullptr;
};

// The words that name a command, and how many arguments it takes at least and at most.
struct Form {
    std::vector<std::string> name;
    std::size_t least = 0;
    std::size_t most = 0;
};

// Leading words of lowercase letters and dashes form the name, until the first argument appears.
// For touch down X Y [ID] the name is touch down, with at least 2 and at most 3 arguments. Usage
// texts are therefore parsed, not just shown: an argument written in lowercase right after the
// name would become part of the name.
Form formOf(const Command& c) {
    Form f;
    for (const std::string& w : split(std::string(c.usage))) {
        const bool lower = std::all_of(w.begin(), w.end(), [](char ch) { return std::islower(static_cast<unsigned char>(ch)) || ch == '-'; });
        if (lower && f.most == 0) f.name.push_back(w);
        else if (w.front() == '[') ++f.most;
        else ++f.least, ++f.most;
    }
    return f;
}

// One session of the game and all that it runs on. The constructor opens the store, recorder and
// trace before the engine, which receives plain pointers to them; the destructor takes the engine
// down first. Commands arrive through execute, replayed events through apply, and either may
// throw.
class Sim {
public:
    // `replayStore`: the store of a replay, which holds the recording's stored values;
    // none opens the script's store.
    Sim(const SimOptions& options, std::ostream& out, std::ostream& err, Store* replayStore = nullptr)
        : out_(out), err_(err), scenes_(options.scenes) {
        if (replayStore) {
            store_ = replayStore;
        } else if (options.store) {
            storePath_ = *options.store;
        } else {
            // With no store given, progress lives in a fresh folder under the system's temporary
            // directory, which the destructor removes. Two random numbers in the name keep runs at
            // the same time apart.
            std::random_device rd;
            tempDir_ = std::filesystem::temp_directory_path() / ("homeguard-sim-" + std::to_string(rd()) + std::to_string(rd()));
            std::filesystem::create_directories(tempDir_);
            storePath_ = tempDir_ / "progress.db";
        }
        if (!replayStore) {
            ownStore_ = std::make_unique<SqliteStore>(storePath_);
            store_ = ownStore_.get();
        }
        if (options.record) {
            recordPath_ = *options.record;
            // The stored values are copied before the engine is built, so the recording starts
            // from the store as it was opened. The scene hash is left empty here and filled in by
            // writeRecording.
            recorder_ = std::make_unique<RecordingWriter>(RecordingStart{buildId(), "", options.seed, storedValues(*store_)});
        }
        if (options.trace) {
            tracePath_ = *options.trace;
            traceFile_ = std::fopen(options.trace->string().c_str(), "w");
            if (!traceFile_) throw ScriptError("cannot write the trace file " + options.trace->string());
            trace_ = std::make_unique<Trace>(traceFile_);
        }
        game::registerGame(registry_);
        // Kept as a member because restart builds the next engine from the same setup. Its
        // pointers lead to members of this object or to the lent store, so they must stay valid
        // for as long as an engine exists.
        setup_ = EngineSetup{
            .registry = &registry_,
            .store = store_,
            .backend = &backend_,
            .ads = &ads_,
            .billing = &billing_,
            .scenesDir = options.scenes,
            .seed = options.seed,
            .trace = trace_.get(),
            .recorder = recorder_.get()};
        engine_ = std::make_unique<Engine>(setup_);
        tellNotices();
    }

    // Writes out what the trace holds; why it could not, or "".
    std::string finishTrace() {
        if (!traceFile_) return "";
        // Cleared first, so that the message gives a system reason only if this flush set one.
        // ferror also catches a write that failed earlier in the run, even when the last flush
        // succeeds.
        errno = 0;
        if (std::fflush(traceFile_) == 0 && !std::ferror(traceFile_)) return "";
        return "cannot write the trace file " + quotedName(tracePath_.string()) +
               (errno ? std::string(": ") + std::strerror(errno) : std::string());
    }

    ~Sim() {
        // The engine goes first, since it holds plain pointers to the store and the trace. The
        // store is closed next, before the folder holding its database is removed.
        engine_.reset();
        ownStore_.reset();
        if (traceFile_) std::fclose(traceFile_);
        if (!tempDir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(tempDir_, ignored);
        }
    }

    void execute(const std::string& line);
    // A recorded event, as the engine heard it when it was recorded.
    void apply(const RecordedEvent& e);
    void replayFrame() {
        // A recorded frame time serves one frame only: exchange hands it over and puts the usual
        // sixtieth of a second back for the next.
        engine_->frame(std::exchange(frameTime_, 1.0 / 60.0));
        tellNotices();
    }
    Engine& engine() { return *engine_; }
    // Writes the recording of the session so far.
    void writeRecording() {
        // Does nothing unless a recording was asked for. The scene data is hashed here, at the end
        // of the session, and a failed write is thrown for the caller to report.
        if (!recorder_) return;
        recorder_->setScenes(sceneDataHash(scenes_.string()));
        std::string error;
        if (!writeFileWhole(recordPath_.string(), recorder_->bytes(), error)) throw ScriptError(error);
    }

    // Tells each new notice for the player once on standard error, as the window
    // shows it, and traces it.
    void tellNotices() {
        // told_ counts the notices already shown, so calling this again prints only new ones. The
        // count and the backend both live through a restart, so old notices are not repeated by
        // the new engine.
        const std::vector<std::string>& notices = backend_.notices();
        for (; told_ < notices.size(); ++told_) {
            err_ << "homeguard sim: " << notices[told_] << '\n';
            engine_->traceWrite("notice", [&] { return Json({{"message", notices[told_]}}); });
        }
    }

    static const std::vector<Command> kCommands;

private:
    // Fetched on each use and not stored, because restart replaces the engine.
    Scene& scene() { return engine_->scene(); }
    void print(const Json& j) {
        out_ << j.dump() << '\n';
        out_.flush();
    }
    // Checks the whole count before the first frame, so a refused command runs none. Each frame is
    // a fixed sixtieth of a second, whatever the real time taken.
    void frames(long long n) {
        if (n < 0) throw ScriptError("a frame count cannot be negative");
        if (n > kMaxFrames) throw ScriptError("at most 1000000 frames a command, got " + std::to_string(n));
        for (long long i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
    }
    // Finds a class by name or throws, with the nearest known name as a hint when there is one.
    // The reference returned is never null, so callers use it unchecked.
    const ClassInfo& cls(const std::string& name) {
        const ClassInfo* c = engine_->registry().find(name);
        if (!c) {
            const std::string near = nearestName(name, engine_->registry().names());
            throw ScriptError("unknown class " + quotedName(name) + (near.empty() ? "" : " (did you mean " + quotedName(near) + "?)"));
        }
        return *c;
    }
    GameObject& object(const std::string& name, const std::string& className);
    // Resolves the object first and then its behaviour of that class; both lookups throw, so the
    // result is always usable. The class name matters to the object lookup too, because * picks an
    // object by its class.
    Behaviour& behaviour(const std::string& name, const std::string& className) {
        GameObject& o = object(name, className);
        Behaviour* b = o.behaviour(cls(className).name);
        if (!b) throw ScriptError(quotedName(name) + " has no " + className);
        return *b;
    }
    const FieldInfo& field(Behaviour& b, const std::string& name) {
        const FieldInfo* f = b.classInfo().field(name);
        if (!f) {
            // A class-wide value is not a field of the behaviour, so a script that asks for one
            // here is pointed to the static command.
            const bool isStatic = b.classInfo().staticField(name) != nullptr;
            throw ScriptError(b.classInfo().name + " has no field " + quotedName(name) +
                              (isStatic ? " (a class-wide value: use static)" : ""));
        }
        return *f;
    }

    using Args = std::vector<std::string>;
    void load(const Args& a);
    void framesCommand(const Args& a) { frames(integer(a[1], "the frame count")); }
    // The position of the finger id depends on the command: word 4 after touch down X Y, but word
    // 2 after touch up. Without it the finger is 0, the one that tap is documented to use.
    void run(const Args& a);
    // An optional last word names the finger, so several can be down at once.
    static FingerId finger(const Args& a, std::size_t at) { return a.size() > at ? integer(a[at], "the finger id") : 0; }
    void touchAt(const Args& a);
    void touchUp(const Args& a) { engine_->touchUp(finger(a, 2)); }
    void tap(const Args& a);
    void press(const Args& a);
    void tilt(const Args& a);
    void focusLost(const Args&) { engine_->focusLost(); }
    void call(const Args& a);
    void set(const Args& a);
    void get(const Args& a);
    void staticValue(const Args& a);
    void enable(const Args& a);
    void storeGet(const Args& a);
    void storeSetInt(const Args& a);
    void storeSetFloat(const Args& a);
    void storeDelete(const Args& a);
    // Escaped, so that a key damaged on disk is shown and the others are still listed.
    void storeKeys(const Args&) {
        Json keys = Json::array();
        for (const std::string& k : engine_->store().keys()) keys.push_back(escapedText(k));
        print({{"keys", keys}});
    }
    void count(const Args& a) { print({{"tag", a[1]}, {"count", scene().countTag(a[1])}}); }
    void objects(const Args& a);
    void time(const Args&);
    void timescale(const Args& a);
    void clock(const Args& a);
    void adOutcome(const Args& a);
    void adClose(const Args& a);
    void adState(const Args&);
    void purchaseOutcome(const Args& a);
    void purchaseCancel(const Args&);
    void purchaseState(const Args&);
    void restart(const Args&);
    void refuseRecorded(const char* what) const;

    std::ostream& out_;
    std::ostream& err_;
    // How many of the backend's notices have been told so far.
    std::size_t told_ = 0;
    Registry registry_;
    std::filesystem::path tempDir_;
    std::filesystem::path storePath_;
    std::filesystem::path scenes_;
    std::unique_ptr<Store> ownStore_;
    // Does not own: it points at ownStore_ or at a replay's store, which the caller must keep
    // alive longer than this object.
    Store* store_ = nullptr;
    std::unique_ptr<RecordingWriter> recorder_;
    std::filesystem::path recordPath_;
    // The length in seconds of the next replayed frame. Script frames do not use it.
    double frameTime_ = 1.0 / 60.0;
    std::filesystem::path tracePath_;
    std::FILE* traceFile_ = nullptr;
    std::unique_ptr<Trace> trace_;
    HeadlessBackend backend_;
    HouseAds ads_;
    HouseBilling billing_;  // outlives a restart, as a phone's store outlives the game
    EngineSetup setup_;
    std::unique_ptr<Engine> engine_;
};

// Every command a script may use; the README's table of them is checked against it.
// A new command is one row here and one member of Sim.
const std::vector<Command> Sim::kCommands = {
    {.usage = "load N", .help = "load scene N: creation steps now, first frames in the next frame",
     .range = "N from 0 to 2³¹ − 1", .beforeLoad = true, .run = &Sim::load},
    {.usage = "frames N", .help = "run N frames", .range = "N up to 1 000 000", .run = &Sim::framesCommand},
    {.usage = "run S", .help = "run ceil(S × 60) frames", .range = "S up to 10 000", .run = &Sim::run},
    {.usage = "touch down X Y [ID]", .help = "put finger ID (0 when left out) down at X Y, reference pixels",
     .range = "X and Y within ±100 000", .run = &Sim::touchAt},
    {.usage = "touch move X Y [ID]", .help = "move finger ID to X Y", .range = "X and Y within ±100 000", .run = &Sim::touchAt},
    {.usage = "touch up [ID]", .help = "lift finger ID", .run = &Sim::touchUp},
    {.usage = "tap X Y", .help = "finger 0 down at X Y for one frame, then up and one more frame",
     .range = "X and Y within ±100 000", .run = &Sim::tap},
    {.usage = "press OBJ", .help = "click the button on OBJ, as a tap on it would", .run = &Sim::press},
    {.usage = "tilt X Y Z", .help = "the accelerometer reading, in g", .range = "X, Y and Z within ±100", .run = &Sim::tilt},
    {.usage = "focus lost", .help = "the player leaves the game; frames after it are the return", .run = &Sim::focusLost},
    {.usage = "call OBJ CLASS HANDLER", .help = "call a handler without arguments", .recorded = true, .run = &Sim::call},
    {.usage = "set OBJ CLASS FIELD VALUE", .help = "set a field to a JSON value", .restIsValue = true, .recorded = true, .run = &Sim::set},
    {.usage = "get OBJ CLASS FIELD", .help = "read a field", .prints = true, .run = &Sim::get},
    {.usage = "static CLASS FIELD [VALUE]", .help = "read (or set, then read) a class-wide value", .prints = true,
     .restIsValue = true, .recorded = true, .run = &Sim::staticValue},
    {.usage = "enable OBJ CLASS BOOL", .help = "set a behaviour's enabled state", .recorded = true, .run = &Sim::enable},
    {.usage = "store get KEY", .help = "read a stored key", .prints = true, .beforeLoad = true, .run = &Sim::storeGet},
    {.usage = "store set-int KEY V", .help = "write an int", .range = "V a 32-bit int", .beforeLoad = true, .recorded = true, .run = &Sim::storeSetInt},
    {.usage = "store set-float KEY V", .help = "write a float", .range = "V within a float's range", .beforeLoad = true,
     .recorded = true, .run = &Sim::storeSetFloat},
    {.usage = "store delete KEY", .help = "delete a key", .beforeLoad = true, .recorded = true, .run = &Sim::storeDelete},
    {.usage = "store keys", .help = "list the stored keys", .prints = true, .beforeLoad = true, .run = &Sim::storeKeys},
    {.usage = "count TAG", .help = "count the live objects with a tag", .prints = true, .run = &Sim::count},
    {.usage = "objects [TAG]", .help = "list the live objects (with a tag)", .prints = true, .run = &Sim::objects},
    {.usage = "time", .help = "game time, time scale and frame", .prints = true, .run = &Sim::time},
    {.usage = "timescale V", .help = "set the time scale, as game code would", .range = "V from 0 to 100", .recorded = true, .run = &Sim::timescale},
    {.usage = "clock DATE", .help = "set the device's clock to a local date (and time), as the player could",
     .range = "DATE YYYY-MM-DD or YYYY-MM-DDTHH:MM, from 1970", .beforeLoad = true, .recorded = true, .run = &Sim::clock},
    {.usage = "ad load KIND", .help = "interstitial or rewarded loads load from now on", .beforeLoad = true, .recorded = true, .run = &Sim::adOutcome},
    {.usage = "ad fail KIND", .help = "its loads fail from now on", .beforeLoad = true, .recorded = true, .run = &Sim::adOutcome},
    {.usage = "ad hold KIND", .help = "its loads stay loading from now on", .beforeLoad = true, .recorded = true, .run = &Sim::adOutcome},
    {.usage = "ad close", .help = "close the ad on screen at once", .beforeLoad = true, .run = &Sim::adClose},
    {.usage = "ad watch", .help = "run the ad on screen to its end, then close it", .beforeLoad = true, .run = &Sim::adClose},
    {.usage = "ad state", .help = "the ads and the one on screen", .prints = true, .beforeLoad = true, .run = &Sim::adState},
    {.usage = "purchase ok", .help = "confirm the purchase sheet, paid at once; with no sheet, pay the pending purchases",
     .beforeLoad = true, .run = &Sim::purchaseOutcome},
    {.usage = "purchase hold", .help = "confirm the purchase sheet, its payment left pending", .beforeLoad = true,
     .run = &Sim::purchaseOutcome},
    {.usage = "purchase fail", .help = "confirm the purchase sheet, its payment refused; with no sheet, refuse the pending ones",
     .beforeLoad = true, .run = &Sim::purchaseOutcome},
    {.usage = "purchase cancel", .help = "cancel the purchase sheet", .beforeLoad = true, .run = &Sim::purchaseCancel},
    {.usage = "purchase state", .help = "the sheet on screen and the unfinished purchases", .prints = true, .beforeLoad = true,
     .run = &Sim::purchaseState},
    {.usage = "restart", .help = "close the game (its store committed) and start it again, nothing loaded; ads and purchases go on",
     .beforeLoad = true, .run = &Sim::restart},
};

// Accepts four forms of name: a plain name for a scene object, @name for a template, and * or @*
// for the only live object or template that carries the class. The class name counts only for the
// star forms. It throws when nothing fits, so the reference is always good.
GameObject& Sim::object(const std::string& name, const std::string& className) {
    if (name == "*" || name == "@*") {
        const bool templ = name == "@*";
        // Passing through cls refuses a misspelt class with its hint, instead of reporting that 0
        // objects carry it.
        const std::string c = cls(className).name;
        std::vector<GameObject*> found;
        if (templ) {
            for (GameObject* t : scene().templates())
                if (t->behaviour(c)) found.push_back(t);
        } else {
            for (Handle h : scene().objects())
                if (GameObject* o = scene().get(h); o && o->behaviour(c)) found.push_back(o);
        }
        // None and several are both refused, since picking one of several would make the script
        // depend on the order of the objects.
        if (found.size() != 1)
            throw ScriptError(std::to_string(found.size()) + (templ ? " templates" : " live objects") + " carry " + c +
                              ", " + quotedName(name) + " needs exactly one");
        return *found.front();
    }
    if (name.rfind('@', 0) == 0) {
        // The lookup takes the name without its @, while the message keeps the name as the script
        // wrote it.
        if (GameObject* t = scene().findTemplate(name.substr(1))) return *t;
        throw ScriptError("no template named " + quotedName(name));
    }
    if (GameObject* o = scene().find(name)) return *o;
    // Inactive objects are still scene objects a script may inspect or wake.
    for (Handle h : scene().objects())
        if (GameObject* o = scene().get(h); o && o->name() == name) return *o;
    throw ScriptError("no scene object named " + quotedName(name));
}

// Runs one script line. The line is matched to a row of kCommands, its word count is checked
// against that row's usage, and only then is the member called. Blank lines and pure comments do
// nothing. A replay sends its recorded lines through here too.
void Sim::execute(const std::string& raw) {
    const std::string line = withoutComment(raw);
    std::vector<std::string> a = split(line);
    if (a.empty()) return;
    // The command whose name the line starts with, the longest name winning.
    const Command* found = nullptr;
    Form form;
    std::string forms;  // every form of the first word, for a line that fits none
    // Goes through the whole table without stopping at the first match, so that the longest name
    // wins and forms gathers each usage that shares the first word. A bare store, for example,
    // matches no full name and gets all the store commands as its usage message.
    for (const Command& c : kCommands) {
        Form f = formOf(c);
        if (f.name.front() != a[0]) continue;
        forms += (forms.empty() ? "" : " | ") + std::string(c.usage);
        if (f.name.size() <= a.size() && std::equal(f.name.begin(), f.name.end(), a.begin()) &&
            (!found || f.name.size() > form.name.size()))
            found = &c, form = std::move(f);
    }
    if (forms.empty()) throw ScriptError("unknown command " + quotedName(a[0]));
    if (!found) throw ScriptError("usage: " + forms);
    // A negative scene index means that no scene is loaded yet; only rows marked beforeLoad may
    // run then.
    if (!found->beforeLoad && engine_->sceneIndex() < 0) throw ScriptError("nothing is loaded yet: start the script with load N");
    // The most words a line may have. For set OBJ CLASS FIELD VALUE that is 1 + 4 = 5, so the
    // second split leaves the first four words alone and gives the whole rest to VALUE.
    const std::size_t words = form.name.size() + form.most;
    if (found->restIsValue) a = split(line, words);
    // This check is what lets the command members index their words directly: required ones are
    // present, and only the optional ones need a look at the size.
    if (a.size() < form.name.size() + form.least || a.size() > words) throw ScriptError("usage: " + std::string(found->usage));
    (this->*found->run)(a);
    // A class-wide value only read changes nothing.
    const bool changed = found->recorded && !(a[0] == "static" && a.size() < words);
    // Added only after the command has returned, so one that threw is not recorded. The text kept
    // is the line without its comment.
    if (recorder_ && changed) recorder_->add({.kind = RecordedKind::Command, .text = line});
}

// Brings one recorded event back at the point between frames where the replay now stands. Inputs
// go straight to the engine, while recorded commands go through execute. An event that can no
// longer take effect as recorded throws, because playing on would give a different game.
void Sim::apply(const RecordedEvent& e) {
    switch (e.kind) {
        case RecordedKind::TouchDown: engine_->touchDown(e.position, e.finger); break;
        case RecordedKind::TouchMove: engine_->touchMove(e.position, e.finger); break;
        case RecordedKind::TouchUp: engine_->touchUp(e.finger); break;
        case RecordedKind::Tilt: engine_->setAcceleration(e.tilt); break;
        case RecordedKind::FocusLost: engine_->focusLost(); break;
        case RecordedKind::Screen:
            // For this kind of event, position carries the screen's size and not a point on it.
            backend_.setScreenSize(e.position);
            backend_.setSafeInsets(e.insets, e.insetTop, e.insetBottom);
            break;
        case RecordedKind::Load:
            try {
                engine_->dispatch([&] { engine_->loadSceneNow(static_cast<int>(e.index)); });
            } catch (const LoadError& error) {
                throw ScriptError(error.what());
            }
            break;
        case RecordedKind::Press: {
            // The button must be found and pressable, with no ad in the way. Ignoring a press that
            // fails would let the replay drift from the recording unnoticed.
            GameObject* o = scene().find(e.text);
            if (!o || engine_->adOnScreen() || !engine_->press(*o))
                throw ScriptError("the button " + quotedName(e.text) + " cannot be pressed here, as it was when recorded");
            break;
        }
        case RecordedKind::AdClose:
            if (!ads_.close()) throw ScriptError("no ad is on screen to close, as one was when recorded");
            break;
        case RecordedKind::Command: {
            // Only the changes a recording holds: frames and inputs are the recording's own.
            const std::vector<std::string> words = split(e.text);
            // Matches only rows marked recorded, by the words of their name. A line such as set A
            // B f 1 passes, while frames 10 is refused, since extra frames would shift the events
            // that follow.
            const auto holds = [&](const Command& c) {
                const Form f = formOf(c);
                return c.recorded && f.name.size() <= words.size() && std::equal(f.name.begin(), f.name.end(), words.begin());
            };
            if (std::none_of(kCommands.begin(), kCommands.end(), holds))
                throw ScriptError("a recording holds no such command: " + quotedName(e.text));
            // Goes through the usual checks again. Nothing is recorded a second time, because
            // replayRecording builds its Sim without a recorder.
            execute(e.text);
            break;
        }
        // Held until the next replayFrame, which uses it once.
        case RecordedKind::FrameTime: frameTime_ = e.seconds; break;
        case RecordedKind::End: break;
    }
    // Covers notices raised by the event itself, before any further frame runs.
    tellNotices();
}

void Sim::load(const Args& a) {
    const long long n = integer(a[1], "the scene index");
    // Checked before the cast, since the engine takes an int and a larger number would turn into
    // another index.
    if (n < 0 || n > std::numeric_limits<int>::max()) throw ScriptError("no scene has the build index " + a[1]);
    try {
        engine_->dispatch([&] { engine_->loadSceneNow(static_cast<int>(n)); });
    } catch (const LoadError& e) {
        throw ScriptError(e.what());
    }
}

void Sim::run(const Args& a) {
    const double s = number(a[1], "the seconds");
    if (s < 0) throw ScriptError("seconds cannot be negative");
    if (s > kMaxRunSeconds) throw ScriptError("seconds must be at most 10000, got " + a[1]);
    // Rounds up to whole frames: 0.5 seconds is 30 frames, and 0.51 seconds is 30.6 and so 31. The
    // tiny subtraction keeps a product that lands a hair above a whole number from costing an
    // extra frame.
    frames(static_cast<long long>(std::ceil(s * 60.0 - 1e-9)));
}

void Sim::touchAt(const Args& a) {
    // Both coordinates are checked before the engine hears anything. The table sends only down and
    // move here, so whatever is not down is a move.
    const Vec2 p{bounded(a[2], "X", kMaxTouchPixels), bounded(a[3], "Y", kMaxTouchPixels)};
    if (a[1] == "down") engine_->touchDown(p, finger(a, 4));
    else engine_->touchMove(p, finger(a, 4));
}

// The frame between down and up lets the game see the finger on the screen, and the frame after
// lets it see the finger gone. A tap therefore moves the game on by two frames.
void Sim::tap(const Args& a) {
    engine_->touchDown({bounded(a[1], "X", kMaxTouchPixels), bounded(a[2], "Y", kMaxTouchPixels)});
    frames(1);
    engine_->touchUp();
    frames(1);
}

void Sim::press(const Args& a) {
    // Finds active objects only, unlike the object lookup of the other commands. The ad and the
    // purchase sheet are tested before the button, so that the message names what is really
    // blocking the input.
    GameObject* o = scene().find(a[1]);
    if (!o) throw ScriptError("no active scene object named " + quotedName(a[1]));
    if (engine_->adOnScreen()) throw ScriptError("an ad is on screen: the game takes no input (ad close, ad watch)");
    if (engine_->purchaseSheet()) throw ScriptError("a purchase sheet is on screen: the game takes no input (purchase ok, purchase cancel)");
    if (!engine_->press(*o)) throw ScriptError(quotedName(a[1]) + " has no button that can be pressed now");
}

void Sim::tilt(const Args& a) {
    engine_->setAcceleration({bounded(a[1], "X", kMaxTiltG), bounded(a[2], "Y", kMaxTiltG), bounded(a[3], "Z", kMaxTiltG)});
}

void Sim::call(const Args& a) {
    // The handler is looked up before the object, so a wrong handler name is reported first, with
    // the nearest one as a hint. Nothing is called until both are known.
    const ClassInfo& info = cls(a[2]);
    const HandlerInfo* h = info.handler(a[3]);
    if (!h) {
        const std::string near = nearestName(a[3], info.handlerNames());
        throw ScriptError(info.name + " has no handler " + quotedName(a[3]) + (near.empty() ? "" : " (did you mean " + quotedName(near) + "?)"));
    }
    GameObject& o = behaviour(a[1], a[2]).object();
    engine_->dispatch([&] { scene().call(o, info, *h); });
}

void Sim::set(const Args& a) {
    Behaviour& b = behaviour(a[1], a[2]);
    const FieldInfo& f = field(b, a[3]);
    LiveNames names(scene());
    // Parsed before the engine is involved, so malformed JSON leaves the field alone. A value that
    // parses but does not suit the field fails later, in decode, and is reported with the class
    // and field names.
    const Json v = parseValue(a[4]);
    try {
        engine_->dispatch([&] {
            f.decode(b, v, names);
            // Tells the behaviour that its field has changed. It runs in the same dispatch, right
            // after the decode, and is skipped if the decode throws.
            b.onFieldWritten();
        });
    } catch (const FieldError& e) {
        throw ScriptError(b.classInfo().name + "." + a[3] + ": " + e.what());
    }
}

void Sim::get(const Args& a) {
    Behaviour& b = behaviour(a[1], a[2]);
    const FieldInfo& f = field(b, a[3]);
    // Lets a field that refers to an object or template be written out as a name.
    LiveNames names(scene());
    Json value;
    f.encode(b, value, names);
    print({{"value", value}});
}

void Sim::staticValue(const Args& a) {
    const ClassInfo& info = cls(a[1]);
    const StaticInfo* s = info.staticField(a[2]);
    if (!s) throw ScriptError(info.name + " has no class-wide value " + quotedName(a[2]));
    LiveNames names(scene());
    // Four words mean that a value was given. The value is read back below in either case, so the
    // command prints one line whether it sets or only reads.
    if (a.size() == 4) {
        const Json v = parseValue(a[3]);
        try {
            engine_->dispatch([&] { s->decode(v, names); });
        } catch (const FieldError& e) {
            throw ScriptError(info.name + "." + a[2] + ": " + e.what());
        }
    }
    Json value;
    s->encode(value, names);
    print({{"value", value}});
}

void Sim::enable(const Args& a) {
    // The word is checked first, because the comparison further down would take anything other
    // than true as false.
    if (a[3] != "true" && a[3] != "false") throw ScriptError("expected true or false, got " + quotedName(a[3]));
    Behaviour& b = behaviour(a[1], a[2]);
    engine_->dispatch([&] { b.setEnabled(a[3] == "true"); });
}

void Sim::storeGet(const Args& a) {
    const std::string key = keyArg(a[2]);
    const auto v = engine_->store().get(key);
    // A key that is not stored is no error: its type and value stay null, which a script can tell
    // apart from a stored 0.
    Json j = {{"key", key}, {"type", nullptr}, {"value", nullptr}};
    if (v && v->type == StoredType::Int) j["type"] = "int", j["value"] = v->i;
    if (v && v->type == StoredType::Float) j["type"] = "float", j["value"] = v->f;
    print(j);
}

void Sim::storeSetInt(const Args& a) {
    const long long v = integer(a[3], "the value");
    // Checked on the long long, before the cast to 32 bits could change the value: 2147483647
    // passes and 2147483648 is refused.
    if (v < INT32_MIN || v > INT32_MAX) throw ScriptError("the value does not fit a 32-bit int: " + a[3]);
    engine_->dispatch([&] { engine_->store().setInt(keyArg(a[2]), static_cast<std::int32_t>(v)); });
}

void Sim::storeSetFloat(const Args& a) {
    // The limit is the largest float, so the narrowing cannot overflow to infinity.
    const float v = bounded(a[3], "the value", std::numeric_limits<float>::max());
    engine_->dispatch([&] { engine_->store().setFloat(keyArg(a[2]), v); });
}

void Sim::storeDelete(const Args& a) {
    engine_->dispatch([&] { engine_->store().deleteKey(keyArg(a[2])); });
}

void Sim::objects(const Args& a) {
    // Handles that no longer lead to an object are skipped. A tag, when given, must match exactly;
    // inactive objects are listed too, with active set to false.
    Json list = Json::array();
    for (Handle h : scene().objects()) {
        const GameObject* o = scene().get(h);
        if (!o || (a.size() == 2 && o->tag() != a[1])) continue;
        const Vec3 p = o->position();
        list.push_back({{"name", o->name()}, {"tag", o->tag()}, {"x", p.x}, {"y", p.y}, {"active", o->activeInHierarchy()}});
    }
    print({{"objects", list}});
}

void Sim::time(const Args&) {
    // Rounded to a millionth of a second, so that the small errors of adding up frames do not show
    // in the output.
    print({{"game", std::round(engine_->gameTime() * 1e6) / 1e6}, {"scale", engine_->timeScale()}, {"frame", engine_->frameCount()}});
}

void Sim::timescale(const Args& a) {
    const double v = number(a[1], "the time scale");
    if (v < 0) throw ScriptError("the time scale cannot be negative");
    // Compared as a double, before the cast to the float that the engine takes.
    if (v > Engine::kMaxTimeScale) throw ScriptError("the time scale must be at most 100, got " + a[1]);
    engine_->dispatch([&] { engine_->setTimeScale(static_cast<float>(v)); });
}

void Sim::clock(const Args& a) {
    // Parsed before the clock is touched, so a bad date leaves it as it was.
    const std::optional<long long> at = DeviceClock::parseLocal(a[1].c_str());
    if (!at) throw ScriptError("expected a date YYYY-MM-DD or YYYY-MM-DDTHH:MM, got " + quotedName(a[1]));
    DeviceClock::set(at);
}

AdKind adKind(const std::string& s) {
    if (s == "interstitial") return AdKind::Interstitial;
    if (s == "rewarded") return AdKind::Rewarded;
    throw ScriptError("expected interstitial or rewarded, got " + quotedName(s));
}

void Sim::adOutcome(const Args& a) {
    const std::string& op = a[1];
    // The table lets only load, fail and hold through, so the last case stands for hold.
    ads_.setOutcome(adKind(a[2]), op == "load" ? AdOutcome::Load : op == "fail" ? AdOutcome::Fail : AdOutcome::Hold);
}

void Sim::adClose(const Args& a) {
    // A copy taken before any frames run, so the remaining time used below is the one at the start
    // of the command.
    const std::optional<AdPanel> panel = ads_.panel();
    if (!panel) throw ScriptError("no ad is on screen");
    // Watching: the countdown runs out on the frame clock (a rewarded ad earns its reward), then the close.
    if (a[1] == "watch") frames(static_cast<long long>(std::ceil(panel->remaining * 60.0 - 1e-6)));
    ads_.close();
    // Added here because neither ad row is marked recorded. Coming after the countdown frames, the
    // event falls on the frame where the ad closed; ad close and ad watch both leave this same
    // event behind.
    if (recorder_) recorder_->add({.kind = RecordedKind::AdClose});
    frames(1);
}

// A recording holds inputs, not the billing service's answers: a replay could not play them back.
void Sim::refuseRecorded(const char* what) const {
    if (recorder_) throw ScriptError(std::string(what) + " cannot be recorded (--record): a replay could not play it back");
}

void Sim::purchaseOutcome(const Args& a) {
    // Refused before the payment is touched, so a recorded session stays free of purchases that
    // its replay would lack.
    refuseRecorded("purchase");
    const PaymentOutcome outcome = a[1] == "ok" ? PaymentOutcome::Ok : a[1] == "hold" ? PaymentOutcome::Hold : PaymentOutcome::Fail;
    // confirm returns false when it had nothing to act on. Holding needs a sheet on screen, while
    // ok and fail can also settle pending purchases, hence the two messages.
    if (!billing_.confirm(outcome))
        throw ScriptError(outcome == PaymentOutcome::Hold ? "no purchase sheet is on screen" : "no purchase sheet is on screen and none is pending");
    frames(1);
}

void Sim::purchaseCancel(const Args&) {
    refuseRecorded("purchase");
    if (!billing_.cancel()) throw ScriptError("no purchase sheet is on screen");
    // One frame runs so that the next command finds the game after the cancellation, as
    // purchaseOutcome does after a payment.
    frames(1);
}

void Sim::purchaseState(const Args&) {
    Json list = Json::array();
    for (const HouseBilling::PurchaseState& p : billing_.purchases())
        list.push_back({{"id", p.id}, {"product", p.product}, {"state", p.state}});
    // Stays null when no sheet is up, so the printed line has the same keys either way.
    Json sheet = nullptr;
    if (const std::optional<PurchaseSheet> s = billing_.sheet())
        sheet = {{"product", s->product.id}, {"title", s->product.title}, {"price", s->product.price}};
    print({{"sheet", sheet}, {"purchases", list}});
}

void Sim::restart(const Args&) {
    refuseRecorded("restart");
    // The old engine must be gone before the new one starts on the same store. Assigning directly
    // would build the second while the first still existed.
    engine_.reset();
    engine_ = std::make_unique<Engine>(setup_);
    tellNotices();
}

void Sim::adState(const Args&) {
    Json list = Json::array();
    for (const HouseAds::AdState& s : ads_.ads())
        list.push_back({{"ad", s.ad}, {"kind", adKindName(s.kind)}, {"unit", s.unit}, {"state", s.state}});
    // null while no ad is on screen; the remaining seconds are rounded to a millionth, like the
    // game time.
    Json screen = nullptr;
    if (const std::optional<AdPanel> panel = ads_.panel())
        screen = {{"kind", adKindName(panel->kind)}, {"remaining", std::round(panel->remaining * 1e6) / 1e6},
                  {"closable", panel->closable}};
    print({{"screen", screen}, {"waiting", ads_.waiting()}, {"ads", list}});
}

// The longest line a script may have: a command and its JSON value take far less, and
// a file without line ends (a device of zeros) must not fill the memory.
constexpr std::size_t kMaxScriptLine = 64 * 1024;

// What reading a line came to. End means that no text was left, and a last line without a line end
// still counts as Read.
enum class ScriptLine { Read, End, TooLong, Unreadable };

// Takes characters straight from the stream's buffer, so that the length can be limited while
// reading and a read error told apart from the end. The line end is dropped, and a carriage return
// before it stays for split to discard as a space.
ScriptLine readScriptLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return in.bad() ? ScriptLine::Unreadable : ScriptLine::End;
    for (;;) {
        int c = 0;
        try {
            c = buffer->sbumpc();
        } catch (const std::exception&) {
            return ScriptLine::Unreadable;
        }
        if (c == std::char_traits<char>::eof()) {
            // Marks the stream as ended, so the call after a last line without a line end returns
            // End through the check at the top.
            in.setstate(std::ios::eofbit);
            return line.empty() ? ScriptLine::End : ScriptLine::Read;
        }
        if (c == '\n') return ScriptLine::Read;
        // A line of exactly 65536 characters is still accepted; the next character makes it too
        // long. The rest is not read, since the caller stops the run.
        if (line.size() == kMaxScriptLine) return ScriptLine::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

// Plays a recording on a store that already holds its starting values, then hands the live engine
// to done. Failures on the way become a RecordingError that names the event or the frame, and done
// is then not called. The engine is valid only during that call, as it is destroyed on return.
void replayRecording(const Recording& recording, const SimOptions& options, Store& store,
                     const std::function<void(Engine&)>& done) {
    // What the script printed is not the replay's to say; its summary is.
    std::ostringstream quiet;
    SimOptions o = options;
    o.seed = recording.start.seed;
    // A replay must not record itself, even if the options ask for it. The seed comes from the
    // recording for the same reason that the store does: the run has to start alike.
    o.record.reset();
    std::unique_ptr<Sim> sim;
    try {
        sim = std::make_unique<Sim>(o, quiet, quiet, &store);
    } catch (const std::exception& e) {
        throw RecordingError(e.what());
    }
    std::uint64_t frame = 0;
    std::size_t number = 0;
    for (const RecordedEvent& e : recording.events) {
        ++number;
        try {
            // An event marked frame 3 comes after three frames have run and before the fourth.
            // Several events with the same number are applied in their recorded order with no
            // frame between them.
            for (; frame < e.frame; ++frame) sim->replayFrame();
            sim->apply(e);
        } catch (const std::exception& error) {
            throw RecordingError("event " + std::to_string(number) + " (" + recordedKindName(e.kind) + " at frame " +
                                 std::to_string(e.frame) + "): " + error.what());
        }
        // Emptied after each event, so that the unused output of a long recording does not pile up
        // in memory.
        quiet.str({});
    }
    try {
        // Plays the frames after the last event, up to the recorded length. frame counts those
        // finished, so the one that failed is frame + 1.
        for (; frame < recording.frames; ++frame) sim->replayFrame();
    } catch (const std::exception& error) {
        throw RecordingError("frame " + std::to_string(frame + 1) + ": " + error.what());
    }
    done(sim->engine());
}

// Runs a script to its end and returns 0, or 2 at the first failure, after one message on err.
// Trace and recording are completed only once the script has ended well, so a failing line leaves
// no recording written.
int runSim(const SimOptions& options, std::istream& script, std::ostream& out, std::ostream& err) {
    std::unique_ptr<Sim> sim;
    try {
        sim = std::make_unique<Sim>(options, out, err);
    } catch (const std::exception& e) {
        err << "homeguard sim: " << e.what() << '\n';
        return 2;
    }
    std::string line;
    long long number = 0;
    for (;;) {
        const ScriptLine read = readScriptLine(script, line);
        if (read == ScriptLine::End) break;
        // Counts blank and comment lines too, so the number in a message matches the line in the
        // script.
        ++number;
        try {
            if (read == ScriptLine::TooLong)
                throw ScriptError("longer than " + std::to_string(kMaxScriptLine) + " bytes: a script line is one command");
            if (read == ScriptLine::Unreadable) throw ScriptError("the script cannot be read");
            sim->execute(line);
            sim->tellNotices();
        } catch (const std::exception& e) {
            // Notices raised by the failing command are told before its error, in the order in
            // which they happened.
            sim->tellNotices();
            err << "line " << number << ": " << e.what() << '\n';
            return 2;
        }
    }
    // A trace that did not reach its file is a lost run, not a finished one.
    if (const std::string lost = sim->finishTrace(); !lost.empty()) {
        err << "homeguard sim: " << lost << '\n';
        return 2;
    }
    try {
        sim->writeRecording();
    } catch (const std::exception& e) {
        err << "homeguard sim: " << e.what() << '\n';
        return 2;
    }
    return 0;
}

std::vector<SimCommandInfo> simCommands() {
    std::vector<SimCommandInfo> list;
    // Built from the same table that execute uses, so a new row shows up here without further
    // work.
    for (const Command& c : Sim::kCommands) list.push_back({c.usage, c.help, c.range, c.prints});
    return list;
}

void printSimCommands(std::ostream& out) {
    out << "\nScript commands, one a line (# starts a comment; => prints one line of JSON):\n";
    for (const Command& c : Sim::kCommands) {
        std::string usage = std::string(c.usage) + (c.prints ? " =>" : "");
        // Pads the usage to 31 characters so that the help texts line up. A usage of 31 or more
        // gets a single space instead, so the two never touch.
        usage.resize(std::max<std::size_t>(usage.size() + 1, 31), ' ');
        out << "  " << usage << c.help;
        if (!c.range.empty()) out << " (" << c.range << ")";
        out << '\n';
    }
}

}  // namespace hg::app
