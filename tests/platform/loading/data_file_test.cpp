#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/loading/data_file.hpp"

namespace hg::test {
namespace {

namespace fs = std::filesystem;

// A file in a folder of this process's own, removed after the test.
class DataFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("homeguard_data_file_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& bytes) const {
        const fs::path p = dir_ / "data.json";
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path dir_;
};

// Bytes that differ from place to place, so a piece read twice or out of order shows.
std::string patterned(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return s;
}

struct Size {
    const char* name;
    std::size_t bytes;
};

class DataFileSizes : public DataFileRead, public ::testing::WithParamInterface<Size> {};

// Around the pieces the reader takes and up to the cap: every byte comes back, nothing more.
TEST_P(DataFileSizes, ReadsEveryByteAndNothingMore) {
    const std::string bytes = patterned(GetParam().bytes);
    EXPECT_EQ(readDataFile(write(bytes)), bytes);
}

// Mapped, the same bytes come back as read.
TEST_P(DataFileSizes, MapsEveryByteAndNothingMore) {
    const std::string bytes = patterned(GetParam().bytes);
    const MappedFile mapped(write(bytes));
    ASSERT_EQ(mapped.size(), bytes.size());
    const std::string back = bytes.empty() ? "" : std::string(static_cast<const char*>(mapped.data()), mapped.size());
    EXPECT_EQ(back, bytes);
}

INSTANTIATE_TEST_SUITE_P(UpToTheCap, DataFileSizes,
                         ::testing::Values(Size{"empty", 0}, Size{"one_byte", 1}, Size{"a_small_scene", 678},
                                           Size{"one_piece_less_one", 64 * 1024 - 1}, Size{"one_piece", 64 * 1024},
                                           Size{"one_piece_and_one", 64 * 1024 + 1},
                                           Size{"exactly_the_cap", kMaxDataFileBytes}),
                         [](const auto& test) { return std::string(test.param.name); });

struct Refused {
    const char* name;
    std::size_t bytes;  // of the file written; no file when `folder`
    bool folder;
    const char* message;  // the error's end
};

class DataFileRefusals : public DataFileRead, public ::testing::WithParamInterface<Refused> {};

TEST_P(DataFileRefusals, NamesTheFileAndWhy) {
    const Refused& r = GetParam();
    fs::path p = dir_ / "data.json";
    if (r.folder)
        fs::create_directories(p);
    else if (r.bytes > 0)
        p = write(patterned(r.bytes));
    try {
        readDataFile(p);
        FAIL() << "read without an error";
    } catch (const DataFileError& e) {
        EXPECT_EQ(std::string(e.what()), p.string() + r.message);
    }
    try {
        const MappedFile mapped(p);
        FAIL() << "mapped without an error";
    } catch (const DataFileError& e) {
        EXPECT_EQ(std::string(e.what()), p.string() + r.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DataFileRefusals,
    ::testing::Values(Refused{"one_byte_past_the_cap", kMaxDataFileBytes + 1, false, ": larger than 4 MB"},
                      Refused{"far_past_the_cap", 3 * kMaxDataFileBytes, false, ": larger than 4 MB"},
                      Refused{"missing", 0, false, ": no such file"}, Refused{"a_folder", 0, true, ": not a regular file"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::test
