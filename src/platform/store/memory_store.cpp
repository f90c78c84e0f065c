/*
 * Keeps typed values by key in memory, each holding either an int or a float. The typed getters
 * return zero for a missing key and for one of the other type alike, so get() is the way to tell
 * these apart.
 */
#include "platform/store/memory_store.hpp"

namespace hg {

std::int32_t MemoryStore::getInt(const std::string& key) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.type == StoredType::Int ? it->second.i : 0;
}

float MemoryStore::getFloat(const std::string& key) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.type == StoredType::Float ? it->second.f : 0.0f;
}

void MemoryStore::setInt(const std::string& key, std::int32_t value) {
    // Replaces the type as well: after this, getFloat() on the same key gives 0 even if it held a
    // float before.
    values_[key] = StoredValue{StoredType::Int, value, 0.0f};
}

void MemoryStore::setFloat(const std::string& key, float value) {
    values_[key] = StoredValue{StoredType::Float, 0, value};
}

std::optional<StoredValue> MemoryStore::get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

std::vector<std::string> MemoryStore::takeNotices() {
    std::vector<std::string> out;
    // The swap empties the stored list, so a notice is handed out once.
    out.swap(notices_);
    return out;
}

}  // namespace hg
