// Writes the store as fast as it can for the kill -9 tests:
//   store_crash_writer PATH [--report-before-commit]
// Each round sets "a" and "b" to the next number (counting on from the stored
// "a"), commits, and then prints the number. With --report-before-commit the
// number is printed before the commit, so a kill can lose a reported round.
#include <cstdio>
#include <string_view>

#include "platform/store/sqlite_store.hpp"

int main(int argc, char** argv) {
    const bool reportBeforeCommit = argc == 3 && std::string_view(argv[2]) == "--report-before-commit";
    if (argc != 2 && !reportBeforeCommit) {
        std::fprintf(stderr, "usage: %s PATH [--report-before-commit]\n", argv[0]);
        return 2;
    }
    const auto store = hg::openStore(argv[1]);
    // A store kept aside or held only in memory would make the reports meaningless.
    const auto notices = store->takeNotices();
    for (const auto& notice : notices) std::fprintf(stderr, "%s\n", notice.c_str());
    if (!notices.empty()) return 1;
    const auto report = [](std::int32_t round) {
        std::printf("%d\n", static_cast<int>(round));
        std::fflush(stdout);
    };
    for (std::int32_t round = store->getInt("a") + 1;; ++round) {
        store->setInt("a", round);
        store->setInt("b", round);
        if (reportBeforeCommit) report(round);
        store->commit();
        if (!reportBeforeCommit) report(round);
    }
}
