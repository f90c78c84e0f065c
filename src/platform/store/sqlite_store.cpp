#include "platform/store/sqlite_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace hg {
namespace fs = std::filesystem;

namespace {

// Floats are kept as their bit pattern, so every value (NaN, -0, infinities)
// comes back exactly; SQLite would turn a NaN REAL into NULL. The text is
// compared with what sqlite_schema holds, so it must stay byte for byte the same.
constexpr const char* kCreateTable =
    "CREATE TABLE progress (key TEXT PRIMARY KEY COLLATE BINARY, type INTEGER NOT NULL, "
    "value INTEGER NOT NULL) WITHOUT ROWID";

constexpr int kIntType = 0;
constexpr int kFloatType = 1;

// memcpy rather than std::bit_cast: the browser build's libc++ lacks it.
template <class To, class From>
To sameBits(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

std::int32_t encoded(const StoredValue& value) {
    return value.type == StoredType::Int ? value.i : sameBits<std::int32_t>(value.f);
}

using Row = std::vector<std::optional<std::string>>;

// Runs `sql`, collecting the rows it returns as text (NULL as nullopt).
int run(sqlite3* db, const char* sql, std::vector<Row>* rows = nullptr) {
    const auto collect = [](void* out, int columns, char** values, char**) {
        Row row;
        for (int c = 0; c < columns; ++c) {
            row.push_back(values[c] ? std::optional<std::string>(values[c]) : std::nullopt);
        }
        static_cast<std::vector<Row>*>(out)->push_back(std::move(row));
        return 0;
    };
    return sqlite3_exec(db, sql, rows ? +collect : nullptr, rows, nullptr);
}

// Makes the folder's entries durable: those of a store just created, and of its log.
void syncFolderOf(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Anything at the path counts, even a dangling link.
bool taken(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

fs::path withSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// Moves the file at `path` and its -wal and -shm to the first free
// `<name>.corrupt-N`. The log must go too: left behind, it would be replayed
// onto the fresh store.
std::optional<fs::path> keepAside(const fs::path& path, std::string& why) {
    const char* const logs[] = {"-wal", "-shm"};
    for (int n = 1;; ++n) {
        const fs::path aside = withSuffix(path, ".corrupt-" + std::to_string(n));
        if (taken(aside) || taken(withSuffix(aside, logs[0])) || taken(withSuffix(aside, logs[1]))) continue;
        std::error_code error;
        fs::rename(path, aside, error);
        for (const char* log : logs) {
            const fs::path from = withSuffix(path, log);
            if (error || !taken(from)) continue;
            // An empty log holds nothing, and opening the file to check it may have created one.
            std::error_code unsized;
            if (fs::file_size(from, unsized) == 0) {
                fs::remove(from, error);
            } else {
                fs::rename(from, withSuffix(aside, log), error);
            }
        }
        if (error) {
            why = "the unreadable stored progress cannot be moved aside: " + error.message();
            return std::nullopt;
        }
        return aside;
    }
}

// A path for a one-line notice: bytes that are not printable are shown escaped.
std::string quotedPath(const fs::path& path) {
    std::string out = "\"";
    for (const unsigned char c : path.string()) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            static const char* const hex = "0123456789abcdef";
            out.append({'\\', 'x', hex[c >> 4], hex[c & 15]});
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

std::string keptAsideNotice(const fs::path& aside, const std::string& why) {
    return "The stored progress could not be read (" + why + "). It was kept aside as " + aside.string() +
           " and the game starts afresh.";
}

std::string foreignNotice(const fs::path& path, const std::string& why) {
    return "The stored progress " + quotedPath(path) + " is not this game's (" + why +
           "): it is left as it is, and progress is kept in memory only, not saved.";
}

std::string heldNotice(const fs::path& path) {
    return "Another copy of the game is running on the stored progress " + quotedPath(path) +
           ": this one keeps its progress in memory only, and nothing it does is saved.";
}

std::string memoryOnlyNotice(const std::string& why) {
    return "Progress cannot be saved on this device (" + why +
           "). It is kept in memory only: nothing from now on is saved until the game is started again with a "
           "writable store.";
}

using Values = std::map<std::string, StoredValue>;

// A missing or empty file, or one that begins as every SQLite database does: the only
// files that can be the game's store. Anything else is another program's.
bool sqliteHeader(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return true;  // missing, or unreadable: SQLite tells which
    static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    char head[sizeof kHeader] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == 0 || (n == static_cast<ssize_t>(sizeof head) && std::memcmp(head, kHeader, sizeof head) == 0);
}

// A damaged file is told apart from a disk that cannot be used; anything else is
// taken as a disk problem too, so the file is left untouched.
SqliteStore::Opened failure(sqlite3* db, int code, std::string& why) {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return SqliteStore::Opened::Held;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? SqliteStore::Opened::Unreadable
                                                                 : SqliteStore::Opened::Unavailable;
}

// Checks that the file is a store and reads every row, writing nothing. `fresh`
// tells an empty file, which holds no table yet.
SqliteStore::Opened readRows(sqlite3* db, Values& values, bool& fresh, std::string& why) {
    using Opened = SqliteStore::Opened;
    int rc = SQLITE_OK;
    std::vector<Row> check;
    if ((rc = run(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return failure(db, rc, why);
    if (check.size() != 1 || check[0].size() != 1 || check[0][0] != "ok") {
        why = "it fails the integrity check";
        return Opened::Unreadable;
    }
    std::vector<Row> schema;
    if ((rc = run(db, "SELECT type, name, sql FROM sqlite_schema", &schema)) != SQLITE_OK) return failure(db, rc, why);
    fresh = schema.empty();
    if (fresh) return Opened::Ready;
    if (schema.size() != 1 || schema[0] != Row{"table", "progress", kCreateTable}) {
        why = "it is a database of another kind";
        return Opened::Foreign;
    }
    sqlite3_stmt* row = nullptr;
    if ((rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM progress", -1, &row, nullptr)) != SQLITE_OK)
        return failure(db, rc, why);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> select(row, sqlite3_finalize);
    Values read;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        const int type = sqlite3_column_int(row, 1);
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER ||
            (type != kIntType && type != kFloatType) || sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
            value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            why = "it holds a value the game cannot read";
            return Opened::Unreadable;
        }
        const auto bits = static_cast<std::int32_t>(value);
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        read[std::move(key)] = type == kIntType ? StoredValue{StoredType::Int, bits, 0.0f}
                                                : StoredValue{StoredType::Float, 0, sameBits<float>(bits)};
    }
    if (rc != SQLITE_DONE) return failure(db, rc, why);
    values = std::move(read);
    return Opened::Ready;
}

// The path as an SQLite URI, every byte that could be taken for syntax escaped.
std::string uriOf(const fs::path& path, const char* query) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.append({'%', hex[c >> 4], hex[c & 15]});
        }
    }
    return uri.append("?").append(query);
}

// What a store that cannot be written still holds. Read-only first, which sees
// the commits still in the log; then the main file alone, for a folder where
// not even the log can be opened. Nothing is created or written either way.
Values readWithoutWriting(const fs::path& path) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(uriOf(path, query).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
        if (rc != SQLITE_OK) continue;
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (run(raw, "PRAGMA locking_mode = EXCLUSIVE") != SQLITE_OK) continue;
        Values values;
        bool fresh = false;
        std::string ignored;
        if (readRows(raw, values, fresh, ignored) == SqliteStore::Opened::Ready) return values;
    }
    return {};
}

}  // namespace

void SqliteStore::CloseConnection::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(const fs::path& path) {
    std::vector<std::string> notices;
    std::string why;
    std::map<std::string, StoredValue> values;
    bool keptAside = false;
    Opened opened = connect(path, values, why);
    if (opened == Opened::Foreign) {
        disconnect();
        // Nothing there is read either: it is not the game's.
        cache_.addNotice(foreignNotice(path, why));
        return;
    }
    if (opened == Opened::Held) {
        // The game plays on what the other copy has saved so far, and writes none of it.
        disconnect();
        cache_ = MemoryStore(readWithoutWriting(path));
        cache_.addNotice(heldNotice(path));
        return;
    }
    if (opened == Opened::Unreadable) {
        disconnect();
        if (const auto aside = keepAside(path, why)) {
            keptAside = true;
            notices.push_back(keptAsideNotice(*aside, why));
            // The path is free now, so anything but a ready store is a disk problem.
            opened = connect(path, values, why) == Opened::Ready ? Opened::Ready : Opened::Unavailable;
        } else {
            opened = Opened::Unavailable;
        }
    }
    if (opened != Opened::Ready) {
        disconnect();
        // The game runs on what the file holds, and never writes it again: a later
        // write could only hold less than the file does.
        if (values.empty() && !keptAside) values = readWithoutWriting(path);
        notices.push_back(memoryOnlyNotice(why));
    }
    cache_ = MemoryStore(std::move(values));
    for (auto& notice : notices) cache_.addNotice(std::move(notice));
}

SqliteStore::~SqliteStore() { checkpoint(); }

SqliteStore::Opened SqliteStore::connect(const fs::path& path, std::map<std::string, StoredValue>& values,
                                         std::string& why) {
    std::error_code ignored;
    const auto status = fs::status(path, ignored);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        why = fs::is_directory(status) ? "it is a folder" : "it is not a plain file";
        return Opened::Foreign;
    }
    if (!sqliteHeader(path)) {
        why = "it is not a database";
        return Opened::Foreign;
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    sqlite3* const db = raw;
    if (rc != SQLITE_OK) return failure(db, rc, why);

    // Nothing is written before the file is known to be a store. Closing a
    // connection would fold the log into the file and delete it, so that waits
    // too; so does the switch to the write-ahead log, which changes the header.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if ((rc = run(db, "PRAGMA locking_mode = EXCLUSIVE")) != SQLITE_OK) return failure(db, rc, why);
    bool fresh = false;
    if (const Opened read = readRows(db, values, fresh, why); read != Opened::Ready) return read;
    // A file the system lets us read only: SQLite opened it read-only without a word.
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is read-only";
        return Opened::Unavailable;
    }

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A fresh file holds nothing to lose while it is made a store: the switch to the log and
    // the table wait on no disk sync (they took six, which a busy disk can make a good part
    // of a second at a first start), and one sync of the folder then keeps the new files.
    // Progress written into the store is as durable as before.
    const char* const setup = fresh ? "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 100"
                                    : "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 100";
    if ((rc = run(db, setup)) != SQLITE_OK) return failure(db, rc, why);
    if (fresh && ((rc = run(db, kCreateTable)) != SQLITE_OK ||
                  (rc = run(db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK)) {
        return failure(db, rc, why);
    }
    if (fresh) syncFolderOf(path);

    const auto prepare = [&](Statement& statement, const char* sql) {
        sqlite3_stmt* prepared = nullptr;
        const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statement.reset(prepared);
        return code;
    };
    const std::pair<Statement*, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&upsert_,
         "INSERT INTO progress (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&erase_, "DELETE FROM progress WHERE key = ?1"},
        {&checkpoint_, "PRAGMA wal_checkpoint(TRUNCATE)"},
    };
    for (const auto& [statement, sql] : statements) {
        if ((rc = prepare(*statement, sql)) != SQLITE_OK) return failure(db, rc, why);
    }
    return Opened::Ready;
}

void SqliteStore::disconnect() {
    for (Statement* statement : {&begin_, &commit_, &upsert_, &erase_, &checkpoint_}) statement->reset();
    db_.reset();  // rolls back a transaction still open
    inTransaction_ = false;
}

void SqliteStore::setInt(const std::string& key, std::int32_t value) {
    put(key, StoredValue{StoredType::Int, value, 0.0f});
}

void SqliteStore::setFloat(const std::string& key, float value) {
    put(key, StoredValue{StoredType::Float, 0, value});
}

void SqliteStore::put(const std::string& key, const StoredValue& value) {
    // The cache always equals the file plus the open transaction, so an
    // unchanged value needs no write.
    const auto old = cache_.get(key);
    if (old && old->type == value.type && encoded(*old) == encoded(value)) return;
    if (value.type == StoredType::Int) {
        cache_.setInt(key, value.i);
    } else {
        cache_.setFloat(key, value.f);
    }
    if (!db_) return;
    sqlite3_stmt* const upsert = upsert_.get();
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert, 2, value.type == StoredType::Int ? kIntType : kFloatType);
    sqlite3_bind_int(upsert, 3, encoded(value));
    write(upsert);
}

void SqliteStore::deleteKey(const std::string& key) {
    if (!cache_.hasKey(key)) return;
    cache_.deleteKey(key);
    if (!db_) return;
    sqlite3_bind_text(erase_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    write(erase_.get());
}

// Runs one statement inside the transaction of the current engine call,
// opening it with the call's first write.
void SqliteStore::write(sqlite3_stmt* statement) {
    if (!inTransaction_) {
        const int rc = sqlite3_step(begin_.get());
        sqlite3_reset(begin_.get());
        if (rc != SQLITE_DONE) return fallBackToMemory();
        inTransaction_ = true;
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) fallBackToMemory();
}

void SqliteStore::commit() {
    if (!inTransaction_) return;
    inTransaction_ = false;
    const int rc = sqlite3_step(commit_.get());
    sqlite3_reset(commit_.get());
    if (rc != SQLITE_DONE) fallBackToMemory();
}

void SqliteStore::checkpoint() {
    commit();
    if (!db_) return;
    const int rc = sqlite3_step(checkpoint_.get());
    sqlite3_reset(checkpoint_.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fallBackToMemory();
}

// The cache already holds every value, so the game plays on unchanged; what
// the file holds stays as it was at the last commit.
void SqliteStore::fallBackToMemory() {
    cache_.addNotice(memoryOnlyNotice(sqlite3_errmsg(db_.get())));
    disconnect();
}

std::unique_ptr<Store> openStore(const fs::path& path) {
    auto store = std::make_unique<SqliteStore>(path);
    if (store->onDisk()) return store;
    std::map<std::string, StoredValue> values;
    for (const std::string& key : store->keys()) values.emplace(key, *store->get(key));
    auto memory = std::make_unique<MemoryStore>(std::move(values));
    for (auto& notice : store->takeNotices()) memory->addNotice(std::move(notice));
    return memory;
}

}  // namespace hg
