#pragma once
// Stored progress: every key the game remembers, with its type and the default a
// reader takes when the key is missing, the load and write patterns every owner
// uses, and the reset that wipes a player's progress.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/store/store.hpp"

namespace hg::game {

struct StoredKey {
    std::string_view key;      // compared byte for byte
    StoredType type;
    std::string_view fallback;  // what a reader takes when the key is missing
    bool reset;                 // deleted by the reset
};

// The crystal key is spelled with two Cyrillic capital Es (U+0421) where a Latin C
// would stand; a key typed with Latin C's is another key and finds no crystals.
inline constexpr std::string_view kCristalKey = "Save\xD0\xA1ount\xD0\xA1ristal";

// Every key, in the order the reset deletes them; the two keys it keeps come last.
inline constexpr std::size_t kStoredKeyCount = 98;
extern const std::array<StoredKey, kStoredKeyCount> kStoredKeys;

// The table entry of a key; a key missing from the table (a typo, a Latin C in the
// crystal key) is a programming error and throws std::logic_error.
const StoredKey& storedKey(std::string_view key);

// Load pattern: the stored value when the key exists, else the fallback.
// Reading a key with the other type throws std::logic_error.
std::int32_t loadInt(const Store& store, std::string_view key, std::int32_t fallback);
float loadFloat(const Store& store, std::string_view key, float fallback);
// For keys whose missing value leaves the field as the scene set it.
void loadIntIfStored(const Store& store, std::string_view key, std::int32_t& field);

// Write pattern: the owner changes its value first, then stores it in the same step.
void storeInt(Store& store, std::string_view key, std::int32_t value);
void storeFloat(Store& store, std::string_view key, float value);

// Deletes every reset key, one delete each, in the table's order. Values already
// loaded stay in force until their owners are created again.
void resetProgress(Store& store);

}  // namespace hg::game
