/*
 * Moves the object a little each frame, scaled by frame time: speed 2 over a 0.5 s frame covers 1
 * unit. Hearing kDie clears move, and nothing here sets it again.
 */
#include "demo/MoveAhead.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace VIZDemo {

void MoveAhead::Update() {
    if (!move) return;
    transform()->SetPosition(transform()->position() +
                             transform()->forward() * (movementSpeed * engine::Time::deltaTime()));
}

void MoveAhead::OnNotify(const std::string& str) {
    if (str == kDie) move = false;
}

void MoveAhead::Bind(engine::ComponentBinder<MoveAhead>& b) {
    b.Field("movementSpeed", &MoveAhead::movementSpeed);
    b.Field("move", &MoveAhead::move);
}

}  // namespace VIZDemo
