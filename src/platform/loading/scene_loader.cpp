/*
 * Turns a scene's text and the files it includes into game objects, holding them staged until the
 * names, fields and calls in them have been checked. The calls come in the order stage, commit,
 * create: stage reads and builds, commit puts the result into the scene, create starts the new
 * objects. Inside stage, pending_ carries the raw entries and staged_ the behaviours whose fields
 * still wait, because a field may name an object declared later or in another file. The small
 * readers throw FieldError, which the loader turns into a LoadError with file and place. On a
 * LoadError, stage puts class-wide values back and drops the staged objects.
 */
#include "platform/loading/scene_loader.hpp"

#include <cmath>
#include <map>
#include <set>

#include "platform/loading/data_file.hpp"
#include "platform/engine.hpp"
#include "platform/core/scene.hpp"

namespace hg {

// One top-level entry of "objects" or "templates", kept from collect until the clicks are bound.
// The JSON is a copy, since the parsed file it came from is gone once collect returns. `object`
// stays null until build has made the object.
struct SceneLoader::Pending {
    Json entry;
    std::string file;
    std::string where;
    bool asTemplate;
    bool extend;
    // Each extension keeps the file it came from, so a mistake in it is reported there and not in
    // the file that declares the object.
    std::vector<std::pair<Json, std::string>> extensions;  // entry, file
    GameObject* object = nullptr;
};

// A behaviour that already sits on its object but whose fields are still raw JSON. Entries of one
// object tree stand next to each other in staged_, which decodeFields relies on to gather a tree's
// names once.
struct SceneLoader::Staged {
    GameObject* object;
    Behaviour* behaviour;
    Json fields;
    std::string where;
    std::string file;
};

namespace {

std::string quoted(const std::string& s) { return quotedName(s); }

// Gives an empty string when no candidate is near enough, so callers can append it to any message
// without testing.
std::string suggestion(const std::string& name, const std::vector<std::string>& candidates) {
    const std::string near = nearestName(name, candidates);
    return near.empty() ? "" : " (did you mean " + quoted(near) + "?)";
}

// The error changes type here because stage undoes its work on a LoadError only. The message goes
// over unchanged, as it already names file, line and column.
Json parseText(const std::string& text, const std::string& file) {
    try {
        return parseDataText(text, file);
    } catch (const DataFileError& e) {
        throw LoadError(e.what());
    }
}

// An include names a file inside the folder of the scene that includes it: scene
// data never reaches the rest of the machine.
std::filesystem::path includedFile(const std::filesystem::path& scene, const std::string& name, std::string& why) {
    namespace fs = std::filesystem;
    const fs::path relative(name);
    // An absolute name must be refused before the join below: appending a path with a root to the
    // folder would replace the folder altogether.
    if (name.empty() || relative.has_root_path()) {
        why = "an include is a path relative to the scene's folder, not " + quoted(name);
        return {};
    }
    std::error_code error;
    // A scene given as a bare file name has an empty parent path, so "." stands for its folder.
    // Both paths are made canonical, so ".." and symbolic links are resolved before they are
    // compared.
    const fs::path folder = fs::weakly_canonical(scene.parent_path().empty() ? "." : scene.parent_path(), error);
    const fs::path file = fs::weakly_canonical(folder / relative, error);
    // The comparison goes by path component, not by character. With the folder /data/scene, the
    // file /data/scene2/a.json shares the leading text but differs at the component "scene2", so
    // it is refused. A file inside the folder runs through all of the folder's components first.
    if (error || std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first != folder.end()) {
        why = quoted(name) + " lies outside the scene's folder";
        return {};
    }
    return file;
}

// Takes "#rrggbb", "#rrggbbaa" or a list of three or four numbers; alpha is 1 when it is left out.
// Any other form falls through both branches to the one error at the end, so a new form needs its
// own return.
Color parseColor(const Json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digits are checked before any conversion, because stoi would accept a sign or a
        // space and throw an error of its own on other letters.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Reads the two hex digits at i, past the '#' at 0. For "#ff8000", byte(1) is 255/255
            // = 1, byte(3) is 128/255, about 0.502, and byte(5) is 0.
            auto byte = [&s](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        bool numbers = true;
        for (const auto& c : j) numbers = numbers && c.is_number();
        if (numbers) {
            const Color c{floatFromJson(j[0]), floatFromJson(j[1]), floatFromJson(j[2]), j.size() == 4 ? floatFromJson(j[3]) : 1.0f};
            // Only the list form needs a range check: two hex digits give at most 255/255, so the
            // text form cannot leave 0 to 1.
            checkRange(j, {0.0, 1.0});
            return c;
        }
    }
    throw FieldError("expected a colour \"#rrggbb\" or [r, g, b, a], got " + describeJson(j));
}

// An animator's names, each with what it shows: one look or a list of looks.
std::map<std::string, std::vector<Show>> parseShows(const Json& j) {
    if (!j.is_object()) throw FieldError("expected an object of names and what each shows, got " + describeJson(j));
    std::vector<std::string> looks;
    for (const auto& [n, s] : showNames()) looks.push_back(n);
    std::map<std::string, std::vector<Show>> out;
    for (const auto& [name, value] : j.items()) {
        // A single look is wrapped into a list of one, so both forms go through the same loop and
        // the same error.
        const Json list = value.is_array() ? value : Json::array({value});
        // The entry is made before the loop, so a name with an empty list is still kept, with no
        // looks, instead of vanishing.
        std::vector<Show>& shows = out[name];
        for (const Json& e : list) {
            const std::optional<Show> show = e.is_string() ? showNamed(e.get<std::string>()) : std::nullopt;
            if (!show) {
                std::string all;
                for (const auto& n : looks) all += (all.empty() ? "" : ", ") + n;
                throw FieldError(name + ": expected one of " + all + ", got " + describeJson(e) +
                                 (e.is_string() ? suggestion(e.get<std::string>(), looks) : ""));
            }
            shows.push_back(*show);
        }
    }
    return out;
}

// Reads the keys of one part, each with an exact type, and refuses keys it does not know.
class PartReader {
public:
    // Keeps references to the JSON and the resolver, so both must outlive the reader. That is why
    // callers use it as one chained expression over values they hold themselves.
    PartReader(const Json& j, std::string where, Resolver& r) : j_(j), where_(std::move(where)), r_(r) {
        if (!j.is_object()) throw FieldError(where_ + ": expected an object, got " + describeJson(j));
    }
    // Every number of the value must lie within `range` (the documented one, or what the world holds).
    template <class T>
    PartReader& read(const char* key, T& out, Range range = {}) {
        // The key is noted even when the data leaves it out, since done() takes this list as the
        // keys that are allowed. A missing key leaves `out` as it was, so the default the caller
        // put there stands.
        known_.emplace_back(key);
        if (const auto it = j_.find(key); it != j_.end())
            guarded(key, [&] { out = decodeWithin<T>(out, *it, r_, range); });
        return *this;
    }
    PartReader& color(const char* key, Color& out) {
        known_.emplace_back(key);
        if (const auto it = j_.find(key); it != j_.end()) guarded(key, [&] { out = parseColor(*it); });
        return *this;
    }
    PartReader& shows(const char* key, std::map<std::string, std::vector<Show>>& out) {
        known_.emplace_back(key);
        if (const auto it = j_.find(key); it != j_.end()) guarded(key, [&] { out = parseShows(*it); });
        return *this;
    }
    template <class E>
    PartReader& choice(const char* key, E& out, const std::map<std::string, E>& options) {
        known_.emplace_back(key);
        const auto it = j_.find(key);
        if (it == j_.end()) return *this;
        // The options come from a map, so an error lists them in alphabetical order: dynamic,
        // moved, static for a body's kind.
        std::vector<std::string> names;
        for (const auto& [n, v] : options) names.push_back(n);
        guarded(key, [&] {
            if (it->is_string())
                if (const auto o = options.find(it->template get<std::string>()); o != options.end()) {
                    out = o->second;
                    return;
                }
            std::string list;
            for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
            throw FieldError("expected one of " + list + ", got " + describeJson(*it));
        });
        return *this;
    }
    // Must come last in a chain, as it knows only the keys read before it. Without this call a
    // misspelt key would be ignored and the default used in silence.
    void done() const {
        for (const auto& [k, v] : j_.items())
            if (std::find(known_.begin(), known_.end(), k) == known_.end())
                throw FieldError(where_ + ": unknown key " + quoted(k) + suggestion(k, known_));
    }

private:
    // Puts the place in front of an error, for example objects["Ball"].body.radius. Callers
    // therefore pass the caught message to fail with an empty place, or it would appear twice.
    template <class F>
    void guarded(const char* key, F&& f) {
        try {
            f();
        } catch (const FieldError& e) {
            throw FieldError(where_ + "." + key + ": " + e.what());
        }
    }
    const Json& j_;
    std::string where_;
    Resolver& r_;
    std::vector<std::string> known_;
};

// The ranges scene data's parts must keep (docs/scene-format.md gives them). Sizes give
// Box2D an area it can take (it stops the game on a shape of almost none) and the
// renderer a drawing it can afford; places and turns stay where floats still resolve a
// thousandth of a unit and a turn.
constexpr Range kPlace{-kWorldReach, kWorldReach};
// Degrees, ten full turns each way.
constexpr Range kTurn{-3600.0, 3600.0};
// Negative values are allowed, which mirrors an object.
constexpr Range kScale{-10.0, 10.0};
constexpr Range kBodySize{0.001, 100.0};
constexpr Range kOffset{-100.0, 100.0};
// Some mass for every body: Box2D's inverse of a mass almost nothing is beyond a float.
constexpr Range kDensity{0.001, kFieldReach};
constexpr Range kDamping{0.0, 1000.0};
// Zero is allowed, unlike for a body: a sprite of no size draws nothing, but makes no shape for
// Box2D.
constexpr Range kSpriteSize{0.0, 20.0};
constexpr Range kFraction{0.0, 1.0};
constexpr Range kPitch{0.1, 4.0};
constexpr Range kCameraSize{0.1, 100.0};
// Stops short of 0 and 180 degrees, where the tangent of half the angle is zero or without bound
// and a perspective view cannot be formed.
constexpr Range kFieldOfView{1.0, 179.0};
constexpr Range kPixels{-10000.0, 10000.0};
constexpr Range kPixelSize{0.0, 10000.0};
constexpr Range kFontSize{1.0, 400.0};

// A group is a bit of Box2D's 16-bit filter: anything outside would shift past it.
void checkContactGroups(const BodyPart& b, const std::string& where) {
    const auto check = [&](int g, const std::string& at) {
        if (g < 0 || g >= BodyPart::kContactGroups)
            throw FieldError(where + "." + at + ": expected a group from 0 to " +
                             std::to_string(BodyPart::kContactGroups - 1) + ", got " + std::to_string(g));
    };
    // The body's own group and those it meets go through the same test. For the list, the index
    // goes into the place, so a bad third entry is reported as contactsWith[2].
    check(b.contactGroup, "contactGroup");
    for (std::size_t i = 0; i < b.contactsWith.size(); ++i)
        check(b.contactsWith[i], "contactsWith[" + std::to_string(i) + "]");
}

// Visits an object and everything below it.
template <class F>
void eachInTree(const Scene& scene, const GameObject& root, const F& f) {
    // The root is visited before what is below it, and callers fill name maps with emplace, which
    // keeps the first entry. So when a name occurs twice in a tree, the one met first from the top
    // is the one found.
    f(root);
    for (Handle c : root.children())
        if (const GameObject* child = scene.get(c)) eachInTree(scene, *child, f);
}

// Used to build the place of a child before buildObject has checked it, so it must cope with an
// entry of any type. The "?" shows up only in the error that refuses such an entry.
std::string childName(const Json& entry) {
    return entry.is_object() && entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : "?";
}

// Parts are plain data: no references, so they read without names.
class NoNames final : public Resolver {
public:
    // Parts are read during build, before the scene's names are gathered, so a lookup here could
    // not give a right answer; throwing makes a reference in a part a plain error.
    Handle object(const std::string&) override { throw FieldError("no object references here"); }
    Handle templ(const std::string&) override { throw FieldError("no template references here"); }
    Binding binding(const Json&) override { throw FieldError("no bindings here"); }
    Json nameOf(Handle) const override { return nullptr; }
    Json bindingJson(const Binding&) const override { return nullptr; }
};

}  // namespace

// Names of the scene being loaded, plus the persistent objects that stay.
class SceneLoader::Names final : public Resolver {
public:
    Names(const Engine& engine, const Scene& scene) : engine_(engine), scene_(scene) {}
    // Objects and templates have separate maps, so one name may be used for both. In a binding, a
    // leading "@" chooses the template.
    std::map<std::string, Handle> objects;
    std::map<std::string, Handle> templates;

    // Objects of the tree being read come first: a template may name its own parts,
    // and each copy then refers to its own.
    std::map<std::string, Handle> local;

    // The suggestion on failure is taken from the scene's objects and leaves out the names of the
    // local tree.
    Handle object(const std::string& name) override {
        if (const auto it = local.find(name); it != local.end()) return it->second;
        if (const auto it = objects.find(name); it != objects.end()) return it->second;
        throw FieldError("no scene object named " + quoted(name) + suggestion(name, keys(objects)));
    }
    // A binding passes the name without its "@", and the message puts it back so that it reads as
    // the data does.
    Handle templ(const std::string& name) override {
        if (const auto it = templates.find(name); it != templates.end()) return it->second;
        throw FieldError("no template named " + quoted("@" + name) + suggestion(name, keys(templates)));
    }
    // Resolves an {object, class, handler} entry in full while loading, so a wrong name stops the
    // load and not a click much later. All three keys are required and no other is taken.
    Binding binding(const Json& entry) override {
        if (!entry.is_object()) throw FieldError("expected {object, class, handler}, got " + describeJson(entry));
        for (const auto& [k, v] : entry.items())
            if (k != "object" && k != "class" && k != "handler")
                throw FieldError("unknown key " + quoted(k) + " in a binding");
        for (const char* k : {"object", "class", "handler"})
            if (!entry.contains(k) || !entry[k].is_string()) throw FieldError(std::string("binding needs a string \"") + k + "\"");
        const std::string target = entry["object"].get<std::string>();
        Binding b;
        // "@Ball" looks up the template Ball, "Ball" an object. The target has to be set before
        // the call below, which checks the class on that very object.
        b.target = target.rfind('@', 0) == 0 ? templ(target.substr(1)) : object(target);
        // Fills b.handler through the last argument and keeps a pointer to the class's entry, so
        // the registry must outlive the binding.
        b.cls = &handlerOn(target, b.target, entry["class"].get<std::string>(), entry["handler"].get<std::string>(),
                           b.handler);
        return b;
    }
    // A behaviour needed on the object a reference field names.
    void need(const Json& named, const FieldNeed& n) {
        // The value is a field read back as JSON, and anything but a string means that the field
        // names no object. A need with a handler is checked like a wired event; one without asks
        // only that the class is there.
        if (!named.is_string()) throw FieldError("names no object; it must name one carrying " + std::string(n.cls));
        const std::string name = named.get<std::string>();
        const Handle target = object(name);
        if (n.handler) {
            const HandlerInfo* handler = nullptr;
            handlerOn(name, target, n.cls, n.handler, handler);
            return;
        }
        const GameObject* o = scene_.get(target);
        if (o && !o->behaviour(n.cls)) throw FieldError("object " + quoted(name) + " has no " + n.cls);
    }
    // A class's call on a named object: checked as a wired event to the same handler would be.
    void call(const NamedCall& c) {
        // Looks among the scene's objects only and passes over the local names, because the name
        // is fixed in the class and means the same object whichever tree the behaviour sits in.
        const std::string name = c.object;
        const auto it = objects.find(name);
        if (it == objects.end()) throw FieldError("no scene object named " + quoted(name) + suggestion(name, keys(objects)));
        const HandlerInfo* handler = nullptr;
        handlerOn(name, it->second, c.cls, c.handler, handler);
    }
    Json nameOf(Handle h) const override { return scene_.referenceName(h); }
    Json bindingJson(const Binding& b) const override { return scene_.bindingJson(b); }

private:
    // The handler of `cls` on the object `name` (at `target`), or a FieldError naming what is wrong.
    const ClassInfo& handlerOn(const std::string& name, Handle target, const std::string& cls, const std::string& handler,
                               const HandlerInfo*& out) const {
        // The checks run from the general to the particular: the class exists, it has the handler,
        // and the object carries the class. Each step needs the one before it, and each error
        // suggests names from its own set.
        const ClassInfo* info = engine_.registry().find(cls);
        if (!info) throw FieldError("unknown class " + quoted(cls) + suggestion(cls, engine_.registry().names()));
        out = info->handler(handler);
        if (!out)
            throw FieldError("class " + cls + " has no handler " + quoted(handler) + suggestion(handler, info->handlerNames()));
        const GameObject* o = scene_.get(target);
        // The suggestion comes from the classes this object has, not from the whole registry, so
        // it points at something that could really be wired.
        if (o && !o->behaviour(cls)) {
            std::vector<std::string> present;
            for (const auto& b : o->behaviours()) present.push_back(b->classInfo().name);
            throw FieldError("object " + quoted(name) + " has no " + cls + suggestion(cls, present));
        }
        return *info;
    }
    static std::vector<std::string> keys(const std::map<std::string, Handle>& m) {
        std::vector<std::string> out;
        for (const auto& [k, v] : m) out.push_back(k);
        return out;
    }
    const Engine& engine_;
    const Scene& scene_;
};

SceneLoader::SceneLoader(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}

// Drops the staged objects unless commit has run. After a failed stage this is the second call for
// the same load, so discardStaged must accept having nothing left to drop.
SceneLoader::~SceneLoader() {
    if (!staged_ok_) scene_.discardStaged();
}

// Must not return: callers go on to use the pointer or value they have just found wrong, as in `if
// (!info) fail(...)` followed by *info. An empty `where` leaves out the place, for messages that
// already carry it.
void SceneLoader::fail(const std::string& file, const std::string& where, const std::string& what) const {
    throw LoadError(file + ": " + (where.empty() ? "" : where + ": ") + what);
}

// The steps depend on each other. Handles exist only after build, so names are gathered after it;
// fields are decoded before checkCalls, which reads them back; class-wide values change last, so a
// mistake found earlier has not touched them.
void SceneLoader::stage(const std::string& text, const std::string& source) {
    try {
        collect(parseText(text, source), source, false);
        build();
        Names names(engine_, scene_);
        // Persistent objects go in first, and emplace keeps the first entry, so a name shared with
        // an object of the new scene leads to the persistent one.
        for (const Handle h : scene_.objects())
            if (const GameObject* o = scene_.get(h); o && o->persistent()) names.objects.emplace(o->name(), h);
        for (const Pending& p : pending_) {
            // Only a template's root can be named from outside, whereas an object is entered with
            // everything below it. A template's inner parts are reachable through the local names
            // while its own fields are decoded.
            if (p.asTemplate)
                names.templates.emplace(p.object->name(), p.object->handle());
            else
                eachInTree(scene_, *p.object, [&](const GameObject& o) { names.objects.emplace(o.name(), o.handle()); });
        }
        decodeFields(names);
        checkCalls(names);
        applyStatics(names);
    } catch (const LoadError&) {
        // A failure before applyStatics finds nothing saved, and this call then does nothing.
        restoreStatics();
        scene_.discardStaged();
        throw;
    }
}

// Gathers and checks only the outline; what is inside an entry is looked at in build. A scene's
// own entries come before those of its includes, which follow in the order listed, and pending_
// keeps that order.
void SceneLoader::collect(const Json& root, const std::filesystem::path& file, bool fragment) {
    const std::string f = file.string();
    if (!root.is_object()) fail(f, "", "expected a scene object {\"objects\": [...]}, got " + describeJson(root));
    std::vector<std::string> known = {"objects", "templates", "statics", "ads"};
    // An included file may not include others, so the recursion ends after one level. A scene that
    // includes itself is refused too, because its "include" key is unknown when it is read as a
    // fragment.
    if (!fragment) known.insert(known.end(), {"include", "mixer"});
    for (const auto& [k, v] : root.items())
        if (std::find(known.begin(), known.end(), k) == known.end())
            fail(f, "", "unknown key " + quoted(k) + suggestion(k, known));

    for (const char* list : {"objects", "templates"}) {
        if (!root.contains(list)) continue;
        const Json& items = root[list];
        if (!items.is_array()) fail(f, list, "expected a list, got " + describeJson(items));
        const bool asTemplate = std::string(list) == "templates";
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Json& entry = items[i];
            // Until the name is known the place is given by index, as in objects[3]; after this
            // check by name, which is easier to find in a long file.
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
                fail(f, std::string(list) + "[" + std::to_string(i) + "]", "an object needs a string \"name\"");
            const std::string name = entry["name"].get<std::string>();
            const std::string where = std::string(list) + "[" + quoted(name) + "]";
            const auto extend = entry.find("extend");
            if (extend != entry.end() && !extend->is_boolean()) fail(f, where + ".extend", "expected true or false");
            pending_.push_back({entry, f, where, asTemplate, extend != entry.end() && extend->get<bool>(), {}, nullptr});
        }
    }
    if (root.contains("statics")) {
        const Json& statics = root["statics"];
        if (!statics.is_object()) fail(f, "statics", "expected {\"Class\": {\"field\": value}}, got " + describeJson(statics));
        for (const auto& [cls, fields] : statics.items()) {
            if (!fields.is_object()) fail(f, "statics." + cls, "expected an object, got " + describeJson(fields));
            for (const auto& [field, value] : fields.items()) {
                // Class and field are joined with a dot here and split again in applyStatics.
                // staticFiles_ runs alongside with the same index, so the two must grow together.
                statics_.push_back({cls + "." + field, value});
                staticFiles_.push_back(f);
            }
        }
    }
    if (root.contains("mixer")) {
        const Json& m = root["mixer"];
        if (!m.is_object() || !m.contains("exposed") || !m["exposed"].is_string() || m.size() != 1)
            fail(f, "mixer", "expected {\"exposed\": \"name\"}, got " + describeJson(m));
        exposed_ = m["exposed"].get<std::string>();
    }
    if (root.contains("ads")) {
        // One section is allowed over the scene and all its includes together, since a second one
        // would otherwise replace the first without a word.
        if (ads_) fail(f, "ads", "a second \"ads\" section in one scene");
        ads_ = readAdSettings(root["ads"], f);
    }
    if (root.contains("include")) {
        const Json& inc = root["include"];
        if (!inc.is_array()) fail(f, "include", "expected a list of files, got " + describeJson(inc));
        for (std::size_t i = 0; i < inc.size(); ++i) {
            if (!inc[i].is_string()) fail(f, "include[" + std::to_string(i) + "]", "expected a file name, got " + describeJson(inc[i]));
            const std::string name = inc[i].get<std::string>();
            // Two paths for one file: `found` is the canonical one that is opened, while `part`
            // keeps the spelling of the data and is used in messages.
            const std::filesystem::path part = file.parent_path() / name;
            std::string why;
            const std::filesystem::path found = includedFile(file, name, why);
            if (found.empty()) fail(f, "include[" + std::to_string(i) + "]", why);
            std::string text;
            try {
                text = readDataFile(found);
            } catch (const DataFileError& e) {
                fail(f, "include[" + std::to_string(i) + "]", std::string("cannot read ") + e.what());
            }
            collect(parseText(text, part.string()), part, true);
        }
    }
}

AdSettings SceneLoader::readAdSettings(const Json& j, const std::string& file) const {
    AdSettings settings;
    // Start from the defaults, so a key left out keeps its value through the reader and the copy
    // back below.
    float seconds[3] = {static_cast<float>(settings.loadSeconds), static_cast<float>(settings.interstitialSeconds),
                        static_cast<float>(settings.rewardedSeconds)};
    static const char* const keys[3] = {"loadSeconds", "interstitialSeconds", "rewardedSeconds"};
    try {
        NoNames none;
        PartReader(j, "ads", none).read(keys[0], seconds[0]).read(keys[1], seconds[1]).read(keys[2], seconds[2]).read("tips", settings.tips).done();
    } catch (const FieldError& e) {
        fail(file, "", e.what());
    }
    // The reads above give no range, so the lower bound is held here. Zero seconds is accepted.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(seconds[i]) || seconds[i] < 0.0f)
            fail(file, std::string("ads.") + keys[i], "expected seconds, 0 or more, got " + describeJson(j.at(keys[i])));
    settings.loadSeconds = seconds[0];
    settings.interstitialSeconds = seconds[1];
    settings.rewardedSeconds = seconds[2];
    return settings;
}

// Settles which entries count before making any object: entries of survivors are dropped, the rest
// split into declarations and extensions, extensions attached to their object, and only then is
// everything built. A wrong or doubled name is thus found while nothing is staged yet.
void SceneLoader::build() {
    // A persistent object that survived an earlier load of this scene carries on in
    // place of the new one, so such an object exists once, however often its scene loads.
    // It may have been made persistent by its data or by its own behaviour.
    std::set<std::string> survivors;
    // Only persistent objects without a parent count, and not those already being removed: taking
    // one of these for a survivor would leave the scene with no such object once it is gone.
    for (const Handle h : scene_.objects())
        if (const GameObject* o = scene_.get(h); o && o->persistent() && !o->parent() && !o->removing())
            survivors.insert(o->name());
    const auto survives = [&](const Pending& p) {
        return !p.asTemplate && survivors.count(p.entry["name"].get<std::string>());
    };
    // Found in a pass of its own, because an extension may be listed before the declaration it
    // belongs to, and the loop below moves entries out of pending_.
    std::set<std::string> carriedOn;
    for (const Pending& p : pending_)
        if (!p.extend && survives(p)) carriedOn.insert(p.entry["name"].get<std::string>());
    // Extensions join the object they extend, wherever it was declared.
    std::vector<Pending> declared;
    std::vector<Pending> extensions;
    for (Pending& p : pending_) {
        // Drops the declaration and also its extensions, so a surviving object is not given its
        // added behaviours again. An extension of a survivor that no file declares is not in
        // carriedOn; it stays and fails below like any extension without a declaration.
        if (!p.asTemplate && carriedOn.count(p.entry["name"].get<std::string>())) continue;
        (p.extend ? extensions : declared).push_back(std::move(p));
    }
    // Indexed by asTemplate: 0 holds object names, 1 template names. Only top-level names must be
    // unique; children are not checked here.
    std::set<std::string> names[2];
    for (const Pending& p : declared)
        if (!names[p.asTemplate].insert(p.entry["name"].get<std::string>()).second)
            fail(p.file, p.where, "a second " + std::string(p.asTemplate ? "template" : "object") + " of this name");
    for (Pending& e : extensions) {
        const std::string name = e.entry["name"].get<std::string>();
        // Kind and name must both match, so an extension under "templates" cannot reach an object
        // of the same name.
        auto it = std::find_if(declared.begin(), declared.end(), [&](const Pending& d) {
            return d.asTemplate == e.asTemplate && d.entry["name"] == name;
        });
        if (it == declared.end()) fail(e.file, e.where, "extends " + quoted(name) + ", which no file of the scene declares");
        it->extensions.push_back({e.entry, e.file});
    }
    pending_ = std::move(declared);

    // An object is built with its own behaviours and children first and its extensions after,
    // within the same turn of the loop. That keeps the tree's behaviours together in staged_ and
    // puts added children behind the declared ones.
    for (Pending& p : pending_) {
        p.object = &buildObject(p.entry, p.where, p.file, nullptr, p.asTemplate);
        for (const auto& [entry, file] : p.extensions) {
            // Other keys are refused, as they would have to override what the declaration says.
            // The error gives the extension's file with the object's place.
            for (const auto& [k, v] : entry.items())
                if (k != "name" && k != "extend" && k != "behaviours" && k != "children")
                    fail(file, p.where, "an extension adds only \"behaviours\" and \"children\", not " + quoted(k));
            if (entry.contains("behaviours")) addBehaviours(*p.object, entry["behaviours"], p.where, file);
            if (entry.contains("children")) buildChildren(entry["children"], p.where, file, *p.object, p.asTemplate);
        }
    }
}

// Stages one object and, through buildChildren, all below it. The object enters the staging area
// before its keys are checked, which is fine because a failure throws and stage then drops all
// that is staged.
GameObject& SceneLoader::buildObject(const Json& entry, const std::string& where, const std::string& file,
                                     GameObject* parent, bool asTemplate) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        fail(file, where, "an object needs a string \"name\"");
    GameObject& o = scene_.stage(entry["name"].get<std::string>(), parent, asTemplate);
    // "extend" has to be known here, because a top-level entry with "extend": false is an ordinary
    // declaration.
    static const std::vector<std::string> keys = {"name", "extend", "tag", "position", "rotation", "scale", "active",
                                                  "persistent", "body", "sprite", "animator", "audio", "camera", "ui",
                                                  "behaviours", "children"};
    for (const auto& [k, v] : entry.items())
        if (std::find(keys.begin(), keys.end(), k) == keys.end())
            fail(file, where, "unknown key " + quoted(k) + suggestion(k, keys));
    try {
        NoNames none;
        std::string tag = o.tag();
        Vec3 position{};
        float rotation = 0.0f;
        Vec2 scale{1.0f, 1.0f};
        bool active = true;
        bool persistent = false;
        // A copy of the plain keys alone. The reader's done() is not called on it, as the keys of
        // the whole entry were already checked above.
        Json base = Json::object();
        for (const char* k : {"tag", "position", "rotation", "scale", "active", "persistent"})
            if (entry.contains(k)) base[k] = entry[k];
        PartReader(base, where, none)
            .read("tag", tag)
            .read("position", position, kPlace)
            .read("rotation", rotation, kTurn)
            .read("scale", scale, kScale)
            .read("active", active)
            .read("persistent", persistent);
        o.setTag(tag);
        o.setLocalPosition(position);
        o.setRotation(rotation);
        o.setLocalScale(scale);
        o.setActive(active);
        o.setPersistent(persistent);
        readParts(o, entry, where);
    } catch (const FieldError& e) {
        fail(file, "", e.what());
    }
    // Behaviours are only created here; their fields wait for decodeFields. An object's own come
    // before those of its children, so they are staged from the top of the tree down.
    if (entry.contains("behaviours")) addBehaviours(o, entry["behaviours"], where, file);
    if (entry.contains("children")) buildChildren(entry["children"], where, file, o, asTemplate);
    return o;
}

void SceneLoader::buildChildren(const Json& children, const std::string& where, const std::string& file,
                                GameObject& parent, bool asTemplate) {
    if (!children.is_array()) fail(file, where + ".children", "expected a list, got " + describeJson(children));
    for (const Json& c : children) buildObject(c, where + ".children[" + quoted(childName(c)) + "]", file, &parent, asTemplate);
}

// Each part is filled in a local value and assigned once it has been read in full. A part the
// entry lacks is not set, so its absence stays visible on the object.
void SceneLoader::readParts(GameObject& o, const Json& entry, const std::string& where) {
    NoNames none;
    if (entry.contains("body")) {
        BodyPart b;
        // A body that gives no shape is a circle. "radius" and "size" are both accepted and
        // range-checked whichever shape is chosen.
        bool circle = true;
        PartReader(entry["body"], where + ".body", none)
            .choice<BodyKind>("kind", b.kind, {{"dynamic", BodyKind::Dynamic}, {"moved", BodyKind::Moved}, {"static", BodyKind::Static}})
            .choice<bool>("shape", circle, {{"circle", true}, {"box", false}})
            .read("radius", b.radius, kBodySize)
            .read("size", b.size, kBodySize)
            .read("offset", b.offset, kOffset)
            .read("trigger", b.trigger)
            .read("density", b.density, kDensity)
            .read("linearDamping", b.linearDamping, kDamping)
            .read("fixedRotation", b.fixedRotation)
            .read("contactGroup", b.contactGroup)
            .read("contactsWith", b.contactsWith)
            .done();
        checkContactGroups(b, where + ".body");
        b.circle = circle;
        o.body = b;
    }
    if (entry.contains("sprite")) {
        SpritePart s;
        PartReader(entry["sprite"], where + ".sprite", none)
            .read("shape", s.shape)
            .color("color", s.color)
            .read("size", s.size, kSpriteSize)
            .read("layer", s.layer)
            .read("visible", s.visible)
            .done();
        o.sprite = s;
    }
    if (entry.contains("animator")) {
        AnimatorPart a;
        PartReader(entry["animator"], where + ".animator", none).shows("shows", a.shows).color("tint", a.tint).done();
        o.animator = a;
    }
    if (entry.contains("audio")) {
        AudioPart a;
        PartReader(entry["audio"], where + ".audio", none)
            .read("clip", a.clip)
            .read("clips", a.clips)
            .read("volume", a.volume, kFraction)
            .read("pitch", a.pitch, kPitch)
            .read("loop", a.loop)
            .read("playOnStart", a.playOnStart)
            .done();
        o.audio = a;
    }
    if (entry.contains("camera")) {
        CameraPart c;
        PartReader(entry["camera"], where + ".camera", none)
            .read("orthographicSize", c.orthographicSize, kCameraSize)
            .read("fieldOfView", c.fieldOfView, kFieldOfView)
            .color("background", c.background)
            .color("margin", c.margin)
            .done();
        o.camera = c;
    }
    if (entry.contains("ui")) {
        UiPart u;
        std::string text;
        // Remembers whether the key was given, so that an empty text in the data still sets u.text
        // while a missing key leaves it unset.
        const bool hasText = entry["ui"].is_object() && entry["ui"].contains("text");
        // onClick names objects: it is read with the other references, once every name is known.
        Json ui = entry["ui"];
        // Removed from the copy only, or done() would refuse it as unknown; decodeFields reads it
        // later from the original entry. A "ui" that is not an object is left alone for the reader
        // to report.
        if (ui.is_object()) ui.erase("onClick");
        PartReader(ui, where + ".ui", none)
            .read("anchor", u.anchor, kFraction)
            .read("position", u.position, kPixels)
            .read("size", u.size, kPixelSize)
            .read("stretch", u.stretch)
            .read("world", u.world)
            .read("order", u.order)
            .color("color", u.color)
            .read("picture", u.picture)
            .read("image", u.image)
            .read("fillAmount", u.fillAmount, kFraction)
            .read("fillVertical", u.fillVertical)
            .read("text", text)
            .read("fontSize", u.fontSize, kFontSize)
            .color("textColor", u.textColor)
            .read("button", u.button)
            .read("interactable", u.interactable)
            .done();
        if (hasText) u.text = text;
        o.ui = u;
    }
}

// Creates the behaviours and puts their fields aside as raw JSON, since they may name objects that
// are not built yet.
void SceneLoader::addBehaviours(GameObject& o, const Json& behaviours, const std::string& where, const std::string& file) {
    if (!behaviours.is_object()) fail(file, where + ".behaviours", "expected {\"Class\": {fields}}, got " + describeJson(behaviours));
    for (const auto& [cls, fields] : behaviours.items()) {
        const ClassInfo* info = engine_.registry().find(cls);
        const std::string place = where + "." + cls;
        if (!info) fail(file, where + ".behaviours", "unknown class " + quoted(cls) + suggestion(cls, engine_.registry().names()));
        // The parser refuses a class written twice in one object, so this catches the other way to
        // get two: an extension that adds a class the object already has.
        if (o.behaviour(cls)) fail(file, place, "the object already has a " + cls);
        if (!fields.is_object()) fail(file, place, "expected {\"field\": value}, got " + describeJson(fields));
        Behaviour& b = scene_.addBehaviour(o, *info);
        // The fields are copied, but object and behaviour are kept by address, so both must stay
        // where they are until decoding and checking are done.
        staged_.push_back({&o, &b, fields, place, file});
    }
}

// Works in two passes: first the fields of all staged behaviours, with the names of their own tree
// at hand, then the onClick events in the "ui" parts, which are not behaviours and so have no
// entry in staged_.
void SceneLoader::decodeFields(Names& names) {
    // The behaviours of one tree are staged together: its names are gathered once
    // per tree, so a large tree loads in linear time.
    const GameObject* localRoot = nullptr;
    for (const Staged& s : staged_) {
        const ClassInfo& info = s.behaviour->classInfo();
        const GameObject* root = s.object;
        while (root->parent()) root = root->parent();
        // True once per tree as long as a tree's behaviours stand together in staged_. If they
        // were mixed, results would stay right but the names would be gathered again at each
        // change.
        if (root != localRoot) {
            localRoot = root;
            names.local.clear();
            eachInTree(scene_, *root, [&](const GameObject& o) { names.local.emplace(o.name(), o.handle()); });
        }
        for (const auto& [key, value] : s.fields.items()) {
            // Handled before the class is asked for its fields, because it belongs to every
            // behaviour and not to a class. A field of the same name in a class could not be set
            // from scene data.
            if (key == "enabled") {
                if (!value.is_boolean()) fail(s.file, s.where + ".enabled", "expected true or false, got " + describeJson(value));
                s.behaviour->setEnabled(value.get<bool>());
                continue;
            }
            const FieldInfo* field = info.field(key);
            if (!field) {
                // A class-wide value set on one object would look as if it held for that object
                // alone, so the hint sends the reader to "statics".
                const std::string hint = info.staticField(key) ? " (a class-wide value: set it under \"statics\")"
                                                               : suggestion(key, info.fieldNames());
                fail(s.file, s.where, "class " + info.name + " has no field " + quoted(key) + hint);
            }
            try {
                field->decode(*s.behaviour, value, names);
            } catch (const FieldError& e) {
                fail(s.file, s.where + "." + key, e.what());
            }
        }
    }
    // Otherwise the names of the last tree decoded would come first in the lookups that follow,
    // for clicks and for the checks in checkCalls.
    names.local.clear();
    for (const Pending& p : pending_) {
        // Walks the JSON and the built tree side by side. The lambda takes itself as `self`
        // because it has no name to call inside its own body.
        auto bindClicks = [&](auto& self, GameObject& o, const Json& entry, const std::string& where, const std::string& file) -> void {
            if (entry.contains("ui") && entry["ui"].is_object() && entry["ui"].contains("onClick")) {
                try {
                    // The "ui" part exists here: readParts made it from this same entry, and an
                    // extension cannot bring a "ui" key of its own.
                    Codec<Event>::decode(o.ui->onClick, entry["ui"]["onClick"], names);
                } catch (const FieldError& e) {
                    fail(file, where + ".ui.onClick", e.what());
                }
            }
            if (!entry.contains("children")) return;
            std::size_t i = 0;
            for (const Json& c : entry["children"]) {
                // Children keep file order, so the i-th child entry built the i-th child.
                const std::string cn = c["name"].get<std::string>();
                // The index is kept from one entry to the next and moves past each match, so two
                // children both named "Star" bind to the first and the second. It also skips what
                // an entry did not build: with A and B declared and C added by an extension, the
                // extension's C passes over 0 and 1 and binds at 2.
                for (; i < o.children().size(); ++i) {
                    GameObject* child = scene_.get(o.children()[i]);
                    if (child->name() == cn) {
                        self(self, *child, c, where + ".children[" + quoted(cn) + "]", file);
                        ++i;
                        break;
                    }
                }
            }
        };
        bindClicks(bindClicks, *p.object, p.entry, p.where, p.file);
        for (const auto& [entry, file] : p.extensions) bindClicks(bindClicks, *p.object, entry, p.where, file);
    }
}

// Every call a class makes on a named object finds the object (in the scene or among the
// persistent ones that stay), the class there and its handler.
void SceneLoader::checkCalls(Names& names) const {
    // Goes through what each staged class promises in code, not in data, so a scene that lacks a
    // needed object fails to load instead of failing in play. It reports the behaviour that makes
    // the call, since the data has no line for the call itself.
    for (const Staged& s : staged_) {
        const ClassInfo& info = s.behaviour->classInfo();
        for (const NamedCall& c : info.calls) {
            try {
                names.call(c);
            } catch (const FieldError& e) {
                fail(s.file, s.where, "calls " + std::string(c.cls) + "." + c.handler + " on " + quoted(c.object) + ": " +
                                          e.what());
            }
        }
        // Every object a field names carries what the class will use there.
        for (const FieldNeed& n : info.needs) {
            try {
                Json named;
                // Reads the field's present value back as a name instead of looking in the data,
                // so a field the data leaves out is checked as well. The result of field() is used
                // untested: a class's `needs` must name a field it really has.
                info.field(n.field)->encode(*s.behaviour, named, names);
                names.need(named, n);
            } catch (const FieldError& e) {
                fail(s.file, s.where + "." + n.field, e.what());
            }
        }
    }
}

void SceneLoader::applyStatics(Names& names) {
    for (std::size_t i = 0; i < statics_.size(); ++i) {
        const auto& [path, value] = statics_[i];
        // Splits at the first dot: "Ball.speed" gives the class "Ball" and the field "speed".
        const std::string cls = path.substr(0, path.find('.'));
        const std::string field = path.substr(path.find('.') + 1);
        const ClassInfo* info = engine_.registry().find(cls);
        if (!info) fail(staticFiles_[i], "statics", "unknown class " + quoted(cls) + suggestion(cls, engine_.registry().names()));
        const StaticInfo* s = info->staticField(field);
        if (!s) {
            std::vector<std::string> known;
            for (const auto& st : info->statics) known.push_back(st.name);
            fail(staticFiles_[i], "statics." + cls, "class " + cls + " has no class-wide value " + quoted(field) + suggestion(field, known));
        }
        Json before;
        // The old value is saved before the new one is decoded, so a decode that fails halfway is
        // undone too.
        s->encode(before, names);
        saved_.push_back({s, std::move(before)});
        try {
            s->decode(value, names);
        } catch (const FieldError& e) {
            fail(staticFiles_[i], "statics." + path, e.what());
        }
    }
}

void SceneLoader::restoreStatics() {
    NoNames none;
    // Goes backwards because one value may be set twice in a load. If it was 1 and became 2 and
    // then 3, saved_ holds 1 and 2; putting back 2 and then 1 ends at the value from before the
    // load.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) it->first->decode(it->second, none);
    saved_.clear();
}

// Call it once, after a stage that did not throw. From here on the destructor leaves the objects
// alone, and a second call would enter the roots twice.
void SceneLoader::commit() {
    scene_.commitStaged();
    staged_ok_ = true;
    // A scene without a "mixer" or "ads" section leaves the engine's present settings as they are.
    if (!exposed_.empty()) engine_.mixer().expose(exposed_);
    if (ads_) engine_.ads().configure(*ads_);
    // Templates are left out: they are only copied from, so they are not started by create.
    for (const Pending& p : pending_)
        if (!p.asTemplate) roots_.push_back(p.object);
}

void SceneLoader::create() {
    std::vector<Handle> roots;
    // All handles are taken before anything runs, because starting one object may remove another.
    // A pointer in roots_ could then be dead, whereas a handle to a removed object gives null and
    // is skipped.
    for (GameObject* o : roots_) roots.push_back(o->handle());
    for (Handle h : roots) {
        GameObject* o = scene_.get(h);
        if (!o) continue;
        // The track starts before the object's creation code, so that code finds it already
        // playing. An object that is inactive, itself or through a parent, stays silent.
        if (o->audio && o->audio->playOnStart && o->activeInHierarchy()) o->playTrack();
        scene_.runCreation(*o);
    }
}

}  // namespace hg
