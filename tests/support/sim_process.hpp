#pragma once
// The game's `sim` as a child process: run to the end, or killed with SIGKILL once
// it has printed a number of lines, as a crash would stop it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace hg::test {

// Runs `sim --scenes <scenes> --store <store> <script>` and kills it once `lines`
// lines have come out; returns what it printed, `status` as waitpid gives it.
inline std::string simKilledAfter(const std::string& bin, const std::string& scenes, const std::string& store,
                                  const std::string& script, std::size_t lines, int& status) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) {  // never reaches kill() below, where -1 would mean every process
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(bin.c_str(), bin.c_str(), "sim", "--scenes", scenes.c_str(), "--store", store.c_str(), script.c_str(),
              nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    std::array<char, 4096> buffer{};
    const auto readSome = [&] {
        const ssize_t n = read(fds[0], buffer.data(), buffer.size());
        if (n > 0) out.append(buffer.data(), static_cast<std::size_t>(n));
        return n > 0;
    };
    while (static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) < lines && readSome()) {
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    while (readSome()) {
    }
    close(fds[0]);
    return out;
}

// Runs a shell command to its end and returns what it printed; `status` as pclose gives it.
inline std::string commandOutput(const std::string& command, int& status) {
    FILE* p = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0;) out.append(buffer.data(), n);
    status = ::pclose(p);
    return out;
}

}  // namespace hg::test
