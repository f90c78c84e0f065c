// Kills a process that writes the store as fast as it can, at random moments,
// and checks what the file holds afterwards.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "platform/store/sqlite_store.hpp"

namespace hg {
namespace {
namespace fs = std::filesystem;
using std::chrono::microseconds;

struct Outcome {
    std::optional<std::int32_t> lastReport;  // the last number printed in full
    int status = 0;                          // as given by waitpid
};

// Starts the writer, lets it run for `runFor`, kills it with SIGKILL and
// collects everything it printed. With `fromFirstReport` the time counts from the
// writer's first report, so the kill lands while it writes however slowly a
// loaded machine starts it.
Outcome runAndKill(const fs::path& path, microseconds runFor, bool reportBeforeCommit, bool fromFirstReport) {
    Outcome run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    const pid_t child = fork();
    if (child < 0) {  // never reaches kill() below, where -1 would mean every process
        close(pipeFds[0]);
        close(pipeFds[1]);
        return run;
    }
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const char* writer = HOMEGUARD_STORE_WRITER;
        execl(writer, writer, path.c_str(), reportBeforeCommit ? "--report-before-commit" : nullptr, nullptr);
        _exit(127);
    }
    close(pipeFds[1]);

    // Reading while it runs keeps the pipe from filling and stalling the writer.
    std::string output;
    char buffer[4096];
    const auto readSome = [&] {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
        return n > 0;
    };
    // Waiting for a first report is bounded, so a writer that never reports is
    // still killed and the checks below say what went wrong.
    const auto start = std::chrono::steady_clock::now();
    auto deadline = fromFirstReport ? start + std::chrono::seconds(20) : start + runFor;
    bool waitingForReport = fromFirstReport;
    for (bool open = true; open;) {
        if (waitingForReport && output.find('\n') != std::string::npos) {
            waitingForReport = false;
            deadline = std::chrono::steady_clock::now() + runFor;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= left.zero()) break;
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
        pollfd readable{pipeFds[0], POLLIN, 0};
        if (ppoll(&readable, 1, &timeout, nullptr) > 0) open = readSome();
    }
    kill(child, SIGKILL);
    waitpid(child, &run.status, 0);
    while (readSome()) {
    }
    close(pipeFds[0]);

    // A line cut short by the kill was not reported; lines are never empty.
    const auto end = output.rfind('\n');
    if (end != std::string::npos && end > 0) {
        const auto previous = output.rfind('\n', end - 1);
        const auto begin = previous == std::string::npos ? 0 : previous + 1;
        run.lastReport = std::stoi(output.substr(begin, end - begin));
    }
    return run;
}

class StoreCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "homeguard-crash-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Kills the writer `kills` times on one file, checking after each kill that
    // "a" equals "b" and that "a" is where the writer's reports say it must be.
    // Returns how many kills left "a" below the last report.
    int killRepeatedly(int kills, bool reportBeforeCommit, bool fromFirstReport) {
        const fs::path path = dir_ / "progress.db";
        std::mt19937 random(0x5eed + kills);
        // From before the writer has opened the store to well into its writing;
        // counted from the first report, a few rounds at most.
        std::uniform_int_distribution<int> runMicros(0, fromFirstReport ? 5'000 : 40'000);
        std::int32_t before = 0;
        int reportsLost = 0;
        int killsAfterReports = 0;
        for (int k = 0; k < kills; ++k) {
            SCOPED_TRACE("kill " + std::to_string(k));
            const Outcome run = runAndKill(path, microseconds(runMicros(random)), reportBeforeCommit, fromFirstReport);
            EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
                << "the writer ended by itself, status " << run.status;

            auto store = openStore(path);
            EXPECT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
            EXPECT_TRUE(store->takeNotices().empty());
            const std::int32_t a = store->getInt("a");
            EXPECT_EQ(a, store->getInt("b"));
            // The writer reports a round after committing it, so it may have
            // committed one round more than it reported, never less; reporting
            // first turns that around.
            const std::int32_t floor = run.lastReport.value_or(before);
            const std::int32_t lowest = reportBeforeCommit && run.lastReport ? floor - 1 : floor;
            const std::int32_t highest = reportBeforeCommit ? floor : floor + 1;
            EXPECT_GE(a, lowest) << "last report " << floor;
            EXPECT_LE(a, highest) << "last report " << floor;
            if (::testing::Test::HasFailure()) return reportsLost;
            if (run.lastReport) ++killsAfterReports;
            if (a < floor) ++reportsLost;
            before = a;
        }
        EXPECT_GT(killsAfterReports, 0);
        return reportsLost;
    }

    fs::path dir_;
};

TEST_F(StoreCrashTest, AKilledWriterNeverLosesOrTearsAReportedCommit) {
    EXPECT_EQ(killRepeatedly(200, false, false), 0);
}

// The control: a writer that reports before it commits must be caught losing a
// reported round, which shows that the check above can see a loss. A kill still
// never tears a round nor loses more than the one. About a fifth to a half of the
// kills that land while it writes fall between report and commit, and here every
// kill does, so 120 kills without one would be a chance of well under one in a
// billion, on a machine however loaded.
TEST_F(StoreCrashTest, ReportingBeforeTheCommitIsCaughtLosingARound) {
    const int lost = killRepeatedly(120, true, true);
    RecordProperty("reportedRoundsLost", lost);
    EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace hg
