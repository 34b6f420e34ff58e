#pragma once
// FBinit: starts the social SDK when created, marks the app as activated, logs the app-open event, and
// stops game time while the SDK's own screens cover the game (time scale 0 while hidden, 1 when shown).
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class FBinit : public engine::Component {
public:
    static constexpr const char* APP_OPEN_EVENT = "ZezirirUroOpen";

    void Init();
    void InitCallback();
    void OnVisibilityChanged(bool isGameShown);

    static void Bind(engine::ComponentBinder<FBinit>& b);

protected:
    void Awake() override { Init(); }
};
