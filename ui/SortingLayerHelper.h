#pragma once
// Small scene helpers. SortingLayerHelper puts its object's renderer and every descendant's on one sorting
// layer when it starts (a subtree with its own helper keeps that one's layer). BacklightController spins
// its object about z at backlightRotateSpeed degrees a second.
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
class Transform;
}  // namespace engine

class SortingLayerHelper : public engine::Component {
public:
    std::string SortingLayerName = "Default";

    void Start() override;
    static void Bind(engine::ComponentBinder<SortingLayerHelper>& b);

private:
    void Apply(engine::Transform* t);
};

class BacklightController : public engine::Component {
public:
    float backlightRotateSpeed = 0;

    void Update() override;
    static void Bind(engine::ComponentBinder<BacklightController>& b);
};
