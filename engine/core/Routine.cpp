/*
 * Runs coroutines as routines that belong to a component. Awaiting something goes through an
 * await_transform overload, which records the kind of wait and its data in the RoutineState;
 * ResumeRoutines checks those records on each pass and continues the ready ones through ResumeOne.
 * Finish is where a routine ends, whether it completed or was stopped. A routine cannot be
 * destroyed while it is running, so stopping it then only sets stopRequested, which ResumeOne acts
 * on once control returns.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AsyncOperation::Complete() {
    if (done_) return;
    // Set before the event is raised, so a handler sees the operation as done and a nested
    // Complete returns at once.
    done_ = true;
    progress_ = 1.0f;
    completed.Invoke();
}

bool RoutineHandle::IsRunning() const {
    return s_ && !s_->done;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // A coroutine frame has one owner; without this both destructors would destroy it.
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the exception's type is found. It is logged and goes no further, so
        // the coroutine moves on to its final suspend and the code that resumed it sees no throw.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("exception in routine: ") + e.what());
    } catch (...) {
        Log::Exception("exception in routine");
    }
}

namespace {
detail::WaitAwaiter Wait(detail::RoutineState* s, detail::WaitKind kind) {
    s->kind = kind;
    // The frame in which the wait began; ResumeRoutines compares against it so that most waits
    // last at least until the next frame.
    s->waitFrame = Engine::current().clock().frameCount;
    return {s};
}
}  // namespace

detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    auto a = Wait(state, detail::WaitKind::Seconds);
    // Stored as a deadline: 2 seconds awaited at time 10 gives 12, and the routine continues on
    // the first ordinary pass of a later frame that finds the time at 12 or beyond.
    state->until = Engine::current().clock().time + w.seconds;
    return a;
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    auto a = Wait(state, detail::WaitKind::Realtime);
    state->until = Engine::current().clock().realtime + w.seconds;
    return a;
}
detail::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Wait(state, detail::WaitKind::NextFrame);
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return Wait(state, detail::WaitKind::EndOfFrame);
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    return Wait(state, detail::WaitKind::FixedUpdate);
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto a = Wait(state, detail::WaitKind::Until);
    state->condition = std::move(w.condition);
    return a;
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    auto a = Wait(state, detail::WaitKind::While);
    state->condition = std::move(w.condition);
    return a;
}
detail::WaitAwaiter Routine::promise_type::await_transform(Routine child) {
    auto* owner = static_cast<Component*>(state->owner.Get());
    // The child starts at once under the same owner and runs to its first wait. If it has already
    // ended by then, the overload below records no wait.
    RoutineHandle h = Engine::current().StartRoutine(owner, std::move(child));
    return await_transform(h);
}
detail::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
    if (!other.IsRunning()) return {state, true};
    auto a = Wait(state, detail::WaitKind::Routine);
    state->awaited = other.state();
    return a;
}
detail::WaitAwaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    if (!op || op->isDone()) return {state, true};
    auto a = Wait(state, detail::WaitKind::Async);
    state->op = std::move(op);
    return a;
}

// ---- scheduling (the engine's side) ----

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    auto s = std::make_shared<detail::RoutineState>();
    s->owner = owner->handle();
    s->coro = routine.Release();
    if (!s->coro) return {};
    s->coro.promise().state = s.get();
    // Both lists are filled before the first resume, because the routine may end inside it and
    // Finish looks for it there. The promise holds only a raw pointer; the shared pointer in
    // routines_ keeps the state alive.
    routines_.push_back(s);
    routinesOf_[owner].push_back(s.get());
    owner->hasRoutines_ = true;
    ResumeOne(*s);
    return RoutineHandle(s);
}

void Engine::Finish(detail::RoutineState& s) {
    if (s.done) return;
    s.done = true;
    // The entry stays in routines_ for now, since ResumeRoutines may be walking that list by
    // index.
    routinesDirty_ = true;
    if (auto* owner = static_cast<Component*>(s.owner.Get()); owner && owner->hasRoutines_) {
        auto entry = routinesOf_.find(owner);
        auto& mine = entry->second;
        // Searches from the back. The reverse iterator is stepped once before base() to name the
        // same element: with c found last in a, b, c, base() alone would be the end.
        if (auto it = std::find(mine.rbegin(), mine.rend(), &s); it != mine.rend())
            mine.erase(std::next(it).base());
        if (mine.empty()) {
            routinesOf_.erase(entry);
            owner->hasRoutines_ = false;
        }
    }
    s.condition = nullptr;
    s.awaited.reset();
    s.op.reset();
    if (s.coro) {
        auto h = s.coro;
        // Cleared first, because destroying the frame runs the destructors of its locals, which
        // may call back into the engine.
        s.coro = {};
        h.destroy();  // releases the routine's locals now
    }
}

bool Engine::ResumeOne(detail::RoutineState& s) {
    // The old wait is dropped before resuming, since the routine records its next one during the
    // call.
    s.kind = detail::WaitKind::None;
    s.condition = nullptr;
    s.awaited.reset();
    s.op.reset();
    s.running = true;
    s.coro.resume();
    s.running = false;
    if (s.coro.done() || s.stopRequested) {
        Finish(s);
        return false;
    }
    return true;
}

void Engine::StopRoutine(const RoutineHandle& h) {
    if (!h.state() || h.state()->done) return;
    if (h.state()->running)
        h.state()->stopRequested = true;
    else
        Finish(*h.state());
}

void Engine::StopRoutinesOf(Component* owner) {
    // Only the owner's own routines, not the engine's whole list: a teardown stops each component's.
    // A copy, since Finish may run code that starts routines; the engine's list keeps the states alive.
    if (!owner->hasRoutines_) return;
    const std::vector<detail::RoutineState*> mine = routinesOf_[owner];
    for (detail::RoutineState* s : mine) {
        // Finishing an earlier routine may have ended this one too.
        if (s->done) continue;
        if (s->running)
            s->stopRequested = true;
        else
            Finish(*s);
    }
}

void Engine::ForgetRoutinesOf(Component* owner) {
    // Drops the table entry without finishing the routines. The flag must go with it: Finish looks
    // up the owner's entry only while the flag is set, and then relies on finding it.
    routinesOf_.erase(owner);
    owner->hasRoutines_ = false;
}

void Engine::ResumeRoutines(bool endOfFrame, bool fixedStep) {
    using detail::WaitKind;
    const int frame = clock_.frameCount;
    // Fixed up front, so routines started during this pass are not visited; StartRoutine has
    // already run them to their first wait. Indexing stays valid when the vector grows.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineState* s = routines_[i].get();
        if (s->done || s->running) continue;
        bool later = frame > s->waitFrame;
        bool ready = false;
        switch (s->kind) {
            case WaitKind::None:
                break;
            case WaitKind::EndOfFrame:
                // Does not need a later frame: a wait begun during a frame can end in that same
                // frame's closing pass.
                ready = endOfFrame;
                break;
            case WaitKind::FixedUpdate:
                ready = fixedStep && later;
                break;
            default:
                // The remaining kinds are served only by the ordinary pass, with neither flag set,
                // and from the frame after the wait began.
                if (endOfFrame || fixedStep || !later) break;
                switch (s->kind) {
                    case WaitKind::NextFrame:
                        ready = true;
                        break;
                    case WaitKind::Seconds:
                        ready = clock_.time >= s->until;
                        break;
                    case WaitKind::Realtime:
                        ready = clock_.realtime >= s->until;
                        break;
                    case WaitKind::Until:
                        // An empty condition counts as met, here and for While, so it cannot hold
                        // the routine forever.
                        ready = !s->condition || s->condition();
                        break;
                    case WaitKind::While:
                        ready = !s->condition || !s->condition();
                        break;
                    case WaitKind::Routine:
                        ready = !s->awaited || s->awaited->done;
                        break;
                    case WaitKind::Async:
                        ready = !s->op || s->op->isDone();
                        break;
                    default:
                        break;
                }
        }
        if (!ready || s->done) continue;  // a condition may have stopped it
        // Holds the state through the resume, whatever the routine does to the list meanwhile.
        auto keep = routines_[i];
        ResumeOne(*keep);
    }
}

}  // namespace engine
