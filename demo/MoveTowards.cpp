/*
 * Finds a target by index, then turns and steps towards it each frame. Without a match _tar stays
 * empty and Update does nothing.
 */
#include "demo/MoveTowards.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace VIZDemo {

void MoveTowards::Awake() {
    FindTarget();
}

void MoveTowards::Start() {
    // A scene builds its objects in order: a target listed after the walker is there by now.
    if (!_tar) FindTarget();
}

void MoveTowards::FindTarget() {
    // The first match wins when several targets share an index.
    for (const auto& target : engine::FindObjectsOfType<MoveTarget>())
        if (target->TagetIndex == targetIndex) {
            _tar = target;
            return;
        }
}

void MoveTowards::Update() {
    if (!move || !_tar) return;
    // Read anew each frame, so a target that moves is followed.
    const engine::Vector3 goal = _tar->transform()->position();
    // Skipped once the positions are equal, because there is no direction left to face.
    if (goal != transform()->position()) transform()->LookAt(goal);
    // At speed 3, a 0.1 s frame allows a step of 0.9 units.
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), goal,
                                                          speed * engine::Time::deltaTime() * speed));
}

void MoveTowards::OnNotify(const std::string& str) {
    if (str == kDie) move = false;
}

void MoveTowards::Bind(engine::ComponentBinder<MoveTowards>& b) {
    b.Field("targetIndex", &MoveTowards::targetIndex);
    b.Field("speed", &MoveTowards::speed);
    b.Field("move", &MoveTowards::move);
}

}  // namespace VIZDemo
