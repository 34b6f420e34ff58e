#pragma once
// The one place the game changes scenes. LoadLevelByIndex and LoadSceneByName release unused assets and
// replace the current scene, remembering what was asked for. As a component it belongs to the memory-
// clearing scene "scenes/ClearScene": when that scene comes up it drops every loaded material and texture
// it can reach, releases unused assets, and continues asynchronously to the remembered target.
//
//   ClearSceneData::LoadLevelByIndex(3);
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ClearSceneData : public engine::Component {
public:
    static constexpr const char* CLEAR_SCENE = "scenes/ClearScene";

    std::shared_ptr<engine::AsyncOperation> async;

    static bool& isLoadByName();
    static std::string& nextSceneName();
    static int& nextSceneIndex();

    static void LoadLevelByIndex(int index);
    static void LoadSceneByName(const std::string& nextSceneName);

    engine::Routine AsyncLoadScene(std::string sceneName);
    engine::Routine AsyncLoadSceneByIndex(int sceneIndex);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
