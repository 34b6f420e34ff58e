#pragma once
// Small components of the start-up and sample scenes, for checking the loader and the frame loop.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentBinder.h"

namespace crossroads {

// Writes a line when it starts and every `everyFrames` frames.
class FrameLogger : public engine::Component {
public:
    std::string message = "frame";
    int everyFrames = 60;
    void Start() override;
    void Update() override;
    static void Bind(engine::ComponentBinder<FrameLogger>& b);

private:
    int frames_ = 0;
};

// Turns its object at a constant speed and points at a target object.
class Spinner : public engine::Component {
public:
    float degreesPerSecond = 90;
    engine::Ref<engine::GameObject> target;
    void Update() override;
    void Announce();
    static void Bind(engine::ComponentBinder<Spinner>& b);
};

void RegisterSampleTypes();

}  // namespace crossroads
