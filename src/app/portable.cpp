/*
 * Carries progress between devices as one line of JSON. exportProgress writes each stored value as
 * a [key, type, number] triple, readProgressFile checks such a text and turns it into a map, and
 * replaceProgress makes a store hold just that map. runExport and runImport put files, messages
 * and exit codes around them. An import checks the whole file before it opens the store, and asks
 * before it changes anything unless --yes was given. Floats travel as their 32 bits, so they come
 * back exactly.
 */
#include "app/portable.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/play.hpp"
#include "app/recordings.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/input/recording.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"

namespace hg::app {
namespace {

using Json = nlohmann::json;

constexpr const char* kBestScoreKey = "SaveHighScoreInWasted";
constexpr const char* kKillsKey = "SaveCountKillsWholGame";

// Copies the bytes, the well-defined way to read a float's bits: 1.0 gives 1065353216. A decimal
// text could lose precision.
std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
// The inverse of bitsOf. Every pattern is accepted, infinities and NaN included, so
// readProgressFile tests the result.
float floatOf(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Sums up a store in three numbers for the player. A key that is not stored counts as 0, and a
// float loses its fraction: 12.9 is shown as 12.
std::string describe(const Store& store) {
    const auto number = [&](std::string_view key) -> std::string {
        const std::optional<StoredValue> v = store.get(std::string(key));
        if (!v) return "0";
        return v->type == StoredType::Int ? std::to_string(v->i) : std::to_string(static_cast<long long>(v->f));
    };
    return "best score " + number(kBestScoreKey) + ", " + number(game::kCristalKey) + " crystals, " + number(kKillsKey) +
           " kills";
}

// Puts the values in a MemoryStore so that a file's progress is worded just like the store's, and
// the two can be compared in the question.
std::string describe(const std::map<std::string, StoredValue>& values) {
    MemoryStore shown(values);
    return describe(static_cast<const Store&>(shown));
}

// The store the command works on: the player's, or --store's; never a copy in memory.
std::unique_ptr<SqliteStore> openStore(const Options& options, std::string& error) {
    const std::filesystem::path path = options.store ? *options.store : defaultStorePath();
    auto store = std::make_unique<SqliteStore>(path);
    // A store that fell back to memory would take an import and lose it at exit, so the command
    // stops here instead.
    if (!store->onDisk()) {
        error = "cannot open the progress in " + path.string() + " (is the game running? close it first)";
        return nullptr;
    }
    return store;
}

}  // namespace

std::string exportProgress(const Store& store) {
    // Set up as an array so that an empty store writes [], not null, which readProgressFile would
    // refuse.
    Json keys = Json::array();
    for (const auto& [key, v] : storedValues(store)) {
        if (v.type == StoredType::Int)
            keys.push_back({key, "int", v.i});
        else
            keys.push_back({key, "float", bitsOf(v.f)});
    }
    return Json{{"homeguard", "progress"}, {"format", kProgressFormat}, {"build", buildId()}, {"keys", keys}}.dump() + "\n";
}

// Checks from the outside in: size, JSON, kind of file, format, then each key. Values are returned
// only when every entry passed, so a bad file never yields part of its progress.
std::map<std::string, StoredValue> readProgressFile(std::string_view text, const std::string& source) {
    // Always throws, so the code after each check can rely on what was checked. The source comes
    // first in every message.
    const auto fail = [&](const std::string& what) -> void { throw ProgressFileError(source + ": " + what); };
    if (text.size() > kMaxProgressFileBytes)
        fail("the file is " + std::to_string(text.size()) + " bytes, more than a progress file can be (" +
             std::to_string(kMaxProgressFileBytes) + ")");
    Json j;
    try {
        // The arguments mean no callback, exceptions on, and comments in the JSON refused.
        j = Json::parse(text, nullptr, true, false);
    } catch (const Json::parse_error& e) {
        fail("not a progress file: it is not JSON (at byte " + std::to_string(e.byte) + ")");
    }
    if (!j.is_object() || !j.contains("homeguard") || j["homeguard"] != "progress") fail("not a Homeguard progress file");
    if (!j.contains("format") || !j["format"].is_number_integer() || j["format"].get<std::int64_t>() < 1)
        fail("the file's \"format\" must be a whole number from 1");
    const std::int64_t format = j["format"].get<std::int64_t>();
    // Older formats from 1 up are read; only a higher one is refused. The build is named when the
    // file holds it as text, since the message must work without it.
    if (format > kProgressFormat)
        fail("the file is of format " + std::to_string(format) + ", made by a newer version of the game" +
             (j.contains("build") && j["build"].is_string() ? " (" + j["build"].get<std::string>() + ")" : "") +
             "; this one reads format " + std::to_string(kProgressFormat) + ": update the game to import it");
    if (!j.contains("keys") || !j["keys"].is_array()) fail("the file has no list of \"keys\"");
    // A longer list must hold an unknown or repeated key, so it can be refused before any entry is
    // read.
    if (j["keys"].size() > game::kStoredKeyCount)
        fail("the file holds " + std::to_string(j["keys"].size()) + " keys; the game has " + std::to_string(game::kStoredKeyCount));
    std::map<std::string, StoredValue> values;
    std::size_t n = 0;
    for (const Json& e : j["keys"]) {
        const std::string at = "key " + std::to_string(++n);
        // The entry is quoted in the message, cut to 80 characters so that a long one does not
        // flood it.
        if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_string() || !e[2].is_number_integer())
            fail(at + " is not [name, \"int\"|\"float\", number]: " + e.dump().substr(0, 80));
        const std::string key = e[0].get<std::string>();
        const std::string type = e[1].get<std::string>();
        const std::int64_t v = e[2].get<std::int64_t>();
        // The game's own table decides which keys exist and of what type they are; the type in the
        // file only has to agree with it.
        const auto known = std::find_if(game::kStoredKeys.begin(), game::kStoredKeys.end(),
                                        [&](const game::StoredKey& k) { return k.key == key; });
        if (known == game::kStoredKeys.end()) fail(at + ": the game stores no key " + quotedName(key));
        const bool isInt = known->type == StoredType::Int;
        if (type != (isInt ? "int" : "float"))
            fail(at + ": " + quotedName(key) + " is " + (isInt ? "an int" : "a float") + ", the file says " + quotedName(type));
        StoredValue value{known->type};
        if (isInt) {
            // Compared in 64 bits before the cast: 2147483648 is refused here, where narrowing
            // would turn it into a negative number.
            if (v < INT32_MIN || v > INT32_MAX) fail(at + ": " + quotedName(key) + " does not fit a 32-bit int: " + std::to_string(v));
            value.i = static_cast<std::int32_t>(v);
        } else {
            if (v < 0 || v > UINT32_MAX) fail(at + ": " + quotedName(key) + " is not a float's bits: " + std::to_string(v));
            value.f = floatOf(static_cast<std::uint32_t>(v));
            // Infinity has the bits 2139095040, which pass the range test above, so the float
            // itself is tested too.
            if (!std::isfinite(value.f)) fail(at + ": " + quotedName(key) + " is not a finite number");
        }
        // emplace keeps the first value and reports false for a repeated key, which makes the file
        // ambiguous and is refused.
        if (!values.emplace(key, value).second) fail(at + ": " + quotedName(key) + " comes twice");
    }
    return values;
}

std::string importQuestion(const Store& store, const std::map<std::string, StoredValue>& values) {
    return "Importing replaces all progress here (" + std::to_string(store.keys().size()) + " stored values: " +
           describe(store) + ") with the file's (" + std::to_string(values.size()) + ": " + describe(values) +
           "). Replace it?";
}

// Deletes the keys the new progress lacks, then writes the rest, and commits once at the end. An
// empty map therefore clears the store.
void replaceProgress(Store& store, const std::map<std::string, StoredValue>& values) {
    for (const std::string& key : store.keys())
        if (!values.count(key)) store.deleteKey(key);
    for (const auto& [key, v] : values) {
        if (v.type == StoredType::Int)
            store.setInt(key, v.i);
        else
            store.setFloat(key, v.f);
    }
    store.commit();
}

int runExport(const Options& options, std::ostream& err) {
    std::string error;
    const std::unique_ptr<SqliteStore> store = openStore(options, error);
    // The file is written only when the store opened; a failure of either step is reported through
    // the same error text.
    if (store && writeFileWhole(options.progressFile->string(), exportProgress(*store), error)) return 0;
    err << "homeguard export: " << error << '\n';
    return 2;
}

// Returns 0 when the progress was imported, 1 when the player declined, and 2 when the file or the
// store failed.
int runImport(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::string file = options.progressFile->string();
    std::map<std::string, StoredValue> values;
    try {
        std::ifstream f(*options.progressFile, std::ios::binary);
        if (!f) throw ProgressFileError(file + ": cannot be read");
        // One byte more than the limit is enough to tell: a file of exactly the limit passes, a
        // longer one fills the buffer and is refused by readProgressFile, and a huge one is never
        // read whole.
        std::string text(kMaxProgressFileBytes + 1, '\0');
        f.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file shorter than the buffer ends the read early, which is the normal case; gcount
        // gives the bytes that arrived.
        text.resize(static_cast<std::size_t>(f.gcount()));
        values = readProgressFile(text, file);
    } catch (const ProgressFileError& e) {
        err << "homeguard import: " << e.what() << '\n';
        return 2;
    }
    std::string error;
    const std::unique_ptr<SqliteStore> store = openStore(options, error);
    if (!store) {
        err << "homeguard import: " << error << '\n';
        return 2;
    }
    if (!options.yes) {
        out << importQuestion(*store, values) << " [y/N] " << std::flush;
        std::string answer;
        // At the end of input the answer stays empty and counts as no, so an import without a
        // terminal needs --yes.
        std::getline(in, answer);
        if (answer != "y" && answer != "Y" && answer != "yes") {
            out << "Nothing was changed.\n";
            return 1;
        }
    }
    replaceProgress(*store, values);
    // Asked again after the commit, because a failed write shows as a store that is no longer on
    // disk.
    if (!store->onDisk()) {
        err << "homeguard import: the progress could not be written: " << store->takeNotices().front() << '\n';
        return 2;
    }
    out << "Progress imported: " << describe(*store) << ".\n";
    return 0;
}

}  // namespace hg::app
