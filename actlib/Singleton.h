#pragma once
// The act library's own singleton base. It behaves exactly as the framework's shared base
// (OrbKit::Singleton): one live component per class, made on first use on an object named after the class
// followed by " (Singleton)" that survives scene loads, none once the application quits. Its class-level
// fields are per derived class, so the act manager's instance and flags are its own.
#include "orbkit/utils/Singleton.h"

namespace ActLib {

template <typename T>
class Singleton : public OrbKit::Singleton<T> {
protected:
    Singleton() = default;
};

}  // namespace ActLib
