/*
 * Moves field values between scene JSON and C++ types, checks their ranges, and keeps the table of
 * behaviour classes. A field is decoded into a temporary copy by its Codec and the same JSON then
 * goes through checkRange, so a refusal at either step leaves the field untouched. Refusals travel
 * as FieldError, and list-like readers prefix the element's index as the error passes outward.
 * Message text goes through describeJson and quotedName, which share one UTF-8 escaper. Class-wide
 * start values live in one process-wide map shared by every Registry.
 */
#include "platform/core/registry.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <iomanip>
#include <sstream>
#include <string_view>

namespace hg {

// Strings take the quoting path, with its own escaping and limit. Other values are dumped on one
// line, and over 40 bytes they keep 37 plus three dots, so the result is 40 again. The replace
// handler keeps dump from throwing on invalid UTF-8 inside a nested string, which would otherwise
// hide the error being reported.
std::string describeJson(const Json& j) {
    if (j.is_string()) return quotedName(j.get<std::string>());
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at `i`, or 0.
std::size_t printableAt(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return c >= 0x20 && c != 0x7f ? 1 : 0;
    std::size_t n = 0;
    char32_t code = 0;
    // The lead byte gives the length and the top bits of the code point; each continuation byte
    // adds six more. For C3 A9, n is 2 and code starts at 3, then becomes (3 << 6) | 0x29 = 0xE9.
    // A continuation byte in the lead position matches no case and gives 0.
    if ((c & 0xE0) == 0xC0) n = 2, code = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, code = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, code = c & 0x07;
    else return 0;
    // Must come before the loop below, which reads up to n - 1 bytes past i; a sequence cut off by
    // the end of the text is refused here.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates, beyond Unicode, and the C1 controls are not shown as they are.
    static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 AF, for example, decode to 0x2F, which is below the 0x80 a two-byte form must
    // reach, so they are refused.
    if (code < kLeast[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || (code >= 0x80 && code < 0xA0))
        return 0;
    return n;
}

// Escaped as escapedText says, without the cut mark; `cut` tells whether text was left out.
std::string escapedPart(const std::string& text, std::size_t shown, bool& cut) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    std::size_t i = 0;
    // The limit counts source characters, not output bytes: an escaped byte counts once though it
    // prints as four characters. The default limit, npos, never cuts.
    for (std::size_t taken = 0; i < text.size() && taken < shown; ++taken) {
        const std::size_t n = printableAt(text, i);
        if (n == 0) {
            // Consumes just one byte, so the bytes after a bad lead are judged again on their own:
            // C3 followed by 'A' shows as \xc3A.
            const auto c = static_cast<unsigned char>(text[i++]);
            out.append({'\\', 'x', hex[c >> 4], hex[c & 15]});
        } else if (text[i] == '\\') {
            out.append("\\\\");
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    cut = i < text.size();
    return out;
}

}  // namespace

bool printableText(const std::string& text) {
    // A zero length returns before the step is applied, so the loop always advances.
    for (std::size_t i = 0, n = 0; i < text.size(); i += n)
        if ((n = printableAt(text, i)) == 0) return false;
    return true;
}

std::string escapedText(const std::string& text, std::size_t shown) {
    bool cut = false;
    std::string out = escapedPart(text, shown, cut);
    if (cut) out.append("...");
    return out;
}

std::string quotedName(const std::string& name) {
    bool cut = false;
    // Built by appending: g++ 12 at -O3 warns falsely on "\"" + s + "\"".
    std::string out(1, '"');
    // The dots go after the closing quote, so a cut name can be told from one that itself ends in
    // dots.
    out.append(escapedPart(name, 60, cut)).push_back('"');
    if (cut) out.append("...");
    return out;
}

namespace {

std::string numberText(double v) {
    std::ostringstream out;
    // Fifteen digits print an integer bound such as 2147483647 in full; the stream's default of
    // six would give 2.14748e+09.
    out << std::setprecision(15) << v;
    return out.str();
}

}  // namespace

// Recurses through arrays, each level adding its index: a bad number second in the first inner
// list reads "[0]: [1]: expected a value from ...". Strings, booleans, null and objects pass
// without being searched.
void checkRange(const Json& j, const Range& range) {
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                checkRange(j[i], range);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        return;
    }
    if (!j.is_number()) return;
    const double d = j.get<double>();
    // Written so that a NaN fails too.
    if (!(d >= range.lo && d <= range.hi))
        throw FieldError("expected a value from " + numberText(range.lo) + " to " + numberText(range.hi) + ", got " +
                         describeJson(j));
}

std::int32_t intFromJson(const Json& j) {
    // Compared as doubles, which hold every 32-bit integer exactly.
    if (j.is_number()) {
        const double d = j.get<double>();
        // A whole number passes however it is written, so 3.0 gives 3. 3.5 falls through to the
        // "expected integer" message, while 3e9 is whole but too large and gets the 32-bit
        // message. The cast is reached only once the value is known to fit.
        if (d == std::trunc(d)) {
            if (d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(d);
            throw FieldError("expected a 32-bit integer, got " + describeJson(j));
        }
    }
    throw FieldError("expected integer, got " + describeJson(j));
}

float floatFromJson(const Json& j) {
    if (!j.is_number()) throw FieldError("expected number, got " + describeJson(j));
    const double d = j.get<double>();
    // The negated form refuses NaN as well as infinities and values such as 1e39, all before the
    // narrowing cast.
    if (!(std::abs(d) <= std::numeric_limits<float>::max()))
        throw FieldError("expected a number within float range, got " + describeJson(j));
    return static_cast<float>(d);
}

std::string Codec<int>::type() { return "integer"; }
void Codec<int>::decode(int& v, const Json& j, Resolver&) { v = intFromJson(j); }
void Codec<int>::encode(int v, Json& out, const Resolver&) { out = v; }

std::string Codec<float>::type() { return "number"; }
void Codec<float>::decode(float& v, const Json& j, Resolver&) { v = floatFromJson(j); }
// The JSON number is a double, so 0.1f is written with the float's exact value, about 0.100000001,
// rather than as 0.1.
void Codec<float>::encode(float v, Json& out, const Resolver&) { out = v; }

std::string Codec<bool>::type() { return "true or false"; }
void Codec<bool>::decode(bool& v, const Json& j, Resolver&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + describeJson(j));
    v = j.get<bool>();
}
void Codec<bool>::encode(bool v, Json& out, const Resolver&) { out = v; }

std::string Codec<std::string>::type() { return "string"; }
void Codec<std::string>::decode(std::string& v, const Json& j, Resolver&) {
    if (!j.is_string()) throw FieldError("expected string, got " + describeJson(j));
    v = j.get<std::string>();
}
void Codec<std::string>::encode(const std::string& v, Json& out, const Resolver&) { out = v; }

std::string Codec<Vec2>::type() { return "[x, y]"; }
void Codec<Vec2>::decode(Vec2& v, const Json& j, Resolver&) {
    // Checking the elements here makes a wrong type report the whole pair; floatFromJson can then
    // fail only on magnitude.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw FieldError("expected [x, y], got " + describeJson(j));
    v = {floatFromJson(j[0]), floatFromJson(j[1])};
}
void Codec<Vec2>::encode(Vec2 v, Json& out, const Resolver&) { out = Json::array({v.x, v.y}); }

std::string Codec<Vec3>::type() { return "[x, y, z]"; }
void Codec<Vec3>::decode(Vec3& v, const Json& j, Resolver&) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3))
        throw FieldError("expected [x, y, z], got " + describeJson(j));
    for (const auto& c : j)
        if (!c.is_number()) throw FieldError("expected [x, y, z], got " + describeJson(j));
    // Two elements are accepted and z becomes 0, yet encode writes three, so [1, 2] comes back as
    // [1.0, 2.0, 0.0].
    v = {floatFromJson(j[0]), floatFromJson(j[1]), j.size() == 3 ? floatFromJson(j[2]) : 0.0f};
}
void Codec<Vec3>::encode(Vec3 v, Json& out, const Resolver&) { out = Json::array({v.x, v.y, v.z}); }

std::string Codec<ObjectRef>::type() { return "object name"; }
void Codec<ObjectRef>::decode(ObjectRef& v, const Json& j, Resolver& r) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) throw FieldError("expected an object name, got " + describeJson(j));
    v.handle = r.object(j.get<std::string>());
}
void Codec<ObjectRef>::encode(ObjectRef v, Json& out, const Resolver& r) { out = r.nameOf(v.handle); }

std::string Codec<TemplateRef>::type() { return "template \"@Name\""; }
void Codec<TemplateRef>::decode(TemplateRef& v, const Json& j, Resolver& r) {
    if (j.is_null()) {
        v = {};
        return;
    }
    // The type test must come first, since get would throw the JSON library's own exception on a
    // non-string. Searching backwards from position 0 makes rfind a prefix test; "@Coin" then
    // reaches the resolver as "Coin".
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0)
        throw FieldError("expected a template \"@Name\", got " + describeJson(j));
    v.handle = r.templ(j.get<std::string>().substr(1));
}
void Codec<TemplateRef>::encode(TemplateRef v, Json& out, const Resolver& r) { out = r.nameOf(v.handle); }

std::string Codec<Event>::type() { return "list of {object, class, handler}"; }
void Codec<Event>::decode(Event& v, const Json& j, Resolver& r) {
    if (!j.is_array()) throw FieldError("expected a list of {object, class, handler}, got " + describeJson(j));
    // Here the resize step only clears, and elements are appended in list order, so the index is
    // not needed. Old bindings are replaced, not merged.
    decodeList(
        j, [&](std::size_t) { v.bindings.clear(); },
        [&](std::size_t, const Json& e) { v.bindings.push_back(r.binding(e)); });
}
void Codec<Event>::encode(const Event& v, Json& out, const Resolver& r) {
    // Starts from an empty array so that an event without bindings is written as [] and not null.
    out = Json::array();
    for (const auto& b : v.bindings) out.push_back(r.bindingJson(b));
}

void decodeList(const Json& j, const std::function<void(std::size_t)>& resize,
                const std::function<void(std::size_t, const Json&)>& element) {
    if (!j.is_array()) throw FieldError("expected a list, got " + describeJson(j));
    // Runs before any element is read, because callers such as the vector codec write to v[i] and
    // need the slots to exist.
    resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        try {
            element(i, j[i]);
        } catch (const FieldError& e) {
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

void encodeList(Json& out, std::size_t n, const std::function<void(std::size_t, Json&)>& element) {
    out = Json::array();
    // Each slot is appended as null and filled at once. The reference must not be kept by the
    // callback, since the next append may move the array's storage.
    for (std::size_t i = 0; i < n; ++i) element(i, out.emplace_back());
}

namespace {
// Counts single-byte insertions, deletions and substitutions with one table row instead of the
// full grid: "sped" to "speed" gives 1. Before a cell is overwritten it holds the value from the
// row above, and diag carries the one above and to the left.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Returns a pointer into the list itself, or null. It stops being valid if the vector later grows,
// so lookups should not be held across further registration.
template <class List>
auto findByName(const List& list, std::string_view n) -> decltype(&list.front()) {
    for (const auto& item : list)
        if (item.name == n) return &item;
    return nullptr;
}

template <class List>
std::vector<std::string> namesOf(const List& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item.name);
    return out;
}
}  // namespace

std::string nearestName(const std::string& name, const std::vector<std::string>& candidates) {
    std::string best;
    // Starts one past the largest accepted distance: a 5-letter name allows 3 edits, a 12-letter
    // name 4. The strict comparison below makes the earliest of equally close candidates win.
    std::size_t bestDistance = std::max<std::size_t>(3, name.size() / 3) + 1;
    for (const auto& c : candidates) {
        // The distance is at least the difference in length.
        if ((name.size() > c.size() ? name.size() - c.size() : c.size() - name.size()) >= bestDistance) continue;
        const std::size_t d = editDistance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

const FieldInfo* ClassInfo::field(std::string_view n) const { return findByName(fields, n); }
const StaticInfo* ClassInfo::staticField(std::string_view n) const { return findByName(statics, n); }
const HandlerInfo* ClassInfo::handler(std::string_view n) const { return findByName(handlers, n); }
// Wrapping in string_view compares characters rather than pointers, as equal literals may have
// different addresses. None of the three may be null.
bool operator==(const NamedCall& a, const NamedCall& b) {
    return std::string_view(a.object) == b.object && std::string_view(a.cls) == b.cls &&
           std::string_view(a.handler) == b.handler;
}

bool ClassInfo::declares(const NamedCall& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
std::vector<std::string> ClassInfo::fieldNames() const { return namesOf(fields); }
std::vector<std::string> ClassInfo::handlerNames() const { return namesOf(handlers); }

// The transparent comparator lets a string_view be looked up directly. The registry keeps
// ownership of the result; null means the name is unknown.
const ClassInfo* Registry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : classes_) out.push_back(n);
    return out;
}

// Can be const because the values written are static members reached through captured pointers,
// not part of the registry.
void Registry::restoreClassWide() const {
    for (const auto& [n, info] : classes_)
        for (const StaticInfo& s : info->statics) s.restore();
}

std::shared_ptr<const void>& firstRegisteredValue(const void* address) {
    static std::map<const void*, std::shared_ptr<const void>> values;
    // Indexing creates an empty pointer for a new address, which startValueOf takes as the cue to
    // store a copy of the current value. Map nodes do not move, so the returned reference stays
    // good as other addresses are added.
    return values[address];
}

void Registry::insert(std::unique_ptr<ClassInfo> info) {
    // Copied first because info is moved from in the next statement, while the name is still
    // needed for the message. On a duplicate, the class registered earlier stays in place.
    const std::string name = info->name;
    if (!classes_.emplace(name, std::move(info)).second)
        throw std::logic_error("behaviour class '" + name + "' is registered twice");
}

}  // namespace hg
