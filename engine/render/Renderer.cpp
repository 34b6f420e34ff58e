/*
 * Keeps the state shared by drawable components: sorting layer, material and membership in the
 * list of live renderers. A renderer enters the list in Awake and leaves it in OnDestroy, so an
 * override of either must still call the base version. The material is shared until material()
 * swaps in a private copy.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
// Every live renderer of this engine run.
std::vector<Renderer*>& Live() {
    return EngineLocal<std::vector<Renderer*>>();
}
}  // namespace

int Renderer::sortingLayerID() const {
    return SortingLayer::NameToID(sortingLayerName_);
}
// Only the name is stored; an id that yields no name falls back to "Default".
void Renderer::SetSortingLayerID(int id) {
    std::string name = SortingLayer::IDToName(id);
    sortingLayerName_ = name.empty() ? "Default" : name;
}
int Renderer::sortingLayerValue() const {
    return SortingLayer::GetLayerValueFromName(sortingLayerName_);
}

Bounds Renderer::bounds() const {
    return Bounds(transform()->position(), Vector3::zero());
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterial_ ? sharedMaterial_ : DefaultMaterial();
}

// Clearing the flag makes the next material() call copy the new material; passing null brings back
// DefaultMaterial().
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial_ = std::move(m);
    ownsMaterial_ = false;
}

// Copies even the default material, so edits stay with this renderer. Afterwards sharedMaterial()
// returns the copy too.
std::shared_ptr<Material> Renderer::material() {
    if (!ownsMaterial_) {
        auto source = sharedMaterial();
        auto own = std::make_shared<Material>(*source);
        own->name = source->name + " (Instance)";
        sharedMaterial_ = std::move(own);
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

bool Renderer::isVisible() const {
    return isActiveAndEnabled() && !IsDestroyRequested() && !gameObject()->IsDestroyRequested();
}

// Refers to the live list itself: waking or destroying renderers while iterating invalidates
// iterators.
const std::vector<Renderer*>& Renderer::All() {
    return Live();
}

void Renderer::Awake() {
    if (listed_) return;
    listed_ = true;
    Live().push_back(this);
}

void Renderer::OnDestroy() {
    if (!listed_) return;
    listed_ = false;
    auto& all = Live();
    if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) all.erase(it);
}

void Renderer::Bind(ComponentBinder<Renderer>& b) {
    b.Field("sortingLayerName", &Renderer::sortingLayerName_);
    b.Field("sortingOrder", &Renderer::sortingOrder_);
    b.Field("material", &Renderer::sharedMaterial_);
}

}  // namespace engine
