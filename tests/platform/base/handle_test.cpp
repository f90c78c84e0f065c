#include <gtest/gtest.h>

#include <functional>

#include "platform/base/handle.hpp"

namespace hg::test {
namespace {

struct HandlePair {
    const char* name;
    Handle a;
    Handle b;
};

// Handles that differ in one field only must not collide, whatever the width of size_t.
const HandlePair kPairs[] = {
    {"generation_only", {5, 0}, {5, 1}},
    {"high_generation_only", {5, 0}, {5, 0x80000000u}},
    {"index_only", {5, 2}, {6, 2}},
    {"high_index_only", {0, 2}, {0x80000000u, 2}},
};

class HandleHash : public ::testing::TestWithParam<HandlePair> {};

TEST_P(HandleHash, TellsApartHandlesThatDifferInOneField) {
    const std::hash<Handle> hash;
    EXPECT_NE(hash(GetParam().a), hash(GetParam().b));
}

INSTANTIATE_TEST_SUITE_P(Handle, HandleHash, ::testing::ValuesIn(kPairs),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::test
