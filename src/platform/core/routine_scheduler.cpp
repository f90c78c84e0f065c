/*
 * Keeps coroutine handles in start order beside their owners and resumes those whose wait has
 * ended. start() runs a routine to its first wait, and runDue() resumes it later through the
 * caller's dispatch. Stopping marks an entry; compact() destroys the frame once no routine is
 * running.
 */
#include "platform/core/routine_scheduler.hpp"

#include <algorithm>

namespace hg {

double routineNow(const RoutineScheduler& s) { return s.now(); }

namespace {
// Waits end on time although game time is a sum of rounded frame steps.
constexpr double kEpsilon = 1e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.h) e.h.destroy();
}

void RoutineScheduler::start(Handle owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    h.promise().scheduler = this;
    entries_.push_back({owner, h});
    // Passed by index, as the routine may start another and make the vector reallocate.
    resume(entries_.size() - 1);
}

void RoutineScheduler::resume(std::size_t i) {
    // Resumes nest when a routine starts another. Until the outermost returns, compact() does
    // nothing, so i and h stay valid.
    const int outer = running_;
    running_ = static_cast<int>(i);
    Routine::Handle h = entries_[i].h;
    h.promise().nextFrame = false;
    h.resume();
    running_ = outer;
    if (h.promise().error) {
        auto error = h.promise().error;
        h.promise().error = nullptr;
        entries_[i].stopped = true;
        std::rethrow_exception(error);
    }
    if (h.done()) entries_[i].stopped = true;
}

void RoutineScheduler::runDue(const Dispatch& dispatch) {
    // Routines started during the pass lie beyond count and wait for the next.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) continue;
        const auto& p = entries_[i].h.promise();
        if (p.nextFrame || p.wakeAt <= now_ + kEpsilon) dispatch([this, i] { resume(i); });
    }
    compact();
}

void RoutineScheduler::stopOwner(Handle owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.stopped = true;
    if (running_ < 0) compact();
}

// With 100 elapsed, a wake time of 103 becomes 3: still three seconds ahead of a clock back at 0.
void RoutineScheduler::rebase(double elapsed) {
    for (auto& e : entries_)
        if (e.h) e.h.promise().wakeAt -= elapsed;
}

void RoutineScheduler::compact() {
    if (running_ >= 0) return;
    for (auto& e : entries_)
        if (e.stopped && e.h) {
            e.h.destroy();
            e.h = {};
        }
    std::erase_if(entries_, [](const Entry& e) { return !e.h; });
}

std::size_t RoutineScheduler::live() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace hg
