#include "app/sim.hpp"

#include <cmath>
#include <limits>
#include <cstdio>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "game/game_registry.hpp"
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

std::vector<std::string> split(const std::string& line, std::size_t limit = 0) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (limit && out.size() + 1 == limit) {
            std::size_t end = line.find_last_not_of(" \t\r");
            out.push_back(line.substr(i, end - i + 1));
            break;
        }
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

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
constexpr double kMaxRunSeconds = 10000.0;

long long integer(const std::string& s, const char* what) {
    try {
        std::size_t used = 0;
        const long long v = std::stoll(s, &used);
        if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string("expected an integer for ") + what + ", got " + quotedName(s));
}

Json parseValue(const std::string& text) {
    try {
        return parseDataText(text, "the value");
    } catch (const DataFileError& e) {
        throw ScriptError(e.what());
    }
}

// Store keys may be written bare or as a JSON string (for keys with spaces).
std::string keyArg(const std::string& s) {
    if (!s.empty() && s.front() == '"') {
        const Json j = parseValue(s);
        if (j.is_string()) return j.get<std::string>();
    }
    return s;
}

// Names of the live scene, for field values set and read by the script.
class LiveNames final : public Resolver {
public:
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

class Sim {
public:
    Sim(const SimOptions& options, std::ostream& out, std::ostream& err) : out_(out), err_(err) {
        if (options.store) {
            storePath_ = *options.store;
        } else {
            std::random_device rd;
            tempDir_ = std::filesystem::temp_directory_path() / ("homeguard-sim-" + std::to_string(rd()) + std::to_string(rd()));
            std::filesystem::create_directories(tempDir_);
            storePath_ = tempDir_ / "progress.db";
        }
        store_ = std::make_unique<SqliteStore>(storePath_);
        if (options.trace) {
            traceFile_ = std::fopen(options.trace->string().c_str(), "w");
            if (!traceFile_) throw ScriptError("cannot write the trace file " + options.trace->string());
            trace_ = std::make_unique<Trace>(traceFile_);
        }
        game::registerGame(registry_);
        const EngineSetup setup{
            .registry = &registry_,
            .store = store_.get(),
            .backend = &backend_,
            .ads = &ads_,
            .scenesDir = options.scenes,
            .seed = options.seed,
            .trace = trace_.get()};
        engine_ = std::make_unique<Engine>(setup);
        tellNotices();
    }

    ~Sim() {
        engine_.reset();
        store_.reset();
        if (traceFile_) std::fclose(traceFile_);
        if (!tempDir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(tempDir_, ignored);
        }
    }

    void execute(const std::string& line);

    // Tells each new notice for the player once on standard error, as the window
    // shows it, and traces it.
    void tellNotices() {
        const std::vector<std::string>& notices = backend_.notices();
        for (; told_ < notices.size(); ++told_) {
            err_ << "homeguard sim: " << notices[told_] << '\n';
            engine_->traceWrite("notice", [&] { return Json({{"message", notices[told_]}}); });
        }
    }

private:
    Scene& scene() { return engine_->scene(); }
    void print(const Json& j) {
        out_ << j.dump() << '\n';
        out_.flush();
    }
    void needArgs(const std::vector<std::string>& a, std::size_t n, const char* usage) {
        if (a.size() != n) throw ScriptError(std::string("usage: ") + usage);
    }
    void frames(long long n) {
        if (n < 0) throw ScriptError("a frame count cannot be negative");
        if (n > kMaxFrames) throw ScriptError("at most 1000000 frames a command, got " + std::to_string(n));
        for (long long i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
    }
    const ClassInfo& cls(const std::string& name) {
        const ClassInfo* c = engine_->registry().find(name);
        if (!c) {
            const std::string near = nearestName(name, engine_->registry().names());
            throw ScriptError("unknown class " + quotedName(name) + (near.empty() ? "" : " (did you mean " + quotedName(near) + "?)"));
        }
        return *c;
    }
    GameObject& object(const std::string& name, const std::string& className);
    Behaviour& behaviour(const std::string& name, const std::string& className) {
        GameObject& o = object(name, className);
        Behaviour* b = o.behaviour(cls(className).name);
        if (!b) throw ScriptError(quotedName(name) + " has no " + className);
        return *b;
    }
    void store(const std::vector<std::string>& a);
    void ad(const std::vector<std::string>& a);

    std::ostream& out_;
    std::ostream& err_;
    std::size_t told_ = 0;
    Registry registry_;
    std::filesystem::path tempDir_;
    std::filesystem::path storePath_;
    std::unique_ptr<Store> store_;
    std::FILE* traceFile_ = nullptr;
    std::unique_ptr<Trace> trace_;
    HeadlessBackend backend_;
    HouseAds ads_;
    std::unique_ptr<Engine> engine_;
};

GameObject& Sim::object(const std::string& name, const std::string& className) {
    if (name == "*" || name == "@*") {
        const bool templ = name == "@*";
        const std::string c = cls(className).name;
        std::vector<GameObject*> found;
        if (templ) {
            for (GameObject* t : scene().templates())
                if (t->behaviour(c)) found.push_back(t);
        } else {
            for (Handle h : scene().objects())
                if (GameObject* o = scene().get(h); o && o->behaviour(c)) found.push_back(o);
        }
        if (found.size() != 1)
            throw ScriptError(std::to_string(found.size()) + (templ ? " templates" : " live objects") + " carry " + c +
                              ", " + quotedName(name) + " needs exactly one");
        return *found.front();
    }
    if (name.rfind('@', 0) == 0) {
        if (GameObject* t = scene().findTemplate(name.substr(1))) return *t;
        throw ScriptError("no template named " + quotedName(name));
    }
    if (GameObject* o = scene().find(name)) return *o;
    // Inactive objects are still scene objects a script may inspect or wake.
    for (Handle h : scene().objects())
        if (GameObject* o = scene().get(h); o && o->name() == name) return *o;
    throw ScriptError("no scene object named " + quotedName(name));
}

void Sim::store(const std::vector<std::string>& a) {
    if (a.size() < 2) throw ScriptError("usage: store get|set-int|set-float|delete|keys ...");
    Store& s = engine_->store();
    const std::string& op = a[1];
    if (op == "keys") {
        needArgs(a, 2, "store keys");
        print({{"keys", s.keys()}});
    } else if (op == "get") {
        needArgs(a, 3, "store get KEY");
        const std::string key = keyArg(a[2]);
        const auto v = s.get(key);
        Json j = {{"key", key}, {"type", nullptr}, {"value", nullptr}};
        if (v && v->type == StoredType::Int) j["type"] = "int", j["value"] = v->i;
        if (v && v->type == StoredType::Float) j["type"] = "float", j["value"] = v->f;
        print(j);
    } else if (op == "set-int") {
        needArgs(a, 4, "store set-int KEY V");
        const long long v = integer(a[3], "the value");
        if (v < INT32_MIN || v > INT32_MAX) throw ScriptError("the value does not fit a 32-bit int: " + a[3]);
        engine_->dispatch([&] { s.setInt(keyArg(a[2]), static_cast<std::int32_t>(v)); });
    } else if (op == "set-float") {
        needArgs(a, 4, "store set-float KEY V");
        const float v = bounded(a[3], "the value", std::numeric_limits<float>::max());
        engine_->dispatch([&] { s.setFloat(keyArg(a[2]), v); });
    } else if (op == "delete") {
        needArgs(a, 3, "store delete KEY");
        engine_->dispatch([&] { s.deleteKey(keyArg(a[2])); });
    } else {
        throw ScriptError("unknown store command " + quotedName(op) + " (get, set-int, set-float, delete, keys)");
    }
}

AdKind adKind(const std::string& s) {
    if (s == "interstitial") return AdKind::Interstitial;
    if (s == "rewarded") return AdKind::Rewarded;
    throw ScriptError("expected interstitial or rewarded, got " + quotedName(s));
}

void Sim::ad(const std::vector<std::string>& a) {
    const std::string op = a.size() >= 2 ? a[1] : "";
    if (op == "load" || op == "fail" || op == "hold") {
        needArgs(a, 3, "ad load|fail|hold interstitial|rewarded");
        ads_.setOutcome(adKind(a[2]), op == "load" ? AdOutcome::Load : op == "fail" ? AdOutcome::Fail : AdOutcome::Hold);
    } else if (op == "close" || op == "watch") {
        needArgs(a, 2, op == "close" ? "ad close" : "ad watch");
        const std::optional<AdPanel> panel = ads_.panel();
        if (!panel) throw ScriptError("no ad is on screen");
        // Watching: the countdown runs out on the frame clock (a rewarded ad earns its reward), then the close.
        if (op == "watch") frames(static_cast<long long>(std::ceil(panel->remaining * 60.0 - 1e-6)));
        ads_.close();
        frames(1);
    } else if (op == "state") {
        needArgs(a, 2, "ad state");
        Json list = Json::array();
        for (const HouseAds::AdState& s : ads_.ads())
            list.push_back({{"ad", s.ad}, {"kind", adKindName(s.kind)}, {"unit", s.unit}, {"state", s.state}});
        Json screen = nullptr;
        if (const std::optional<AdPanel> panel = ads_.panel())
            screen = {{"kind", adKindName(panel->kind)}, {"remaining", std::round(panel->remaining * 1e6) / 1e6},
                      {"closable", panel->closable}};
        print({{"screen", screen}, {"waiting", ads_.waiting()}, {"ads", list}});
    } else {
        throw ScriptError("usage: ad load|fail|hold KIND, ad close, ad watch, ad state");
    }
}

void Sim::execute(const std::string& raw) {
    std::string line = raw.substr(0, raw.find('#'));
    std::vector<std::string> a = split(line);
    if (a.empty()) return;
    const std::string c = a[0];
    const bool loaded = engine_->sceneIndex() >= 0;
    if (c != "load" && c != "store" && c != "ad" && !loaded) throw ScriptError("nothing is loaded yet: start the script with load N");

    if (c == "load") {
        needArgs(a, 2, "load N");
        const long long n = integer(a[1], "the scene index");
        if (n < 0 || n > std::numeric_limits<int>::max()) throw ScriptError("no scene has the build index " + a[1]);
        try {
            engine_->dispatch([&] { engine_->loadSceneNow(static_cast<int>(n)); });
        } catch (const LoadError& e) {
            throw ScriptError(e.what());
        }
    } else if (c == "frames") {
        needArgs(a, 2, "frames N");
        frames(integer(a[1], "the frame count"));
    } else if (c == "run") {
        needArgs(a, 2, "run S");
        const double s = number(a[1], "the seconds");
        if (s < 0) throw ScriptError("seconds cannot be negative");
        if (s > kMaxRunSeconds) throw ScriptError("seconds must be at most 10000, got " + a[1]);
        frames(static_cast<long long>(std::ceil(s * 60.0 - 1e-9)));
    } else if (c == "touch") {
        // An optional last word names the finger, so several can be down at once.
        const auto finger = [&](std::size_t at) -> FingerId { return a.size() > at ? integer(a[at], "the finger id") : 0; };
        if (a.size() >= 2 && a[1] == "up" && a.size() <= 3) {
            engine_->touchUp(finger(2));
        } else if ((a.size() == 4 || a.size() == 5) && (a[1] == "down" || a[1] == "move")) {
            const Vec2 p{bounded(a[2], "X", kMaxTouchPixels), bounded(a[3], "Y", kMaxTouchPixels)};
            if (a[1] == "down") engine_->touchDown(p, finger(4));
            else engine_->touchMove(p, finger(4));
        } else {
            throw ScriptError("usage: touch down X Y [ID] | touch move X Y [ID] | touch up [ID]");
        }
    } else if (c == "tap") {
        needArgs(a, 3, "tap X Y");
        engine_->touchDown({bounded(a[1], "X", kMaxTouchPixels), bounded(a[2], "Y", kMaxTouchPixels)});
        frames(1);
        engine_->touchUp();
        frames(1);
    } else if (c == "press") {
        needArgs(a, 2, "press OBJ");
        GameObject* o = scene().find(a[1]);
        if (!o) throw ScriptError("no active scene object named " + quotedName(a[1]));
        if (engine_->adOnScreen()) throw ScriptError("an ad is on screen: the game takes no input (ad close, ad watch)");
        if (!engine_->press(*o)) throw ScriptError(quotedName(a[1]) + " has no button that can be pressed now");
    } else if (c == "focus") {
        if (a.size() != 2 || a[1] != "lost") throw ScriptError("usage: focus lost");
        engine_->focusLost();
    } else if (c == "tilt") {
        needArgs(a, 4, "tilt X Y Z");
        engine_->setAcceleration(
            {bounded(a[1], "X", kMaxTiltG), bounded(a[2], "Y", kMaxTiltG), bounded(a[3], "Z", kMaxTiltG)});
    } else if (c == "call") {
        needArgs(a, 4, "call OBJ CLASS HANDLER");
        const ClassInfo& info = cls(a[2]);
        const HandlerInfo* h = info.handler(a[3]);
        if (!h) {
            const std::string near = nearestName(a[3], info.handlerNames());
            throw ScriptError(info.name + " has no handler " + quotedName(a[3]) + (near.empty() ? "" : " (did you mean " + quotedName(near) + "?)"));
        }
        GameObject& o = behaviour(a[1], a[2]).object();
        engine_->dispatch([&] { scene().call(o, info, *h); });
    } else if (c == "set" || c == "get") {
        a = split(line, c == "set" ? 5 : 0);
        if (c == "set") needArgs(a, 5, "set OBJ CLASS FIELD VALUE");
        else needArgs(a, 4, "get OBJ CLASS FIELD");
        Behaviour& b = behaviour(a[1], a[2]);
        const FieldInfo* f = b.classInfo().field(a[3]);
        if (!f) {
            const bool isStatic = b.classInfo().staticField(a[3]) != nullptr;
            throw ScriptError(b.classInfo().name + " has no field " + quotedName(a[3]) +
                              (isStatic ? " (a class-wide value: use static)" : ""));
        }
        LiveNames names(scene());
        if (c == "get") {
            Json value;
            f->encode(b, value, names);
            print({{"value", value}});
        } else {
            const Json v = parseValue(a[4]);
            try {
                engine_->dispatch([&] {
                    f->decode(b, v, names);
                    b.onFieldWritten();
                });
            } catch (const FieldError& e) {
                throw ScriptError(b.classInfo().name + "." + a[3] + ": " + e.what());
            }
        }
    } else if (c == "static") {
        a = split(line, 4);
        if (a.size() != 3 && a.size() != 4) throw ScriptError("usage: static CLASS FIELD [VALUE]");
        const ClassInfo& info = cls(a[1]);
        const StaticInfo* s = info.staticField(a[2]);
        if (!s) throw ScriptError(info.name + " has no class-wide value " + quotedName(a[2]));
        LiveNames names(scene());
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
    } else if (c == "enable") {
        needArgs(a, 4, "enable OBJ CLASS BOOL");
        if (a[3] != "true" && a[3] != "false") throw ScriptError("expected true or false, got " + quotedName(a[3]));
        Behaviour& b = behaviour(a[1], a[2]);
        engine_->dispatch([&] { b.setEnabled(a[3] == "true"); });
    } else if (c == "store") {
        store(a);
    } else if (c == "ad") {
        ad(a);
    } else if (c == "count") {
        needArgs(a, 2, "count TAG");
        print({{"tag", a[1]}, {"count", scene().countTag(a[1])}});
    } else if (c == "objects") {
        if (a.size() > 2) throw ScriptError("usage: objects [TAG]");
        Json list = Json::array();
        for (Handle h : scene().objects()) {
            const GameObject* o = scene().get(h);
            if (!o || (a.size() == 2 && o->tag() != a[1])) continue;
            const Vec3 p = o->position();
            list.push_back({{"name", o->name()}, {"tag", o->tag()}, {"x", p.x}, {"y", p.y}, {"active", o->activeInHierarchy()}});
        }
        print({{"objects", list}});
    } else if (c == "time") {
        needArgs(a, 1, "time");
        print({{"game", std::round(engine_->gameTime() * 1e6) / 1e6}, {"scale", engine_->timeScale()}, {"frame", engine_->frameCount()}});
    } else if (c == "timescale") {
        needArgs(a, 2, "timescale V");
        const double v = number(a[1], "the time scale");
        if (v < 0) throw ScriptError("the time scale cannot be negative");
        if (v > Engine::kMaxTimeScale) throw ScriptError("the time scale must be at most 100, got " + a[1]);
        engine_->dispatch([&] { engine_->setTimeScale(static_cast<float>(v)); });
    } else {
        throw ScriptError("unknown command " + quotedName(c));
    }
}

}  // namespace

int runSim(const SimOptions& options, std::istream& script, std::ostream& out, std::ostream& err) {
    std::unique_ptr<Sim> sim;
    try {
        sim = std::make_unique<Sim>(options, out, err);
    } catch (const std::exception& e) {
        err << "homeguard sim: " << e.what() << '\n';
        return 2;
    }
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        try {
            sim->execute(line);
            sim->tellNotices();
        } catch (const std::exception& e) {
            sim->tellNotices();
            err << "line " << number << ": " << e.what() << '\n';
            return 2;
        }
    }
    return 0;
}

}  // namespace hg::app
