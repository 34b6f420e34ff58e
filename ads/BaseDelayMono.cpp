/*
 * Keeps the newest routine handle per key, so a repeated key stops the earlier wait before its
 * function can run.
 */
#include "ads/BaseDelayMono.h"

void BaseDelayMono::DelayCallFunc(const std::string& key, float t, std::function<void()> f) {
    auto it = _dict.find(key);
    if (it != _dict.end()) StopRoutine(it->second);
    _delayFunc = StartRoutine(DelayRoutine(t, std::move(f)));
    _dict[key] = _delayFunc;
}

engine::Routine BaseDelayMono::DelayRoutine(float t, std::function<void()> f) {
    co_await engine::WaitForSeconds(t);
    if (f) f();
}
