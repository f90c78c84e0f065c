#pragma once
// Stored progress: every key the game remembers, with its type and the default a
// reader takes when the key is missing, the load and write patterns every owner
// uses, and the reset that wipes a player's progress.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store.hpp"

namespace hg::game {

struct StoredKey {
    std::string_view key;      // compared byte for byte
    StoredType type;
    std::string_view fallback;  // what a reader takes when the key is missing
    bool reset;                 // deleted by the reset
    std::string_view words;     // what it holds, in the player's words (the reset's question names it)
};

// The crystal key is spelled with two Cyrillic capital Es (U+0421) where a Latin C
// would stand; a key typed with Latin C's is another key and finds no crystals.
inline constexpr std::string_view kCristalKey = "Save\xD0\xA1ount\xD0\xA1ristal";

// Every key, in the order the reset deletes them; the keys it keeps come last.
inline constexpr std::size_t kStoredKeyCount = 101;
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

// What the reset loses and what it keeps, in the player's words, each named once in
// the table's order. A thing some of whose keys the reset deletes is lost (the
// crystals: their count stays, but the first-start mark goes, so the next start
// grants the first crystals in their place); a thing all of whose keys stay is kept.
struct ResetEffect {
    std::vector<std::string> lost;
    std::vector<std::string> kept;
};
ResetEffect resetEffect();

// The reset's question: `question` with "{lost}" and "{kept}" replaced by the lists,
// broken into lines of at most `lineLength` characters between the list's items
// (an item longer than a line has a line of its own), never inside one.
std::string resetQuestion(const std::string& question, int lineLength);

}  // namespace hg::game
