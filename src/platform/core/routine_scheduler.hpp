#pragma once
// Runs the timed routines of a scene. Each routine belongs to an object; removing
// the object stops its routines. A routine is never destroyed while it runs.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/base/handle.hpp"
#include "platform/core/routine.hpp"

namespace hg {

class RoutineScheduler {
public:
    using Dispatch = std::function<void(const std::function<void()>&)>;

    explicit RoutineScheduler(const double& gameTime) : now_(gameTime) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    double now() const { return now_; }
    // Starts a routine: it runs at once up to its first wait.
    void start(Handle owner, Routine routine);
    // Resumes every routine whose wait is over, in the order they were started.
    void runDue(const Dispatch& dispatch);
    void stopOwner(Handle owner);
    // The clock restarts at a scene load: waits of routines that live on keep their remaining time.
    void rebase(double elapsed);
    std::size_t live() const;

private:
    struct Entry {
        Handle owner;
        Routine::Handle h;
        bool stopped = false;
    };
    void resume(std::size_t i);
    void compact();

    const double& now_;
    std::vector<Entry> entries_;
    int running_ = -1;
};

}  // namespace hg
