/*
 * Hands a sorting layer name down a transform tree once at start, and separately turns an object a
 * little on each update.
 */
#include "ui/SortingLayerHelper.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

void SortingLayerHelper::Start() {
    Apply(transform());
}

void SortingLayerHelper::Apply(engine::Transform* t) {
    for (auto& r : t->gameObject()->GetComponents<engine::Renderer>())
        r->SetSortingLayerName(SortingLayerName);
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        // Skipping a child skips its whole subtree, so the result doesn't depend on which helper
        // starts first.
        if (child->gameObject()->GetComponent<SortingLayerHelper>()) continue;
        Apply(child);
    }
}

void SortingLayerHelper::Bind(engine::ComponentBinder<SortingLayerHelper>& b) {
    b.Field("SortingLayerName", &SortingLayerHelper::SortingLayerName);
}

void BacklightController::Update() {
    // Scaling by frame time makes the speed independent of frame rate: 90 over a 0.02 s frame
    // turns 1.8 degrees.
    transform()->Rotate({0, 0, backlightRotateSpeed * engine::Time::deltaTime()});
}

void BacklightController::Bind(engine::ComponentBinder<BacklightController>& b) {
    b.Field("backlightRotateSpeed", &BacklightController::backlightRotateSpeed);
}
