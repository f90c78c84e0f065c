/*
 * These tests drive the store that keeps the game's progress, through real SQLite files in a
 * temporary folder made for each test. Most write through one store, let it close, and read back
 * through a second one on the same path, so that what is checked has come from the file. Others
 * put damaged or foreign things at the path before openStore runs, and check which kind of store
 * comes back, what its notices say and what became of the files. The helpers at the top build
 * values, compare them bit for bit and take snapshots of files, so that a before and an after can
 * be compared. Order matters throughout: a store has to be destroyed before its file is edited,
 * measured or opened again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "support/hostile_disk.hpp"

namespace hg {
namespace {
namespace fs = std::filesystem;

// The field that does not belong to the type is set to zero, and expectHolds does not look at it.
StoredValue intValue(std::int32_t i) { return StoredValue{StoredType::Int, i, 0.0f}; }
StoredValue floatValue(float f) { return StoredValue{StoredType::Float, 0, f}; }

// Compares floats by their bits, so NaN and -0 count as round-tripped only when exact.
void expectHolds(const Store& store, const std::string& key, const StoredValue& expected) {
    // An ASSERT below leaves only this function, so a caller's loop goes on to its next key; the
    // trace tells which key failed.
    SCOPED_TRACE("key " + key);
    ASSERT_TRUE(store.hasKey(key));
    const auto stored = store.get(key);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->type, expected.type);
    if (expected.type == StoredType::Int) {
        EXPECT_EQ(stored->i, expected.i);
        // The typed getter is checked beside get(), since the two are separate ways to the same
        // value.
        EXPECT_EQ(store.getInt(key), expected.i);
    } else {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(stored->f), std::bit_cast<std::uint32_t>(expected.f));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(key)), std::bit_cast<std::uint32_t>(expected.f));
    }
}

// Picks the setter by the value's type, so one table of cases can hold ints and floats together.
void put(Store& store, const std::string& key, const StoredValue& value) {
    if (value.type == StoredType::Int) {
        store.setInt(key, value.i);
    } else {
        store.setFloat(key, value.f);
    }
}

fs::path withSuffix(fs::path path, const std::string& suffix) {
    // += joins the text without a separator, where / would make a path inside a folder:
    // progress.db and -wal give progress.db-wal.
    path += suffix;
    return path;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // When the file cannot be opened nothing is inserted and the result is empty, the same as for
    // an empty file. snapshot() therefore asks whether the path exists before it reads.
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so the bytes are flushed and the file is closed by the end of
    // this statement. What was in the file before is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// What is at `path`, to compare a file kept aside with the original.
std::string snapshot(const fs::path& path) {
    // symlink_status does not follow links, so a link to a device is described by its target and
    // the device is never read.
    const fs::file_status status = fs::symlink_status(path);
    if (!fs::exists(status)) return "<nothing>";
    if (fs::is_symlink(status)) return "<link to " + fs::read_symlink(path).string() + ">";
    if (fs::is_fifo(status)) return "<fifo>";  // read, it would wait for a writer
    if (!fs::is_directory(status)) return readFile(path);
    std::string listing = "<directory>";
    for (const auto& entry : fs::directory_iterator(path)) {
        // Entries are snapshots too, so a change inside a folder, at any depth, changes the
        // folder's text.
        listing.append("\n").append(entry.path().filename().string()).append("=").append(snapshot(entry.path()));
    }
    return listing;
}

// SQLite keeps its write-ahead log in -wal and the log's shared index in -shm, beside the main
// file. storeFiles fills its result in this order and expectSameFiles names files by the same
// index, so the two rely on one array.
constexpr const char* kStoreFiles[] = {"", "-wal", "-shm"};

// The store file at `path` and its -wal and -shm, as snapshots.
std::vector<std::string> storeFiles(const fs::path& path) {
    std::vector<std::string> files;
    for (const char* suffix : kStoreFiles) files.push_back(snapshot(withSuffix(path, suffix)));
    return files;
}

// Reported by size: the bytes themselves are unreadable.
void expectSameFiles(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    // Both lists have to come from storeFiles: the index runs over `expected` and is used
    // unchecked on `actual` and kStoreFiles.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(actual[i] == expected[i]) << "file" << kStoreFiles[i] << ": " << actual[i].size()
                                              << " bytes, expected " << expected[i].size();
    }
}

// Changes a database behind the store's back, or makes one the store did not write. sqlite3_open
// creates a missing file, and sqlite3_exec runs several statements separated by semicolons.
void runSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message belongs to SQLite, so it is copied before it is freed. The result is asserted
    // last, because a failing ASSERT returns at once and would skip the free and the close.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "homeguard-store-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // buffer, and `name` holds the real folder afterwards.
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        // Only a name so far: each test decides what, if anything, lies there before a store
        // opens.
        path_ = dir_ / "progress.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A store that must have opened on disk without anything to tell the player.
    std::unique_ptr<SqliteStore> openHealthy() {
        auto store = std::make_unique<SqliteStore>(path_);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the store.
        EXPECT_TRUE(store->onDisk());
        EXPECT_TRUE(store->takeNotices().empty());
        return store;
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(StoreTest, ValuesRoundTripExactlyThroughTheFile) {
    const std::vector<std::pair<std::string, StoredValue>> cases = {
        {"zero", intValue(0)},
        {"one", intValue(1)},
        {"minusOne", intValue(-1)},
        {"intMin", intValue(std::numeric_limits<std::int32_t>::min())},
        {"intMax", intValue(std::numeric_limits<std::int32_t>::max())},
        {"floatZero", floatValue(0.0f)},
        {"floatNegativeZero", floatValue(-0.0f)},
        {"floatFraction", floatValue(0.1f)},
        {"floatMax", floatValue(std::numeric_limits<float>::max())},
        {"floatLowest", floatValue(std::numeric_limits<float>::lowest())},
        {"floatMinNormal", floatValue(std::numeric_limits<float>::min())},
        {"floatDenormal", floatValue(std::numeric_limits<float>::denorm_min())},
        {"floatInfinity", floatValue(std::numeric_limits<float>::infinity())},
        {"floatMinusInfinity", floatValue(-std::numeric_limits<float>::infinity())},
        {"floatNaN", floatValue(std::numeric_limits<float>::quiet_NaN())},
    };
    {
        // The block destroys this store before the file is opened again, so the second round of
        // checks cannot be answered from the first store's memory.
        auto store = openHealthy();
        for (const auto& [key, value] : cases) put(*store, key, value);
        // Reads see the writes before any commit.
        for (const auto& [key, value] : cases) expectHolds(*store, key, value);
        store->commit();
    }
    auto reopened = openHealthy();
    for (const auto& [key, value] : cases) expectHolds(*reopened, key, value);
}

TEST_F(StoreTest, ReadsOfTheOtherTypeOrOfAMissingKeyGiveZero) {
    auto store = openHealthy();
    store->setInt("anInt", 42);
    store->setFloat("aFloat", 2.5f);
    // Nothing is converted between the types: the int 42 does not read as 42.0, nor the float 2.5
    // as 2.
    EXPECT_EQ(store->getFloat("anInt"), 0.0f);
    EXPECT_EQ(store->getInt("aFloat"), 0);
    EXPECT_FALSE(store->hasKey("missing"));
    EXPECT_FALSE(store->get("missing").has_value());
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getFloat("missing"), 0.0f);

    // Writing a key with the other type replaces it, on disk as well.
    store->setFloat("anInt", 1.5f);
    store->commit();
    // The first store has to be gone before openHealthy opens the same path again.
    store.reset();
    auto reopened = openHealthy();
    expectHolds(*reopened, "anInt", floatValue(1.5f));
    EXPECT_EQ(reopened->getInt("anInt"), 0);
}

TEST_F(StoreTest, DeletedKeysStayDeleted) {
    {
        auto store = openHealthy();
        store->setInt("kept", 1);
        store->setInt("deleted", 2);
        store->setInt("deletedThenSet", 3);
        store->commit();
        // The deletions follow a commit, so they have to remove rows already saved and not merely
        // drop pending writes. "kept" shows that they remove no more than they were asked to.
        store->deleteKey("deleted");
        store->deleteKey("deletedThenSet");
        store->deleteKey("neverSet");
        // Set again before the next commit: the later write has to win over the pending deletion,
        // so the reopened store holds 4, neither 3 nor nothing.
        store->setInt("deletedThenSet", 4);
        EXPECT_FALSE(store->hasKey("deleted"));
        EXPECT_FALSE(store->get("deleted").has_value());
        EXPECT_EQ(store->getInt("deleted"), 0);
        store->commit();
    }
    auto reopened = openHealthy();
    EXPECT_EQ(reopened->keys(), (std::vector<std::string>{"deletedThenSet", "kept"}));
    expectHolds(*reopened, "kept", intValue(1));
    expectHolds(*reopened, "deletedThenSet", intValue(4));
}

TEST_F(StoreTest, KeysAreListedInByteOrder) {
    // Upper case before lower case, and multi-byte UTF-8 after ASCII.
    const std::vector<std::string> inserted = {"b", "Кр", "ab", "é", "", "a", "Kp", "B"};
    // In UTF-8 the first byte of é is C3 and that of the Cyrillic К is D0, so é comes first; a
    // prefix such as "a" comes before "ab".
    const std::vector<std::string> byteOrder = {"", "B", "Kp", "a", "ab", "b", "é", "Кр"};
    {
        auto store = openHealthy();
        for (const auto& key : inserted) store->setInt(key, 1);
        EXPECT_EQ(store->keys(), byteOrder);
    }
    // Nothing was committed in the block above, so the keys are in the file only if the store
    // saves its pending writes when it is destroyed.
    EXPECT_EQ(openHealthy()->keys(), byteOrder);
}

TEST_F(StoreTest, LookAlikeKeysAreDistinct) {
    // Each pair differs only in letters that look the same, or only in case.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Save\u0421ount\u0421ristal", "SaveCountCristal"},  // Cyrillic Es against Latin C
        {"\u041a\u0440", "Kp"},                              // Cyrillic Ka, Er against Latin K, p
        {"bollSound", "BollSound"},
    };
    {
        auto store = openHealthy();
        for (const auto& [first, second] : pairs) {
            store->setInt(first, 1);
            // Asked before the second key is written: a lookup that folded case or look-alike
            // letters would already find the first key here.
            EXPECT_FALSE(store->hasKey(second)) << second;
            store->setInt(second, 2);
        }
    }
    auto reopened = openHealthy();
    // Three pairs have to leave six rows. Had a second key overwritten its twin there would be
    // fewer, and the twin would read 2 instead of 1.
    EXPECT_EQ(reopened->keys().size(), 2 * pairs.size());
    for (const auto& [first, second] : pairs) {
        expectHolds(*reopened, first, intValue(1));
        expectHolds(*reopened, second, intValue(2));
    }
}

TEST_F(StoreTest, AProcessThatDiesKeepsOnlyWhatItCommitted) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child opens its own store after the fork, because an SQLite connection must not be
        // carried across one.
        SqliteStore store(path_);
        store.setInt("score", 10);
        store.setInt("kills", 1);
        store.commit();
        store.setInt("score", 20);
        store.setInt("kills", 2);
        store.setInt("unsaved", 3);
        // _exit runs no destructors, so the store gets no chance to save on its way out. The exit
        // status tells the parent whether the child had really been writing to disk.
        _exit(store.onDisk() ? 0 : 1);  // dies without committing or closing
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto store = openHealthy();
    // The second batch has to vanish as a whole: "unsaved" is absent, and score and kills are back
    // at 10 and 1 together.
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"kills", "score"}));
    expectHolds(*store, "score", intValue(10));
    expectHolds(*store, "kills", intValue(1));
}

TEST_F(StoreTest, CheckpointMovesTheLogIntoTheMainFile) {
    // A copy of the main file alone is what a power loss can leave.
    const auto mainFileHolds = [&](const char* key) {
        const fs::path copy = dir_ / "copy.db";
        fs::copy_file(path_, copy, fs::copy_options::overwrite_existing);
        // The temporary store closes at the end of this statement, before the copy is removed.
        const bool held = SqliteStore(copy).hasKey(key);
        fs::remove(copy);
        return held;
    };
    auto store = openHealthy();
    store->setInt("banked", 1);
    store->commit();
    // The commit is still only in the -wal file, which the copy leaves behind. This also shows
    // that the helper can tell the two states apart.
    EXPECT_FALSE(mainFileHolds("banked"));
    store->checkpoint();
    EXPECT_TRUE(mainFileHolds("banked"));
    // SQLite can copy a log back and leave the log file at its full size; a size of zero shows
    // that it was truncated as well.
    EXPECT_EQ(fs::file_size(withSuffix(path_, "-wal")), 0u);
}

TEST_F(StoreTest, AnEmptyOrMissingFileStartsAFreshStore) {
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"missing", [] {}},
        {"empty", [&] { writeFile(path_, ""); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Clears the file left by the case before; `make` then puts in place what this case needs.
        fs::remove(path_);
        make();
        {
            auto store = openHealthy();
            EXPECT_TRUE(store->keys().empty());
            store->setInt("key", 7);
        }
        expectHolds(*openHealthy(), "key", intValue(7));
        // An empty file counts as a new store and not as a damaged one, so nothing is set aside.
        EXPECT_FALSE(fs::exists(withSuffix(path_, ".corrupt-1")));
    }
}

// Only a store of the game's own kind, damaged, is moved: what else could have been
// written into its place is the game's to replace.
TEST_F(StoreTest, ADamagedStoreOfTheGamesOwnIsKeptAsideAndAFreshStoreBegins) {
    const auto storeWithManyKeys = [&] {
        SqliteStore store(path_);
        // The keys alone come to more than 41,600 bytes, over ten pages of 4096, so cutting the
        // file in half or wiping one page is sure to hit data. The store closes when the lambda
        // returns, before the file is measured or changed.
        for (int i = 0; i < 400; ++i) store.setInt("key" + std::to_string(i) + std::string(100, 'x'), i);
    };
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"unreadableValueType",
         [&] {
             // The temporary store is closed by the end of this line, before runSql opens the
             // file. The result is still a well-formed SQLite database; only the row's type cannot
             // be read, and that has to count as damage too.
             SqliteStore(path_).setInt("SaveScoreInUp", 10);
             runSql(path_, "UPDATE progress SET type = 7");
         }},
        {"truncated",
         [&] {
             storeWithManyKeys();
             fs::resize_file(path_, fs::file_size(path_) / 2);
         }},
        {"zeroedPage",
         [&] {
             storeWithManyKeys();
             // Page 2 of 4096 bytes onwards: the table's pages, wiped as a bad sector would.
             std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
             // The first page, with SQLite's header and the schema, stays whole. Opening for
             // reading as well as writing is what keeps the rest of the file, since writing alone
             // would empty it.
             f.seekp(4096);
             const std::string zeros(4096, '\0');
             f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Twice: the second file goes to the next free name, the first is left alone.
        std::vector<std::vector<std::string>> kept;
        for (int n = 1; n <= 2; ++n) {
            // Removes the fresh store of the round before but not its .corrupt-1, so the second
            // round finds that name taken.
            for (const char* suffix : kStoreFiles) fs::remove_all(withSuffix(path_, suffix));
            make();
            // Taken before openStore runs, since opening is what moves the files.
            const auto original = storeFiles(path_);

            const fs::path aside = withSuffix(path_, ".corrupt-" + std::to_string(n));
            {
                auto store = openStore(path_);
                auto* onDisk = dynamic_cast<SqliteStore*>(store.get());
                ASSERT_NE(onDisk, nullptr);
                EXPECT_TRUE(onDisk->onDisk());
                const auto notices = store->takeNotices();
                ASSERT_EQ(notices.size(), 1u);
                EXPECT_NE(notices[0].find(aside.string()), std::string::npos) << notices[0];
                // Taking the notices empties the list, so the player is told once.
                EXPECT_TRUE(store->takeNotices().empty());
                // Nothing is salvaged from the damaged file into the new store.
                EXPECT_TRUE(store->keys().empty());
                store->setInt("fresh", n);
            }
            // The log files have to move along under the new name, as in
            // progress.db.corrupt-1-wal.
            expectSameFiles(storeFiles(aside), original);
            kept.push_back(original);
            // The value is the round's number, so the second round cannot pass on what the first
            // one wrote.
            expectHolds(*openHealthy(), "fresh", intValue(n));
        }
        expectSameFiles(storeFiles(withSuffix(path_, ".corrupt-1")), kept[0]);
        // Empties the folder so that the next case counts from .corrupt-1 again.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    }
}

// Anything else at the store's path (the player's folder, a device, a FIFO, another
// program's file or healthy database) is left exactly as it was: nothing is moved,
// written or created beside it, and the game plays in memory after one notice naming it.
TEST_F(StoreTest, AnythingElseAtThePathIsLeftAsItIsAndTheGamePlaysInMemory) {
    const auto garbage = [](std::uint32_t seed) {
        // A fixed seed gives the same bytes on every run, and different seeds for the main file
        // and its logs make a mix-up between them show.
        std::mt19937 random(seed);
        std::string bytes(4096, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        return bytes;
    };
    struct Case {
        std::string name;
        std::function<void()> make;
        // The reason the notice has to give in brackets after the path.
        const char* why;
    };
    const std::vector<Case> cases = {
        {"garbage", [&] { writeFile(path_, garbage(1)); }, "it is not a database"},
        {"text", [&] { writeFile(path_, "high score: 100\n"); }, "it is not a database"},
        {"garbageWithLogs",
         [&] {
             writeFile(path_, garbage(2));
             writeFile(withSuffix(path_, "-wal"), garbage(3));
             writeFile(withSuffix(path_, "-shm"), garbage(4));
         },
         "it is not a database"},
        {"otherDatabase",
         [&] { runSql(path_, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('first', 10);"); },
         "it is a database of another kind"},
        {"otherTableOfTheSameName",
         [&] {
             // The table and its key column are named like the game's, but the rest differs, so
             // the name alone must not make the file the game's.
             runSql(path_, "CREATE TABLE progress (key TEXT PRIMARY KEY, value TEXT); "
                           "INSERT INTO progress VALUES ('SaveScoreInUp', 'ten');");
         },
         "it is a database of another kind"},
        {"folder",
         [&] {
             fs::create_directory(path_);
             writeFile(path_ / "inside", "the player's own file");
         },
         "it is a folder"},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0); }, "it is not a plain file"},
        {"device", [&] { fs::create_symlink("/dev/null", path_); }, "it is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        c.make();
        const auto original = storeFiles(path_);
        {
            auto store = openStore(path_);
            EXPECT_EQ(dynamic_cast<SqliteStore*>(store.get()), nullptr) << "no store on disk";
            const auto notices = store->takeNotices();
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_NE(notices[0].find("\"" + path_.string() + "\" is not this game's (" + c.why + ")"), std::string::npos)
                << notices[0];
            EXPECT_TRUE(store->keys().empty());
            // The store in memory has to take writes, a commit and a checkpoint as usual, with
            // none of them reaching the path.
            store->setInt("SaveScoreInUp", 5);
            store->commit();
            store->checkpoint();
            expectHolds(*store, "SaveScoreInUp", intValue(5));
        }
        expectSameFiles(storeFiles(path_), original);
        // expectSameFiles sees only the path and its two log names; the count also catches a file
        // under another name, such as .corrupt-1. Three entries are right where the case made the
        // logs itself, otherwise one.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
        EXPECT_EQ(entries, 1u + (c.name == "garbageWithLogs" ? 2u : 0u)) << "nothing made beside it";
    }
}

// A second copy of the game on the same store is told so, plays in memory and leaves
// the store to the first, which keeps every write.
TEST_F(StoreTest, ASecondCopyIsToldAnotherCopyIsRunning) {
    {
        SqliteStore first(path_);
        first.setInt("SaveScoreInUp", 1);
        first.commit();
        {
            auto second = openStore(path_);
            EXPECT_EQ(dynamic_cast<SqliteStore*>(second.get()), nullptr);
            const auto notices = second->takeNotices();
            ASSERT_EQ(notices.size(), 1u);
            // rfind from position 0 can match only at the start, so this checks that the notice
            // begins with the text.
            EXPECT_EQ(notices[0].rfind("Another copy of the game is running on the stored progress \"" + path_.string() + "\"", 0),
                      0u)
                << notices[0];
            second->setInt("SaveScoreInUp", 99);
            second->commit();
        }
        // Written after the second store has come and gone, to show that its closing did not cost
        // the first one its hold on the file.
        first.setInt("SaveCountKillsWholGame", 2);
        first.commit();
        EXPECT_TRUE(first.onDisk());
        EXPECT_TRUE(first.takeNotices().empty());
    }
    const auto store = openHealthy();
    expectHolds(*store, "SaveScoreInUp", intValue(1));
    expectHolds(*store, "SaveCountKillsWholGame", intValue(2));
}

TEST_F(StoreTest, AFolderThatCannotHoldTheStoreLeavesProgressInMemory) {
    // A file where a folder should be fails for root too, unlike a read-only folder.
    const fs::path blocker = dir_ / "notAFolder";
    writeFile(blocker, "in the way");
    // The parent of this path is a plain file, so no folder can be made there and no store opened.
    auto store = openStore(blocker / "progress.db");
    ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    const auto notices = store->takeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("in memory only"), std::string::npos) << notices[0];

    store->setInt("SaveScoreInUp", 5);
    store->commit();
    store->checkpoint();
    expectHolds(*store, "SaveScoreInUp", intValue(5));
    // Commits and checkpoints in memory add no further notice after the first.
    EXPECT_TRUE(store->takeNotices().empty());
    EXPECT_EQ(readFile(blocker), "in the way");
}

TEST_F(StoreTest, ADiskThatFillsDuringPlayLeavesProgressInMemory) {
    constexpr int kWrites = 200;
    const auto keyOf = [](int i) { return "upgrade" + std::to_string(i) + std::string(1000, '.'); };
    auto store = openHealthy();
    // Committed before the limit is set, so this key has to be found on disk whatever happens
    // later.
    store->setInt("banked", 1);
    store->commit();
    {
        // 200 keys of over 1000 bytes each need more than 200,000 bytes against a limit of 65,536,
        // so writing has to fail well before the loop ends.
        test::FileSizeLimit limit(64 * 1024);
        for (int i = 0; i < kWrites; ++i) {
            store->setInt(keyOf(i), i);
            store->commit();
        }
        store->checkpoint();
    }
    EXPECT_FALSE(store->onDisk());
    const auto notices = store->takeNotices();
    // One notice, however many of the commits after the first failure had nowhere to go.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("in memory only"), std::string::npos) << notices[0];
    expectHolds(*store, "banked", intValue(1));
    // Every value has to be readable, those saved before the failure as well as those written
    // after it.
    for (int i = 0; i < kWrites; ++i) expectHolds(*store, keyOf(i), intValue(i));
    store.reset();

    // The file holds the commits made before the disk filled, and is still a store.
    auto reopened = openHealthy();
    expectHolds(*reopened, "banked", intValue(1));
    int saved = 0;
    while (saved < kWrites && reopened->hasKey(keyOf(saved))) ++saved;
    EXPECT_LT(saved, kWrites);
    // `saved` stops at the first missing key. With 40 saved there have to be 41 keys, counting
    // "banked"; more would mean that a later write got in past a lost one.
    EXPECT_EQ(reopened->keys().size(), static_cast<std::size_t>(saved) + 1);
}

}  // namespace
}  // namespace hg
