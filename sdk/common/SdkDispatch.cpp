/*
 * Queues callbacks with a due time and runs them from a frame hook. Post stamps each with its due
 * time and a running number, and installs the hook on first use; Deliver then takes out what is
 * due and runs it in order.
 */
#include "sdk/common/SdkDispatch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Time.h"

namespace sdk {

namespace {

struct Pending {
    double due;
    std::uint64_t order;
    std::function<void()> run;
};

struct Queue {
    std::vector<Pending> items;
    std::uint64_t nextOrder = 0;
    bool hooked = false;
};

Queue& TheQueue() {
    return engine::EngineLocal<Queue>();
}

void Deliver() {
    Queue& queue = TheQueue();
    double now = engine::Time::unscaledTime();
    // Most frames nothing is due: find that out without touching the queue.
    if (std::none_of(queue.items.begin(), queue.items.end(),
                     [now](const Pending& p) { return p.due <= now; }))
        return;
    // Due items leave the queue before any of them runs, because a callback may call Post and
    // reallocate queue.items during the loop.
    std::vector<Pending> due;
    auto split = std::stable_partition(queue.items.begin(), queue.items.end(),
                                       [now](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue.items.end()));
    queue.items.erase(split, queue.items.end());
    // Earlier due times run first; equal ones run in posting order, which the running number
    // decides.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due)
        if (p.run) p.run();
}

}  // namespace

void SdkDispatch::Post(double delaySeconds, std::function<void()> notification) {
    Queue& queue = TheQueue();
    if (!queue.hooked) {
        engine::Engine::current().AddFrameHook(engine::FramePhase::Input, Deliver);
        queue.hooked = true;
    }
    // Never in the frame that posts it: a notification is an answer that comes later.
    double due = engine::Time::unscaledTime() + std::max(delaySeconds, 1e-6);
    // A zero or negative delay was raised to a microsecond above, so the due time lies after the
    // current frame's time.
    queue.items.push_back({due, queue.nextOrder++, std::move(notification)});
}

int SdkDispatch::Pending() {
    return static_cast<int>(TheQueue().items.size());
}

}  // namespace sdk
