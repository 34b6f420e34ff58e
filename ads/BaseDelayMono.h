#pragma once
// BaseDelayMono: keyed delayed calls. DelayCallFunc(key, t, f) calls f after t seconds of game time; a
// newer call under the same key replaces a pending one, so at most one delayed call per key waits.
//
//   DelayCallFunc("INTER", 5, [this] { RequestLionInter(); });
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class BaseDelayMono : public engine::Component {
public:
    void DelayCallFunc(const std::string& key, float t, std::function<void()> f);

protected:
    std::map<std::string, engine::RoutineHandle> _dict;
    engine::RoutineHandle _delayFunc;

private:
    static engine::Routine DelayRoutine(float t, std::function<void()> f);
};
