// Owner-bound routines written as C++20 coroutines:
//
//   engine::Routine Blink(Ref<Sprite> s) { co_await engine::WaitForSeconds{0.5f}; ... }
//   StartCoroutine(Blink(sprite));
//
// A routine body must not capture what may die before it resumes: take arguments by value
// (Ref<> for objects) rather than through lambda captures of a temporary lambda.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

// GCC 12 destroys some temporaries of a co_await operand twice: an aggregate awaitable, and a
// lambda whose captures own something (a shared_ptr, a string). The waits have constructors
// for the first; for the second, name the condition before awaiting:
//   std::function<bool()> ready = [p] { return p->done; };
//   co_await WaitUntil{std::move(ready)};
struct WaitForSeconds {  // scaled game time
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {  // real time since start
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {
    NextFrame() {}
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};

class Routine;

namespace detail {
struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;

struct RoutineWait {
    enum Kind { Frame, GameTime, RealTime, Until, Child } kind = Frame;
    double until = 0;
    long long afterFrame = 0;  // never resumes in the frame that started the wait
    std::function<bool()> condition;
    RoutineCoro child;
};

struct RoutinePromise {
    RoutineWait wait;
    bool failed = false;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(Routine&& child);
};
}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    Routine() = default;
    explicit Routine(detail::RoutineCoro h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Routine() { Reset(); }
    bool Valid() const { return bool(handle_); }
    // Hands the coroutine over to a scheduler.
    detail::RoutineCoro Release() { return std::exchange(handle_, {}); }

private:
    void Reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    detail::RoutineCoro handle_;
};

// A routine that waits `seconds` of scaled game time (real time when `realTime`), then calls `f`.
Routine DelayRoutine(float seconds, std::function<void()> f, bool realTime);

}  // namespace engine
