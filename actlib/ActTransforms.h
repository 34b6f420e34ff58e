#pragma once
// The acts that tween a transform or a UI rectangle to an end value:
//   ActMoveToLocal   local position      (steps on the next frame)
//   ActMoveToWorld   world position      (steps at the end of the frame)
//   ActRotateTo      world Euler angles  (end of frame; the angles are tweened as plain numbers, from the
//                                         ones the engine reports, each in [0, 360), with no wrap-around)
//   ActScaleTo       local scale         (next frame)
//   ActUIAnchorPositionChangeTo  the anchored position of the target's RectTransform (end of frame)
//
//   ActMgrExtension::PlayAct(box, ActScaleTo::create(1.0f, Vector3(2, 2, 2)));
#include "actlib/ActTween.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace ActLib {

class ActMoveToLocal : public ActTween<engine::Vector3> {
public:
    ActMoveToLocal(float duration, engine::Vector3 position)
        : ActTween(duration, TweenWait::NextFrame), _endPosition(position) {}
    static std::shared_ptr<ActMoveToLocal> create(float duration, engine::Vector3 position) {
        return std::make_shared<ActMoveToLocal>(duration, position);
    }

protected:
    engine::Vector3 Read() const override;
    void Write(engine::Vector3 v) override;
    engine::Vector3 End() const override { return _endPosition; }

private:
    engine::Vector3 _endPosition;
};

class ActMoveToWorld : public ActTween<engine::Vector3> {
public:
    ActMoveToWorld(float duration, engine::Vector3 position)
        : ActTween(duration, TweenWait::EndOfFrame), _endPosition(position) {}

protected:
    engine::Vector3 Read() const override;
    void Write(engine::Vector3 v) override;
    engine::Vector3 End() const override { return _endPosition; }

private:
    engine::Vector3 _endPosition;
};

class ActRotateTo : public ActTween<engine::Vector3> {
public:
    ActRotateTo(float duration, engine::Vector3 rotation)
        : ActTween(duration, TweenWait::EndOfFrame), _endRotation(rotation) {}
    static std::shared_ptr<ActRotateTo> create(float duration, engine::Vector3 rotation) {
        return std::make_shared<ActRotateTo>(duration, rotation);
    }

protected:
    engine::Vector3 Read() const override;
    void Write(engine::Vector3 v) override;
    engine::Vector3 End() const override { return _endRotation; }

private:
    engine::Vector3 _endRotation;
};

class ActScaleTo : public ActTween<engine::Vector3> {
public:
    ActScaleTo(float duration, engine::Vector3 scale)
        : ActTween(duration, TweenWait::NextFrame), _endScale(scale) {}
    ActScaleTo(float duration, float s) : ActScaleTo(duration, engine::Vector3(s, s, s)) {}
    static std::shared_ptr<ActScaleTo> create(float duration, engine::Vector3 scale) {
        return std::make_shared<ActScaleTo>(duration, scale);
    }

protected:
    engine::Vector3 Read() const override;
    void Write(engine::Vector3 v) override;
    engine::Vector3 End() const override { return _endScale; }

private:
    engine::Vector3 _endScale;
};

class ActUIAnchorPositionChangeTo : public ActTween<engine::Vector2> {
public:
    ActUIAnchorPositionChangeTo(float duration, engine::Vector2 position)
        : ActTween(duration, TweenWait::EndOfFrame), _endPosition(position) {}
    // Also looks up the target's RectTransform.
    void SetGameObject(const engine::Ref<engine::GameObject>& target) override;

protected:
    bool HasTarget() const override { return _target && _trans; }
    engine::Vector2 Read() const override { return _trans->anchoredPosition(); }
    void Write(engine::Vector2 v) override { _trans->SetAnchoredPosition(v); }
    engine::Vector2 End() const override { return _endPosition; }

private:
    engine::Vector2 _endPosition;
    engine::Ref<engine::RectTransform> _trans;
};

}  // namespace ActLib
