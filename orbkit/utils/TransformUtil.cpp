/*
 * Moves transforms and searches or clears their hierarchies. The position setters read the whole
 * vector through Get, change some axes and write it back through Set with the same local flag, so
 * the other axes keep their values in the chosen space. The position methods do nothing when given
 * a null transform.
 */
#include "orbkit/utils/TransformUtil.h"

#include "engine/core/Object.h"

namespace OrbKit::Utils {

// A null child is ignored, but a null parent is passed on to SetParent.
void TransformUtil::AddChild(engine::Transform* parent, engine::Transform* child, bool worldPositionStays) {
    if (child) child->SetParent(parent, worldPositionStays);
}

// With local set, the raw local coordinates are exchanged, so transforms under different parents
// need not trade places in the world.
void TransformUtil::SwapPosition(engine::Transform* t1, engine::Transform* t2, bool local) {
    if (!t1 || !t2) return;
    // Saved before t1 is overwritten; without it both would end up at the position of t2.
    const engine::Vector3 p1 = Get(t1, local);
    Set(t1, Get(t2, local), local);
    Set(t2, p1, local);
}

void TransformUtil::SwapPositionXY(engine::Transform* t1, engine::Transform* t2, bool local) {
    if (!t1 || !t2) return;
    const engine::Vector3 p1 = Get(t1, local);
    const engine::Vector3 p2 = Get(t2, local);
    // Positions (1, 2, 3) and (4, 5, 6) become (4, 5, 3) and (1, 2, 6).
    Set(t1, engine::Vector3(p2.x, p2.y, p1.z), local);
    Set(t2, engine::Vector3(p1.x, p1.y, p2.z), local);
}

void TransformUtil::SetPositionX(engine::Transform* t, float x, bool local) {
    if (!t) return;
    engine::Vector3 p = Get(t, local);
    p.x = x;
    Set(t, p, local);
}

void TransformUtil::SetPositionY(engine::Transform* t, float y, bool local) {
    if (!t) return;
    engine::Vector3 p = Get(t, local);
    p.y = y;
    Set(t, p, local);
}

void TransformUtil::SetPositionZ(engine::Transform* t, float z, bool local) {
    if (!t) return;
    engine::Vector3 p = Get(t, local);
    p.z = z;
    Set(t, p, local);
}

void TransformUtil::SetPositionXY(engine::Transform* t, float x, float y, bool local) {
    if (!t) return;
    engine::Vector3 p = Get(t, local);
    p.x = x;
    p.y = y;
    Set(t, p, local);
}

void TransformUtil::AddPositionX(engine::Transform* t, float x, bool local) {
    if (t) Set(t, Get(t, local) + engine::Vector3(x, 0, 0), local);
}

void TransformUtil::AddPositionY(engine::Transform* t, float y, bool local) {
    if (t) Set(t, Get(t, local) + engine::Vector3(0, y, 0), local);
}

void TransformUtil::AddPositionZ(engine::Transform* t, float z, bool local) {
    if (t) Set(t, Get(t, local) + engine::Vector3(0, 0, z), local);
}

void TransformUtil::AddPositionXY(engine::Transform* t, float x, float y, bool local) {
    if (t) Set(t, Get(t, local) + engine::Vector3(x, y, 0), local);
}

// The parent itself is not matched. A direct child wins over anything deeper, but after that the
// subtrees are searched one after the other, so depth no longer decides: with A/B/Knob and C/Knob,
// where A comes before C, the one under B is found.
engine::Transform* TransformUtil::FindSubChild(engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->children())
        if (child->gameObject()->name() == name) return child;
    for (engine::Transform* child : parent->children())
        if (engine::Transform* found = FindSubChild(child, name)) return found;
    return nullptr;
}

engine::Transform* TransformUtil::FindSubChild(const engine::GameObject* parent, std::string_view name) {
    return parent ? FindSubChild(parent->transform(), name) : nullptr;
}

void TransformUtil::RemoveAllChildren(engine::Transform* parent) {
    if (!parent) return;
    // Counting down keeps the indexes still to be visited valid even if a child leaves the list
    // when it is destroyed.
    for (int i = parent->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(parent->GetChild(i)->gameObject());
}

}  // namespace OrbKit::Utils
