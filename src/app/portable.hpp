#pragma once
// Portable progress: the whole store as one small file, to carry to another device,
// and the import that checks such a file against the key table before it replaces
// the progress in one transaction.
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/options.hpp"
#include "platform/store/store.hpp"

namespace hg::app {

// A file that cannot be imported: one message naming the file and what is wrong.
struct ProgressFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kProgressFormat = 1;
inline constexpr std::size_t kMaxProgressFileBytes = 64 * 1024;

// The file's text: JSON, every stored value (floats as their bits).
std::string exportProgress(const Store& store);

// The values of a progress file, every key checked against the key table (known,
// once, of its type, in range). Throws ProgressFileError.
std::map<std::string, StoredValue> readProgressFile(std::string_view text, const std::string& source);

// What an import would replace, in the player's words: one line.
std::string importQuestion(const Store& store, const std::map<std::string, StoredValue>& values);

// Makes the store hold exactly `values`, committed as one transaction.
void replaceProgress(Store& store, const std::map<std::string, StoredValue>& values);

// `homeguard export FILE` and `homeguard import FILE`: 0 when done, 1 when the
// player said no, 2 with one message on `err`.
int runExport(const Options& options, std::ostream& err);
int runImport(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace hg::app
