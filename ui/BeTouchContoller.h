#pragma once
// Touches on world objects. BeTouchContoller (on an object with a collider) turns a press on its collider
// into OnTouched(world point), unless a UI widget lies over the pointer there. TouchEventsContorller raises
// its actions; BlockTouchController passes the point on to every ITouchReciver among reciverObjects.
//
//   class Lamp : public engine::Component, public ITouchReciver {
//       void BeTouched(engine::Vector3) override { Toggle(); }
//   };
//   // scene: {"type": "BlockTouchController", "fields": {"reciverObjects": [{"ref": "lamp", "component":
//   "Lamp"}]}}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/ui/MessageTarget.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class ITouchReciver {
public:
    virtual ~ITouchReciver() = default;
    virtual void BeTouched(engine::Vector3 pos) = 0;
};

class BeTouchContoller : public engine::Component, public engine::MouseCallbacks {
public:
    virtual void OnTouched(engine::Vector3 pos) = 0;

    void OnMouseDown() override;
    static void Bind(engine::ComponentBinder<BeTouchContoller>& b);
};

class TouchEventsContorller : public BeTouchContoller {
public:
    engine::Event<void()> actions;
    std::vector<engine::MessageTarget> actionsMessages;  // the same event wired from a data file

    void OnTouched(engine::Vector3 pos) override;
    static void Bind(engine::ComponentBinder<TouchEventsContorller>& b);
};

class BlockTouchController : public BeTouchContoller {
public:
    std::vector<engine::Ref<engine::Component>> reciverObjects;
    std::vector<engine::Ref<engine::Component>> recivers;  // those of reciverObjects that are receivers

    void OnTouched(engine::Vector3 pos) override;
    void Awake() override;
    static void Bind(engine::ComponentBinder<BlockTouchController>& b);
};
