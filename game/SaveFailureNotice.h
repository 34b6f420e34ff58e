#pragma once
// SaveFailureNotice: tells the player, once a session and in the UI kit's message dialog, that progress
// cannot be saved (the device's storage is full, or the data folder read-only). The game goes on: the
// settings keep the progress in memory and retry the save every frame (engine/core/Settings.h).
// The caption is the text of kCaptionKey in the player's language. It waits for a scene to settle (two
// frames without a pending load), since a scene load takes the dialog along.
// It sits on the game manager's template ("prefabs/InitMgr"), which survives scene loads.
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class SaveFailureNotice : public engine::Component {
public:
    static constexpr const char* kCaptionKey = "ui.saveFailed";

    // Whether the notice was shown in this session.
    static bool shown();

    static void Bind(engine::ComponentBinder<SaveFailureNotice>& b);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSaveFailed(const std::string& reason);

    bool pending_ = false;
    int quietFrames_ = 0;
    bool subscribed_ = false;
};
