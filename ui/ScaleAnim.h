#pragma once
// Pops a UI panel up with a small overshoot (0.1 -> 1.1 -> 0.95 -> 1.02 -> 1 times its own scale, 0.5 s)
// and shrinks it away to 0.1 in HIDE_TIME. Starting either while the other (or itself) still runs stops
// the earlier one first, so the last request decides where the panel ends.
//
//   {"type": "ScaleAnim", "fields": {"isShowOnEnable": true}}
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbAction.h"
#include "ui/BaseUIAction.h"

class ScaleAnim : public BaseUIAction {
public:
    static constexpr float t = 0.1f;
    static constexpr float HIDE_TIME = 0.15f;

    engine::Vector3 _oriScale{1, 1, 1};
    bool isShowOnEnable = false;

    float Show() override;
    float Hide() override;

    void Awake() override;
    void OnEnable() override;
    static void Bind(engine::ComponentBinder<ScaleAnim>& b);

private:
    void StopRunning();
    OrbKit::Actions::OrbActionStatePtr running_;
};
