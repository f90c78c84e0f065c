#pragma once
// Timed routines on game time, as C++20 coroutines:
//
//   Routine AnimatedDeath() { ...; co_await wait(timeAnimatedDeath); ... }
//
// A routine belongs to the object of the behaviour that started it and ends,
// without leaking, when that object is removed. Waits count scaled game time, so
// they stand still at time scale 0. Routines are member or free functions taking
// parameters by value: never coroutine lambdas with captures.
#include <coroutine>
#include <exception>
#include <utility>

namespace hg {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        double wakeAt = 0.0;         // game seconds
        bool nextFrame = false;      // waits for the next frame, whatever the time scale
        RoutineScheduler* scheduler = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

double routineNow(const RoutineScheduler& s);

// Kept trivially destructible: g++ 12 mishandles non-trivial temporaries in co_await operands.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.nextFrame = false;
        p.wakeAt = routineNow(*p.scheduler) + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().nextFrame = true; }
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time.
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
// Waits until the routines' turn of the next frame, paused or not.
inline WaitNextFrame nextFrame() { return WaitNextFrame{}; }

}  // namespace hg
