#include "navigation/CameraTrack.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "navigation/MoveTarget.h"

void CameraTrack::FindTarget() {
    // A target set in the data wins; otherwise the first marked one.
    if (target) return;
    if (auto marked = engine::FindObjectOfType<VIZDemo::MoveTarget>())
        target = engine::Ref<engine::GameObject>(marked->gameObject());
}

void CameraTrack::Awake() {
    FindTarget();
}

void CameraTrack::Start() {
    // A scene builds its objects in order: a target listed after the camera is there by now.
    FindTarget();
    if (target) offset = target->transform()->position() - transform()->position();
}

void CameraTrack::LateUpdate() {
    if (target) transform()->SetPosition(target->transform()->position() - offset);
}

void CameraTrack::Bind(engine::ComponentBinder<CameraTrack>& b) {
    b.Field("target", &CameraTrack::target);
}
