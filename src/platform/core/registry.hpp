#pragma once
// The registry of behaviour classes. Each class describes itself once:
//
//   static void describe(Describe<Walker>& d) {
//       d.FIELD(speed).FIELD(health).HANDLER(OnLevelUp);
//   }
//
// The macros stringize the member, so the name in scene data can never drift from
// the C++ name. FIELD works for instance fields and for class-wide (static) values.
//
// Only the JSON library's declarations are needed here: every codec's work on JSON
// is done in registry.cpp, so a behaviour's file never compiles the library.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/event.hpp"
#include "platform/base/handle.hpp"
#include "platform/base/math.hpp"

namespace hg {

using Json = nlohmann::ordered_json;

// A reference to a scene object, set by scene data by the object's exact name.
struct ObjectRef {
    Handle handle;
    explicit operator bool() const { return handle.valid(); }
};

// A reference to a template of the scene ("@Name" in scene data).
struct TemplateRef {
    Handle handle;
    explicit operator bool() const { return handle.valid(); }
};

// A value that does not fit its field. The loader prefixes the place in the file.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns names in scene data into handles and back.
class Resolver {
public:
    virtual ~Resolver() = default;
    virtual Handle object(const std::string& name) = 0;    // throws FieldError
    virtual Handle templ(const std::string& name) = 0;     // throws FieldError
    virtual Binding binding(const Json& entry) = 0;         // throws FieldError
    virtual Json nameOf(Handle h) const = 0;               // "Name", "@Name" or null
    virtual Json bindingJson(const Binding& b) const = 0;
};

std::string describeJson(const Json& j);  // "1.5", "a string", ... for messages
// Text that shows on one line whatever it holds: a byte that is not part of a
// printable UTF-8 character (a control, a stray byte) shows as \xNN and a backslash as
// two; cut after `shown` characters, with "..." after the cut.
std::string escapedText(const std::string& text, std::size_t shown = std::string::npos);
// Whether every character of `text` is a printable UTF-8 one (escapedText changes none but backslashes).
bool printableText(const std::string& text);
// A name in double quotes for a message, escaped as above and cut short when it is long.
std::string quotedName(const std::string& name);
// The candidate a typo most likely meant, or "". A name far longer than any
// candidate gets no hint, so the search costs little whatever it is given.
std::string nearestName(const std::string& name, const std::vector<std::string>& candidates);

// The numbers a field may hold: each number it is given (both of a pair, every one of
// a list) must lie from `lo` to `hi`, or the load stops naming the field. Every field
// has one. A number's default is what the world holds, far beyond any value the game
// uses and far below the point where products of two stop being finite; an integer's
// is its type's (scores and counts kept across runs grow large, and integer arithmetic
// is the game's to hold). A class narrows it where the game needs less (counts one
// frame can make, intervals that must pass, prices that are never negative).
inline constexpr double kFieldReach = 1e6;
struct Range {
    double lo = -kFieldReach;
    double hi = kFieldReach;
    bool narrowed = false;  // set by the class, not the type's default
};
template <class V>
constexpr Range defaultRange() {
    if constexpr (std::is_same_v<V, int> || std::is_same_v<V, std::vector<int>>)
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    return {};
}
// Throws FieldError for a number of `j` outside `range`; values that hold no numbers pass.
void checkRange(const Json& j, const Range& range);

// One codec per field type: checks the JSON type exactly and never truncates.
template <class T, class = void>
struct Codec;

// Numbers from data, checked for the type's range before any conversion: a cast
// of a value that does not fit is undefined, and an infinity breaks the physics.
std::int32_t intFromJson(const Json& j);
float floatFromJson(const Json& j);

// A codec reads a field's JSON (throwing FieldError) and writes it back; encode
// writes into `out`, so that no code here needs the whole JSON type.
template <>
struct Codec<int> {
    static std::string type();
    static void decode(int& v, const Json& j, Resolver& r);
    static void encode(int v, Json& out, const Resolver& r);
};

template <>
struct Codec<float> {
    static std::string type();
    static void decode(float& v, const Json& j, Resolver& r);
    static void encode(float v, Json& out, const Resolver& r);
};

template <>
struct Codec<bool> {
    static std::string type();
    static void decode(bool& v, const Json& j, Resolver& r);
    static void encode(bool v, Json& out, const Resolver& r);
};

template <>
struct Codec<std::string> {
    static std::string type();
    static void decode(std::string& v, const Json& j, Resolver& r);
    static void encode(const std::string& v, Json& out, const Resolver& r);
};

template <>
struct Codec<Vec2> {
    static std::string type();
    static void decode(Vec2& v, const Json& j, Resolver& r);
    static void encode(Vec2 v, Json& out, const Resolver& r);
};

template <>
struct Codec<Vec3> {
    static std::string type();
    static void decode(Vec3& v, const Json& j, Resolver& r);  // [x, y] or [x, y, z]
    static void encode(Vec3 v, Json& out, const Resolver& r);
};

template <>
struct Codec<ObjectRef> {
    static std::string type();
    static void decode(ObjectRef& v, const Json& j, Resolver& r);  // null: no object
    static void encode(ObjectRef v, Json& out, const Resolver& r);
    template <class F>
    static void remap(ObjectRef& v, const F& f) { v.handle = f(v.handle); }
};

template <>
struct Codec<TemplateRef> {
    static std::string type();
    static void decode(TemplateRef& v, const Json& j, Resolver& r);  // null: no template
    static void encode(TemplateRef v, Json& out, const Resolver& r);
};

template <>
struct Codec<Event> {
    static std::string type();
    static void decode(Event& v, const Json& j, Resolver& r);
    static void encode(const Event& v, Json& out, const Resolver& r);
    template <class F>
    static void remap(Event& v, const F& f) {
        for (auto& b : v.bindings) b.target = f(b.target);
    }
};

// A JSON list, element by element: `resize` learns its length, then `element` reads
// each one; an element's error is prefixed with its index.
void decodeList(const Json& j, const std::function<void(std::size_t)>& resize,
                const std::function<void(std::size_t, const Json&)>& element);
// Makes `out` a list of `n` elements, each written by `element`.
void encodeList(Json& out, std::size_t n, const std::function<void(std::size_t, Json&)>& element);

template <class T>
struct Codec<std::vector<T>> {
    static std::string type() { return "list of " + Codec<T>::type(); }
    static void decode(std::vector<T>& v, const Json& j, Resolver& r) {
        decodeList(
            j, [&](std::size_t n) { v.assign(n, T{}); },
            [&](std::size_t i, const Json& e) { Codec<T>::decode(v[i], e, r); });
    }
    static void encode(const std::vector<T>& v, Json& out, const Resolver& r) {
        encodeList(out, v.size(), [&](std::size_t i, Json& e) { Codec<T>::encode(v[i], e, r); });
    }
    template <class F>
    static void remap(std::vector<T>& v, const F& f) {
        if constexpr (requires(T& t) { Codec<T>::remap(t, f); })
            for (auto& e : v) Codec<T>::remap(e, f);
    }
};

// A field's new value: its type checked first, then its range, so that a refused value
// leaves the field as it was.
template <class V>
V decodeWithin(const V& now, const Json& j, Resolver& r, const Range& range) {
    V value = now;
    Codec<V>::decode(value, j, r);
    checkRange(j, range);
    return value;
}

using RemapFn = std::function<Handle(Handle)>;

struct FieldInfo {
    std::string name;
    std::string type;  // what scene data gives it, for people: "number", "object name", ...
    std::function<void(Behaviour&, const Json&, Resolver&)> decode;
    std::function<void(const Behaviour&, Json&, const Resolver&)> encode;
    std::function<void(Behaviour&, const RemapFn&)> remap;  // empty for fields without references
    std::shared_ptr<Range> range;  // shared with `decode`, which checks it first
};

struct StaticInfo {
    std::string name;
    std::string type;
    std::function<void(const Json&, Resolver&)> decode;
    std::function<void(Json&, const Resolver&)> encode;
    std::function<void()> restore;  // back to the value it held when first registered
    std::shared_ptr<Range> range;
};

// The value a class-wide value held when the process first registered it, kept once
// per address: a later registry (each test game has its own) restores the same start
// and never a value a previous game left behind.
std::shared_ptr<const void>& firstRegisteredValue(const void* address);

template <class V>
std::shared_ptr<const V> startValueOf(V* value) {
    std::shared_ptr<const void>& kept = firstRegisteredValue(value);
    if (!kept) kept = std::make_shared<const V>(*value);
    return std::static_pointer_cast<const V>(kept);
}

struct HandlerInfo {
    std::string name;
    std::function<void(Behaviour&)> call;
};

// A call a class makes at run time on a named scene object: the object's exact name,
// the class of the behaviour there and the handler. The class declares each one; the
// loader checks all three against the scene before it runs.
struct NamedCall {
    const char* object;
    const char* cls;
    const char* handler;
    friend bool operator==(const NamedCall& a, const NamedCall& b);
};

// A behaviour a class relies on finding, at run time, on the object one of its
// reference fields names: the loader checks that the field names an object and that
// the object carries the class (and, when one is named, its handler).
struct FieldNeed {
    const char* field;
    const char* cls;
    const char* handler;  // null: the behaviour alone is needed
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::function<std::unique_ptr<Behaviour>(const Behaviour&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<StaticInfo> statics;
    std::vector<HandlerInfo> handlers;
    std::vector<NamedCall> calls;  // every call the class makes on a named object
    std::vector<FieldNeed> needs;  // behaviours it uses on the objects its fields name
    std::uint16_t hooks = kAllHooks;  // the hooks the class overrides

    const FieldInfo* field(std::string_view n) const;
    const StaticInfo* staticField(std::string_view n) const;
    const HandlerInfo* handler(std::string_view n) const;
    bool declares(const NamedCall& c) const;
    std::vector<std::string> fieldNames() const;
    std::vector<std::string> handlerNames() const;
};

template <class T>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    template <class V>
    Describe& field(const char* name, V T::*member) {
        return instanceField<V>(name, [member](auto& self) -> auto& { return self.*member; });
    }

    // One element of an array member, under a name of its own (the five values of a
    // per-level quantity are five fields of scene data).
    template <class V, std::size_t N>
    Describe& element(std::string name, std::array<V, N> T::*member, std::size_t i) {
        return instanceField<V>(std::move(name), [member, i](auto& self) -> auto& { return (self.*member)[i]; });
    }

    // Class-wide values: static members, shared by every instance for the life of the process.
    template <class V>
    Describe& field(const char* name, V* value) {
        StaticInfo s;
        s.name = name;
        s.type = Codec<V>::type();
        s.range = std::make_shared<Range>(defaultRange<V>());
        s.decode = [value, range = s.range](const Json& j, Resolver& r) { *value = decodeWithin<V>(*value, j, r, *range); };
        s.encode = [value](Json& out, const Resolver& r) { Codec<V>::encode(*value, out, r); };
        s.restore = [value, start = startValueOf(value)] { *value = *start; };
        add(info_.statics, std::move(s));
        last_ = info_.statics.back().range;
        return *this;
    }

    // Narrows the numbers the field described last may hold.
    Describe& within(double lo, double hi) {
        *last_ = {lo, hi, true};
        return *this;
    }
    // Narrows the numbers the field `name` may hold (one of a family's named fields).
    Describe& within(std::string_view name, double lo, double hi) {
        for (auto& f : info_.fields)
            if (f.name == name) {
                *f.range = {lo, hi, true};
                return *this;
            }
        for (auto& s : info_.statics)
            if (s.name == name) {
                *s.range = {lo, hi, true};
                return *this;
            }
        throw std::logic_error(info_.name + ": a range for '" + std::string(name) + "', which is not a field");
    }

    Describe& handler(const char* name, void (T::*fn)()) {
        add(info_.handlers, HandlerInfo{name, [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); }});
        return *this;
    }

    // A call the class makes on a named scene object.
    Describe& calls(const NamedCall& c) {
        if (!info_.declares(c)) info_.calls.push_back(c);
        return *this;
    }

    // A behaviour the class uses on the object its reference field `field` names.
    Describe& needs(const char* field, const char* cls, const char* handler = nullptr) {
        if (!info_.field(field)) throw std::logic_error(info_.name + ": needs on '" + field + "', which is not a field");
        info_.needs.push_back({field, cls, handler});
        return *this;
    }

private:
    // A field of each instance, reached by `at(self)` on the described class (const or not).
    template <class V, class At>
    Describe& instanceField(std::string name, At at) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = Codec<V>::type();
        f.range = std::make_shared<Range>(defaultRange<V>());
        f.decode = [at, range = f.range](Behaviour& b, const Json& j, Resolver& r) {
            V& field = at(static_cast<T&>(b));
            field = decodeWithin<V>(field, j, r, *range);
        };
        f.encode = [at](const Behaviour& b, Json& out, const Resolver& r) {
            Codec<V>::encode(at(static_cast<const T&>(b)), out, r);
        };
        if constexpr (requires(V& v, const RemapFn& fn) { Codec<V>::remap(v, fn); }) {
            f.remap = [at](Behaviour& b, const RemapFn& fn) { Codec<V>::remap(at(static_cast<T&>(b)), fn); };
        }
        add(info_.fields, std::move(f));
        last_ = info_.fields.back().range;
        return *this;
    }

    template <class Info>
    void add(std::vector<Info>& list, Info item) {
        for (const auto& existing : list)
            if (existing.name == item.name)
                throw std::logic_error(info_.name + ": '" + item.name + "' is registered twice");
        list.push_back(std::move(item));
    }
    ClassInfo& info_;
    std::shared_ptr<Range> last_;
};

#define FIELD(member) field(#member, &Self::member)
#define HANDLER(member) handler(#member, &Self::member)

// Declares the registry's view of a behaviour class; put it first in the class body.
#define HG_BEHAVIOUR(Class) \
public:                     \
    using Self = Class;     \
    static constexpr const char* kClassName = #Class

class Registry {
public:
    template <class T>
    void add() {
        auto info = std::make_unique<ClassInfo>();
        info->name = T::kClassName;
        info->make = [] { return std::make_unique<T>(); };
        info->clone = [](const Behaviour& b) { return std::make_unique<T>(static_cast<const T&>(b)); };
        info->hooks = hooksOf<T>();
        Describe<T> d(*info);
        T::describe(d);
        insert(std::move(info));
    }
    const ClassInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;
    // Every class-wide value of every registered class back to its start, as in a
    // fresh process: tests call it so that no game leaks into the next.
    void restoreClassWide() const;

private:
    void insert(std::unique_ptr<ClassInfo> info);
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;  // found by a call's name without a copy
};

}  // namespace hg
