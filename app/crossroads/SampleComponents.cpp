/*
 * Logs a line at a steady frame interval, turns an object by elapsed time, and binds the fields of
 * both components to the names used in scene data.
 */
#include "app/crossroads/SampleComponents.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace crossroads {

void FrameLogger::Start() {
    engine::Log::Info(message + " started");
}

void FrameLogger::Update() {
    // Zero or less turns the line off and avoids a remainder by zero. With 60 it logs on this
    // component's 60th and 120th updates, but prints the engine's frame number, which can differ.
    if (everyFrames > 0 && ++frames_ % everyFrames == 0)
        engine::Log::Info(message + " at frame " + std::to_string(engine::Time::frameCount()));
}

void FrameLogger::Bind(engine::ComponentBinder<FrameLogger>& b) {
    b.Field("message", &FrameLogger::message);
    b.Field("everyFrames", &FrameLogger::everyFrames);
}

void Spinner::Update() {
    // Scaling by the frame's duration keeps the speed independent of the frame rate: 90 degrees
    // per second over 0.02 s turns 1.8 degrees.
    transform()->Rotate({0, 0, degreesPerSecond * engine::Time::deltaTime()});
}

void Spinner::Announce() {
    engine::Log::Info("spinner '" + name() + "' points at '" +
                      (target ? target->name() : std::string("nothing")) + "'");
}

void Spinner::Bind(engine::ComponentBinder<Spinner>& b) {
    b.Field("degreesPerSecond", &Spinner::degreesPerSecond);
    b.Field("target", &Spinner::target);
    b.Message("Announce", &Spinner::Announce);
}

void RegisterSampleTypes() {
    engine::ComponentTypes::Register<FrameLogger>("FrameLogger");
    engine::ComponentTypes::Register<Spinner>("Spinner");
}

}  // namespace crossroads
