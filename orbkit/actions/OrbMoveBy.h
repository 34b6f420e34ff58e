#pragma once
// Moves: by a delta (OrbMoveBy), to a position in local or world space (OrbMoveTo), to a local position with
// the eased time clamped to [0, 1] (OrbMoveToLocal), and to a world position that the move always ends on
// exactly, also under an ease that stops short (OrbMoveToWorld). Start values are taken when the state
// starts.
//
//   OrbActionExtension::RunAction(coin, std::make_shared<OrbMoveBy>(0.5f, Vector3(0, 2, 0)));
//   OrbActionExtension::RunAction(card, std::make_shared<OrbMoveToWorld>(0.3f,
//   slot->transform()->position()));
//
// The relative move adds up with anything else that moves the object meanwhile (another relative move,
// game code): each update first carries over whatever changed the local position since its last write. The
// absolute moves overwrite the position on every update. Reverse of every move is a relative move by
// -PositionDelta (for the absolute ones that is minus the end position).
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace engine {
class Component;
}

namespace OrbKit::Actions {

class OrbMoveBy : public OrbFiniteTimeAction {
public:
    OrbMoveBy(float duration, engine::Vector3 delta) : OrbFiniteTimeAction(duration), PositionDelta(delta) {}

    engine::Vector3 PositionDelta;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbMoveByState : public OrbFiniteTimeActionState {
public:
    OrbMoveByState(std::shared_ptr<OrbMoveBy> action, const engine::Ref<engine::GameObject>& target);

    engine::Vector3 PositionDelta;
    engine::Vector3 EndPosition;
    engine::Vector3 StartPosition;
    engine::Vector3 PreviousPosition;

    void Update(float t) override;
};

class OrbMoveTo : public OrbMoveBy {
public:
    OrbMoveTo(float duration, engine::Vector3 position, bool isWorld)
        : OrbMoveBy(duration, position), EndPosition(position), _isWorld(isWorld) {}

    engine::Vector3 EndPosition;
    bool _isWorld;
    engine::Vector3 PositionEnd() const { return EndPosition; }

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbMoveToState : public OrbMoveByState {
public:
    OrbMoveToState(std::shared_ptr<OrbMoveTo> action, const engine::Ref<engine::GameObject>& target);

    bool IsWorld = false;

    void Update(float t) override;
    bool DescribeTween(OrbTween& tween) const override;
};

class OrbMoveToLocal : public OrbMoveBy {
public:
    OrbMoveToLocal(float duration, engine::Vector3 position)
        : OrbMoveBy(duration, position), EndPosition(position) {}

    engine::Vector3 EndPosition;
    engine::Vector3 PositionEnd() const { return EndPosition; }

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbMoveToLocalState : public OrbMoveByState {
public:
    OrbMoveToLocalState(std::shared_ptr<OrbMoveToLocal> action,
                        const engine::Ref<engine::GameObject>& target);

    void Update(float t) override;
};

class OrbMoveToWorld : public OrbMoveBy {
public:
    OrbMoveToWorld(float duration, engine::Vector3 position)
        : OrbMoveBy(duration, position), EndPosition(position) {}
    // A world move to where the component's object is now; none when the component or its object is missing.
    static std::shared_ptr<OrbMoveToWorld> Create(float duration,
                                                  const engine::Ref<engine::Component>& component);

    engine::Vector3 EndPosition;
    engine::Vector3 PositionEnd() const { return EndPosition; }

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbMoveToWorldState : public OrbMoveByState {
public:
    OrbMoveToWorldState(std::shared_ptr<OrbMoveToWorld> action,
                        const engine::Ref<engine::GameObject>& target);

    engine::Vector3 endPos;

    void Update(float t) override;
    // Places the object on its end position.
    void Stop() override;
};

}  // namespace OrbKit::Actions
