#pragma once
// A store kept in memory only: the store of `sim` runs without a file, of tests,
// and the fallback when progress cannot be written to disk.
#include <map>

#include "platform/store/store.hpp"

namespace hg {

class MemoryStore final : public Store {
public:
    MemoryStore() = default;
    explicit MemoryStore(std::map<std::string, StoredValue> values) : values_(std::move(values)) {}

    bool hasKey(const std::string& key) const override { return values_.count(key) != 0; }
    std::int32_t getInt(const std::string& key) const override;
    float getFloat(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void deleteKey(const std::string& key) override { values_.erase(key); }

    std::optional<StoredValue> get(const std::string& key) const override;
    std::vector<std::string> keys() const override;
    void commit() override { ++commits_; }
    void checkpoint() override {}
    std::vector<std::string> takeNotices() override;

    void addNotice(std::string message) { notices_.push_back(std::move(message)); }
    int commits() const { return commits_; }

private:
    std::map<std::string, StoredValue> values_;  // std::string compares bytewise
    std::vector<std::string> notices_;
    int commits_ = 0;
};

}  // namespace hg
