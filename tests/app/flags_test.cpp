// Flags the game cannot use stop it at once with one line naming the flag: never a
// wait that does not end, nor a name that names nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct BadFlags {
    const char* name;
    const char* flags;
    const char* message;  // the line the game stops with begins with this
};

// Both 1e308 and 86400 are finite numbers, so they must be refused for their range: 86400 is past
// the limit of 3600. The flags are shell text, in which '' becomes an empty argument rather than
// no argument.
const BadFlags kCases[] = {
    {"after_forever", "--screenshot shot.png --after 1e308", "homeguard: --after needs seconds from 0 to 3600, got \"1e308\""},
    {"after_a_day", "--screenshot shot.png --after 86400", "homeguard: --after needs seconds from 0 to 3600"},
    {"after_nothing", "--screenshot shot.png --after ''", "homeguard: --after needs seconds from 0 to 3600, got \"\""},
    {"after_negative", "--screenshot shot.png --after -1", "homeguard: --after needs seconds"},
    {"after_not_a_number", "--screenshot shot.png --after nan", "homeguard: --after needs seconds"},
    {"screenshot_named_nothing", "--screenshot ''", "homeguard: --screenshot needs a file name, got \"\""},
    {"store_named_nothing", "--store ''", "homeguard: --store needs a file name, got \"\""},
    {"scenes_named_nothing", "--scenes ''", "homeguard: --scenes needs a file name, got \"\""},
};

class Flags : public ::testing::TestWithParam<BadFlags> {};

TEST_P(Flags, StopTheGameWithOneLineNamingTheFlag) {
    const BadFlags& c = GetParam();
    // The process id keeps test processes that run at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("homeguard-flags-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto errFile = dir / "stderr.txt";
    // Changing directory first makes the relative shot.png land in the scratch directory, where
    // its absence is checked below.
    const std::string command = "cd " + dir.string() + " && SDL_VIDEODRIVER=offscreen " + HOMEGUARD_BIN + " " + c.flags +
                                " >/dev/null 2>" + errFile.string();
    const int raw = std::system(command.c_str());
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    const std::string text = err.str();
    // The raw value is a wait status, not an exit code. A game ended by a signal gives -1 here and
    // so cannot pass for exit code 2.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // A refused flag must stop the game before it writes a picture, even where the file name
    // itself was good.
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
    std::filesystem::remove_all(dir);
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Game, Flags, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
