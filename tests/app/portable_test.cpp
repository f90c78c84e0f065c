// Portable progress: an exported file carries every stored value to another store
// bit for bit, and an import refuses, naming what is wrong, a file that does not
// fit the key table, leaving the progress there whole.
#include "app/portable.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/progress/stored_progress.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "support/sim_process.hpp"

namespace hg::app {
namespace {

namespace fs = std::filesystem;

// Only the directory is made, not the file. Every call in this process gets the same directory, so
// a name used twice means the same file.
fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("homeguard-portable-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// A float entry leaves the integer member at 0 and puts its value third. 0.1f has no exact binary
// form, so a careless trip through decimal text could change its bits.
std::map<std::string, StoredValue> someProgress() {
    return {{"SaveHighScoreInWasted", {StoredType::Int, 1234}},
            {std::string(game::kCristalKey), {StoredType::Int, 55}},
            {"SaveCountKillsWholGame", {StoredType::Float, 0, 321.0f}},
            {"SaveRechargeBullet", {StoredType::Float, 0, 0.1f}}};
}

TEST(PortableProgress, AnExportedFileCarriesEveryValueBitForBit) {
    MemoryStore from(someProgress());
    const std::map<std::string, StoredValue> read = readProgressFile(exportProgress(from), "export.json");
    // The equal count, with each expected key found below, proves that the file added no key and
    // lost none.
    ASSERT_EQ(read.size(), 4u);
    for (const auto& [key, v] : someProgress()) {
        ASSERT_TRUE(read.count(key)) << key;
        EXPECT_EQ(read.at(key).type, v.type);
        EXPECT_EQ(read.at(key).i, v.i);
        // Comparing bytes is stricter than ==, which takes 0.0f and -0.0f for equal.
        EXPECT_EQ(std::memcmp(&read.at(key).f, &v.f, sizeof v.f), 0) << key;
    }
    // Imported, the store holds exactly the file's values: a key the file lacks goes.
    MemoryStore to({{"FirstStartGame", {StoredType::Int, 1}}, {"SaveHighScoreInWasted", {StoredType::Int, 9}}});
    replaceProgress(to, read);
    EXPECT_EQ(to.keys().size(), 4u);
    EXPECT_FALSE(to.hasKey("FirstStartGame"));
    EXPECT_EQ(to.getInt("SaveHighScoreInWasted"), 1234);
    // The removals and the new values go in as one commit, so there is no committed state with
    // only part of the import.
    EXPECT_EQ(to.commits(), 1);
}

TEST(PortableProgress, AFileThatDoesNotFitTheKeyTableIsRefusedSayingWhy) {
    // Wraps a key list in an otherwise good file, so that a case differs from a valid one only in
    // its keys or its format number.
    const auto file = [](const std::string& keys, int format = 1) {
        return R"({"homeguard": "progress", "format": )" + std::to_string(format) + R"(, "keys": [)" + keys + "]}";
    };
    // The numbers sit just where a rule breaks: 4294967296 is 2 to the 32nd, too big for a 32-bit
    // int, and 2143289344 read as the bits of a float is a NaN. The oversized text is one byte
    // over the limit.
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"not JSON", "{\"homeguard\": ", "it is not JSON"},
        {"another file", R"({"name": "x"})", "not a Homeguard progress file"},
        {"a newer format", file("", 2), "made by a newer version of the game"},
        {"format zero", file("", 0), "\"format\" must be a whole number from 1"},
        {"an unknown key", file(R"(["SaveCountCristal", "int", 5])"), "the game stores no key \"SaveCountCristal\""},
        {"the wrong type", file(R"(["SaveHighScoreInWasted", "float", 5])"), "is an int, the file says \"float\""},
        {"out of range", file(R"(["SaveHighScoreInWasted", "int", 4294967296])"), "does not fit a 32-bit int"},
        {"a value not a number", file(R"(["SaveHighScoreInWasted", "int", "5"])"), "is not [name"},
        {"a float that is no number", file(R"(["SaveRechargeBullet", "float", 2143289344])"), "not a finite number"},
        {"a key twice", file(R"(["SaveHighScoreInWasted", "int", 5], ["SaveHighScoreInWasted", "int", 6])"), "comes twice"},
        {"too large", std::string(kMaxProgressFileBytes + 1, ' '), "more than a progress file can be"},
    };
    for (const auto& c : cases) {
        try {
            readProgressFile(c.text, "p.json");
            // This records a failure without throwing, so the remaining cases still run. An
            // exception of another type is not caught below and fails the test.
            ADD_FAILURE() << c.what << " was read";
        } catch (const ProgressFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
            // The message must begin with the source name passed to the reader.
            EXPECT_EQ(std::string(e.what()).rfind("p.json: ", 0), 0u) << e.what();
        }
    }
}

TEST(PortableProgress, TheQuestionSaysWhatIsReplaced) {
    MemoryStore here({{"SaveHighScoreInWasted", {StoredType::Int, 80}}});
    // The store holds only a best score of 80, while the incoming values hold 1234, 55 crystals
    // and 321 kills, so the two halves of the question can be told apart.
    const std::string q = importQuestion(here, someProgress());
    EXPECT_NE(q.find("best score 80"), std::string::npos) << q;
    EXPECT_NE(q.find("best score 1234, 55 crystals, 321 kills"), std::string::npos) << q;
}

// The commands on a real store: no replaces nothing, a refused file changes nothing.
TEST(PortableProgress, ImportAsksAndAFailedImportLeavesTheProgressWhole) {
    const fs::path from = scratch("from.db");
    const fs::path to = scratch("to.db");
    const fs::path file = scratch("progress.json");
    // Databases left by an earlier run under the same process id would spoil the key counts below.
    for (const fs::path& p : {from, to}) fs::remove(p);
    {
        SqliteStore a(from);
        replaceProgress(a, someProgress());
        SqliteStore b(to);
        b.setInt("SaveHighScoreInWasted", 7);
        // The end of this block closes both stores before the commands open the same files in
        // other processes.
        b.commit();
    }
    const std::string bin = HOMEGUARD_BIN;
    int status = 0;
    test::commandOutput(bin + " export --store " + from.string() + " " + file.string(), status);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string no = test::commandOutput("echo n | " + bin + " import --store " + to.string() + " " + file.string(), status);
    // Declining gives exit code 1, while a refused file gives 2 further down.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(no.find("Nothing was changed"), std::string::npos) << no;
    // The first key is good and the second unknown. An import that wrote keys as it read them
    // would leave a best score of 1 behind, not 7. The temporary stream closes the file at the end
    // of the statement.
    std::ofstream(scratch("bad.json")) << R"({"homeguard": "progress", "format": 1, "keys": [["SaveHighScoreInWasted", "int", 1], ["Nope", "int", 1]]})";
    test::commandOutput(bin + " import --yes --store " + to.string() + " " + scratch("bad.json").string() + " 2>/dev/null", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    {
        SqliteStore b(to);
        // One look covers both attempts: the declined import and the refused one must each have
        // left the single key at 7.
        EXPECT_EQ(b.keys().size(), 1u);
        EXPECT_EQ(b.getInt("SaveHighScoreInWasted"), 7);
    }
    const std::string yes = test::commandOutput("echo y | " + bin + " import --store " + to.string() + " " + file.string(), status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << yes;
    SqliteStore b(to);
    // The four imported keys include the one that was there, whose value goes from 7 to 1234.
    EXPECT_EQ(b.keys().size(), 4u);
    EXPECT_EQ(b.getInt("SaveHighScoreInWasted"), 1234);
    // Exact equality is right for this float because its bits are carried over, not rounded.
    EXPECT_EQ(b.getFloat("SaveRechargeBullet"), 0.1f);
}

}  // namespace
}  // namespace hg::app
