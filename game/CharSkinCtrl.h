#pragma once
// Shows the worn skin on a character model: one object per skin id in skins; SkinUpdate hides them all and
// shows the one of InitMgr's SkinIndex. Follows InitMgr::SkinUpdateEvent while a manager exists.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class CharSkinCtrl : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> skins;

    void SkinUpdate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Bind(engine::ComponentBinder<CharSkinCtrl>& b);
};
