#include "platform/loading/data_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>
#include <fstream>
#include <optional>

#include "platform/core/registry.hpp"

namespace hg {
namespace {

std::string shortened(const std::string& s, std::size_t shown) {
    return s.size() <= shown ? s : s.substr(0, shown) + "...";
}

std::string located(const std::string& text, std::size_t byte, const std::string& source) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": not valid JSON: ";
}

// The offset of the first bracket that opens more than kMaxJsonNesting levels.
// Strings and comments are skipped as the parser skips them.
std::optional<std::size_t> tooDeep(const std::string& text) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// Parses without building anything, to learn where the text goes wrong: the
// parser that builds a value throws without the place for some errors.
class Checker final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    explicit Checker(const std::string& text) : text_(text) {}
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        keys_.emplace_back();
        return true;
    }
    // A key given twice in one object is an error: the parser would keep the last one
    // silently, and the first would look as if it counted.
    bool key(string_t& k) override {
        const std::size_t at = keyOffset(k);
        if (keys_.empty() || keys_.back().insert(k).second) return true;
        byte = at + 1;
        what = "the key " + quotedName(k) + " a second time in one object";
        return false;
    }
    bool end_object() override {
        if (!keys_.empty()) keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        byte = position;
        if (e.id == 406) {
            // At the number's first digit: the parser stands somewhere past its end.
            const std::size_t start = text_.rfind(token, position);
            if (start != std::string::npos) byte = start + 1;
            what = "the number " + shortened(token, 40) + " is too large";
        } else {
            const std::string library = e.what();
            const auto at = library.find("syntax error");
            what = shortened(at == std::string::npos ? library.substr(library.find(']') + 2) : library.substr(at), 160);
        }
        return false;
    }
    std::size_t byte = 0;
    std::string what;

private:
    // Where the key just read stands: keys come in the text's order, so it is the next
    // place past the last key where the key is written in quotes and followed by a colon.
    // A key written with escapes of its own is not found: the places of the keys after it
    // are then only near, and the search stops, so that a file of such keys costs no more.
    std::size_t keyOffset(const std::string& k) {
        if (lost_) return cursor_;
        const std::string written = nlohmann::ordered_json(k).dump();
        for (std::size_t at = text_.find(written, cursor_); at != std::string::npos; at = text_.find(written, at + 1)) {
            std::size_t after = at + written.size();
            while (after < text_.size() && std::isspace(static_cast<unsigned char>(text_[after]))) ++after;
            if (after < text_.size() && text_[after] == ':') {
                cursor_ = after;
                return at;
            }
        }
        lost_ = true;
        return cursor_;
    }
    const std::string& text_;
    std::vector<std::set<std::string>> keys_;
    std::size_t cursor_ = 0;
    bool lost_ = false;
};

}  // namespace

namespace {

void requireRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return;
    const bool there = std::filesystem::exists(path, error);
    throw DataFileError(path.string() + (there ? ": not a regular file" : ": no such file"));
}

[[noreturn]] void tooLarge(const std::filesystem::path& path) {
    throw DataFileError(path.string() + ": larger than " + std::to_string(kMaxDataFileBytes / (1024 * 1024)) + " MB");
}

}  // namespace

std::string readDataFile(const std::filesystem::path& path) {
    requireRegularFile(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileError(path.string() + ": cannot be read");
    // Read in pieces as far as one byte past the cap, so a file that grows while it is
    // read is caught too. Only what the file holds is taken: a buffer of the cap's size,
    // zeroed for each of a scene's files, would cost the start more than the reading.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string bytes;
    while (in && bytes.size() <= kMaxDataFileBytes) {
        const std::size_t had = bytes.size();
        bytes.resize(had + std::min(kPiece, kMaxDataFileBytes + 1 - had));
        in.read(bytes.data() + had, static_cast<std::streamsize>(bytes.size() - had));
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    if (bytes.size() > kMaxDataFileBytes) tooLarge(path);
    return bytes;
}

MappedFile::MappedFile(const std::filesystem::path& path) {
    requireRegularFile(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw DataFileError(path.string() + ": cannot be read");
    struct stat status {};
    const bool sized = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (sized && static_cast<std::uintmax_t>(status.st_size) > kMaxDataFileBytes) {
        ::close(fd);
        tooLarge(path);
    }
    size_ = sized ? static_cast<std::size_t>(status.st_size) : 0;
    void* mapped = sized && size_ > 0 ? ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
    ::close(fd);
    if (!sized || mapped == MAP_FAILED) throw DataFileError(path.string() + ": cannot be read");
    data_ = mapped;
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(data_, size_);
}

nlohmann::ordered_json parseDataText(const std::string& text, const std::string& source) {
    if (const auto at = tooDeep(text))
        throw DataFileError(located(text, *at + 1, source) + "nested deeper than " + std::to_string(kMaxJsonNesting) +
                            " levels");
    Checker checker(text);
    if (!nlohmann::ordered_json::sax_parse(text, &checker, nlohmann::ordered_json::input_format_t::json, true, true))
        throw DataFileError(located(text, checker.byte, source) + checker.what);
    return nlohmann::ordered_json::parse(text, nullptr, true, true);
}

}  // namespace hg
