/*
 * Supplies the value access that ActTween drives: Read is called once for the start value, Write
 * once per step and once more for the end value. ActTween tests HasTarget before these calls,
 * which is why they dereference _target unchecked.
 */
#include "actlib/ActTransforms.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace ActLib {

engine::Vector3 ActMoveToLocal::Read() const {
    return _target->transform()->localPosition();
}
void ActMoveToLocal::Write(engine::Vector3 v) {
    _target->transform()->SetLocalPosition(v);
}

engine::Vector3 ActMoveToWorld::Read() const {
    return _target->transform()->position();
}
void ActMoveToWorld::Write(engine::Vector3 v) {
    _target->transform()->SetPosition(v);
}

// From 350 to 10 the tween runs down through 180 at half time, not up across 360.
engine::Vector3 ActRotateTo::Read() const {
    return _target->transform()->eulerAngles();
}
void ActRotateTo::Write(engine::Vector3 v) {
    _target->transform()->SetEulerAngles(v);
}

engine::Vector3 ActScaleTo::Read() const {
    return _target->transform()->localScale();
}
void ActScaleTo::Write(engine::Vector3 v) {
    _target->transform()->SetLocalScale(v);
}

void ActUIAnchorPositionChangeTo::SetGameObject(const engine::Ref<engine::GameObject>& target) {
    BaseAct::SetGameObject(target);
    _trans = target ? engine::Ref<engine::RectTransform>(target->GetComponent<engine::RectTransform>())
                    : engine::Ref<engine::RectTransform>();
    // Without a RectTransform HasTarget stays false, so the tween drops on its first step and
    // DoneEvents is not raised.
    if (target && !_trans)
        engine::Log::Warning("ActUIAnchorPositionChangeTo: '" + target->name() + "' has no RectTransform");
}

}  // namespace ActLib
