#pragma once
// Stored progress on disk: one SQLite file in write-ahead-log mode, read through
// a write-through cache loaded at open.
#include <filesystem>
#include <map>
#include <memory>

#include "platform/store/memory_store.hpp"
#include "platform/store/store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace hg {

class SqliteStore final : public Store {
public:
    // Opens the store at `path`, creating it when missing. A store of the game's own
    // kind that is damaged is never written over: it is kept aside as `<name>.corrupt-N`
    // (with its -wal and -shm) and a fresh store begins. Anything else at the path (a
    // folder, a device, a FIFO, another program's file or database) is not the game's
    // to move or read: it is left as it is and the game runs in memory, touching nothing
    // there. A store another copy of the game holds is left to it. Disk problems never throw:
    // when the file, the folder or the disk cannot hold the store, the game runs in
    // memory on what the file held (onDisk() turns false) and the file is not
    // written again. Either event queues one notice.
    explicit SqliteStore(const std::filesystem::path& path);
    ~SqliteStore() override;  // commits and checkpoints
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool hasKey(const std::string& key) const override { return cache_.hasKey(key); }
    std::int32_t getInt(const std::string& key) const override { return cache_.getInt(key); }
    float getFloat(const std::string& key) const override { return cache_.getFloat(key); }
    void setInt(const std::string& key, std::int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void deleteKey(const std::string& key) override;

    std::optional<StoredValue> get(const std::string& key) const override { return cache_.get(key); }
    std::vector<std::string> keys() const override { return cache_.keys(); }
    void commit() override;
    void checkpoint() override;
    std::vector<std::string> takeNotices() override { return cache_.takeNotices(); }

    // False once progress can only be kept in memory.
    bool onDisk() const { return db_ != nullptr; }

    // Unreadable: a damaged store of the game's own kind. Foreign: something else.
    // Held: another copy of the game has it open.
    enum class Opened { Ready, Unreadable, Unavailable, Foreign, Held };

private:
    struct CloseConnection {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // Fills `values` with what the file holds as soon as it is read, even when the
    // store then turns out unable to write.
    Opened connect(const std::filesystem::path& path, std::map<std::string, StoredValue>& values, std::string& why);
    void disconnect();
    void put(const std::string& key, const StoredValue& value);
    void write(sqlite3_stmt* statement);
    void fallBackToMemory();

    // Every value, so reads never reach the disk; once off disk, the only copy.
    MemoryStore cache_;
    // Declared before the statements so that they are finalized first.
    std::unique_ptr<sqlite3, CloseConnection> db_;
    Statement begin_, commit_, upsert_, erase_, checkpoint_;
    bool inTransaction_ = false;
};

// The store the game runs on: the file at `path`, or a MemoryStore (with a notice
// saying so) when the folder or the disk cannot hold it.
std::unique_ptr<Store> openStore(const std::filesystem::path& path);

}  // namespace hg
