#pragma once
// The base of everything the front-ends draw in the world (sprite renderers, mesh renderers, text meshes):
// an enabled flag (the component's own), a sorting layer and order, world bounds and a material.
//
//   renderer->SetSortingLayerName("Foreground");
//   renderer->SetSortingOrder(5);                       // higher draws later (on top) within the layer
//   renderer->material()->SetColor(Color::red());       // this renderer's own copy of its material
//   Bounds b = renderer->bounds();
//
// Drawing order: sorting layer, then sorting order, then distance from the camera (farther first), then
// creation order. A renderer draws while it is enabled and its object is active in the hierarchy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

template <typename T>
class ComponentBinder;

class Renderer : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingLayerID() const;
    void SetSortingLayerID(int id);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Position of the sorting layer, back to front.
    int sortingLayerValue() const;

    // World-space box around what it draws.
    virtual Bounds bounds() const;

    // The material it draws with: the one given, else the renderer kind's default.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: copied from the shared one on first use, then kept.
    std::shared_ptr<Material> material();

    bool isVisible() const;

    // Every renderer that has woken up and is not torn down, in the order they woke.
    static const std::vector<Renderer*>& All();

    void Awake() override;
    void OnDestroy() override;

    static void Bind(ComponentBinder<Renderer>& b);

protected:
    virtual std::shared_ptr<Material> DefaultMaterial() const { return Material::Default(); }

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
    bool listed_ = false;
};

}  // namespace engine
