/*
 * Runs a panel's pop-up and shrink animations as scale actions on its own object. Show and Hide
 * both stop the action kept in running_ before starting their own, and return its length in
 * seconds.
 */
#include "ui/ScaleAnim.h"

#include <memory>

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbScaleTo.h"

using namespace OrbKit::Actions;

void ScaleAnim::Awake() {
    // Show multiplies this value in each of its steps, so it has to be taken while the panel still
    // has its full size.
    _oriScale = transform()->localScale();
}

void ScaleAnim::OnEnable() {
    if (isShowOnEnable) Show();
}

void ScaleAnim::StopRunning() {
    if (running_) OrbActionExtension::StopAction(engine::Ref<engine::GameObject>(gameObject()), running_);
    running_.reset();
}

float ScaleAnim::Show() {
    StopRunning();
    transform()->SetLocalScale({t, t, t});
    // t serves both as the starting scale and as the length of the three settling steps: 0.2 + 3 x
    // 0.1 gives the 0.5 returned below.
    running_ = OrbActionExtension::RunActions(
        engine::Ref<engine::GameObject>(gameObject()),
        {std::make_shared<OrbScaleTo>(0.2f, _oriScale * 1.1f),
         std::make_shared<OrbScaleTo>(t, _oriScale * 0.95f),
         std::make_shared<OrbScaleTo>(t, _oriScale * 1.02f), std::make_shared<OrbScaleTo>(t, _oriScale)});
    return 0.5f;
}

float ScaleAnim::Hide() {
    StopRunning();
    running_ = OrbActionExtension::RunAction(engine::Ref<engine::GameObject>(gameObject()),
                                             std::make_shared<OrbScaleTo>(HIDE_TIME, t));
    return HIDE_TIME;
}

void ScaleAnim::Bind(engine::ComponentBinder<ScaleAnim>& b) {
    b.Field("isShowOnEnable", &ScaleAnim::isShowOnEnable);
}
