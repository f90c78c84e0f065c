#pragma once
// Stored progress: a small persistent key-value store of 32-bit ints and floats.
//
// Keys are compared byte for byte (UTF-8). Reads see writes at once. Writes made
// while the engine dispatches one call are grouped: the engine calls commit()
// when the call returns, so the writes of one call reach the disk together or
// not at all.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hg {

enum class StoredType { Int, Float };

struct StoredValue {
    StoredType type;
    std::int32_t i = 0;
    float f = 0.0f;
};

class Store {
public:
    virtual ~Store() = default;

    // The six operations the game uses.
    virtual bool hasKey(const std::string& key) const = 0;
    virtual std::int32_t getInt(const std::string& key) const = 0;   // 0 when missing
    virtual float getFloat(const std::string& key) const = 0;        // 0 when missing
    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void deleteKey(const std::string& key) = 0;

    // Engine side.
    virtual std::optional<StoredValue> get(const std::string& key) const = 0;
    virtual std::vector<std::string> keys() const = 0;  // sorted bytewise
    // Makes every write since the last commit durable, as one transaction.
    virtual void commit() = 0;
    // Moves the write-ahead log into the main file (pause, focus loss, exit).
    virtual void checkpoint() = 0;
    // Messages for the player, each given once (a store kept aside, progress only in memory).
    virtual std::vector<std::string> takeNotices() = 0;
};

}  // namespace hg
