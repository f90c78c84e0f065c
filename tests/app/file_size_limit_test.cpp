// Under a file-size limit (`ulimit -f`) the game is not ended by the kernel's signal:
// the write that would pass the limit fails, and the store falls back to memory as on
// a full disk, with its notice.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

TEST(FileSizeLimit, TheStoreFallsBackToMemoryAndTheRunEndsCleanly) {
    std::string name = (fs::temp_directory_path() / "homeguard-fsize-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    const fs::path dir = name;
    const fs::path script = dir / "writes.sim";
    {
        std::ofstream out(script);
        // Each write is one commit: a page of the log each, far past 16 KiB.
        for (int i = 0; i < 40; ++i) out << "store set-int key" << i << std::string(200, 'k') << ' ' << i << '\n';
        out << "store get key39" << std::string(200, 'k') << '\n';
    }
    const fs::path err = dir / "stderr.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it
        const rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!freopen(err.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
        const std::string store = (dir / "progress.db").string();
        execl(HOMEGUARD_BIN, HOMEGUARD_BIN, "sim", "--store", store.c_str(), script.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
    EXPECT_NE(text.str().find("It is kept in memory only"), std::string::npos) << text.str();
    fs::remove_all(dir);
}

}  // namespace
