#pragma once
// Routines: C++20 coroutines run by the engine on behalf of a component.
//
//   Routine Blink(Ref<GameObject> obj) {
//       for (int i = 0; i < 3; ++i) {
//           obj->SetActive(false);
//           co_await WaitForSeconds(0.2f);     // game time: a time scale of 0 holds it
//           obj->SetActive(true);
//           co_await NextFrame();
//       }
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherRoutine();               // runs as a child routine; resumes when it has finished
//       co_await request;                      // any std::shared_ptr<AsyncOperation>
//   }
//   RoutineHandle h = component->StartRoutine(Blink(obj));
//
// A routine runs inside StartRoutine up to its first wait. Every wait resumes on a later frame than the one
// it began in (WaitForEndOfFrame: at the end of the current frame), never inside the call that started it.
// Routines end when their component's object is deactivated or destroyed; stopping a routine destroys its
// frame, so its locals are released at once.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace engine {

class Component;
class Routine;

namespace detail {
struct RoutineState;
}

// Something that finishes later: a scene load, a web request. Awaitable by routines.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    void SetProgress(float p) { progress_ = p; }
    // Marks the operation finished and raises completed (once).
    void Complete();
    Event<void()> completed;

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

// Identifies a started routine; compares equal to its copies. Tests true while the routine runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& o) const { return s_ == o.s_; }
    const std::shared_ptr<detail::RoutineState>& state() const { return s_; }

private:
    std::shared_ptr<detail::RoutineState> s_;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
// Waits in unscaled (real) time; a time scale of 0 does not hold it.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

namespace detail {

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    Seconds,
    Realtime,
    EndOfFrame,
    FixedUpdate,
    Until,
    While,
    Routine,
    Async
};

struct RoutinePromise;

struct WaitAwaiter {
    RoutineState* state;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        detail::WaitAwaiter await_transform(WaitForSeconds w);
        detail::WaitAwaiter await_transform(WaitForSecondsRealtime w);
        detail::WaitAwaiter await_transform(NextFrame);
        detail::WaitAwaiter await_transform(WaitForEndOfFrame);
        detail::WaitAwaiter await_transform(WaitForFixedUpdate);
        detail::WaitAwaiter await_transform(WaitUntil w);
        detail::WaitAwaiter await_transform(WaitWhile w);
        detail::WaitAwaiter await_transform(Routine child);
        detail::WaitAwaiter await_transform(RoutineHandle other);
        detail::WaitAwaiter await_transform(std::shared_ptr<AsyncOperation> op);
        template <typename Op>
        requires std::is_base_of_v<AsyncOperation, Op> detail::WaitAwaiter await_transform(
            std::shared_ptr<Op> op) {
            return await_transform(std::static_pointer_cast<AsyncOperation>(std::move(op)));
        }
    };

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {

struct RoutineState {
    HandleRef owner;  // the component that runs it
    Routine::Handle coro;
    WaitKind kind = WaitKind::None;
    int waitFrame = 0;
    double until = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    std::shared_ptr<AsyncOperation> op;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

}  // namespace detail

}  // namespace engine
