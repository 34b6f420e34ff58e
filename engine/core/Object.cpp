/*
 * Gives engine objects their ids and manages the link between an object and its shared handle
 * cell. Destroy and DontDestroyOnLoad ignore null and pass the work to the current Engine.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
int g_nextInstanceId = 0;
}

// Ids count down from zero: the first object gets -1, the second -2.
Object::Object() : instanceId_(--g_nextInstanceId) {}

Object::~Object() {
    DetachHandle();
}

void Object::DetachHandle() {
    ObjectHandle* h = handle_;
    if (!h) return;
    handle_ = nullptr;
    // Cleared before any release, so ReleaseLast does not reach back into this object. If
    // references remain, the last of them frees the cell.
    h->object = nullptr;
    if (handlePinned_) {
        handlePinned_ = false;
        if (--h->refs == 0) ObjectHandle::ReleaseLast(h);
    } else if (h->refs == 0) {
        ObjectHandle::ReleaseLast(h);
    }
}

ObjectHandle* Object::HandleForDelegate() const {
    ObjectHandle* h = AcquireHandle();
    // The pin adds its count once, however often this is called, and DetachHandle gives it back.
    if (!handlePinned_) {
        handlePinned_ = true;
        ++h->refs;
    }
    return h;
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    Engine::current().Destroy(obj, delaySeconds);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) return;
    if (go->transform()->parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Engine::current().MarkSurvive(go);
}

}  // namespace engine
