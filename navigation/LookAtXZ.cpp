/*
 * Every Update re-aims the transform at a point level with itself, so a target above or below adds
 * no tilt.
 */
#include "navigation/LookAtXZ.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"

void LookAtXZ::Update() {
    if (!Target) return;
    const engine::Vector3 t = Target->transform()->position();
    transform()->LookAt({t.x, transform()->position().y, t.z});
}

void LookAtXZ::Bind(engine::ComponentBinder<LookAtXZ>& b) {
    b.Field("Target", &LookAtXZ::Target);
}
