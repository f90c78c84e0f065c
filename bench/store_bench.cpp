// One stored write as the game makes it (a set, then the commit that ends the
// engine call), against the same write made with SQLite directly.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/store/sqlite_store.hpp"

namespace {
namespace fs = std::filesystem;

// Owns one temporary folder for a benchmark run and deletes it with its contents on destruction.
// Copying is deleted because two owners would each remove the same folder.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string name = (fs::temp_directory_path() / "homeguard-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it gets the string's own writable buffer; path_ is
        // set only once the folder exists.
        if (mkdtemp(name.data()) == nullptr) {
            throw fs::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        }
        path_ = name;
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path file() const { return path_ / "progress.db"; }

private:
    fs::path path_;
};

void storeSet(benchmark::State& state) {
    const ScratchFolder folder;
    // Declared after the folder, so it is destroyed first: the database is closed before its
    // folder is removed.
    hg::SqliteStore store(folder.file());
    std::int32_t score = 0;
    for (auto _ : state) {
        // The score rises on every pass, so no pass writes the value that is already stored.
        store.setInt("SaveScoreInUp", ++score);
        store.commit();
    }
    // A store in memory would give a time that says nothing about disk writes, so such a run is
    // reported as an error.
    if (!store.onDisk()) state.SkipWithError("the store fell back to memory");
}
BENCHMARK(storeSet)->Name("Store/Set");

void bareSqlite(benchmark::State& state) {
    const ScratchFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open(folder.file().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                 "PRAGMA wal_autocheckpoint = 100; "
                 "CREATE TABLE progress (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value INTEGER NOT NULL) "
                 "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* commit = nullptr;
    // The statements are prepared once, outside the timed loop, which leaves only bind, step and
    // reset to be measured. IMMEDIATE takes the write lock at BEGIN instead of at the first write.
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO progress (key, type, value) VALUES (?1, 0, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    // sqlite3_reset keeps bindings, so the key is bound once and only the score changes per pass.
    // SQLITE_STATIC makes no copy, which a string literal allows.
    sqlite3_bind_text(upsert, 1, "SaveScoreInUp", -1, SQLITE_STATIC);
    int score = 0;
    bool failed = false;
    for (auto _ : state) {
        sqlite3_bind_int(upsert, 2, ++score);
        for (sqlite3_stmt* statement : {begin, upsert, commit}) {
            // None of the three returns rows, so anything but SQLITE_DONE is a failure; |=
            // remembers it through later successes.
            failed |= sqlite3_step(statement) != SQLITE_DONE;
            sqlite3_reset(statement);
        }
    }
    if (failed) state.SkipWithError(sqlite3_errmsg(db));
    // sqlite3_close refuses a connection that still has statements, so they are finalized first.
    for (sqlite3_stmt* statement : {begin, upsert, commit}) sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(bareSqlite)->Name("Store/BareSqlite");

}  // namespace
