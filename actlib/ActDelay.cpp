/*
 * Turns a wait into a finished act: each routine suspends once, then calls Done.
 */
#include "actlib/ActDelay.h"

namespace ActLib {

std::optional<engine::Routine> ActDelay::IAct() {
    return Run(self());
}

// The unnamed argument keeps the act alive while the routine is suspended.
engine::Routine ActDelay::Run(std::shared_ptr<BaseAct>) {
    co_await engine::WaitForSeconds(_duration);
    Done();
}

std::optional<engine::Routine> ActClear::IAct() {
    return Run(self());
}

engine::Routine ActClear::Run(std::shared_ptr<BaseAct>) {
    co_await engine::NextFrame();
    Done();
}

}  // namespace ActLib
